#pragma once

// The owner of one native window: destroyed with the holder unless detached.
// A process-wide count of the windows that holders keep is kept for
// diagnostics (a leaked window shows as a count that never returns).

#include <windows.h>

#include <cstdint>

namespace tesk {

class WindowHolder {
public:
    WindowHolder() noexcept = default;
    ~WindowHolder() { Destroy(); }
    WindowHolder(const WindowHolder&) = delete;
    WindowHolder& operator=(const WindowHolder&) = delete;

    // Destroys the held window, then creates one at (0, 0, 0, 0) in the
    // program module. False when CreateWindowExW fails.
    bool Create(const wchar_t* className, const wchar_t* title, HWND parent, HMENU menu, DWORD style,
        DWORD extendedStyle, void* parameter);
    bool CreateWithAtom(
        ATOM atom, const wchar_t* title, HWND parent, HMENU menu, DWORD style, DWORD extendedStyle, void* parameter);
    // Destroys the held window and holds this one; the same window again is
    // kept as it is (a window procedure may attach it during creation).
    void Attach(HWND window);
    HWND Detach();
    void Destroy();

    HWND Get() const { return window_; }
    explicit operator bool() const { return window_ != nullptr; }

private:
    HWND window_ = nullptr;
};

// Windows held by WindowHolder objects now.
int32_t GetLiveWindowCount();

}  // namespace tesk
