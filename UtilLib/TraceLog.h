#pragma once

#include "UtilLib/TraceLogNames.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace trusec {
class sd;
}

namespace utillib {

// How long a writer waits for the write mutex before leaving its line out.
constexpr DWORD kTraceLogWriteWaitMs = 100;

// Everything a log needs to know about its program; the process's own log
// takes it from the module, the registry and the host hooks.
struct TraceLogSettings {
    TraceLogModuleName name;
    std::wstring folder;  // ends with a backslash
    TraceLogLimits limits = {kDefaultTraceLogSize, int(kDefaultTraceLogCount)};
    bool open = false;
};

// The trace log file that every process of one program shares: UTF-16 with a
// byte-order mark and a header line, rotated into numbered copies by size and
// by the first process that opens it. Every write is serialised across
// processes by a named mutex.
class TraceLog {
public:
    // The process's own log. Construction never throws: a log that cannot be
    // set up is not open.
    TraceLog() noexcept;
    explicit TraceLog(const TraceLogSettings& settings) noexcept;
    ~TraceLog();

    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    bool IsOpen() const { return static_cast<bool>(file_); }
    bool IsFirstOpener() const { return static_cast<bool>(firstOpenerMutex_); }
    DWORD MaxLogSize() const { return maxLogSize_; }
    int MaxLogCount() const { return maxLogCount_; }
    const std::wstring& CurrentPath() const { return paths_.empty() ? emptyPath_ : paths_[0]; }

    // The line lock: waits up to 100 ms for the write mutex and records the
    // calling thread as its owner.
    bool AcquireWriteLock();
    // Releases the line lock when the calling thread holds it; otherwise nothing.
    void ReleaseWriteLock();

    // Writes one piece at the end of the file, rotating first when allowed and
    // the file has grown past the size limit.
    HRESULT WritePiece(const void* data, DWORD bytes, bool rotationAllowed) noexcept;
    // The byte-order mark and the header line; the caller holds the write mutex.
    HRESULT WriteHeader() noexcept;
    // Moves numbered copies one number up: `steps` equal to the copy count
    // includes the current log (it becomes copy 1), one less leaves it.
    void ShiftCopies(int steps);

    // Writes the time stamp, the thread id and the text as one line.
    bool WriteLine(const wchar_t* text, size_t length) noexcept;

private:
    void Initialize(const TraceLogSettings& settings);
    void Open(const TraceLogSettings& settings);
    HRESULT LockMutex(DWORD timeoutMs = kTraceLogWriteWaitMs);
    void UnlockMutex();
    HRESULT WritePieceLocked(const void* data, DWORD bytes, bool rotationAllowed);
    HRESULT WriteHeaderPieces();
    HRESULT Rotate();
    HRESULT TruncateToHeader();
    const std::wstring& CopyPath(int copy) const { return paths_[size_t(copy)]; }

    win32::UniqueKernelHandle file_;
    struct WriteLock {
        std::wstring name;
        win32::UniqueKernelHandle handle;
        HRESULT createResult = E_FAIL;
        LONG count = 0;
    } writeLock_;
    win32::UniqueKernelHandle firstOpenerMutex_;
    DWORD maxLogSize_ = kDefaultTraceLogSize;
    int maxLogCount_ = int(kDefaultTraceLogCount);
    std::atomic<DWORD> ownerThreadId_ {0};

    // paths_[0] is the current log, paths_[i] copy i.
    std::vector<std::wstring> paths_;
    std::wstring emptyPath_;
};

// The process's log, built at start-up right after the first switches.
TraceLog& GetTraceLog();

// Writes one line of the process's trace log file: the time stamp, the thread
// id and the text. A line that cannot be written is dropped; the result says
// whether it reached the file.
bool TraceLogWriteLine(const wchar_t* text, size_t length) noexcept;

// The descriptor of a new log file: a DACL with one entry for Everyone, so
// every user's instance of the program can write and rotate the one log.
// Raises trusec::ex.
void BuildNewTraceLogFileDescriptor(trusec::sd& descriptor);

// Other users may only wait on the log's mutexes and release them; SYSTEM
// and administrators have full control.
extern const wchar_t kTraceLogMutexSddl[];

}  // namespace utillib
