#pragma once

// Where a drawing left ink on a white memory canvas.

#include "tesk/core/runtime/Geometry.h"
#include "tesk/core/tests/DibCanvas.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

namespace tesk_test {

// The inked area of every pixel not white (or only of one colour); empty
// (left >= right) when nothing was drawn.
inline tesk::Rect InkBounds(
    const DibCanvas& canvas, int32_t width, int32_t height, bool onlyColor = false, COLORREF color = RGB(0, 0, 0))
{
    tesk::Rect ink(width, height, -1, -1);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const COLORREF pixel = canvas.Pixel(x, y);
            if (onlyColor ? pixel == color : pixel != RGB(255, 255, 255)) {
                ink.left = std::min<LONG>(ink.left, x);
                ink.top = std::min<LONG>(ink.top, y);
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
        }
    }
    return ink;
}

inline bool HasInk(const tesk::Rect& ink)
{
    return ink.left < ink.right;
}

// Pixels not white.
inline int32_t CountInk(const DibCanvas& canvas, int32_t width, int32_t height)
{
    int32_t count = 0;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x)
            count += canvas.Pixel(x, y) != RGB(255, 255, 255) ? 1 : 0;
    }
    return count;
}

}  // namespace tesk_test
