#pragma once

#include <windows.h>

namespace tesk {

// The device context of a window for the lifetime of this holder.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc()
    {
        if (dc_)
            ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC Get() const { return dc_; }
    HWND GetWindow() const { return window_; }

private:
    HWND window_;
    HDC dc_;
};

}  // namespace tesk
