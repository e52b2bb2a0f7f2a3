#pragma once

// A program run under a small debugger of the test's own, so the test reads
// the texts the program sends to the debugger (OutputDebugString, trace
// messages) while it runs and after it ended.
//
// The debugger is a thread of its own: every debugging call must come from the
// thread that started the program. The program never outlives its Debuggee:
// it is ended when a wait for its exit runs out, when the Debuggee goes first,
// and at the latest when its lifetime has passed, so no test hangs on it.

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct DebugString {
    std::wstring text;  // a narrow one converted from the ANSI code page
    std::string ansi;   // a narrow one's bytes as sent; empty for a wide one
    bool wide = false;
};

class Debuggee {
public:
    // The exit code of a program the debugger ended.
    static constexpr DWORD kEndedExitCode = 99;
    // Below CTest's time-out, so a hanging program fails its test instead of
    // the time-out killing the whole test program.
    static constexpr DWORD kDefaultLifetimeMs = 240000;

    // Starts "program" arguments in folder (the caller's when empty).
    Debuggee(const std::wstring& program, const std::wstring& arguments, const std::wstring& folder = std::wstring(),
        DWORD lifetimeMs = kDefaultLifetimeMs);
    ~Debuggee();
    Debuggee(const Debuggee&) = delete;
    Debuggee& operator=(const Debuggee&) = delete;

    bool Started() const;
    // Why the program could not be started.
    DWORD StartError() const;
    // Owned by this object and valid until it goes; null when not started.
    HANDLE Process() const { return process_.get(); }

    // Every string received so far, in order.
    std::vector<DebugString> Strings() const;
    // Their texts joined.
    std::wstring Output() const;
    // Waits until the joined texts contain part; false when the time passed
    // or the program ended without sending it.
    bool WaitForOutput(const std::wstring& part, DWORD timeoutMs) const;

    // Waits for the program's end and ends it when the time passes first.
    // True when it ended by itself.
    bool WaitForExit(DWORD timeoutMs);
    // Ends the program unless it has ended already.
    void End();
    bool Exited() const;
    // The code it ended with (kEndedExitCode when ended by the debugger).
    DWORD ExitCode() const;

private:
    void DebugLoop(std::wstring program, std::wstring arguments, std::wstring folder, DWORD lifetimeMs);
    bool Start(const std::wstring& program, const std::wstring& arguments, const std::wstring& folder);
    void Receive(const OUTPUT_DEBUG_STRING_INFO& info);
    void EndLocked();

    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    win32::UniqueKernelHandle process_;
    DWORD processId_ = 0;
    bool startDone_ = false;
    bool abandoned_ = false;
    DWORD startError_ = 0;
    std::vector<DebugString> strings_;
    std::wstring output_;
    bool exited_ = false;
    bool loopDone_ = false;
    bool endedByDebugger_ = false;
    ULONGLONG endedAt_ = 0;
    DWORD exitCode_ = 0;
    std::thread thread_;
};

// One run to its end: what RunDebuggee saw.
struct DebuggeeRun {
    bool started = false;
    DWORD startError = 0;
    bool finished = false;  // ended by itself within the time
    DWORD exitCode = 0;
    std::vector<DebugString> strings;
};

// Runs the program to its end, or ends it after timeoutMs.
DebuggeeRun RunDebuggee(const std::wstring& program, const std::wstring& arguments, DWORD timeoutMs,
    const std::wstring& folder = std::wstring());

// The texts between the markers "<begin>" and "<end>" a program sends, so
// that anything the system itself prints is left out.
std::vector<std::wstring> MarkedTexts(const std::vector<DebugString>& strings);
// The bytes of the strings sent as narrow ones, for programs of the ANSI code page.
std::vector<std::string> AnsiTexts(const std::vector<DebugString>& strings);

}  // namespace testsupport
