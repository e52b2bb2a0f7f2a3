/*
 * Defines the test program's host hooks: one appends the fixed product folder to a path, the
 * others are null.
 */
#include "UtilLib/tests/TestHostHooks.h"

#include <cwchar>

namespace {

HRESULT AppendTestProductFolder(wchar_t* folder, size_t capacity)
{
    size_t used = std::wcslen(folder);
    size_t add = std::wcslen(kTestProductFolder);
    // The extra one is the terminating null.
    if (used + add + 1 > capacity)
        return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    std::wcscat(folder, kTestProductFolder);
    return S_OK;
}

}  // namespace

const utillib::UtilLibHostHooks utillib::g_utilLibHostHooks = {AppendTestProductFolder, nullptr, nullptr, nullptr};
