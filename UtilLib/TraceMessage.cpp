/*
 * Carries one trace record from format string to its outputs. Constructing a TraceMessage swaps in
 * its own process-wide mask and saves the old one; Print formats into a stack buffer, and Write
 * passes the text to the log file and the debugger as the mask says, then to the event log if a
 * source was set. The destructor restores the saved mask, so nested records must end in reverse
 * order. Failures on the way are swallowed and not reported to the caller.
 */
#include "UtilLib/TraceMessage.h"

#include "UtilLib/BoundApi.h"
#include "UtilLib/TraceLog.h"

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cwchar>

namespace utillib {

namespace {

std::atomic<int> g_traceOutputMask {0};

// Indexed by level, so the order must follow the TraceLevel values.
const wchar_t* const kLevelNames[] = {L"off", L"error", L"warning", L"info", L"verbose"};

bool IsHighSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

using ReportEventWFunction = BOOL WINAPI(HANDLE, WORD, WORD, DWORD, PSID, WORD, DWORD, LPCWSTR*, LPVOID);

// Built on first use: records may be written while other modules' static
// objects are still being constructed.
BoundApi& ReportEventWApi()
{
    static BoundApi api("ReportEventW", L"advapi32.dll");
    return api;
}

}  // namespace

const wchar_t* TraceLevelName(int level)
{
    if (level < TraceLevelOff || level > TraceLevelVerbose)
        return nullptr;
    return kLevelNames[level];
}

bool TraceLevelFromName(const wchar_t* name, int* level)
{
    if (name == nullptr)
        return false;
    for (int i = TraceLevelOff; i <= TraceLevelVerbose; ++i) {
        // Ordinal: a linguistic comparison ignores characters such as a soft
        // hyphen, so a longer text could pass for a level name.
        if (::CompareStringOrdinal(name, -1, kLevelNames[i], -1, TRUE) == CSTR_EQUAL) {
            *level = i;
            return true;
        }
    }
    return false;
}

int SetTraceOutputMask(int mask) noexcept
{
    return g_traceOutputMask.exchange(mask);
}

int GetTraceOutputMask() noexcept
{
    return g_traceOutputMask.load();
}

TraceMessage::TraceMessage(int level, bool toFile, const char* sourceFile, int line) noexcept
    : savedMask_(0), eventLog_(nullptr), eventId_(0), level_(level), sourceFile_(sourceFile), line_(line)
{
    // The record's layout: 24 bytes in 32-bit builds, pointer-sized fields in 64-bit ones.
    static_assert(offsetof(TraceMessage, eventLog_) == sizeof(void*), "eventLog follows savedMask");
    static_assert(offsetof(TraceMessage, eventId_) == 2 * sizeof(void*), "eventId");
    static_assert(offsetof(TraceMessage, sourceFile_) == 2 * sizeof(void*) + 8, "sourceFile");
    static_assert(sizeof(void*) != 4 || sizeof(TraceMessage) == 24, "32-bit record size");
    SelectOutputs(toFile);
}

TraceMessage::~TraceMessage()
{
    SetTraceOutputMask(savedMask_);
}

void TraceMessage::SetEventSource(HANDLE eventLog, DWORD eventId) noexcept
{
    eventLog_ = eventLog;
    eventId_ = eventId;
}

void TraceMessage::SelectOutputs(bool toFile) noexcept
{
    // The debugger bit is set either way: the mask becomes 3 with the file and 2 without it.
    savedMask_ = SetTraceOutputMask(toFile ? TraceOutputLogFile | TraceOutputDebugger : TraceOutputDebugger);
}

size_t FormatTraceText(wchar_t (&buffer)[TraceBufferUnits], const wchar_t* format, va_list arguments) noexcept
{
    constexpr size_t kTextUnits = TraceBufferUnits - 1;
    // Given 1023 units, the runtime writes no terminator when the text fills them, so the next
    // line sets it. A text of exactly 1023 units returns 1023 and counts as whole; a longer one
    // returns a negative number.
    int written = _vsnwprintf(buffer, kTextUnits, format, arguments);
    buffer[kTextUnits] = L'\0';
    if (written >= 0 && static_cast<size_t>(written) <= kTextUnits)
        return static_cast<size_t>(written);

    size_t length = ::wcsnlen(buffer, kTextUnits);
    if (length == kTextUnits) {
        // Cut to fit: keep the line end so the next record starts its own line,
        // and never leave half of a surrogate pair before it.
        size_t end = kTextUnits - 2;
        // `end` starts at 1021, so the last text unit kept is at 1020. The line end then takes
        // 1021 and 1022, the terminator 1023, and the length is 1023; dropping a high surrogate at
        // 1020 moves all of it down by one.
        if (IsHighSurrogate(buffer[end - 1]))
            --end;
        buffer[end] = L'\r';
        buffer[end + 1] = L'\n';
        buffer[end + 2] = L'\0';
        length = end + 2;
    }
    return length;
}

void TraceMessage::Print(const wchar_t* format, ...) noexcept
{
    va_list arguments;
    va_start(arguments, format);
    PrintV(format, arguments);
    va_end(arguments);
}

void TraceMessage::PrintV(const wchar_t* format, va_list arguments) noexcept
{
    wchar_t buffer[TraceBufferUnits];
    size_t length = FormatTraceText(buffer, format, arguments);
    Write(buffer, length);
}

void TraceMessage::Write(const wchar_t* text, size_t length) noexcept
{
    if (text == nullptr || length == 0 || *text == L'\0')
        return;
    // `length` serves only the log file; the debugger and the event log read up to the terminator,
    // so the text must have one. The event log does not depend on the mask.
    WriteTraceOutput(text, length);
    if (eventLog_ != nullptr)
        ReportTraceEvent(eventLog_, eventId_, level_, text);
}

void WriteTraceOutput(const wchar_t* text, size_t length) noexcept
{
    // Read once, so both tests see the same mask even if another thread exchanges it in between.
    int mask = GetTraceOutputMask();
    if (mask & TraceOutputLogFile)
        TraceLogWriteLine(text, length);
    if (mask & TraceOutputDebugger)
        WriteTraceDebuggerOutput(text);
}

void WriteTraceDebuggerOutput(const wchar_t* text) noexcept
{
    ::OutputDebugStringW(text);
}

WORD EventTypeForTraceLevel(int level)
{
    switch (level) {
    case TraceLevelError:
        return EVENTLOG_ERROR_TYPE;
    case TraceLevelWarning:
        return EVENTLOG_WARNING_TYPE;
    case TraceLevelInfo:
        return EVENTLOG_INFORMATION_TYPE;
    default:
        // Off and verbose end here; ReportTraceEvent takes 0 as the sign to send nothing.
        return 0;
    }
}

void ReportTraceEvent(HANDLE eventSource, DWORD eventId, int level, const wchar_t* text) noexcept
{
    ReportEventWFunction* reportEvent = nullptr;
    // Binding answers a failure (memory included) as an HRESULT: the event is dropped.
    if (FAILED(ReportEventWApi().Resolve(&reportEvent)) || reportEvent == nullptr)
        return;
    WORD type = EventTypeForTraceLevel(level);
    if (type == 0)
        return;
    LPCWSTR strings[] = {text};
    reportEvent(eventSource, type, 0, eventId, nullptr, 1, 0, strings, nullptr);
}

}  // namespace utillib
