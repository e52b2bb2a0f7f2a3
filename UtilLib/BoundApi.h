#pragma once

#include "win32/UniqueHandle.h"

#include <windows.h>

namespace utillib {

// A Windows function bound at run time by (export, library). It loads the
// library and looks the export up on first use, and keeps trying while the
// library or the export is missing. A library given by a bare file name is
// loaded from the system folder only, never through the current directory.
class BoundApi {
public:
    // Not bound yet (also after a missing library or export: retried).
    static constexpr HRESULT kNotBound = S_FALSE;

    BoundApi(const char* exportName, const wchar_t* library) noexcept;
    BoundApi(WORD ordinal, const wchar_t* library) noexcept;
    ~BoundApi();

    BoundApi(const BoundApi&) = delete;
    BoundApi& operator=(const BoundApi&) = delete;

    // S_OK bound, S_FALSE not bound yet (function null), negative: failed for
    // good, or E_OUTOFMEMORY for this attempt. The caller skips the call on a
    // negative result or a null function.
    HRESULT Resolve(FARPROC* function) noexcept;

    template <class Function>
    HRESULT Resolve(Function** function) noexcept
    {
        FARPROC raw = nullptr;
        HRESULT hr = Resolve(&raw);
        *function = reinterpret_cast<Function*>(reinterpret_cast<void*>(raw));
        return hr;
    }

    // Frees the library: S_OK, S_FALSE when none was loaded, or the failure.
    HRESULT Unload() noexcept;

private:
    friend class ApiBinder;

    CRITICAL_SECTION lock_;
    FARPROC function_ = nullptr;
    const char* export_;  // name, or an ordinal below 0x10000 as GetProcAddress takes it
    const wchar_t* library_;
    win32::UniqueModule module_;
    HRESULT state_ = kNotBound;
};

}  // namespace utillib
