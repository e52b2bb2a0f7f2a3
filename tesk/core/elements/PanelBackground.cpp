/*
 * Draws a panel's background in one of two ways: the rounded form leaves everything to
 * DrawRoundedRect and ignores the gradient, while the square form fills first and outlines last.
 */
#include "tesk/core/elements/PanelBackground.h"

#include "tesk/core/graphics/DrawingPrimitives.h"
#include "tesk/core/graphics/RoundedRect.h"

namespace tesk {

void DrawPanelBackground(HDC dc, const RECT& rect, ColorValue border, ColorValue background, bool rounded,
    int32_t gradientMode, ColorValue gradientColor)
{
    RECT area = rect;
    // A reversed rectangle becomes an empty one.
    if (area.right < area.left)
        area.right = area.left;
    if (area.bottom < area.top)
        area.bottom = area.top;
    if (rounded) {
        DrawRoundedRect(dc, area, border, background, true);
        return;
    }
    // A visible border takes one pixel per side, so the fill shrinks to stay inside it.
    RECT fill = area;
    if (!border.IsTransparent())
        InflateRect(&fill, -1, -1);
    if (gradientMode != kGradientNone && !background.IsTransparent() && !gradientColor.IsTransparent())
        FillGradient(dc, fill, background, gradientColor, gradientMode);
    else
        FillSolidRect(dc, fill, background);
    DrawRectOutline(dc, area, border);
}

}  // namespace tesk
