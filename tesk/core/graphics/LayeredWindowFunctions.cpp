/*
 * Looks up two user32 functions at run time and forwards calls to them through stored pointers.
 * The first call that reaches GetApi does the lookup, and the result, found or not, serves the
 * rest of the process. A null pointer means unavailable, and the forwarding functions then return
 * false without calling anything.
 */
#include "tesk/core/graphics/LayeredWindowFunctions.h"

#include "tesk/base/OsVersion.h"
#include "win32/ProcAddress.h"

namespace tesk {

namespace {

using UpdateLayeredWindowFunction = BOOL(WINAPI*)(
    HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);
using SetLayeredWindowAttributesFunction = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);

struct LayeredWindowApi {
    UpdateLayeredWindowFunction update = nullptr;
    SetLayeredWindowAttributesFunction setAttributes = nullptr;
};

// The module handle is never freed, so the pointers stay valid. From Vista on both are left null
// on purpose.
LayeredWindowApi BindOnce()
{
    LayeredWindowApi api;
    if (IsVistaOrLater())
        return api;
    // user32 stays loaded for the process anyway.
    HMODULE user32 = LoadLibraryW(L"user32.dll");
    if (!user32)
        return api;
    api.update = win32::GetProcAddressAs<UpdateLayeredWindowFunction>(user32, "UpdateLayeredWindow");
    api.setAttributes =
        win32::GetProcAddressAs<SetLayeredWindowAttributesFunction>(user32, "SetLayeredWindowAttributes");
    return api;
}

const LayeredWindowApi& GetApi()
{
    static const LayeredWindowApi api = BindOnce();
    return api;
}

}  // namespace

// Does the lookup early; the other functions would otherwise do it on first use.
void BindLayeredWindowFunctions()
{
    GetApi();
}

bool CanUseLayeredWindows()
{
    // Tests the update pointer alone, so true says nothing about setAttributes.
    return GetApi().update != nullptr;
}

bool CallUpdateLayeredWindow(HWND window, HDC screenDc, POINT* position, SIZE* size, HDC sourceDc,
    POINT* sourcePosition, COLORREF key, BLENDFUNCTION* blend, DWORD flags)
{
    const LayeredWindowApi& api = GetApi();
    // False covers both an unbound function and a call that failed.
    return api.update &&
        api.update(window, screenDc, position, size, sourceDc, sourcePosition, key, blend, flags) != FALSE;
}

bool CallSetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags)
{
    const LayeredWindowApi& api = GetApi();
    return api.setAttributes && api.setAttributes(window, key, alpha, flags) != FALSE;
}

}  // namespace tesk
