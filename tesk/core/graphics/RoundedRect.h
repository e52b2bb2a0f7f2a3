#pragma once

// Rectangles with 7-pixel rounded corners, anti-aliased by coverage tables,
// and the matching window region.

#include "tesk/core/graphics/ColorValue.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

constexpr int32_t kRoundedCornerSize = 7;

// Rectangles narrower or lower than 14 pixels are drawn square. A Transparent
// border takes the fill colour.
void DrawRoundedRect(HDC dc, const RECT& rect, ColorValue border, ColorValue fill, bool antiAliased);
// One 7 x 7 corner whose table origin is (x0, y0), mirrored as asked.
void DrawRoundedCorner(
    HDC dc, int32_t x0, int32_t y0, bool mirrorX, bool mirrorY, ColorValue border, ColorValue fill, bool antiAliased);
// Cut corners for rectangles wider and higher than 13 pixels, else the plain
// rectangle; null when the region cannot be made. The caller owns it.
HRGN CreateRoundedRectRegion(const RECT& rect);

}  // namespace tesk
