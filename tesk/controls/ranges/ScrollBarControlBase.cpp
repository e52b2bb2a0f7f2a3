/*
 * Connects a scroll bar to the element tree: range properties, layout, painting and mouse input
 * all go to the one embedded logic object, which holds the state. Arrange has to supply the
 * content rectangle before painting or hit testing can find a part. Changes of visibility,
 * disabling and collapsing run the base class handler first and then reach the logic, which drops
 * a press in progress. Position changes come back through OnScrollPositionChanged to the virtual
 * OnPositionChanged, whether a setter or the mouse caused them.
 */
#include "tesk/controls/ranges/ScrollBarControlBase.h"

#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <cstdint>

namespace tesk {

namespace {

const PropertyEntry kScrollBarProperties[] = {
    MakeProperty<NonNegativeIntAdapter, &ScrollBarControlBase::SetScrollPosition,
        &ScrollBarControlBase::GetScrollPosition>(L"ScrollPosition"),
    MakeProperty<NonNegativeIntAdapter, &ScrollBarControlBase::SetMaxScrollPosition,
        &ScrollBarControlBase::GetMaxScrollPosition>(L"MaxScrollPosition"),
    MakeProperty<NonNegativeIntAdapter, &ScrollBarControlBase::SetScrollLineSize,
        &ScrollBarControlBase::GetScrollLineSize>(L"ScrollLineSize"),
    MakeProperty<NonNegativeIntAdapter, &ScrollBarControlBase::SetScrollPageSize,
        &ScrollBarControlBase::GetScrollPageSize>(L"ScrollPageSize"),
};
constexpr PropertyTable kScrollBarPropertyTable = MakePropertyTable(kScrollBarProperties);

}  // namespace

ScrollBarControlBase::ScrollBarControlBase(bool horizontal) : logic_(this, horizontal)
{
    logic_.SetHideWhenInactive(false);
    // Only a horizontal bar follows the reading direction; a vertical one keeps position 0 at the
    // top.
    if (horizontal)
        logic_.SetReversed(IsEffectivelyRightToLeft());
}

TESK_DEFINE_ELEMENT_TYPE(ScrollBarControlBase, Element);
TESK_DEFINE_ELEMENT_PROPERTIES(ScrollBarControlBase, Element, kScrollBarPropertyTable);

int32_t ScrollBarControlBase::SetScrollPosition(int32_t position)
{
    // The logic limits the value to the current maximum, which starts at 0, so the maximum has to
    // be set before a position other than 0 can hold.
    logic_.SetPosition(position);
    return kErrorNone;
}

int32_t ScrollBarControlBase::SetMaxScrollPosition(int32_t maximum)
{
    // The logic takes page size and maximum together, so the current page size is passed along
    // unchanged. Lowering the maximum below the position moves the position and reports the
    // change.
    logic_.SetRange(logic_.GetPageSize(), maximum);
    return kErrorNone;
}

int32_t ScrollBarControlBase::SetScrollLineSize(int32_t size)
{
    logic_.SetLineSize(size);
    return kErrorNone;
}

int32_t ScrollBarControlBase::SetScrollPageSize(int32_t size)
{
    logic_.SetRange(size, logic_.GetMaximum());
    return kErrorNone;
}

void ScrollBarControlBase::Measure(Size)
{
    if (MeasureIfCollapsed())
        return;
    // The vertical bar's width serves as the thickness in both directions. The length is asked for
    // as 0, since Arrange decides how long the bar gets.
    const int32_t thickness = GetSystemMetrics(SM_CXVSCROLL);
    const Size content = logic_.IsHorizontal() ? Size {0, thickness} : Size {thickness, 0};
    const Size desired = ContentToDesiredSize(content);
    SetDesiredSize(desired.width, desired.height);
}

void ScrollBarControlBase::Arrange(const Rect& rect)
{
    Element::Arrange(rect);
    Rect content;
    GetContentRect(content);
    logic_.SetBounds(content);
}

void ScrollBarControlBase::Paint(HDC dc, const Rect* clip, bool)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return;
    Rect content;
    GetContentRect(content);
    if (content.Intersects(clip))
        logic_.Paint(dc);
}

void ScrollBarControlBase::OnVisibleChanged(bool visible)
{
    Element::OnVisibleChanged(visible);
    logic_.SetVisible(visible);
}

void ScrollBarControlBase::OnDisabledChanged(bool disabled)
{
    Element::OnDisabledChanged(disabled);
    logic_.SetDisabled(disabled);
}

void ScrollBarControlBase::OnCollapsedChanged(bool collapsed)
{
    Element::OnCollapsedChanged(collapsed);
    logic_.SetCollapsed(collapsed);
}

void ScrollBarControlBase::OnRightToLeftChanged(bool rightToLeft)
{
    Element::OnRightToLeftChanged(rightToLeft);
    if (logic_.IsHorizontal())
        logic_.SetReversed(rightToLeft);
}

void ScrollBarControlBase::OnMouseLeave()
{
    logic_.OnMouseLeave();
}

void ScrollBarControlBase::OnMouseMove(Point point, Element*)
{
    logic_.OnMouseMove(point);
}

bool ScrollBarControlBase::OnButtonDown(int32_t button, Point* point, Element*)
{
    // The logic's answer is inverted: false means the point was on the bar, true that it missed or
    // that no point was given.
    return !(point && logic_.OnMouseDown(button, *point));
}

bool ScrollBarControlBase::OnButtonUp(int32_t button, Point* point, Element*)
{
    return !(point && logic_.OnMouseUp(button, *point));
}

bool ScrollBarControlBase::OnButtonDoubleClick(int32_t button, Point* point, Element*)
{
    // The second press of a double click counts as an ordinary press, so quick clicking on an
    // arrow steps once per click.
    return !(point && logic_.OnMouseDown(button, *point));
}

void ScrollBarControlBase::OnCaptureLost()
{
    logic_.OnCaptureLost();
}

void ScrollBarControlBase::OnPositionChanged() {}

void ScrollBarControlBase::OnScrollPositionChanged(ScrollBarLogic&)
{
    OnPositionChanged();
}

}  // namespace tesk
