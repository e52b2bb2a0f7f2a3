#pragma once

#include <windows.h>

namespace win32 {

// The one conversion from a Windows error to an HRESULT. A call that failed
// without setting an error still reports a failure.
inline HRESULT HResultFromWin32Error(DWORD error) noexcept
{
    return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}

inline HRESULT HResultFromLastError() noexcept
{
    return HResultFromWin32Error(::GetLastError());
}

}  // namespace win32
