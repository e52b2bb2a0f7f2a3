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

// Gives a rotated copy (`to`) the access list of the current log (`from`).
// Raises trusec::ex.
using TraceLogAccessListCopier = void (*)(const wchar_t* from, const wchar_t* to);
void CopyTraceLogAccessList(const wchar_t* from, const wchar_t* to);

// Everything a log needs to know about its program; the process's own log
// takes it from the module, the registry and the host hooks.
struct TraceLogSettings {
    TraceLogModuleName name;
    std::wstring folder;  // ends with a backslash
    TraceLogLimits limits = {kDefaultTraceLogSize, int(kDefaultTraceLogCount)};
    bool open = false;
    TraceLogAccessListCopier copyAccessList = CopyTraceLogAccessList;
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
    // calling thread as its owner. While it holds the line lock, the owner
    // takes the mutex again for a piece without waiting in the kernel.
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

    // Writes the time stamp, the thread id and the text as one line, with one
    // wait for the write mutex and one WriteFile.
    bool WriteLine(const wchar_t* text, size_t length) noexcept;

private:
    void Initialize(const TraceLogSettings& settings);
    void Open(const TraceLogSettings& settings);
    HRESULT LockMutex(DWORD timeoutMs = kTraceLogWriteWaitMs);
    void UnlockMutex();
    HRESULT WritePieceLocked(const void* data, DWORD bytes, bool rotationAllowed);
    HRESULT SeekEndLocked(bool rotationAllowed);
    HRESULT WriteLineLocked(const wchar_t* text, size_t length);
    HRESULT WriteHeaderPieces();
    HRESULT Rotate();
    void ReportRotationFailure(const wchar_t* format, ...) const noexcept;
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
    // Acquisitions the owner of the line lock made without a kernel wait;
    // touched only by the thread that holds the mutex.
    LONG nestedLocks_ = 0;
    TraceLogAccessListCopier copyAccessList_ = CopyTraceLogAccessList;

    // paths_[0] is the current log, paths_[i] copy i.
    std::vector<std::wstring> paths_;
    std::wstring emptyPath_;
    // The byte-order mark and the header line, formatted by the first header
    // written.
    std::wstring header_;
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
