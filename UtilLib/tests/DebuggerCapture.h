#pragma once

#include <windows.h>

#include <string>
#include <vector>

// What a child program sent to its debugger.
struct DebuggerCapture {
    bool started = false;
    bool finished = false;
    DWORD exitCode = 0;
    std::vector<std::wstring> strings;
};

// Runs the program as a debuggee and collects its OUTPUT_DEBUG_STRING_EVENTs
// until it exits or the time-out passes (the child is then ended).
DebuggerCapture RunUnderDebugger(const std::wstring& program, const std::wstring& arguments, DWORD timeoutMs);

// The strings between the markers "<begin>" and "<end>" that a child sends,
// so that anything the system itself prints is left out.
std::vector<std::wstring> MarkedStrings(const DebuggerCapture& capture);
