#pragma once

#include "UtilLib/UtilLibHostHooks.h"

#include <cwchar>

// The trace log tests keep their logs in a product folder of their own, so
// other tests of the library may remove theirs meanwhile.
constexpr const wchar_t* kTraceLogTestProductFolder = L"TraceLogTest";

inline HRESULT AppendTraceLogTestProductFolder(wchar_t* folder, size_t capacity)
{
    if (std::wcslen(folder) + std::wcslen(kTraceLogTestProductFolder) + 1 > capacity)
        return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    std::wcscat(folder, kTraceLogTestProductFolder);
    return S_OK;
}
