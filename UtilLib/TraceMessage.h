#pragma once

#include <windows.h>

#include <cstddef>

namespace utillib {

// Trace levels; a switch at level N lets messages of levels 1 to N through.
enum TraceLevel : int {
    TraceLevelOff = 0,
    TraceLevelError = 1,
    TraceLevelWarning = 2,
    TraceLevelInfo = 3,
    TraceLevelVerbose = 4,
};

// "off", "error", "warning", "info", "verbose"; null outside 0 to 4.
const wchar_t* TraceLevelName(int level);
// Level for a name compared without regard to case (exact length); false when
// the name is not one of the five.
bool TraceLevelFromName(const wchar_t* name, int* level);

// Bits of the process-wide output mask.
constexpr int TraceOutputLogFile = 1;
constexpr int TraceOutputDebugger = 2;

// Exchanges the process-wide output mask atomically; gives the previous one.
int SetTraceOutputMask(int mask) noexcept;
int GetTraceOutputMask() noexcept;

// Units of TraceMessage::Print's buffer, terminator included.
constexpr size_t TraceBufferUnits = 1024;

// One trace record, built on the caller's stack for one message. While it
// lives it owns the output mask; its end puts the previous mask back. No
// exception leaves a record: a text that cannot be written is dropped.
class TraceMessage {
public:
    TraceMessage(int level, bool toFile, const char* sourceFile, int line) noexcept;
    ~TraceMessage();

    TraceMessage(const TraceMessage&) = delete;
    TraceMessage& operator=(const TraceMessage&) = delete;

    // Sends the text to the Windows event log as well.
    void SetEventSource(HANDLE eventLog, DWORD eventId) noexcept;

    void SelectOutputs(bool toFile) noexcept;

    // Formats with the runtime's wide printf rules ("%s" takes wide text)
    // into TraceBufferUnits units. A text that does not fit is cut and still
    // ends with "\r\n", so the next record starts on its own line.
    void Print(const wchar_t* format, ...) noexcept;
    void PrintV(const wchar_t* format, va_list arguments) noexcept;

    // Drops a null or empty text.
    void Write(const wchar_t* text, size_t length) noexcept;

    int Level() const { return level_; }

private:
    int savedMask_;
    HANDLE eventLog_;
    DWORD eventId_;
    int level_;
    const char* sourceFile_;
    int line_;
};

// Formats into buffer (TraceBufferUnits units) as TraceMessage::Print does and
// gives the text's length.
size_t FormatTraceText(wchar_t (&buffer)[TraceBufferUnits], const wchar_t* format, va_list arguments) noexcept;

// Writes to the outputs that the mask selects: a line of the trace log file
// (bit 0) and the text alone to the debugger (bit 1).
void WriteTraceOutput(const wchar_t* text, size_t length) noexcept;

// The debugger half of the outputs: the text alone, whatever the mask. The
// library's own reports that belong in no log line go there too.
void WriteTraceDebuggerOutput(const wchar_t* text) noexcept;

// The event-log type for a trace level; 0 for levels that are not reported.
WORD EventTypeForTraceLevel(int level);

// Reports the text through ReportEventW; levels without an event type and an
// unavailable ReportEventW are skipped.
void ReportTraceEvent(HANDLE eventSource, DWORD eventId, int level, const wchar_t* text) noexcept;

// The call-site rule without the switch lookup: GlobalTrace decides first; the
// module's switch is consulted only when GlobalTrace does not admit the level.
// Before the configuration is loaded every switch counts as 0.
template <class ReadModuleLevel>
bool TraceLevelAdmitted(int level, bool configLoaded, int globalLevel, ReadModuleLevel readModuleLevel)
{
    int global = configLoaded ? globalLevel : 0;
    if (global >= level)
        return true;
    int module = configLoaded ? readModuleLevel() : 0;
    return module >= level;
}

}  // namespace utillib
