#pragma once

#include <windows.h>

// The device context of a window for the lifetime of this holder.
class WindowDc {
public:
    explicit WindowDc(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    ~WindowDc()
    {
        if (m_dc)
            ReleaseDC(m_window, m_dc);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC Get() const { return m_dc; }
    HWND GetWindow() const { return m_window; }

private:
    HWND m_window;
    HDC m_dc;
};
