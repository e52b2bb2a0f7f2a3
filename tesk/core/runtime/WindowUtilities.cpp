/*
 * Wraps the Win32 calls for styles, user data, properties, visibility and geometry so that a null
 * window gives a plain default instead of reaching the system. Style changes all pass through
 * ChangeLongBits, and the owning element is kept in a window property that is reached only from
 * the window's own thread. The rectangle functions build on GetWindowScreenRect, which reduces a
 * failed query to an empty rectangle.
 */
#include "tesk/core/runtime/WindowUtilities.h"

#include "tesk/base/TextFunctions.h"

namespace tesk {

namespace {

const wchar_t kOwningElementProperty[] = L"LayoutWispOwningElement";

// SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER |
// SWP_NOSENDCHANGING, with SWP_SHOWWINDOW or SWP_HIDEWINDOW.
constexpr UINT kShowNoActivateFlags = 0x657;
// Both sets share 0x617; 0x40 added to it shows (0x657) and 0x80 hides (0x697).
constexpr UINT kHideNoActivateFlags = 0x697;
static_assert(kShowNoActivateFlags ==
        (SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING |
            SWP_SHOWWINDOW),
    "show flags");
static_assert(kHideNoActivateFlags ==
        (SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING |
            SWP_HIDEWINDOW),
    "hide flags");

// Writes only when the value changes, since SetWindowLongW sends style-change messages. With
// current 0x5 and bits 0x4, turning on leaves 0x5 and writes nothing, while turning off writes
// 0x1.
void ChangeLongBits(HWND window, int index, DWORD bits, bool on)
{
    if (!window || bits == 0)
        return;
    const DWORD current = static_cast<DWORD>(GetWindowLongW(window, index));
    const DWORD next = on ? (current | bits) : (current & ~bits);
    if (next != current)
        SetWindowLongW(window, index, static_cast<LONG>(next));
}

// A handle that is no longer a window gives thread id 0, which matches no running thread, so stale
// handles are turned away too.
bool IsOnCallingThread(HWND window)
{
    return window && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

}  // namespace

DWORD GetWindowStyle(HWND window)
{
    return window ? static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) : 0;
}

DWORD GetWindowExStyle(HWND window)
{
    return window ? static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)) : 0;
}

void AddWindowStyle(HWND window, DWORD bits)
{
    ChangeLongBits(window, GWL_STYLE, bits, true);
}

void AddWindowExStyle(HWND window, DWORD bits)
{
    ChangeLongBits(window, GWL_EXSTYLE, bits, true);
}

void RemoveWindowStyle(HWND window, DWORD bits)
{
    ChangeLongBits(window, GWL_STYLE, bits, false);
}

void RemoveWindowExStyle(HWND window, DWORD bits)
{
    ChangeLongBits(window, GWL_EXSTYLE, bits, false);
}

void SetWindowStyleBits(HWND window, DWORD bits, bool on)
{
    ChangeLongBits(window, GWL_STYLE, bits, on);
}

void SetWindowExStyleBits(HWND window, DWORD bits, bool on)
{
    ChangeLongBits(window, GWL_EXSTYLE, bits, on);
}

LONG_PTR GetWindowUserData(HWND window)
{
    return window ? GetWindowLongPtrW(window, GWLP_USERDATA) : 0;
}

void SetWindowUserData(HWND window, LONG_PTR data)
{
    if (window)
        SetWindowLongPtrW(window, GWLP_USERDATA, data);
}

HANDLE GetWindowProperty(HWND window, const wchar_t* name)
{
    return window && !StrIsEmpty(name) ? GetPropW(window, name) : nullptr;
}

bool SetWindowProperty(HWND window, const wchar_t* name, HANDLE value)
{
    return window && !StrIsEmpty(name) && SetPropW(window, name, value);
}

HANDLE RemoveWindowProperty(HWND window, const wchar_t* name)
{
    return window && !StrIsEmpty(name) ? RemovePropW(window, name) : nullptr;
}

Element* GetOwningElement(HWND window)
{
    if (!IsOnCallingThread(window))
        return nullptr;
    return static_cast<Element*>(GetWindowProperty(window, kOwningElementProperty));
}

void SetOwningElement(HWND window, Element* element)
{
    if (!IsOnCallingThread(window))
        return;
    if (element)
        SetWindowProperty(window, kOwningElementProperty, element);
    else
        RemoveWindowProperty(window, kOwningElementProperty);
}

bool IsWindowShown(HWND window)
{
    return window && IsWindowVisible(window);
}

void ShowWindowNoActivate(HWND window, bool show)
{
    if (window)
        SetWindowPos(window, nullptr, 0, 0, 0, 0, show ? kShowNoActivateFlags : kHideNoActivateFlags);
}

bool IsWindowDisabled(HWND window)
{
    return !window || !IsWindowEnabled(window);
}

void SetWindowDisabled(HWND window, bool disabled)
{
    if (window)
        EnableWindow(window, !disabled);
}

bool IsChildWindow(HWND window)
{
    return (GetWindowStyle(window) & WS_CHILD) != 0;
}

HWND GetParentWindow(HWND window)
{
    return window ? GetParent(window) : nullptr;
}

HWND GetParentOfChild(HWND window)
{
    // GetParent on a popup would return its owner, hence the WS_CHILD test.
    return IsChildWindow(window) ? GetParent(window) : nullptr;
}

SIZE GetWindowFrameSize(HWND window)
{
    SIZE size = {0, 0};
    if (!window)
        return size;
    const DWORD style = GetWindowStyle(window);
    // For a child window the menu slot holds its control id, so GetMenu is asked only for other
    // windows.
    const BOOL hasMenu = !(style & WS_CHILD) && GetMenu(window) != nullptr;
    RECT rect = {0, 0, 0, 0};
    // An empty client rectangle is grown by the frame, so the size that comes out is the frame
    // alone.
    if (AdjustWindowRectEx(&rect, style, hasMenu, GetWindowExStyle(window))) {
        size.cx = rect.right - rect.left;
        size.cy = rect.bottom - rect.top;
    }
    return size;
}

SIZE GetClientSize(HWND window)
{
    RECT rect = {0, 0, 0, 0};
    if (window)
        GetClientRect(window, &rect);
    return SIZE {rect.right - rect.left, rect.bottom - rect.top};
}

SIZE GetWindowSize(HWND window)
{
    const RECT rect = GetWindowScreenRect(window);
    return SIZE {rect.right - rect.left, rect.bottom - rect.top};
}

RECT GetWindowRectInParent(HWND window)
{
    RECT rect = GetWindowScreenRect(window);
    // The rectangle is mapped as two points. A top-level window has a null target here, which maps
    // screen to screen and changes nothing.
    if (window)
        MapWindowPoints(nullptr, GetParentOfChild(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT GetWindowScreenRect(HWND window)
{
    RECT rect = {0, 0, 0, 0};
    if (window && !GetWindowRect(window, &rect))
        rect = RECT {0, 0, 0, 0};
    return rect;
}

RECT GetRestoredWindowRect(HWND window)
{
    // A window that is neither minimized nor maximized already stands at its normal rectangle.
    if (!window || IsChildWindow(window) || (!IsIconic(window) && !IsZoomed(window)))
        return GetWindowScreenRect(window);
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(window, &placement))
        return GetWindowScreenRect(window);
    RECT rect = placement.rcNormalPosition;
    // The normal position is in work-area coordinates, except for tool windows.
    if (!(GetWindowExStyle(window) & WS_EX_TOOLWINDOW)) {
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof(monitor);
        // Work-area coordinates start at the work area's corner, so its offset within the monitor
        // is added. With a 40-pixel bar docked at the top, a normal top of 100 becomes 140 on the
        // screen. Without monitor data the rectangle is returned unshifted.
        if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
            OffsetRect(&rect, monitor.rcWork.left - monitor.rcMonitor.left, monitor.rcWork.top - monitor.rcMonitor.top);
    }
    return rect;
}

}  // namespace tesk
