#pragma once

// A program started under a small debugger of our own, so a test can read the
// trace messages it sends to the debugger. The debugger thread lives until
// the program ends; the program is killed if the debugger ends first.

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TracedProcess {
public:
    // Null when the program cannot be started.
    static std::unique_ptr<TracedProcess> Start(
        const std::wstring& exe, const std::wstring& commandLine, const std::wstring& folder);
    ~TracedProcess();
    TracedProcess(const TracedProcess&) = delete;
    TracedProcess& operator=(const TracedProcess&) = delete;

    // Owned by this object; valid until it is destroyed.
    HANDLE Handle() const { return process_; }
    // Every debugger text received so far, in order, joined.
    std::wstring Trace() const;

private:
    TracedProcess() = default;
    void DebugLoop(std::wstring exe, std::wstring commandLine, std::wstring folder);
    void Append(const std::wstring& text);

    HANDLE process_ = nullptr;
    HANDLE started_ = nullptr;
    std::thread thread_;
    mutable std::mutex lock_;
    std::wstring trace_;
};
