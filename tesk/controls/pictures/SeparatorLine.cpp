/*
 * One flag from the constructor picks the axis for the fill direction, the measured thickness and
 * the line drawn. Measure asks for one pixel across the line and none along it, so the length has
 * to come from the layout.
 */
#include "tesk/controls/pictures/SeparatorLine.h"

#include "tesk/core/graphics/DrawingPrimitives.h"

namespace tesk {

SeparatorLine::SeparatorLine(bool horizontal) : horizontal_(horizontal)
{
    if (horizontal_)
        SetFillHorizontal(true);
    else
        SetFillVertical(true);
}

void SeparatorLine::Measure(Size)
{
    if (MeasureIfCollapsed())
        return;
    const Size desired = ContentToDesiredSize(horizontal_ ? Size {0, 1} : Size {1, 0});
    SetDesiredSize(desired.width, desired.height);
}

void SeparatorLine::Paint(HDC dc, const Rect* clip, bool highlighted)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return;
    const ColorValue color = GetEffectiveTextColor(highlighted);
    if (color == ColorValue::Transparent())
        return;
    Rect content;
    GetContentRect(content);
    if (content.Width() <= 0 || content.Height() <= 0)
        return;
    if (horizontal_) {
        // Halving the sum puts the line just below the centre of an even height: top 10 and bottom
        // 14 give y = 12, the third of four rows.
        const int32_t y = (content.top + content.bottom) / 2;
        if (Rect(content.left, y, content.right, y + 1).Intersects(clip))
            DrawHorizontalLine(dc, content.left, y, content.Width(), color);
    } else {
        const int32_t x = (content.left + content.right) / 2;
        if (Rect(x, content.top, x + 1, content.bottom).Intersects(clip))
            DrawVerticalLine(dc, x, content.top, content.Height(), color);
    }
}

void SeparatorLine::OnTextColorChanged()
{
    Element::OnTextColorChanged();
    Invalidate(nullptr);
}

}  // namespace tesk
