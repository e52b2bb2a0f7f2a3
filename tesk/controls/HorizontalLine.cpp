/*
 * Draws a one-pixel horizontal line through the middle of its content area in the effective text
 * colour. Measure asks for one pixel of height and no width of its own; the fill flag set in the
 * constructor lets the layout supply the length, and Paint centres the line in the rectangle that
 * results.
 */
#include "tesk/controls/HorizontalLine.h"

#include "tesk/core/DrawingPrimitives.h"
#include "tesk/core/ElementCounters.h"
#include "tesk/core/ElementTypeRegistry.h"

#include <new>

namespace tesk {

HorizontalLine::HorizontalLine()
{
    // A separator stretches along its direction when a stack panel lays it out.
    SetFillHorizontal(true);
}

int32_t HorizontalLine::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* HorizontalLine::Create()
{
    // Null when there was no memory, instead of an exception.
    return new (std::nothrow) HorizontalLine;
}

void HorizontalLine::Register()
{
    RegisterElementType(L"HorizontalLine", GetClassTypeId(), &HorizontalLine::Create, false);
}

const wchar_t* HorizontalLine::GetTypeName() const
{
    return L"HorizontalLine";
}

int32_t HorizontalLine::GetTypeId() const
{
    return GetClassTypeId();
}

Element* HorizontalLine::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : Element::QueryType(typeId);
}

void HorizontalLine::Measure(Size)
{
    if (MeasureIfCollapsed())
        return;
    const Size desired = ContentToDesiredSize(Size {0, 1});
    SetDesiredSize(desired.width, desired.height);
}

void HorizontalLine::Paint(HDC dc, const Rect* clip, bool highlighted)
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
    // Integer division picks the middle row: content from top 10 to bottom 21 gives y = 15, and
    // the line covers row 15 only.
    const int32_t y = (content.top + content.bottom) / 2;
    if (!Rect(content.left, y, content.right, y + 1).Intersects(clip))
        return;
    DrawHorizontalLine(dc, content.left, y, content.Width(), color);
}

void HorizontalLine::OnTextColorChanged()
{
    Element::OnTextColorChanged();
    // A repaint is enough, since Measure does not depend on the colour.
    Invalidate(nullptr);
}

}  // namespace tesk
