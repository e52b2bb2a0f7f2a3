/*
 * Answers questions about screen DPI and usable screen area, letting configured values take the
 * place of the system's. The DPI state lives in plain globals without locking: the system value is
 * read on first use and kept until ResetScreenDpiCache. Work areas are queried anew on each call
 * and then resized by ApplyScreenSizeOverride.
 */
#include "tesk/core/graphics/ScreenMetrics.h"

#include "tesk/base/TeskApplication.h"

namespace tesk {

namespace {

int32_t g_screenDpi = 0;  // 0: not read
int32_t g_overrideDpi = 0;
bool g_dpiScaling = false;

RECT WorkAreaOfMonitor(HMONITOR monitor)
{
    MONITORINFO info {};
    info.cbSize = sizeof(info);
    // The fallback already has the size override applied.
    if (!monitor || !GetMonitorInfoW(monitor, &info))
        return GetDefaultWorkArea();
    RECT area = info.rcWork;
    ApplyScreenSizeOverride(area);
    return area;
}

}  // namespace

int32_t GetScreenDpi()
{
    // A failed read leaves 0, so the next call tries again.
    if (g_screenDpi == 0) {
        HDC screen = GetDC(nullptr);
        if (screen) {
            g_screenDpi = GetDeviceCaps(screen, LOGPIXELSY);
            ReleaseDC(nullptr, screen);
        }
    }
    return g_screenDpi > 0 ? g_screenDpi : USER_DEFAULT_SCREEN_DPI;
}

void ResetScreenDpiCache()
{
    g_screenDpi = 0;
}

void SetDpiOverride(int32_t dpi)
{
    g_overrideDpi = dpi > 0 ? dpi : 0;
}

void SetDpiScaling(bool on)
{
    g_dpiScaling = on;
}

bool IsDpiScalingOn()
{
    return g_dpiScaling;
}

bool IsDpiOverridden()
{
    // An override equal to the screen's own DPI does not count as one.
    return g_overrideDpi != 0 && g_overrideDpi != GetScreenDpi();
}

int32_t GetEffectiveDpi()
{
    return IsDpiOverridden() ? g_overrideDpi : GetScreenDpi();
}

int32_t ScaleByDpi(int32_t n)
{
    const int32_t dpi = GetEffectiveDpi();
    if (dpi == USER_DEFAULT_SCREEN_DPI)
        return n;
    // At 144 DPI, 10 becomes 15. MulDiv returns -1 on overflow, so a negative result gives n back
    // unscaled.
    const int32_t scaled = MulDiv(n, dpi, USER_DEFAULT_SCREEN_DPI);
    return scaled < 0 ? n : scaled;
}

RECT GetDefaultWorkArea()
{
    RECT area {0, 0, 0, 0};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    ApplyScreenSizeOverride(area);
    return area;
}

RECT GetWindowWorkArea(HWND window)
{
    return WorkAreaOfMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

RECT GetPointWorkArea(POINT point)
{
    return WorkAreaOfMonitor(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST));
}

void ApplyScreenSizeOverride(RECT& rect)
{
    const int32_t width = TeskApplication::GetWorkAreaWidth();
    const int32_t height = TeskApplication::GetWorkAreaHeight();
    // The top-left corner stays; only the size changes.
    if (width > 0)
        rect.right = rect.left + width;
    if (height > 0)
        rect.bottom = rect.top + height;
}

}  // namespace tesk
