#pragma once

// The framework's basic painting: fills, lines, outlines and gradients. Colours
// are resolved at the moment of drawing; Transparent draws nothing.

#include "tesk/core/graphics/ColorValue.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

enum GradientMode : int32_t {
    kGradientNone = 0,
    kGradientHorizontal = 1,
    kGradientVertical = 2,
    kGradientNorthWestSouthEast = 3,
    kGradientSouthWestNorthEast = 4,
};

void FillSolidRect(HDC dc, const RECT& rect, ColorValue color);
void DrawHorizontalLine(HDC dc, int32_t x, int32_t y, int32_t width, ColorValue color);
void DrawVerticalLine(HDC dc, int32_t x, int32_t y, int32_t height, ColorValue color);
// One-pixel edges inside the rectangle.
void DrawRectOutline(HDC dc, const RECT& rect, ColorValue color);
void DrawFocusRectangle(HDC dc, const RECT& rect);
// From color1 at the top-left to color2; nothing for an empty rectangle, mode
// None or a Transparent colour. Low-colour displays and Windows 98 get the even mix.
void FillGradient(HDC dc, const RECT& rect, ColorValue color1, ColorValue color2, int32_t mode);
// The weight of colour 1 in the mixed corners of the diagonal gradients.
int32_t GetDiagonalGradientWeight(int32_t width, int32_t height);

void InvalidateWindowRect(HWND window, const RECT* rect);
// 256 colours or fewer.
bool IsLowColorDisplay();

}  // namespace tesk
