#include "UtilLib/ApiBinder.h"

#include "UtilLib/BoundApi.h"
#include "UtilLib/HResultUtil.h"
#include "UtilLib/UniqueHandle.h"

#include <shlwapi.h>

#include <cwchar>
#include <new>

namespace {

bool IsBareFileName(const wchar_t* name)
{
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
    CriticalSectionLock hold(lock_);
    replacements_[library] = replacement;
}

std::wstring ApiBinder::ReplacementFor(const wchar_t* library)
{
    CriticalSectionLock hold(lock_);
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
    CriticalSectionLock hold(api.lock_);
    if (api.state_ == BoundApi::kNotBound) {
        if (api.module_ == nullptr) {
            std::wstring path;
            if (!BuildLoadPath(folder, ReplacementFor(api.library_).c_str(), path)) {
                api.state_ = HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
            } else {
                api.module_ = ::LoadLibraryW(path.c_str());
                if (api.module_ == nullptr) {
                    DWORD error = ::GetLastError();
                    api.state_ = error == ERROR_MOD_NOT_FOUND ? BoundApi::kNotBound : HResultFromWin32Error(error);
                }
            }
        }
        if (api.module_ != nullptr) {
            api.function_ = ::GetProcAddress(api.module_, api.export_);
            if (api.function_ != nullptr) {
                api.state_ = S_OK;
            } else {
                // The module stays loaded: only the lookup is tried again.
                DWORD error = ::GetLastError();
                api.state_ = IsRetriedLoadError(error) ? BoundApi::kNotBound : HResultFromWin32Error(error);
            }
        }
    }
    if (function != nullptr)
        *function = api.function_;
    return api.state_;
}

HRESULT ApiBinder::Unload(BoundApi& api)
{
    CriticalSectionLock hold(api.lock_);
    if (api.module_ == nullptr)
        return S_FALSE;
    if (!::FreeLibrary(api.module_))
        return HResultFromLastError();
    api.module_ = nullptr;
    api.function_ = nullptr;
    api.state_ = BoundApi::kNotBound;
    return S_OK;
}
