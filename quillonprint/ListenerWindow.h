#pragma once

// The hidden top-level window through which everything reaches the running
// printer manager: the worker's refresh message, session notifications, and
// WM_CLOSE / WM_ENDSESSION. It is never shown, but it must be a real
// top-level window so that a second start can find it by its class.

#include <windows.h>

constexpr const wchar_t* kListenerWindowClass = L"Quillon Print - Event Listener Window";
constexpr const wchar_t* kRefreshPrinterMessageName = L"QuillonPrint_RefreshPrinter";

// Registered on first use and cached for the process.
UINT GetRefreshPrinterMessage();

// S_OK; the last error's HRESULT when the class cannot be registered; E_FAIL
// when the window cannot be created.
HRESULT CreateListenerWindow(HWND& window);

LRESULT CALLBACK ListenerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Session switches: connect, logon and unlock enable; disconnect, logoff and lock disable.
void EnableAutoPrint();
void DisableAutoPrint();
