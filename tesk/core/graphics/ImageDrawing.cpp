/*
 * Draws part of a source DC's bitmap into a destination rectangle, whole or cut into three or nine
 * pieces so that the borders keep their size while the middle stretches. The splitting functions
 * only work out rectangles; each piece goes through DrawImagePart, which drops empty pieces and
 * chooses between an alpha blend and a plain copy. A border is half the source size rounded down,
 * and the middle is one source pixel across. In an odd-sized source that pixel lies between the
 * borders; in an even-sized one it is also the first of the right or bottom border.
 */
#include "tesk/core/graphics/ImageDrawing.h"

#include "tesk/core/graphics/AlphaBlendCompat.h"
#include "tesk/core/graphics/DibSection.h"
#include "tesk/core/graphics/StretchBltCompat.h"

#include <algorithm>
#include <cstdint>

namespace tesk {

namespace {

int32_t Width(const RECT& rect)
{
    return rect.right - rect.left;
}

int32_t Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

RECT MakeRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return RECT {x, y, x + width, y + height};
}

}  // namespace

void DrawImagePart(
    HDC destination, const RECT& destinationRect, HDC source, const RECT& sourceRect, const BLENDFUNCTION& blend)
{
    const int32_t width = Width(destinationRect);
    const int32_t height = Height(destinationRect);
    // The splitting functions rely on this check: a source one pixel wide has borders of width 0,
    // and a destination narrower than both borders gives a middle of negative width.
    if (width <= 0 || height <= 0 || Width(sourceRect) <= 0 || Height(sourceRect) <= 0 ||
        blend.SourceConstantAlpha == 0)
        return;
    // The source is cut to the destination's size, so an image is enlarged but never shrunk. Drawn
    // 12 wide, a source 20 wide shows its left 12 columns unscaled, while one 5 wide is stretched.
    const RECT cut = MakeRect(
        sourceRect.left, sourceRect.top, std::min(Width(sourceRect), width), std::min(Height(sourceRect), height));
    const bool perPixelAlpha = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    if (perPixelAlpha || blend.SourceConstantAlpha < 255) {
        if (Width(cut) == 1 && Height(cut) == 1) {
            // A stretched single pixel (the middles of three-part and nine-grid
            // images) is the common case: skip what shows nothing, copy what is opaque.
            const BYTE pixelAlpha = perPixelAlpha
                ? GetBitmapPixelAlpha(
                      static_cast<HBITMAP>(GetCurrentObject(source, OBJ_BITMAP)), POINT {cut.left, cut.top})
                : 255;
            if (pixelAlpha == 0)
                return;
            // Both alphas must be full for a copy: an opaque pixel under a constant alpha of 128
            // still has to be blended.
            if (pixelAlpha == 255 && blend.SourceConstantAlpha == 255) {
                StretchBltCompat(destination, destinationRect, source, cut, SRCCOPY);
                return;
            }
        }
        AlphaBlendCompat(destination, destinationRect.left, destinationRect.top, width, height, source, cut.left,
            cut.top, Width(cut), Height(cut), blend);
        return;
    }
    StretchBltCompat(destination, destinationRect, source, cut, SRCCOPY);
}

void DrawImageThreePartHorizontal(
    HDC destination, const RECT& destinationRect, HDC source, const RECT& sourceRect, const BLENDFUNCTION& blend)
{
    const int32_t x = destinationRect.left;
    const int32_t y = destinationRect.top;
    const int32_t width = Width(destinationRect);
    const int32_t height = Height(destinationRect);
    const int32_t sourceHeight = Height(sourceRect);
    // A source 9 wide gives m = 4: drawn 100 wide, it becomes a left border of 4, a middle of 92
    // stretched from source column 4, and a right border of 4.
    const int32_t m = Width(sourceRect) / 2;
    DrawImagePart(destination, MakeRect(x, y, m, height), source,
        MakeRect(sourceRect.left, sourceRect.top, m, sourceHeight), blend);
    DrawImagePart(destination, MakeRect(x + m, y, width - 2 * m, height), source,
        MakeRect(sourceRect.left + m, sourceRect.top, 1, sourceHeight), blend);
    // Measured back from the right edge on both sides, so the image's last column lands on the
    // destination's last column. When the destination is narrower than 2 * m, this piece overlaps
    // the left one and is drawn over it.
    DrawImagePart(destination, MakeRect(x + width - m, y, m, height), source,
        MakeRect(sourceRect.right - m, sourceRect.top, m, sourceHeight), blend);
}

void DrawImageThreePartVertical(
    HDC destination, const RECT& destinationRect, HDC source, const RECT& sourceRect, const BLENDFUNCTION& blend)
{
    const int32_t x = destinationRect.left;
    const int32_t y = destinationRect.top;
    const int32_t width = Width(destinationRect);
    const int32_t height = Height(destinationRect);
    const int32_t sourceWidth = Width(sourceRect);
    // The horizontal split turned on its side: a source 7 high gives o = 3, and a destination 50
    // high is divided into 3, 44 and 3 rows.
    const int32_t o = Height(sourceRect) / 2;
    DrawImagePart(destination, MakeRect(x, y, width, o), source,
        MakeRect(sourceRect.left, sourceRect.top, sourceWidth, o), blend);
    DrawImagePart(destination, MakeRect(x, y + o, width, height - 2 * o), source,
        MakeRect(sourceRect.left, sourceRect.top + o, sourceWidth, 1), blend);
    DrawImagePart(destination, MakeRect(x, y + height - o, width, o), source,
        MakeRect(sourceRect.left, sourceRect.bottom - o, sourceWidth, o), blend);
}

// Corners keep their size, edges stretch along one axis and the centre along both. A 9 by 9 source
// drawn 100 by 50 gives corners of 4 by 4, top and bottom edges of 92 by 4, side edges of 4 by 42
// and a centre of 92 by 42 filled from one pixel.
void DrawImageNineGrid(
    HDC destination, const RECT& destinationRect, HDC source, const RECT& sourceRect, const BLENDFUNCTION& blend)
{
    const int32_t x = destinationRect.left;
    const int32_t y = destinationRect.top;
    const int32_t width = Width(destinationRect);
    const int32_t height = Height(destinationRect);
    const int32_t m = Width(sourceRect) / 2;
    const int32_t o = Height(sourceRect) / 2;
    // At 0 or below, the top and bottom edges and the centre vanish in DrawImagePart; a
    // middleHeight of 0 or below does the same to the side edges and the centre.
    const int32_t middleWidth = width - 2 * m;
    const int32_t middleHeight = height - 2 * o;
    const int32_t sourceLeft = sourceRect.left;
    const int32_t sourceTop = sourceRect.top;
    const int32_t sourceRight = sourceRect.right - m;
    const int32_t sourceBottom = sourceRect.bottom - o;
    const int32_t right = x + width - m;
    const int32_t bottom = y + height - o;
    const auto part = [&](int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx, int32_t sy, int32_t sw,
                          int32_t sh) {
        DrawImagePart(destination, MakeRect(dx, dy, dw, dh), source, MakeRect(sx, sy, sw, sh), blend);
    };
    // Corners.
    part(x, y, m, o, sourceLeft, sourceTop, m, o);
    part(right, y, m, o, sourceRight, sourceTop, m, o);
    part(x, bottom, m, o, sourceLeft, sourceBottom, m, o);
    part(right, bottom, m, o, sourceRight, sourceBottom, m, o);
    // Edges.
    part(x + m, y, middleWidth, o, sourceLeft + m, sourceTop, 1, o);
    part(x + m, bottom, middleWidth, o, sourceLeft + m, sourceBottom, 1, o);
    // The side edges take one source row at full border width, so they stretch downwards only.
    part(x, y + o, m, middleHeight, sourceLeft, sourceTop + o, m, 1);
    part(right, y + o, m, middleHeight, sourceRight, sourceTop + o, m, 1);
    // Centre.
    part(x + m, y + o, middleWidth, middleHeight, sourceLeft + m, sourceTop + o, 1, 1);
}

}  // namespace tesk
