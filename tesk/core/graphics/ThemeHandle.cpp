/*
 * Binds the uxtheme.dll functions at run time and wraps one theme handle around them. Each call
 * fetches the function table through BindThemeFunctions and checks the pointer it needs, so a
 * missing library and a missing single function take the same fallback path. The table comes from
 * the library or from a test replacement.
 */
#include "tesk/core/graphics/ThemeHandle.h"

#include "win32/ProcAddress.h"

namespace tesk {

namespace {

// Held as a bare pointer, so the table given by a test has to stay alive until it is replaced or
// reset to null.
const ThemeFunctions* g_testFunctions = nullptr;

ThemeFunctions LoadThemeFunctions()
{
    // The pointers start as null, so returning early without the library gives a table in which
    // nothing is available.
    ThemeFunctions functions;
    // Kept loaded for the process: theme handles and bound pointers outlive any scope.
    HMODULE library = LoadLibraryW(L"uxtheme.dll");
    if (!library)
        return functions;
    using win32::GetProcAddressAs;
    functions.isAppThemed = GetProcAddressAs<decltype(functions.isAppThemed)>(library, "IsAppThemed");
    functions.openThemeData = GetProcAddressAs<decltype(functions.openThemeData)>(library, "OpenThemeData");
    functions.closeThemeData = GetProcAddressAs<decltype(functions.closeThemeData)>(library, "CloseThemeData");
    functions.drawThemeBackground =
        GetProcAddressAs<decltype(functions.drawThemeBackground)>(library, "DrawThemeBackground");
    functions.drawThemeParentBackground =
        GetProcAddressAs<decltype(functions.drawThemeParentBackground)>(library, "DrawThemeParentBackground");
    functions.getThemePartSize = GetProcAddressAs<decltype(functions.getThemePartSize)>(library, "GetThemePartSize");
    functions.getThemeInt = GetProcAddressAs<decltype(functions.getThemeInt)>(library, "GetThemeInt");
    functions.getThemeMargins = GetProcAddressAs<decltype(functions.getThemeMargins)>(library, "GetThemeMargins");
    functions.getThemeColor = GetProcAddressAs<decltype(functions.getThemeColor)>(library, "GetThemeColor");
    return functions;
}

}  // namespace

const ThemeFunctions& BindThemeFunctions()
{
    if (g_testFunctions)
        return *g_testFunctions;
    // Loaded on the first call that finds no test table. The result is kept even if the library
    // was missing, so loading is not tried again.
    static const ThemeFunctions functions = LoadThemeFunctions();
    return functions;
}

void SetThemeFunctionsForTesting(const ThemeFunctions* functions)
{
    g_testFunctions = functions;
}

bool IsThemingActive()
{
    const ThemeFunctions& functions = BindThemeFunctions();
    return functions.isAppThemed && functions.isAppThemed() != FALSE;
}

bool ThemeHandle::Open(HWND window, const wchar_t* classList)
{
    // Closing first keeps a reopened object from losing its old handle, and leaves theme_ null if
    // opening is impossible.
    Close();
    const ThemeFunctions& functions = BindThemeFunctions();
    if (functions.openThemeData)
        theme_ = functions.openThemeData(window, classList);
    return theme_ != nullptr;
}

void ThemeHandle::Close()
{
    if (!theme_)
        return;
    // The handle goes to the table bound now, not the one that opened it, so tests should swap
    // tables while no handle is open.
    const ThemeFunctions& functions = BindThemeFunctions();
    if (functions.closeThemeData)
        functions.closeThemeData(theme_);
    // Cleared even if no close function is bound, so a second Close, such as the destructor's,
    // does nothing.
    theme_ = nullptr;
}

HRESULT ThemeHandle::DrawBackground(HDC dc, int part, int state, const RECT& rect, const RECT* clip) const
{
    const ThemeFunctions& functions = BindThemeFunctions();
    if (!theme_ || !functions.drawThemeBackground)
        return E_NOTIMPL;
    // IntersectRect needs somewhere to write its result; the return value is what matters here. An
    // empty rect combined with a clip also ends as success without drawing.
    RECT unused;
    if (clip && !IntersectRect(&unused, &rect, clip))
        return S_OK;  // nothing of the part lies in the clip
    return functions.drawThemeBackground(theme_, dc, part, state, &rect, clip);
}

HRESULT ThemeHandle::GetPartSize(HDC dc, int part, int state, const RECT* rect, THEMESIZE kind, SIZE* size) const
{
    const ThemeFunctions& functions = BindThemeFunctions();
    if (!theme_ || !functions.getThemePartSize)
        return E_NOTIMPL;
    return functions.getThemePartSize(theme_, dc, part, state, rect, kind, size);
}

HRESULT ThemeHandle::GetColor(int part, int state, int property, COLORREF* color) const
{
    const ThemeFunctions& functions = BindThemeFunctions();
    if (!theme_ || !functions.getThemeColor)
        return E_NOTIMPL;
    return functions.getThemeColor(theme_, part, state, property, color);
}

}  // namespace tesk
