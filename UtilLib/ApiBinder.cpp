/*
 * Loads libraries and looks up their exports on behalf of BoundApi objects, through one binder
 * shared by the process. Resolve swaps in a replacement name, builds the path, loads the module,
 * finds the export and leaves the outcome in the BoundApi itself; Unload returns a loaded one to
 * the unbound state. Two locks are taken in a fixed order: the object's own around the whole
 * attempt, then the binder's for the moment the replacement map is read.
 */
#include "UtilLib/ApiBinder.h"

#include "UtilLib/BoundApi.h"
#include "win32/CriticalSectionLock.h"
#include "win32/ErrorConversion.h"

#include <shlwapi.h>

#include <cwchar>
#include <new>

namespace utillib {

namespace {

bool IsBareFileName(const wchar_t* name)
{
    // A colon counts as well as a slash, so "C:x.dll" is not bare and is passed on as given.
    return std::wcspbrk(name, L"\\/:") == nullptr;
}

bool IsRetriedLoadError(DWORD error)
{
    return error == ERROR_MOD_NOT_FOUND || error == ERROR_PROC_NOT_FOUND;
}

}  // namespace

ApiBinder& ApiBinder::Instance()
{
    // Never destroyed: static BoundApi objects unload in their destructors,
    // which may run after any function-local static has been destroyed.
    static ApiBinder* binder = new ApiBinder();
    return *binder;
}

ApiBinder::ApiBinder()
{
    ::InitializeCriticalSection(&lock_);
}

void ApiBinder::SetReplacement(const wchar_t* library, const wchar_t* replacement)
{
    win32::CriticalSectionLock hold(lock_);
    // Affects later loads only, as Resolve reads the map just when no module is held.
    replacements_[library] = replacement;
}

std::wstring ApiBinder::ReplacementFor(const wchar_t* library)
{
    win32::CriticalSectionLock hold(lock_);
    auto found = replacements_.find(library);
    return found == replacements_.end() ? std::wstring(library) : found->second;
}

bool ApiBinder::BuildLoadPath(const wchar_t* folder, const wchar_t* library, std::wstring& path)
{
    if (folder != nullptr && *folder != L'\0') {
        wchar_t combined[MAX_PATH];
        if (::PathCombineW(combined, folder, library) == nullptr)
            return false;
        path = combined;
        return true;
    }
    if (!IsBareFileName(library)) {
        path = library;
        return true;
    }
    // A bare name would otherwise be searched for in the current directory too.
    wchar_t system[MAX_PATH];
    UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
    // A result of MAX_PATH or more is the size that would have been needed, and the buffer then
    // holds no path.
    if (length == 0 || length >= MAX_PATH)
        return false;
    path.assign(system, length);
    if (path.back() != L'\\')
        path += L'\\';
    path += library;
    return true;
}

HRESULT ApiBinder::Resolve(const wchar_t* folder, FARPROC* function, BoundApi& api)
{
    win32::CriticalSectionLock hold(api.lock_);
    // S_OK and recorded failures both skip this block, so a bound function costs a lock and a
    // read.
    if (api.state_ == BoundApi::kNotBound) {
        if (!api.module_) {
            std::wstring path;
            if (!BuildLoadPath(folder, ReplacementFor(api.library_).c_str(), path)) {
                api.state_ = HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
            } else {
                api.module_.reset(::LoadLibraryW(path.c_str()));
                if (!api.module_) {
                    DWORD error = ::GetLastError();
                    // Stricter than the lookup below: a load that ends in ERROR_PROC_NOT_FOUND is
                    // recorded as final.
                    api.state_ =
                        error == ERROR_MOD_NOT_FOUND ? BoundApi::kNotBound : win32::HResultFromWin32Error(error);
                }
            }
        }
        if (api.module_) {
            api.function_ = ::GetProcAddress(api.module_.get(), api.export_);
            if (api.function_ != nullptr) {
                api.state_ = S_OK;
            } else {
                // The module stays loaded: only the lookup is tried again.
                DWORD error = ::GetLastError();
                api.state_ = IsRetriedLoadError(error) ? BoundApi::kNotBound : win32::HResultFromWin32Error(error);
            }
        }
    }
    if (function != nullptr)
        *function = api.function_;
    return api.state_;
}

HRESULT ApiBinder::Unload(BoundApi& api)
{
    win32::CriticalSectionLock hold(api.lock_);
    if (!api.module_)
        return S_FALSE;
    // Freed here rather than by the holder, whose reset cannot report a failure.
    if (!::FreeLibrary(api.module_.get()))
        return win32::HResultFromLastError();
    // The library is already freed, so the holder must give the handle up without freeing it a
    // second time.
    api.module_.release();
    api.function_ = nullptr;
    api.state_ = BoundApi::kNotBound;
    return S_OK;
}

}  // namespace utillib
