/*
 * Turns a folder number into a path, keeps the result in a process-wide table and creates the
 * directories on request. GetSpecialFolder looks in the table first; on a miss ComputeFolder
 * builds the path, Publish stores it and a second lookup copies it out. Several kinds are built on
 * another kind, so ComputeFolder calls back into GetSpecialFolder, and the base kind is cached on
 * the way. The table's lock is held only inside LookUpCached and Publish, not while a path is
 * computed or a directory is created.
 */
#include "UtilLib/SpecialFolder.h"

#include "UtilLib/OsInfo.h"
#include "UtilLib/UtilLibHostHooks.h"
#include "win32/ErrorConversion.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <string>

namespace utillib {

namespace {

constexpr HRESULT kPathTooLong = HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);

// Paths are published under the lock only when complete, so no thread ever
// reads a path that another thread is still writing.
struct FolderCache {
    SRWLOCK lock = SRWLOCK_INIT;
    // Kinds start at 1 and index the arrays directly, so element 0 stays unused.
    bool ready[kSpecialFolderKindCount + 1] = {};
    wchar_t paths[kSpecialFolderKindCount + 1][MAX_PATH] = {};
};

FolderCache g_folders;

// Holds the cache's lock, shared or exclusive, for one scope.
class FolderCacheLock {
public:
    explicit FolderCacheLock(bool exclusive) noexcept : exclusive_(exclusive)
    {
        if (exclusive_)
            ::AcquireSRWLockExclusive(&g_folders.lock);
        else
            ::AcquireSRWLockShared(&g_folders.lock);
    }
    ~FolderCacheLock()
    {
        if (exclusive_)
            ::ReleaseSRWLockExclusive(&g_folders.lock);
        else
            ::ReleaseSRWLockShared(&g_folders.lock);
    }
    // A copy would release the same lock a second time.
    FolderCacheLock(const FolderCacheLock&) = delete;
    FolderCacheLock& operator=(const FolderCacheLock&) = delete;

private:
    // Kept for the destructor, because an SRW lock must be released in the mode in which it was
    // acquired.
    bool exclusive_;
};

bool LookUpCached(int kind, wchar_t* path)
{
    FolderCacheLock shared(false);
    bool found = g_folders.ready[kind];
    if (found)
        ::lstrcpynW(path, g_folders.paths[kind], MAX_PATH);
    return found;
}

void Publish(int kind, const std::wstring& path)
{
    FolderCacheLock exclusive(true);
    // Two threads may miss and compute the same kind at the same time. The first to get here wins
    // and the later result is dropped, so a published path does not change afterwards.
    if (!g_folders.ready[kind]) {
        ::lstrcpynW(g_folders.paths[kind], path.c_str(), MAX_PATH);
        g_folders.ready[kind] = true;
    }
}

void EnsureTrailingBackslash(std::wstring& path)
{
    if (path.empty() || (path.back() != L'\\' && path.back() != L'/'))
        path += L'\\';
}

void TrimTrailingBackslash(std::wstring& path)
{
    // A drive root loses its backslash too: "C:\" becomes "C:". Callers therefore append text that
    // begins with a backslash.
    while (!path.empty() && path.back() == L'\\')
        path.pop_back();
}

// The install folder is not known to this system: kind 1 falls back to kind 2.
HRESULT InstallFolderHook(std::wstring&)
{
    return E_NOTIMPL;
}

HRESULT ProgramFolder(std::wstring& path)
{
    HMODULE module = nullptr;
    // The address of a function in this module identifies the module, so a DLL gets its own folder
    // and not that of the executable. The reference count is left unchanged, so there is no handle
    // to free.
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&ProgramFolder), &module))
        return win32::HResultFromLastError();
    wchar_t file[MAX_PATH];
    DWORD length = ::GetModuleFileNameW(module, file, MAX_PATH);
    if (length == 0)
        return win32::HResultFromLastError();
    // A name that does not fit is cut off and the buffer size is returned, so a length of MAX_PATH
    // means truncation.
    if (length >= MAX_PATH)
        return kPathTooLong;
    if (!::PathRemoveFileSpecW(file))
        return E_UNEXPECTED;
    path = file;
    EnsureTrailingBackslash(path);
    return S_OK;
}

// The common application data folder, or the user's when that fails.
bool CommonAppData(std::wstring& path, bool create)
{
    wchar_t folder[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, folder, CSIDL_COMMON_APPDATA, create) &&
        !::SHGetSpecialFolderPathW(nullptr, folder, CSIDL_APPDATA, create))
        return false;
    path = folder;
    return !path.empty();
}

// base, "\Tarnell Systems\" and the host's product folder.
HRESULT AppendMakerAndProduct(std::wstring& path)
{
    TrimTrailingBackslash(path);
    path += L"\\Tarnell Systems\\";
    // The hook edits a MAX_PATH buffer in place, so the path must fit with its terminator, 259
    // characters at most, before it is copied there. Without a hook the path ends at the maker's
    // folder.
    if (g_utilLibHostHooks.AppendProductFolder != nullptr) {
        wchar_t folder[MAX_PATH];
        if (path.size() >= MAX_PATH)
            return kPathTooLong;
        ::lstrcpynW(folder, path.c_str(), MAX_PATH);
        HRESULT hr = g_utilLibHostHooks.AppendProductFolder(folder, MAX_PATH);
        if (FAILED(hr))
            return hr;
        path = folder;
    }
    return S_OK;
}

// With create set, the nested call makes the base folder only; the joined folder is made by the
// outer GetSpecialFolder. For example, base "C:\App\" and part "Support" give "C:\App\Support\".
HRESULT JoinFolder(int baseKind, const wchar_t* part, bool create, std::wstring& path)
{
    wchar_t base[MAX_PATH];
    HRESULT hr = GetSpecialFolder(baseKind, base, create);
    if (FAILED(hr))
        return hr;
    wchar_t joined[MAX_PATH];
    if (::PathCombineW(joined, base, part) == nullptr)
        return kPathTooLong;
    path = joined;
    EnsureTrailingBackslash(path);
    return S_OK;
}

// Plain concatenation works because a resolved base already ends with a backslash. A part brings
// its own final backslash, and an empty part gives the base folder itself.
HRESULT AppendToFolder(int baseKind, const wchar_t* part, bool create, std::wstring& path)
{
    wchar_t base[MAX_PATH];
    HRESULT hr = GetSpecialFolder(baseKind, base, create);
    if (FAILED(hr))
        return hr;
    path = std::wstring(base) + part;
    return S_OK;
}

HRESULT ComputeFolder(int kind, bool create, std::wstring& path)
{
    switch (kind) {
    case SpecialFolderInstall:
        if (SUCCEEDED(InstallFolderHook(path)) && !path.empty()) {
            EnsureTrailingBackslash(path);
            return S_OK;
        }
        return AppendToFolder(SpecialFolderProgram, L"", create, path);
    case SpecialFolderProgram:
        return ProgramFolder(path);
    case SpecialFolderWebServer:
        return JoinFolder(SpecialFolderInstall, L"WebServer", create, path);
    case SpecialFolderComponents:
        return JoinFolder(SpecialFolderInstall, L"Components", create, path);
    case SpecialFolderSupport:
        return JoinFolder(SpecialFolderInstall, L"Support", create, path);
    case SpecialFolderHostProgram:
        // PathCombineW resolves the dot, so this kind yields the program folder's own path.
        return JoinFolder(SpecialFolderProgram, L".\\", create, path);
    case SpecialFolderProductData:
    case SpecialFolderProductData11:
    case SpecialFolderProductData12: {
        if (!CommonAppData(path, create))
            return AppendToFolder(SpecialFolderProgram, L"", create, path);
        HRESULT hr = AppendMakerAndProduct(path);
        // The hook may return its folder without a final backslash, and the kinds that append a
        // name to this one need it.
        EnsureTrailingBackslash(path);
        return hr;
    }
    case SpecialFolderLog: {
        bool protectedMode = false;
        IsIeProtectedMode(&protectedMode);
        if (protectedMode) {
            // A protected-mode process may write only below its temporary folder.
            wchar_t temp[256];
            // Zero means failure, and a result of the buffer's size or more means that the path
            // did not fit and temp holds nothing usable.
            DWORD length = ::GetTempPathW(ARRAYSIZE(temp), temp);
            if (length == 0 || length >= ARRAYSIZE(temp))
                return E_UNEXPECTED;
            path = temp;
        } else if (!CommonAppData(path, create)) {
            return E_UNEXPECTED;
        }
        HRESULT hr = AppendMakerAndProduct(path);
        if (FAILED(hr))
            return hr;
        // Whether or not the hook left a final backslash, exactly one then stands before "Log".
        TrimTrailingBackslash(path);
        path += L"\\Log\\";
        return S_OK;
    }
    case SpecialFolderFileDepot:
        return AppendToFolder(SpecialFolderProductData, L"FileDepot\\", create, path);
    case SpecialFolderImageCache:
        return AppendToFolder(SpecialFolderProductData, L"ImageCache\\", create, path);
    case SpecialFolderMiniDumps:
        return AppendToFolder(SpecialFolderProductData, L"MiniDumps\\", create, path);
    case SpecialFolderSetup:
        if (!CommonAppData(path, create))
            return AppendToFolder(SpecialFolderProgram, L"", create, path);
        TrimTrailingBackslash(path);
        path += L"\\Tarnell Systems\\Setup\\";
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

HRESULT CreateOneFolder(const std::wstring& folder)
{
    if (::GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES)
        return S_OK;
    if (::CreateDirectoryW(folder.c_str(), nullptr))
        return S_OK;
    // Saved at once, because the attribute query below may replace the thread's last error.
    DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS) {
        // Someone else made it between the test and the creation.
        DWORD attributes = ::GetFileAttributesW(folder.c_str());
        // When a file holds the name, the creation error is returned instead.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return S_OK;
    }
    return win32::HResultFromWin32Error(error);
}

}  // namespace

HRESULT GetSpecialFolder(int kind, wchar_t* path, bool create)
{
    if (kind < 1 || kind > kSpecialFolderKindCount || path == nullptr)
        return E_INVALIDARG;
    if (!LookUpCached(kind, path)) {
        // No lock is held here: ComputeFolder may re-enter this function for a base kind, and SRW
        // locks cannot be taken recursively.
        std::wstring computed;
        HRESULT hr = ComputeFolder(kind, create, computed);
        // A failure is not cached, so the next request computes the path again.
        if (FAILED(hr))
            return hr;
        // Tested before publishing, because lstrcpynW would silently cut a longer path and the cut
        // one would stay in the cache.
        if (computed.size() >= MAX_PATH)
            return kPathTooLong;
        Publish(kind, computed);
        // Read back from the table and not from computed, so that every caller gets the path that
        // was published first.
        LookUpCached(kind, path);
    }
    return create ? CreateFolderChain(path) : S_OK;
}

HRESULT CreateFolderChain(const wchar_t* path)
{
    if (path == nullptr || *path == L'\0')
        return E_INVALIDARG;
    std::wstring full(path);
    size_t start = 0;
    // A UNC path begins with its server and share, which cannot be created.
    if (full.size() > 2 && IsSeparator(full[0]) && IsSeparator(full[1])) {
        // For "\\server\share\dir" the separators are found at 8 and 14, so start is 15 and the
        // first folder considered is "\\server\share\dir". A path that ends with the share's name
        // has nothing to create.
        size_t server = full.find_first_of(L"\\/", 2);
        size_t share = server == std::wstring::npos ? server : full.find_first_of(L"\\/", server + 1);
        if (share == std::wstring::npos)
            return S_OK;
        start = share + 1;
    }
    for (size_t i = start; i < full.size(); ++i) {
        // Skips the root separator, the one after a drive's colon and repeated separators. For
        // "C:\A\B\" index 2 is skipped, index 4 creates "C:\A" and index 6 creates "C:\A\B".
        if (!IsSeparator(full[i]) || i == 0 || full[i - 1] == L':' || IsSeparator(full[i - 1]))
            continue;
        HRESULT hr = CreateOneFolder(full.substr(0, i));
        if (FAILED(hr))
            return hr;
    }
    // With a final separator the loop has already created the last folder.
    if (IsSeparator(full.back()))
        return S_OK;
    return CreateOneFolder(full);
}

}  // namespace utillib
