#pragma once

#include "UtilLib/TraceLog.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <string>
#include <vector>

namespace utillib {

// prefix and the running test's name: a program name of the test's own.
std::wstring CurrentTestLogName(const wchar_t* prefix);

// The log folder of the test programs (the writer uses the same product folder).
std::wstring TestLogFolder();

TraceLogModuleName TestLogName(const std::wstring& baseName);
std::wstring TestLogPath(const std::wstring& baseName, int copy);
// Removes the current log and every copy of that program.
void RemoveTestLogs(const std::wstring& baseName);

// Settings of an in-process log of the test program `baseName`.
TraceLogSettings TestLogSettings(const std::wstring& baseName, DWORD maxLogSize, int maxLogCount);

struct LogFileText {
    bool exists = false;
    bool byteOrderMark = false;
    std::wstring text;  // without the byte-order mark
};
LogFileText ReadLogFile(const std::wstring& path);
LONGLONG FileSize(const std::wstring& path);
void WriteRawFile(const std::wstring& path, const std::wstring& text);

// Lines without their "\r\n"; a last piece without one is a line too.
std::vector<std::wstring> SplitLines(const std::wstring& text);

// The header line this machine's logs begin with (without "\r\n").
std::wstring ExpectedHeaderLine();
// The text of a log line, when it has the time stamp and thread id prefix.
bool ParseLogLine(const std::wstring& line, DWORD* threadId, std::wstring* text);

// HKLM limits of the program `baseName`; removed by RemoveTestLimits.
void SetTestLimits(const std::wstring& baseName, DWORD maxLogSize, DWORD maxLogCount);
void RemoveTestLimits(const std::wstring& baseName);

// Holds the first opener mutex, so logs opened meanwhile are not first openers.
win32::UniqueKernelHandle HoldFirstOpenerMarker(const std::wstring& baseName);

std::wstring WriterProgram();
// Starts the writer with the arguments (the log name first); null on failure.
win32::UniqueKernelHandle StartWriter(const std::wstring& arguments);
// Waits for the process; its exit code, or ~0u after the deadline.
DWORD WaitForExit(HANDLE process, DWORD timeoutMs);
DWORD RunWriter(const std::wstring& arguments, DWORD timeoutMs = 60000);

// A named event for handshakes with the writer.
struct TestEvent {
    explicit TestEvent(const std::wstring& name);
    std::wstring name;
    win32::UniqueKernelHandle handle;
};

}  // namespace utillib
