#pragma once

// The screen's DPI with the framework's override and scaling switch, and the
// work areas windows are placed in.

#include <windows.h>

#include <cstdint>

namespace tesk {

// LOGPIXELSY of the screen, read once and kept until ResetScreenDpiCache.
int32_t GetScreenDpi();
// The settings watcher forgets the DPI on every settings change.
void ResetScreenDpiCache();
// An override DPI (0: none) and the DPI-scaling switch (off). Nothing in this
// program changes either, so dimensions are used unscaled and fonts are made
// for 96 dpi.
void SetDpiOverride(int32_t dpi);
void SetDpiScaling(bool on);
bool IsDpiScalingOn();
// An override is set and differs from the screen.
bool IsDpiOverridden();
int32_t GetEffectiveDpi();
// n logical pixels at 96 dpi in pixels at the effective DPI; n itself when the
// scaled value would be negative.
int32_t ScaleByDpi(int32_t n);

RECT GetDefaultWorkArea();
// The work area of the monitor nearest to the window or point, or the default
// one when the monitor cannot be asked; then the application's override.
RECT GetWindowWorkArea(HWND window);
RECT GetPointWorkArea(POINT point);
// The application's work-area width and height overrides, when above 0.
void ApplyScreenSizeOverride(RECT& rect);

}  // namespace tesk
