/*
 * Draws a one-pixel vertical line through the middle of its content area in the effective text
 * colour. Measure asks for one pixel of width and no height of its own; the fill flag set in the
 * constructor lets the layout supply the length, and Paint centres the line in the rectangle that
 * results.
 */
#include "tesk/controls/VerticalLine.h"

#include "tesk/core/DrawingPrimitives.h"
#include "tesk/core/ElementCounters.h"
#include "tesk/core/ElementTypeRegistry.h"

#include <new>

namespace tesk {

VerticalLine::VerticalLine()
{
    // A separator stretches along its direction when a stack panel lays it out.
    SetFillVertical(true);
}

int32_t VerticalLine::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* VerticalLine::Create()
{
    // Null when there was no memory, so the caller has to test it.
    return new (std::nothrow) VerticalLine;
}

void VerticalLine::Register()
{
    RegisterElementType(L"VerticalLine", GetClassTypeId(), &VerticalLine::Create, false);
}

const wchar_t* VerticalLine::GetTypeName() const
{
    return L"VerticalLine";
}

int32_t VerticalLine::GetTypeId() const
{
    return GetClassTypeId();
}

Element* VerticalLine::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : Element::QueryType(typeId);
}

void VerticalLine::Measure(Size)
{
    if (MeasureIfCollapsed())
        return;
    const Size desired = ContentToDesiredSize(Size {1, 0});
    SetDesiredSize(desired.width, desired.height);
}

void VerticalLine::Paint(HDC dc, const Rect* clip, bool highlighted)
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
    // Integer division picks the middle column: content from left 4 to right 9 gives x = 6, and
    // the line covers column 6 only.
    const int32_t x = (content.left + content.right) / 2;
    if (!Rect(x, content.top, x + 1, content.bottom).Intersects(clip))
        return;
    DrawVerticalLine(dc, x, content.top, content.Height(), color);
}

void VerticalLine::OnTextColorChanged()
{
    Element::OnTextColorChanged();
    // The size is independent of the colour, so no new layout is needed.
    Invalidate(nullptr);
}

}  // namespace tesk
