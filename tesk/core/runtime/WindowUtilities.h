#pragma once

// Small helpers over native windows that every framework window and hosted
// control uses. All of them accept a null window: the answer is then 0, false,
// null or an empty rectangle, and nothing is changed.

#include <windows.h>

#include <cstdint>

namespace tesk {

class Element;

DWORD GetWindowStyle(HWND window);
DWORD GetWindowExStyle(HWND window);
// Nothing for zero bits.
void AddWindowStyle(HWND window, DWORD bits);
void AddWindowExStyle(HWND window, DWORD bits);
void RemoveWindowStyle(HWND window, DWORD bits);
void RemoveWindowExStyle(HWND window, DWORD bits);
void SetWindowStyleBits(HWND window, DWORD bits, bool on);
void SetWindowExStyleBits(HWND window, DWORD bits, bool on);

// The pointer-sized user-data slot (GWLP_USERDATA).
LONG_PTR GetWindowUserData(HWND window);
void SetWindowUserData(HWND window, LONG_PTR data);

// Window properties; nothing for an empty name.
HANDLE GetWindowProperty(HWND window, const wchar_t* name);
bool SetWindowProperty(HWND window, const wchar_t* name, HANDLE value);
HANDLE RemoveWindowProperty(HWND window, const wchar_t* name);

// The element that owns a window, kept in a window property. Only windows of
// the calling thread are read or written: the element tree is not shared
// between threads. A null element removes the property.
Element* GetOwningElement(HWND window);
void SetOwningElement(HWND window, Element* element);

bool IsWindowShown(HWND window);
// Shows or hides without moving, sizing, activating or reordering.
void ShowWindowNoActivate(HWND window, bool show);
// True for a null window.
bool IsWindowDisabled(HWND window);
void SetWindowDisabled(HWND window, bool disabled);

bool IsChildWindow(HWND window);
HWND GetParentWindow(HWND window);
// The parent of a WS_CHILD window; null for top-level windows, so that their
// coordinates map against the screen.
HWND GetParentOfChild(HWND window);

// What the non-client area adds to a client size: style, extended style and,
// for a top-level window with one, the menu bar.
SIZE GetWindowFrameSize(HWND window);
SIZE GetClientSize(HWND window);
SIZE GetWindowSize(HWND window);
RECT GetWindowRectInParent(HWND window);
RECT GetWindowScreenRect(HWND window);
// A top-level window's normal (not minimized or maximized) rectangle in screen
// coordinates; a child window's window rectangle.
RECT GetRestoredWindowRect(HWND window);

}  // namespace tesk
