/*
 * Ties one native window to each holder: Create makes it, Attach adopts it, and Detach and Destroy
 * give it up. Only Attach and Detach change window_ and the live count, and they do so together,
 * so each held window counts once.
 */
#include "tesk/core/runtime/WindowHolder.h"

#include "tesk/core/runtime/FrameworkWindowClass.h"

namespace tesk {

namespace {

int32_t g_liveWindowCount = 0;

}  // namespace

bool WindowHolder::Create(const wchar_t* className, const wchar_t* title, HWND parent, HMENU menu, DWORD style,
    DWORD extendedStyle, void* parameter)
{
    Destroy();
    const HWND window = CreateWindowExW(
        extendedStyle, className, title, style, 0, 0, 0, 0, parent, menu, GetProgramModule(), parameter);
    if (!window)
        return false;
    // The window procedure may have destroyed it again during creation.
    if (IsWindow(window))
        Attach(window);
    // If the window procedure attached the window during creation, the Attach above saw the same
    // handle and returned, so it was not counted twice.
    return window_ != nullptr;
}

bool WindowHolder::CreateWithAtom(
    ATOM atom, const wchar_t* title, HWND parent, HMENU menu, DWORD style, DWORD extendedStyle, void* parameter)
{
    return Create(MAKEINTATOM(atom), title, parent, menu, style, extendedStyle, parameter);
}

void WindowHolder::Attach(HWND window)
{
    if (window == window_)
        return;
    Destroy();
    window_ = window;
    if (window_)
        ++g_liveWindowCount;
}

HWND WindowHolder::Detach()
{
    HWND window = window_;
    if (window_) {
        window_ = nullptr;
        --g_liveWindowCount;
    }
    return window;
}

void WindowHolder::Destroy()
{
    if (!window_)
        return;
    // Detached first, because DestroyWindow sends messages synchronously: a nested Destroy then
    // finds window_ null and returns.
    const HWND window = Detach();
    if (IsWindow(window))
        DestroyWindow(window);
}

int32_t GetLiveWindowCount()
{
    return g_liveWindowCount;
}

}  // namespace tesk
