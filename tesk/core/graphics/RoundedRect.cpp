/*
 * Draws a bordered, filled rectangle with rounded corners and builds a region with cut corners.
 * DrawRoundedRect covers everything but the four corner squares with plain fills and lines, then
 * DrawRoundedCorner sets those squares pixel by pixel from one of two tables. Anti-aliased edge
 * pixels are mixed with what the DC already holds, so the background must be painted first.
 * CreateRoundedRectRegion uses no table and joins five overlapping rectangles instead.
 */
#include "tesk/core/graphics/RoundedRect.h"

#include "tesk/core/graphics/DrawingPrimitives.h"
#include "win32/UniqueHandle.h"

namespace tesk {

namespace {

// Laid out for the bottom-right corner: a runs to the right, b runs down, and [6][6] is the
// outermost pixel. The other corners are mirrored from it.
struct CornerTable {
    BYTE coverage[7][7];  // [a][b]: 0 border, 255 inside or outside, else a mix
    BYTE inside[7][7];    // 1: the pixel lies inside the fill
};

const CornerTable kAntiAliasedCorner = {
    {
        {255, 255, 255, 255, 255, 255, 0},
        {255, 255, 255, 255, 255, 255, 0},
        {255, 255, 255, 255, 255, 192, 63},
        {255, 255, 255, 255, 255, 111, 144},
        {255, 255, 255, 255, 132, 45, 249},
        {255, 255, 192, 111, 45, 228, 255},
        {0, 0, 63, 144, 249, 255, 255},
    },
    {
        {1, 1, 1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1, 1, 0},
        {1, 1, 1, 1, 1, 1, 0},
        {1, 1, 1, 1, 1, 0, 0},
        {1, 1, 1, 0, 0, 0, 0},
    },
};

// Holds only 0 and 255, so nothing is mixed and the DC is never read.
const CornerTable kHardCorner = {
    {
        {255, 255, 255, 255, 255, 255, 0},
        {255, 255, 255, 255, 255, 255, 0},
        {255, 255, 255, 255, 255, 0, 255},
        {255, 255, 255, 255, 255, 0, 255},
        {255, 255, 255, 255, 0, 255, 255},
        {255, 255, 0, 0, 255, 255, 255},
        {0, 0, 255, 255, 255, 255, 255},
    },
    {
        {1, 1, 1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1, 1, 0},
        {1, 1, 1, 1, 1, 1, 0},
        {1, 1, 1, 1, 1, 0, 0},
        {1, 1, 1, 1, 0, 0, 0},
        {1, 1, 0, 0, 0, 0, 0},
    },
};

// coverage is the weight of base, not of the border. Border 0 over base 200 at coverage 63 gives
// 200 * 63 / 255 = 49.
BYTE MixChannel(BYTE border, BYTE base, int coverage)
{
    return static_cast<BYTE>((border * (255 - coverage) + base * coverage) / 255);
}

}  // namespace

void DrawRoundedCorner(
    HDC dc, int32_t x0, int32_t y0, bool mirrorX, bool mirrorY, ColorValue border, ColorValue fill, bool antiAliased)
{
    const CornerTable& table = antiAliased ? kAntiAliasedCorner : kHardCorner;
    const COLORREF borderColor = StripColorFlags(border.ToColorRef());
    const bool hasFill = !fill.IsTransparent();
    const COLORREF fillColor = StripColorFlags(fill.ToColorRef());
    for (int a = 0; a < kRoundedCornerSize; ++a) {
        for (int b = 0; b < kRoundedCornerSize; ++b) {
            // The 6 is kRoundedCornerSize - 1, so (x0, y0) stays the top-left pixel of the square
            // either way. With x0 = 10, a = 6 lands on 16, or on 10 when mirrored.
            const int x = mirrorX ? x0 + 6 - a : x0 + a;
            const int y = mirrorY ? y0 + 6 - b : y0 + b;
            const int coverage = table.coverage[a][b];
            const bool inside = table.inside[a][b] != 0;
            if (coverage == 0) {
                SetPixelV(dc, x, y, borderColor);
            } else if (coverage == 255) {
                // Pixels outside the curve, and inside ones without a fill, keep what the DC
                // shows.
                if (inside && hasFill)
                    SetPixelV(dc, x, y, fillColor);
            } else {
                // The inner side of the border blends into the fill, the outer side into the
                // background.
                COLORREF base = inside && hasFill ? fillColor : GetPixel(dc, x, y);
                if (base == CLR_INVALID)
                    continue;  // outside the bitmap or the clip: nothing to mix with
                SetPixelV(dc, x, y,
                    RGB(MixChannel(GetRValue(borderColor), GetRValue(base), coverage),
                        MixChannel(GetGValue(borderColor), GetGValue(base), coverage),
                        MixChannel(GetBValue(borderColor), GetBValue(base), coverage)));
            }
        }
    }
}

void DrawRoundedRect(HDC dc, const RECT& rect, ColorValue border, ColorValue fill, bool antiAliased)
{
    const int32_t width = rect.right - rect.left;
    const int32_t height = rect.bottom - rect.top;
    constexpr int32_t kCorner = kRoundedCornerSize;
    // Two corners of 7 need 14 pixels; below that they would overlap. At exactly 14 the straight
    // parts between them have length 0.
    if (width < 2 * kCorner || height < 2 * kCorner) {
        FillSolidRect(dc, rect, fill);
        DrawRectOutline(dc, rect, border);
        return;
    }
    // Settled before any corner is drawn, because DrawRoundedCorner does not test the border for
    // transparency and would paint its colour value.
    if (border.IsTransparent()) {
        if (fill.IsTransparent())
            return;
        border = fill;
    }
    if (IsLowColorDisplay())
        antiAliased = false;
    // This band and the next form a cross that leaves out just the four 7 x 7 corners, whose
    // background is still needed for mixing.
    FillSolidRect(dc, RECT {rect.left, rect.top + kCorner, rect.right, rect.bottom - kCorner}, fill);
    FillSolidRect(dc, RECT {rect.left + kCorner, rect.top, rect.right - kCorner, rect.bottom}, fill);
    // The bands reach the outer edges, so the border lines must follow them. right and bottom are
    // exclusive, hence the - 1 on the far sides.
    DrawVerticalLine(dc, rect.left, rect.top + kCorner, height - 2 * kCorner, border);
    DrawVerticalLine(dc, rect.right - 1, rect.top + kCorner, height - 2 * kCorner, border);
    DrawHorizontalLine(dc, rect.left + kCorner, rect.top, width - 2 * kCorner, border);
    DrawHorizontalLine(dc, rect.left + kCorner, rect.bottom - 1, width - 2 * kCorner, border);
    DrawRoundedCorner(dc, rect.left, rect.top, true, true, border, fill, antiAliased);
    DrawRoundedCorner(dc, rect.right - kCorner, rect.top, false, true, border, fill, antiAliased);
    DrawRoundedCorner(dc, rect.right - kCorner, rect.bottom - kCorner, false, false, border, fill, antiAliased);
    DrawRoundedCorner(dc, rect.left, rect.bottom - kCorner, true, false, border, fill, antiAliased);
}

// The steps approximate the drawn curve.
HRGN CreateRoundedRectRegion(const RECT& rect)
{
    const int32_t width = rect.right - rect.left;
    const int32_t height = rect.bottom - rect.top;
    if (width <= 13 || height <= 13)
        return CreateRectRgnIndirect(&rect);
    // Rows cut by 5, 3, 2, 1 and 1 pixels at each end, from the outside in.
    const RECT bands[] = {
        {rect.left, rect.top + 5, rect.right, rect.bottom - 5},
        {rect.left + 1, rect.top + 3, rect.right - 1, rect.bottom - 3},
        {rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2},
        {rect.left + 3, rect.top + 1, rect.right - 3, rect.bottom - 1},
        {rect.left + 5, rect.top, rect.right - 5, rect.bottom},
    };
    // For a 20 x 20 rectangle at the origin, row 0 spans 5 to 15, row 1 spans 3 to 17, row 2 spans
    // 2 to 18, rows 3 and 4 span 1 to 19, and row 5 is full width.
    win32::UniqueGdiObject region(CreateRectRgnIndirect(&bands[0]));
    if (!region)
        return nullptr;
    for (size_t i = 1; i < sizeof(bands) / sizeof(bands[0]); ++i) {
        win32::UniqueGdiObject band(CreateRectRgnIndirect(&bands[i]));
        // CombineRgn allows the target to be a source as well and copies the shape, so each band
        // can be destroyed at the end of its turn.
        if (!band ||
            CombineRgn(static_cast<HRGN>(region.get()), static_cast<HRGN>(region.get()), static_cast<HRGN>(band.get()),
                RGN_OR) == ERROR)
            return nullptr;
    }
    return static_cast<HRGN>(region.release());
}

}  // namespace tesk
