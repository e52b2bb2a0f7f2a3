/*
 * Paints fills, lines, outlines, focus rectangles and gradients straight onto a caller's DC. Lines
 * and outlines go through one PatBlt helper, solid fills through ExtTextOut and gradients through
 * GradientFill. ColorValues are resolved during the call, and transparent ones return before
 * anything is drawn. FillGradient falls back to a solid mix where the display or system is too
 * limited.
 */
#include "tesk/core/graphics/DrawingPrimitives.h"

#include "tesk/base/OsVersion.h"
#include "tesk/core/graphics/GdiHolders.h"

namespace tesk {

namespace {

TRIVERTEX MakeVertex(LONG x, LONG y, ColorValue color)
{
    const COLORREF rgb = StripColorFlags(color.ToColorRef());
    TRIVERTEX vertex {};
    vertex.x = x;
    vertex.y = y;
    // TRIVERTEX channels have 16 bits, so the 8-bit value goes into the high byte: 0xFF becomes
    // 0xFF00.
    vertex.Red = static_cast<COLOR16>(GetRValue(rgb) << 8);
    vertex.Green = static_cast<COLOR16>(GetGValue(rgb) << 8);
    vertex.Blue = static_cast<COLOR16>(GetBValue(rgb) << 8);
    vertex.Alpha = 0;
    return vertex;
}

void PatBltWithColor(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, ColorValue color)
{
    // PatBlt would draw a negative size to the other side of the origin, so such sizes are dropped
    // here.
    if (color.IsTransparent() || width <= 0 || height <= 0)
        return;
    GdiObject brush;
    if (!brush.CreateSolidBrush(color.ToColorRef()))
        return;
    // Declared after the brush, so it is destroyed first, before the brush goes.
    SelectObjectSaver selected(dc, brush.Get());
    PatBlt(dc, x, y, width, height, PATCOPY);
}

}  // namespace

void FillSolidRect(HDC dc, const RECT& rect, ColorValue color)
{
    // ExtTextOut would fill an inverted rectangle as if it were normalised.
    if (color.IsTransparent() || IsRectEmpty(&rect))
        return;
    // With ETO_OPAQUE and no text, ExtTextOut just fills the rectangle with the background colour,
    // so no brush is needed.
    BkColorSaver background(dc, color.ToColorRef());
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

void DrawHorizontalLine(HDC dc, int32_t x, int32_t y, int32_t width, ColorValue color)
{
    PatBltWithColor(dc, x, y, width, 1, color);
}

void DrawVerticalLine(HDC dc, int32_t x, int32_t y, int32_t height, ColorValue color)
{
    PatBltWithColor(dc, x, y, 1, height, color);
}

void DrawRectOutline(HDC dc, const RECT& rect, ColorValue color)
{
    if (color.IsTransparent())
        return;
    const int32_t width = rect.right - rect.left;
    const int32_t height = rect.bottom - rect.top;
    DrawVerticalLine(dc, rect.left, rect.top, height, color);
    DrawHorizontalLine(dc, rect.left, rect.top, width, color);
    // Right and bottom lie outside a RECT: with right at 10 the last column drawn is 9.
    DrawVerticalLine(dc, rect.right - 1, rect.top, height, color);
    DrawHorizontalLine(dc, rect.left, rect.bottom - 1, width, color);
}

void DrawFocusRectangle(HDC dc, const RECT& rect)
{
    // Fixed black and white keep the dotted pattern independent of the colours set in the DC.
    // DrawFocusRect works by XOR, so a second call with the same rectangle removes it again.
    TextColorSaver text(dc, RGB(0, 0, 0));
    BkColorSaver background(dc, RGB(255, 255, 255));
    DrawFocusRect(dc, &rect);
}

// Gives h² / (h² + w²) scaled to 255: 100 x 100 gives 127, and 300 wide by 100 high gives 25. The
// squares are taken as doubles so that large sides cannot overflow, and a 0 x 0 size gives 0
// instead of dividing by zero.
int32_t GetDiagonalGradientWeight(int32_t width, int32_t height)
{
    const double w = width;
    const double h = height;
    const double sum = h * h + w * w;
    return sum > 0 ? static_cast<int32_t>(h * h / sum * 255) : 0;
}

void FillGradient(HDC dc, const RECT& rect, ColorValue color1, ColorValue color2, int32_t mode)
{
    if (IsRectEmpty(&rect) || mode <= kGradientNone || mode > kGradientSouthWestNorthEast || color1.IsTransparent() ||
        color2.IsTransparent())
        return;
    if (IsLowColorDisplay() || IsWindows98()) {
        FillSolidRect(dc, rect, BlendColors(color1, color2, 128));
        return;
    }
    if (mode == kGradientHorizontal || mode == kGradientVertical) {
        TRIVERTEX vertices[2] = {MakeVertex(rect.left, rect.top, color1), MakeVertex(rect.right, rect.bottom, color2)};
        GRADIENT_RECT mesh {0, 1};
        GradientFill(
            dc, vertices, 2, &mesh, 1, mode == kGradientHorizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
        return;
    }
    // The two remaining corners are coloured by how far they lie along the diagonal, so the colour
    // bands run at right angles to it. For 300 x 100 the weight is 25, which makes the top-right
    // corner mostly color2 and the bottom-left mostly color1.
    const int32_t weight = GetDiagonalGradientWeight(rect.right - rect.left, rect.bottom - rect.top);
    const ColorValue firstHeavy = BlendColors(color1, color2, weight);
    const ColorValue secondHeavy = BlendColors(color2, color1, weight);
    ColorValue topLeft = color1;
    ColorValue topRight = firstHeavy;
    ColorValue bottomLeft = secondHeavy;
    ColorValue bottomRight = color2;
    // Here color1 sits at the bottom-left and color2 at the top-right, and the mixes move to the
    // other two corners.
    if (mode == kGradientSouthWestNorthEast) {
        topLeft = secondHeavy;
        topRight = color2;
        bottomLeft = color1;
        bottomRight = firstHeavy;
    }
    TRIVERTEX vertices[4] = {
        MakeVertex(rect.left, rect.top, topLeft),
        MakeVertex(rect.right, rect.top, topRight),
        MakeVertex(rect.left, rect.bottom, bottomLeft),
        MakeVertex(rect.right, rect.bottom, bottomRight),
    };
    // Both triangles share the edge from vertex 0 to vertex 3, the top-left to bottom-right
    // diagonal, and together cover the rectangle.
    GRADIENT_TRIANGLE triangles[2] = {{0, 1, 3}, {0, 2, 3}};
    GradientFill(dc, vertices, 4, triangles, 2, GRADIENT_FILL_TRIANGLE);
}

void InvalidateWindowRect(HWND window, const RECT* rect)
{
    InvalidateRect(window, rect, TRUE);
}

bool IsLowColorDisplay()
{
    HDC screen = GetDC(nullptr);
    if (!screen)
        return false;
    // Planar displays spread a pixel over planes, so both figures count: 4 planes of 1 bit make 4
    // bits, or 16 colours.
    const int colorBits = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    return colorBits < 9;
}

}  // namespace tesk
