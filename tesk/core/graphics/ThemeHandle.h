#pragma once

// Visual styles through uxtheme.dll, bound at run time: systems without it (or
// without one of its functions) answer E_NOTIMPL, a null handle or false, and
// callers draw their non-themed fallback.

#include <windows.h>
#include <uxtheme.h>

namespace tesk {

struct ThemeFunctions {
    BOOL(WINAPI* isAppThemed)() = nullptr;
    HTHEME(WINAPI* openThemeData)(HWND window, LPCWSTR classList) = nullptr;
    HRESULT(WINAPI* closeThemeData)(HTHEME theme) = nullptr;
    HRESULT(WINAPI* drawThemeBackground)
    (HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip) = nullptr;
    HRESULT(WINAPI* drawThemeParentBackground)(HWND window, HDC dc, const RECT* rect) = nullptr;
    HRESULT(WINAPI* getThemePartSize)
    (HTHEME theme, HDC dc, int part, int state, const RECT* rect, THEMESIZE kind, SIZE* size) = nullptr;
    HRESULT(WINAPI* getThemeInt)(HTHEME theme, int part, int state, int property, int* value) = nullptr;
    HRESULT(WINAPI* getThemeMargins)
    (HTHEME theme, HDC dc, int part, int state, int property, const RECT* rect, MARGINS* margins) = nullptr;
    HRESULT(WINAPI* getThemeColor)(HTHEME theme, int part, int state, int property, COLORREF* color) = nullptr;
};

// Loads uxtheme.dll once and keeps it for the process.
const ThemeFunctions& BindThemeFunctions();
// Replaces the bound functions (tests stand in for a system with or without
// visual styles); null goes back to uxtheme.dll.
void SetThemeFunctionsForTesting(const ThemeFunctions* functions);

// IsAppThemed; false when unbound.
bool IsThemingActive();

class ThemeHandle {
public:
    ThemeHandle() noexcept = default;
    ThemeHandle(const ThemeHandle&) = delete;
    ThemeHandle& operator=(const ThemeHandle&) = delete;
    ~ThemeHandle() { Close(); }

    // Closes the held handle, then opens the class list's theme data; false
    // (and no handle) when that fails or visual styles are unavailable.
    bool Open(HWND window, const wchar_t* classList);
    void Close();
    HTHEME Get() const { return theme_; }
    bool IsOpen() const { return theme_ != nullptr; }

    HRESULT DrawBackground(HDC dc, int part, int state, const RECT& rect, const RECT* clip) const;
    HRESULT GetPartSize(HDC dc, int part, int state, const RECT* rect, THEMESIZE kind, SIZE* size) const;
    HRESULT GetColor(int part, int state, int property, COLORREF* color) const;

private:
    HTHEME theme_ = nullptr;
};

}  // namespace tesk
