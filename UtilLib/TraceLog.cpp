#include "UtilLib/TraceLog.h"

#include "UtilLib/ExceptionBoundary.h"
#include "UtilLib/HostProcess.h"
#include "UtilLib/InitOrder.h"
#include "UtilLib/ModuleVersion.h"
#include "UtilLib/NamedObjects.h"
#include "UtilLib/OsInfo.h"
#include "UtilLib/SecurityAttributes.h"
#include "UtilLib/SpecialFolder.h"
#include "UtilLib/UtilLibHostHooks.h"
#include "win32/ErrorConversion.h"

#include "UtilLib/TruSecLib/TruSec.h"

#include <cwchar>

namespace utillib {

// Rights spelled out: Wine keeps generic rights in an object's list unmapped.
const wchar_t kTraceLogMutexSddl[] = L"D:(A;;0x100001;;;WD)(A;;0x1f0001;;;SY)(A;;0x1f0001;;;BA)";

namespace {

constexpr ACCESS_MASK kNewLogFileAccess = 0x13019F;
constexpr wchar_t kByteOrderMark = 0xFEFF;
// At exit, how long the log waits for a line another thread is writing.
constexpr DWORD kShutdownWaitMs = 1000;

bool FileExists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

HRESULT WriteAll(HANDLE file, const void* data, DWORD bytes)
{
    DWORD written = 0;
    if (!::WriteFile(file, data, bytes, &written, nullptr))
        return win32::HResultFromLastError();
    return written == bytes ? S_OK : HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
}

win32::UniqueKernelHandle CreateLogMutex(const std::wstring& name, bool initialOwner, HRESULT* result)
{
    UniqueSecurityAttributes attributes;
    HRESULT hr = SecurityAttributesFromSddl(kTraceLogMutexSddl, attributes.put());
    if (FAILED(hr)) {
        *result = hr;
        return win32::UniqueKernelHandle();
    }
    win32::UniqueKernelHandle mutex = CreateNamedMutex(attributes.get(), initialOwner, name.c_str());
    const DWORD error = ::GetLastError();
    // Another user's process made it: that user's access list gives this one
    // only what waiting and releasing need, so open it for just that.
    if (!mutex && error == ERROR_ACCESS_DENIED && !initialOwner)
        mutex = OpenNamedMutex(SYNCHRONIZE | MUTEX_MODIFY_STATE, false, name.c_str());
    *result = mutex ? S_OK : win32::HResultFromLastError();
    if (mutex)
        ::SetLastError(error);
    return mutex;
}

bool ProcessSettings(TraceLogSettings* settings)
{
    wchar_t folder[MAX_PATH];
    if (FAILED(GetSpecialFolder(SpecialFolderLog, folder, false)))
        return false;
    if (FAILED(GetTraceLogModuleName(&settings->name)))
        return false;
    settings->limits = ReadTraceLogLimits(settings->name);
    settings->open = IsKnownHostProcess(nullptr) ||
        (g_utilLibHostHooks.ShouldOpenLogFile != nullptr && g_utilLibHostHooks.ShouldOpenLogFile());
    if (settings->open) {
        if (FAILED(GetSpecialFolder(SpecialFolderLog, folder, true)))
            settings->open = false;
        settings->folder = folder;
    }
    return true;
}

}  // namespace

void BuildNewTraceLogFileDescriptor(trusec::sd& descriptor)
{
    trusec::acl dacl;
    dacl.AddAce(trusec::acl::End, ACCESS_ALLOWED_ACE_TYPE, 0, 0, kNewLogFileAccess, trusec::sidWorld);
    dacl.SortCanonical();
    dacl.MergeDuplicates();
    descriptor.SetDacl(dacl);
}

// The process's log is built by a static constructor: whatever fails while it
// is set up (memory included) leaves a log that is not open, whose lines are
// dropped.
TraceLog::TraceLog() noexcept
{
    try {
        TraceLogSettings settings;
        if (ProcessSettings(&settings))
            Initialize(settings);
    } catch (...) {
        file_.reset();
        HResultFromCaughtException();
    }
}

TraceLog::TraceLog(const TraceLogSettings& settings) noexcept
{
    try {
        Initialize(settings);
    } catch (...) {
        file_.reset();
        HResultFromCaughtException();
    }
}

void TraceLog::Initialize(const TraceLogSettings& settings)
{
    maxLogSize_ = settings.limits.maxLogSize;
    maxLogCount_ = settings.limits.maxLogCount;
    writeLock_.createResult = FormatTraceLogWriteMutexName(settings.name, &writeLock_.name);
    if (SUCCEEDED(writeLock_.createResult))
        writeLock_.handle = CreateLogMutex(writeLock_.name, false, &writeLock_.createResult);
    if (settings.open)
        Open(settings);
}

TraceLog::~TraceLog()
{
    // Wait for a line another thread may be writing, then close under the lock.
    HRESULT locked = LockMutex(kShutdownWaitMs);
    file_.reset();
    firstOpenerMutex_.reset();
    if (SUCCEEDED(locked))
        UnlockMutex();
    writeLock_.handle.reset();
}

void TraceLog::Open(const TraceLogSettings& settings)
{
    // Every name is made now: a name that does not fit fails the opening.
    std::vector<std::wstring> paths(size_t(maxLogCount_) + 1);
    for (int copy = 0; copy <= maxLogCount_; ++copy) {
        const size_t units = copy == 0 ? kTraceLogOpenPathUnits : kTraceLogNameUnits;
        if (FAILED(FormatTraceLogPath(settings.folder, settings.name, copy, units, &paths[size_t(copy)])))
            return;
    }
    std::wstring firstOpenerName;
    if (FAILED(FormatTraceLogFirstOpenerMutexName(settings.name, &firstOpenerName)))
        return;
    paths_ = std::move(paths);

    if (!AcquireWriteLock())
        return;
    struct LineLockScope {
        TraceLog* log;
        ~LineLockScope() { log->ReleaseWriteLock(); }
    } lineLock {this};

    const HRESULT exists = NamedMutexExists(firstOpenerName.c_str());
    if (FAILED(exists))
        return;
    if (exists == S_FALSE) {
        HRESULT created = E_FAIL;
        win32::UniqueKernelHandle marker = CreateLogMutex(firstOpenerName, true, &created);
        const DWORD error = ::GetLastError();
        // Denied: another user's process made the marker just now, so this
        // one is not the first. Any other failure (its access list cannot be
        // built) ends the opening.
        if (!marker && created != HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED))
            return;
        if (marker && error != ERROR_ALREADY_EXISTS)
            firstOpenerMutex_ = std::move(marker);
    }
    if (IsFirstOpener())
        ShiftCopies(maxLogCount_);

    trusec::sd descriptor;
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), nullptr, FALSE};
    SECURITY_ATTRIBUTES* fileAttributes = nullptr;
    if (IsWindows2000OrLater()) {
        try {
            BuildNewTraceLogFileDescriptor(descriptor);
            attributes.lpSecurityDescriptor = static_cast<PSECURITY_DESCRIPTOR>(descriptor);
            fileAttributes = &attributes;
        } catch (...) {
            // The log still works with the folder's default security.
            HResultFromCaughtException();
        }
    }

    // Always opened, never truncated here: when the first opener could not
    // move the old log away (another process still has it open), it appends
    // to it rather than destroy what that process writes.
    file_.reset(::CreateFileW(CurrentPath().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, fileAttributes,
        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_)
        return;
    // A new, empty file gets its header, whoever created it.
    LARGE_INTEGER size = {};
    if (::GetFileSizeEx(file_.get(), &size) && size.QuadPart == 0)
        WriteHeader();
}

HRESULT TraceLog::LockMutex(DWORD timeoutMs)
{
    if (FAILED(writeLock_.createResult))
        return writeLock_.createResult;
    if (!writeLock_.handle)
        return E_HANDLE;
    HANDLE handle = writeLock_.handle.get();
    DWORD index = 1;
    HRESULT hr = WaitForAnyObject(1, &handle, &index, timeoutMs);
    // An abandoned mutex (its writer died holding it) now belongs to this
    // thread: take it as acquired, so it is released after the piece.
    if (hr == E_UNEXPECTED && index == 0)
        hr = S_OK;
    if (SUCCEEDED(hr))
        ++writeLock_.count;
    return hr;
}

void TraceLog::UnlockMutex()
{
    --writeLock_.count;
    ::ReleaseMutex(writeLock_.handle.get());
}

bool TraceLog::AcquireWriteLock()
{
    if (FAILED(LockMutex()))
        return false;
    ownerThreadId_ = ::GetCurrentThreadId();
    return true;
}

void TraceLog::ReleaseWriteLock()
{
    if (ownerThreadId_ != ::GetCurrentThreadId())
        return;
    // Cleared before the release: afterwards another thread may take the
    // mutex and record itself.
    ownerThreadId_ = 0;
    UnlockMutex();
}

void TraceLog::ShiftCopies(int steps)
{
    const int count = maxLogCount_;
    const int lowest = count - steps;  // 0: the current log moves too
    if (lowest < 0 || lowest > 1 || paths_.empty())
        return;
    if (count == 0) {
        // No copies are kept: the first opener starts over.
        ::DeleteFileW(CopyPath(0).c_str());
        return;
    }
    // Copies move up only as far as the first free number, so nothing newer
    // than the oldest copy is deleted, also when a rotation is retried.
    int freeCopy = 1;
    while (freeCopy <= count && FileExists(CopyPath(freeCopy)))
        ++freeCopy;
    if (freeCopy > count) {
        ::DeleteFileW(CopyPath(count).c_str());
        freeCopy = count;
    }
    for (int i = freeCopy - 1; i >= lowest; --i) {
        if (FileExists(CopyPath(i)))
            ::MoveFileW(CopyPath(i).c_str(), CopyPath(i + 1).c_str());
    }
}

HRESULT TraceLog::WriteHeader() noexcept
{
    try {
        return WriteHeaderPieces();
    } catch (...) {
        return HResultFromCaughtException();
    }
}

HRESULT TraceLog::WriteHeaderPieces()
{
    HRESULT hr = WritePiece(&kByteOrderMark, sizeof(kByteOrderMark), false);
    if (FAILED(hr))
        return hr;
    wchar_t version[64] = {};
    if (!GetProductVersionText(version, 64, nullptr))
        version[0] = L'\0';
    const OsInfo& os = GetOsInfo();
    wchar_t header[512];
    const int length = _snwprintf(header, 512,
        L"%s log file. Product version [%s]. Build type [%s]. OS version %d.%d.%d (SP %d.%d), IE version %d.%d.\r\n",
        L"Tarnell Systems", version, L"ship", int(os.major), int(os.minor), int(os.build), int(os.servicePackMajor),
        int(os.servicePackMinor), int(os.ieMajor), int(os.ieMinor));
    if (length <= 0 || length >= 512)
        return E_UNEXPECTED;
    return WriteAll(file_.get(), header, DWORD(length) * sizeof(wchar_t));
}

HRESULT TraceLog::TruncateToHeader()
{
    LARGE_INTEGER start = {};
    if (!::SetFilePointerEx(file_.get(), start, nullptr, FILE_BEGIN) || !::SetEndOfFile(file_.get()))
        return win32::HResultFromLastError();
    return WriteHeader();
}

HRESULT TraceLog::Rotate()
{
    if (maxLogCount_ == 0)
        return TruncateToHeader();
    ShiftCopies(maxLogCount_ - 1);
    if (!::CopyFileW(CurrentPath().c_str(), CopyPath(1).c_str(), TRUE))
        return win32::HResultFromLastError();  // nothing truncated: the caller appends
    try {
        trusec::sd descriptor;
        trusec::GetFileSecurity(CurrentPath().c_str(), DACL_SECURITY_INFORMATION, descriptor);
        trusec::SetFileSecurity(CopyPath(1).c_str(), DACL_SECURITY_INFORMATION, descriptor);
    } catch (...) {
        // The copy holds every line already; only its access list is the
        // folder's. That is no reason to let the current log grow unbounded.
        HResultFromCaughtException();
    }
    return TruncateToHeader();
}

HRESULT TraceLog::WritePiece(const void* data, DWORD bytes, bool rotationAllowed) noexcept
{
    HRESULT hr = LockMutex();
    if (FAILED(hr))
        return hr;
    struct MutexScope {
        TraceLog* log;
        ~MutexScope() { log->UnlockMutex(); }
    } locked {this};
    try {
        return WritePieceLocked(data, bytes, rotationAllowed);
    } catch (...) {
        return HResultFromCaughtException();
    }
}

HRESULT TraceLog::WritePieceLocked(const void* data, DWORD bytes, bool rotationAllowed)
{
    if (!IsOpen())
        return E_HANDLE;
    LARGE_INTEGER zero = {};
    LARGE_INTEGER end = {};
    if (!::SetFilePointerEx(file_.get(), zero, &end, FILE_END))
        return win32::HResultFromLastError();
    if (rotationAllowed && end.QuadPart > LONGLONG(maxLogSize_)) {
        // A failed rotation keeps the log as it is and appends to it.
        Rotate();
        if (!::SetFilePointerEx(file_.get(), zero, &end, FILE_END))
            return win32::HResultFromLastError();
    }
    return WriteAll(file_.get(), data, bytes);
}

bool TraceLog::WriteLine(const wchar_t* text, size_t length) noexcept
{
    if (!IsOpen() || !AcquireWriteLock())
        return false;
    struct LineLockScope {
        TraceLog* log;
        ~LineLockScope() { log->ReleaseWriteLock(); }
    } lineLock {this};
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    wchar_t stamp[32];
    const int stampLength = _snwprintf(stamp, 32, L"%02d/%02d/%02d %02d:%02d:%02d", int(now.wMonth), int(now.wDay),
        int(now.wYear % 100), int(now.wHour), int(now.wMinute), int(now.wSecond));
    wchar_t thread[24];
    const int threadLength = _snwprintf(thread, 24, L" [%d] ", int(::GetCurrentThreadId()));
    bool written = true;
    if (stampLength > 0)
        written = SUCCEEDED(WritePiece(stamp, DWORD(stampLength) * sizeof(wchar_t), true)) && written;
    if (threadLength > 0)
        written = SUCCEEDED(WritePiece(thread, DWORD(threadLength) * sizeof(wchar_t), false)) && written;
    if (length > 0)
        written = SUCCEEDED(WritePiece(text, DWORD(length * sizeof(wchar_t)), false)) && written;
    return written;
}

namespace {

// Set while the process's log exists: lines traced before it is built (while
// the configuration loads) or after it is gone (late destructors) are dropped
// instead of reaching an object that is not alive.
std::atomic<bool> g_traceLogAlive {false};

// Marked alive once the log is built, and dead before it is torn down.
struct ProcessTraceLog {
    ProcessTraceLog() { g_traceLogAlive = true; }
    ~ProcessTraceLog() { g_traceLogAlive = false; }
    TraceLog log;
};

ProcessTraceLog g_processTraceLog UTILLIB_INIT_PRIORITY(UTILLIB_INIT_TRACE_LOG);

}  // namespace

TraceLog& GetTraceLog()
{
    return g_processTraceLog.log;
}

bool TraceLogWriteLine(const wchar_t* text, size_t length) noexcept
{
    if (!g_traceLogAlive)
        return false;
    return g_processTraceLog.log.WriteLine(text, length);
}

}  // namespace utillib
