#pragma once

// UpdateLayeredWindow and SetLayeredWindowAttributes bound at run time for
// systems older than Vista; from Vista on they are not bound and layered
// windows are not used.

#include <windows.h>

namespace tesk {

void BindLayeredWindowFunctions();
bool CanUseLayeredWindows();
// False when unbound.
bool CallUpdateLayeredWindow(HWND window, HDC screenDc, POINT* position, SIZE* size, HDC sourceDc,
    POINT* sourcePosition, COLORREF key, BLENDFUNCTION* blend, DWORD flags);
bool CallSetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags);

}  // namespace tesk
