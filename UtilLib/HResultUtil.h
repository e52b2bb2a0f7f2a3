#pragma once

#include <windows.h>

// The library's one conversion from a Windows error to its HRESULT. A call
// that failed without setting an error still reports a failure.
inline HRESULT HResultFromWin32Error(DWORD error) noexcept
{
    return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}

inline HRESULT HResultFromLastError() noexcept
{
    return HResultFromWin32Error(::GetLastError());
}
