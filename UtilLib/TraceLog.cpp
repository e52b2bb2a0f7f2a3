#include "UtilLib/TraceLog.h"

#include "UtilLib/ExceptionBoundary.h"
#include "UtilLib/HostProcess.h"
#include "UtilLib/InitOrder.h"
#include "UtilLib/ModuleVersion.h"
#include "UtilLib/NamedObjects.h"
#include "UtilLib/OsInfo.h"
#include "UtilLib/SecurityAttributes.h"
#include "UtilLib/SpecialFolder.h"
#include "UtilLib/TraceMessage.h"
#include "UtilLib/UtilLibHostHooks.h"
#include "win32/ErrorConversion.h"

#include "UtilLib/TruSecLib/TruSec.h"

#include <cstdarg>
#include <cstring>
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

void CopyTraceLogAccessList(const wchar_t* from, const wchar_t* to)
{
    trusec::sd descriptor;
    trusec::GetFileSecurity(from, DACL_SECURITY_INFORMATION, descriptor);
    trusec::SetFileSecurity(to, DACL_SECURITY_INFORMATION, descriptor);
}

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
    if (settings.copyAccessList != nullptr)
        copyAccessList_ = settings.copyAccessList;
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
    // The line lock's owner already holds the mutex: a wineserver round trip
    // to take it again (and one to give it back) would buy nothing.
    if (ownerThreadId_ == ::GetCurrentThreadId()) {
        ++nestedLocks_;
        ++writeLock_.count;
        return S_OK;
    }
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
    // Only the mutex's holder gets here, and only its own nested
    // acquisitions are counted, so a count above 0 is this thread's.
    if (nestedLocks_ > 0) {
        --nestedLocks_;
        return;
    }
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
    // mutex and record itself. A nested line lock leaves the outer one's.
    if (nestedLocks_ == 0)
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
    // Copies 1 to freeCopy - 1 exist; a current log that does not exist
    // simply fails to move.
    for (int i = freeCopy - 1; i >= lowest; --i)
        ::MoveFileW(CopyPath(i).c_str(), CopyPath(i + 1).c_str());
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
    // The program's version and the system's do not change while the
    // process runs: read once, not again at every rotation.
    if (header_.empty()) {
        wchar_t version[64] = {};
        if (!GetProductVersionText(version, 64, nullptr))
            version[0] = L'\0';
        const OsInfo& os = GetOsInfo();
        wchar_t header[512];
        const int length = _snwprintf(header, 512,
            L"%s log file. Product version [%s]. Build type [%s]. OS version %d.%d.%d (SP %d.%d), IE version "
            L"%d.%d.\r\n",
            L"Tarnell Systems", version, L"ship", int(os.major), int(os.minor), int(os.build), int(os.servicePackMajor),
            int(os.servicePackMinor), int(os.ieMajor), int(os.ieMinor));
        if (length <= 0 || length >= 512) {
            WritePiece(&kByteOrderMark, sizeof(kByteOrderMark), false);
            return E_UNEXPECTED;
        }
        header_.reserve(size_t(length) + 1);
        header_.assign(1, kByteOrderMark);
        header_.append(header, size_t(length));
    }
    // The byte-order mark and the header line in one write.
    return WritePiece(header_.data(), DWORD(header_.size() * sizeof(wchar_t)), false);
}

HRESULT TraceLog::TruncateToHeader()
{
    LARGE_INTEGER start = {};
    if (!::SetFilePointerEx(file_.get(), start, nullptr, FILE_BEGIN) || !::SetEndOfFile(file_.get()))
        return win32::HResultFromLastError();
    return WriteHeader();
}

void TraceLog::ReportRotationFailure(const wchar_t* format, ...) const noexcept
{
    // The caller still writes its line; only the debugger can tell why the
    // log did not rotate as it should.
    wchar_t text[TraceBufferUnits];
    va_list arguments;
    va_start(arguments, format);
    const int length = _vsnwprintf(text, TraceBufferUnits - 1, format, arguments);
    va_end(arguments);
    text[TraceBufferUnits - 1] = L'\0';
    if (length > 0)
        WriteTraceDebuggerOutput(text);
}

HRESULT TraceLog::Rotate()
{
    if (maxLogCount_ == 0) {
        const HRESULT truncated = TruncateToHeader();
        if (FAILED(truncated))
            ReportRotationFailure(
                L"TraceLog::Rotate: cannot truncate %s (0x%08X)\r\n", CurrentPath().c_str(), unsigned(truncated));
        return truncated;
    }
    ShiftCopies(maxLogCount_ - 1);
    if (!::CopyFileW(CurrentPath().c_str(), CopyPath(1).c_str(), TRUE)) {
        // Nothing truncated: the caller appends, so no line is lost.
        const HRESULT copied = win32::HResultFromLastError();
        ReportRotationFailure(L"TraceLog::Rotate: cannot copy %s to %s (0x%08X); the log keeps growing\r\n",
            CurrentPath().c_str(), CopyPath(1).c_str(), unsigned(copied));
        return copied;
    }
    HRESULT accessList = S_OK;
    try {
        copyAccessList_(CurrentPath().c_str(), CopyPath(1).c_str());
    } catch (...) {
        accessList = HResultFromCaughtException();
    }
    // The copy holds every line already; only its access list is the
    // folder's. That is no reason to let the current log grow unbounded.
    const HRESULT truncated = TruncateToHeader();
    if (FAILED(accessList))
        ReportRotationFailure(L"TraceLog::Rotate: cannot give %s the access list of %s (0x%08X)\r\n",
            CopyPath(1).c_str(), CurrentPath().c_str(), unsigned(accessList));
    if (FAILED(truncated))
        ReportRotationFailure(
            L"TraceLog::Rotate: cannot truncate %s (0x%08X)\r\n", CurrentPath().c_str(), unsigned(truncated));
    return FAILED(accessList) ? accessList : truncated;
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

HRESULT TraceLog::SeekEndLocked(bool rotationAllowed)
{
    if (!IsOpen())
        return E_HANDLE;
    LARGE_INTEGER zero = {};
    LARGE_INTEGER end = {};
    if (!::SetFilePointerEx(file_.get(), zero, &end, FILE_END))
        return win32::HResultFromLastError();
    if (rotationAllowed && end.QuadPart > LONGLONG(maxLogSize_)) {
        // A failed rotation has been reported; the log stays as it is and
        // the caller appends to it.
        Rotate();
        if (!::SetFilePointerEx(file_.get(), zero, &end, FILE_END))
            return win32::HResultFromLastError();
    }
    return S_OK;
}

HRESULT TraceLog::WritePieceLocked(const void* data, DWORD bytes, bool rotationAllowed)
{
    HRESULT hr = SeekEndLocked(rotationAllowed);
    if (FAILED(hr))
        return hr;
    return WriteAll(file_.get(), data, bytes);
}

HRESULT TraceLog::WriteLineLocked(const wchar_t* text, size_t length)
{
    // Time stamp, thread id and a message of the trace buffer's size fit on
    // the stack; a longer text follows in a second write.
    constexpr size_t kPrefixUnits = 64;
    wchar_t line[kPrefixUnits + TraceBufferUnits];
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    const int stampLength = _snwprintf(line, 32, L"%02d/%02d/%02d %02d:%02d:%02d", int(now.wMonth), int(now.wDay),
        int(now.wYear % 100), int(now.wHour), int(now.wMinute), int(now.wSecond));
    size_t units = stampLength > 0 ? size_t(stampLength) : 0;
    const int threadLength = _snwprintf(line + units, 24, L" [%d] ", int(::GetCurrentThreadId()));
    units += threadLength > 0 ? size_t(threadLength) : 0;
    const bool together = length <= sizeof(line) / sizeof(line[0]) - units;
    if (together && length > 0) {
        std::memcpy(line + units, text, length * sizeof(wchar_t));
        units += length;
    }
    // Only the line's start may rotate, so a line never spans two files.
    HRESULT hr = SeekEndLocked(true);
    if (FAILED(hr))
        return hr;
    if (units > 0)
        hr = WriteAll(file_.get(), line, DWORD(units * sizeof(wchar_t)));
    if (SUCCEEDED(hr) && !together)
        hr = WriteAll(file_.get(), text, DWORD(length * sizeof(wchar_t)));
    return hr;
}

bool TraceLog::WriteLine(const wchar_t* text, size_t length) noexcept
{
    // A text whose size in bytes does not fit one WriteFile is not a line.
    if (length > MAXDWORD / sizeof(wchar_t) - 128)
        return false;
    if (!IsOpen() || !AcquireWriteLock())
        return false;
    struct LineLockScope {
        TraceLog* log;
        ~LineLockScope() { log->ReleaseWriteLock(); }
    } lineLock {this};
    try {
        return SUCCEEDED(WriteLineLocked(text, length));
    } catch (...) {
        HResultFromCaughtException();
        return false;
    }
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
