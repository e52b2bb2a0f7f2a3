/*
 * Lays out children in two passes, as a stack along one axis or all in one shared area. Measuring
 * offers each child a size and derives the panel's desired size from the answers; arranging then
 * splits the real rectangle using those stored desired sizes, so it must come after measuring.
 * Both kinds work in left-to-right coordinates and mirror each child's rectangle at the end.
 * Collapsed children are still measured and arranged but take no room.
 */
#include "tesk/core/elements/PanelLayout.h"

#include "tesk/core/elements/Panel.h"

#include <algorithm>
#include <limits>

namespace tesk {

namespace {

bool IsCollapsed(const Element& element)
{
    return element.HasFlag(kFlagEffectivelyCollapsed);
}

int32_t SaturatingMultiply(int32_t a, int32_t b)
{
    // The product of two 32-bit values fits in 64 bits, so clamping afterwards loses nothing.
    const int64_t product = static_cast<int64_t>(a) * b;
    return static_cast<int32_t>(std::min<int64_t>(
        std::max<int64_t>(product, std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::max()));
}

// Lengths along and across the stack.
struct AxisView {
    // Chooses which dimension counts as along and which as across, so one stack algorithm serves
    // both directions.
    bool vertical;

    int32_t Along(Size size) const { return vertical ? size.height : size.width; }
    int32_t Across(Size size) const { return vertical ? size.width : size.height; }
    Size Make(int32_t along, int32_t across) const { return vertical ? Size {across, along} : Size {along, across}; }
    int32_t DesiredAlong(const Element& e) const { return vertical ? e.GetDesiredHeight() : e.GetDesiredWidth(); }
    int32_t DesiredAcross(const Element& e) const { return vertical ? e.GetDesiredWidth() : e.GetDesiredHeight(); }
    bool FillsAlong(const Element& e) const { return vertical ? e.GetFillVertical() : e.GetFillHorizontal(); }
    bool FillsAcross(const Element& e) const { return vertical ? e.GetFillHorizontal() : e.GetFillVertical(); }
    int32_t AlignAlong(const Panel& p) const
    {
        return vertical ? p.GetVerticalAlignment() : p.GetHorizontalAlignment();
    }
    int32_t AlignAcross(const Panel& p) const
    {
        return vertical ? p.GetHorizontalAlignment() : p.GetVerticalAlignment();
    }
    // Takes lengths, not end points, and returns edges in screen order: along becomes top and
    // bottom for a vertical stack, left and right for a horizontal one.
    Rect MakeRect(int32_t along, int32_t across, int32_t alongLength, int32_t acrossLength) const
    {
        if (vertical)
            return Rect(across, along, SaturatingAdd(across, acrossLength), SaturatingAdd(along, alongLength));
        return Rect(along, across, SaturatingAdd(along, alongLength), SaturatingAdd(across, acrossLength));
    }
};

// Alignment values: 0 start (Left, Top), 1 centre, 2 end (Right, Bottom).
int32_t AlignedOffset(int32_t alignment, int32_t spare)
{
    // Content that fills or exceeds the space stays at the start edge.
    if (spare <= 0)
        return 0;
    // An odd spare rounds down: 7 pixels put the content 3 from the start.
    if (alignment == 1)
        return spare / 2;
    if (alignment == 2)
        return spare;
    return 0;
}

// Strips the element's own surroundings first and the inner padding second; FinishMeasure adds
// them back in the opposite order.
Size InnerWorkSize(const Panel& panel, Size available)
{
    return panel.SubtractInnerPadding(panel.AvailableToContentSize(available));
}

void FinishMeasure(Panel& panel, Size content)
{
    const Size desired = panel.ContentToDesiredSize(panel.AddInnerPadding(content));
    panel.SetDesiredSize(desired.width, desired.height);
}

}  // namespace

// Each child is offered only what the earlier ones left along the axis, but the full length across
// it. The result is the sum of the lengths plus gaps, by the largest across size.
void MeasureStack(Panel& panel, Size available, int32_t spacing, StackAxis axis)
{
    if (panel.MeasureIfCollapsed())
        return;
    const AxisView view {axis == StackAxis::Vertical};
    Size work = InnerWorkSize(panel, available);
    int32_t total = 0;
    int32_t largestAcross = 0;
    int32_t shown = 0;
    for (int32_t i = 0; i < panel.GetChildCount(); ++i) {
        Element* child = panel.GetChild(i);
        if (!child)
            continue;
        child->Measure(work);
        if (IsCollapsed(*child))
            continue;
        ++shown;
        const int32_t along = view.DesiredAlong(*child);
        total = SaturatingAdd(total, along);
        largestAcross = std::max(largestAcross, view.DesiredAcross(*child));
        // With 100 available, a first child of 30 and a spacing of 10, the second child is offered
        // 60. The floor of 0 keeps a negative size from reaching later children.
        const int32_t left = std::max(SaturatingSubtract(view.Along(work), SaturatingAdd(along, spacing)), 0);
        work = view.Make(left, view.Across(work));
    }
    // Gaps lie only between shown children: three of them have two gaps.
    if (shown > 1)
        total = SaturatingAdd(total, SaturatingMultiply(shown - 1, spacing));
    FinishMeasure(panel, view.Make(total, largestAcross));
}

// Runs over the children twice: the first pass adds up desired lengths and counts fill children,
// the second places each one and hands out the spare length.
void ArrangeStack(Panel& panel, const Rect& rect, int32_t spacing, StackAxis axis)
{
    // The qualified call runs the base version; a virtual call would re-enter the panel's own
    // Arrange and recurse. It precedes GetInnerArea so that the content rectangle is read for the
    // new position.
    panel.Element::Arrange(rect);
    const AxisView view {axis == StackAxis::Vertical};
    int32_t shown = 0;
    int32_t total = 0;
    int32_t fillersLeft = 0;
    for (int32_t i = 0; i < panel.GetChildCount(); ++i) {
        const Element* child = panel.GetChild(i);
        if (!child || IsCollapsed(*child))
            continue;
        ++shown;
        total = SaturatingAdd(total, view.DesiredAlong(*child));
        if (view.FillsAlong(*child))
            ++fillersLeft;
    }
    if (shown > 1)
        total = SaturatingAdd(total, SaturatingMultiply(shown - 1, spacing));

    const PanelArea area = panel.GetInnerArea();
    const int32_t spaceAlong = view.vertical ? area.height : area.width;
    const int32_t spaceAcross = view.vertical ? area.width : area.height;
    const int32_t startAcross = view.vertical ? area.left : area.top;
    // A fill child's desired length is already part of total, so it receives that length plus a
    // share of this spare.
    int32_t extra = std::max(SaturatingSubtract(spaceAlong, total), 0);
    int32_t position = view.vertical ? area.top : area.left;
    // Fill children use up the spare length, which leaves nothing to align.
    if (fillersLeft == 0)
        position = SaturatingAdd(position, AlignedOffset(view.AlignAlong(panel), extra));
    int32_t remaining = spaceAlong;
    const bool rightToLeft = panel.IsEffectivelyRightToLeft();

    for (int32_t i = 0; i < panel.GetChildCount(); ++i) {
        Element* child = panel.GetChild(i);
        if (!child)
            continue;
        const bool shownChild = !IsCollapsed(*child);
        int32_t across = startAcross;
        int32_t alongLength = 0;
        int32_t acrossLength = 0;
        if (shownChild) {
            if (view.FillsAcross(*child)) {
                acrossLength = spaceAcross;
            } else {
                // The cap keeps the spare passed to AlignedOffset from going below 0.
                acrossLength = std::min(view.DesiredAcross(*child), spaceAcross);
                across = SaturatingAdd(across, AlignedOffset(view.AlignAcross(panel), spaceAcross - acrossLength));
            }
            // Children that do not fit are cut from the end: in 100 pixels with a spacing of 10,
            // two children of 60 get 60 and 30.
            alongLength = std::min(view.DesiredAlong(*child), remaining);
            if (view.FillsAlong(*child) && fillersLeft > 0) {
                // The last fill child gets what the division leaves over.
                const int32_t share = extra / fillersLeft;
                // With 10 spare pixels and three fill children the shares are 3, 3 and 4, as both
                // extra and the divisor shrink at each step.
                alongLength = SaturatingAdd(alongLength, share);
                extra -= share;
                --fillersLeft;
            }
        }
        Rect childRect = view.MakeRect(position, across, alongLength, acrossLength);
        // Mirrors about the content rectangle, not the padded area, so left and right padding swap
        // sides too. In a content 0 to 100 wide, a child at 10 to 30 moves to 70 to 90.
        MirrorRectForRtl(childRect, area.content.left, area.content.right, rightToLeft);
        child->Arrange(childRect);
        remaining = std::max(SaturatingSubtract(remaining, alongLength), 0);
        position = SaturatingAdd(position, alongLength);
        if (shownChild) {
            // The gap is cut to what is left, so position does not run past the end of the area.
            const int32_t gap = std::min(spacing, remaining);
            position = SaturatingAdd(position, gap);
            remaining -= gap;
        }
    }
}

// Offers every child the same full size and takes the maximum per dimension: children of 50 by 20
// and 30 by 40 make a content of 50 by 40.
void MeasureOverlapping(Panel& panel, Size available)
{
    if (panel.MeasureIfCollapsed())
        return;
    const Size work = InnerWorkSize(panel, available);
    Size largest {0, 0};
    for (int32_t i = 0; i < panel.GetChildCount(); ++i) {
        Element* child = panel.GetChild(i);
        if (!child)
            continue;
        child->Measure(work);
        if (IsCollapsed(*child))
            continue;
        largest.width = std::max(largest.width, child->GetDesiredWidth());
        largest.height = std::max(largest.height, child->GetDesiredHeight());
    }
    FinishMeasure(panel, largest);
}

void ArrangeOverlapping(Panel& panel, const Rect& rect)
{
    panel.Element::Arrange(rect);
    const PanelArea area = panel.GetInnerArea();
    const bool rightToLeft = panel.IsEffectivelyRightToLeft();
    for (int32_t i = 0; i < panel.GetChildCount(); ++i) {
        Element* child = panel.GetChild(i);
        if (!child)
            continue;
        // A collapsed child keeps this empty rectangle at the area's corner, so it is still
        // arranged and does not hold on to an earlier position.
        Rect childRect(area.left, area.top, area.left, area.top);
        if (!IsCollapsed(*child)) {
            int32_t width = child->GetDesiredWidth();
            int32_t height = child->GetDesiredHeight();
            // Filling and not fitting end alike, at the area's full width, so the offset below
            // never sees a negative spare.
            if (child->GetFillHorizontal() || width >= area.width)
                width = area.width;
            if (child->GetFillVertical() || height >= area.height)
                height = area.height;
            const int32_t x =
                SaturatingAdd(area.left, AlignedOffset(panel.GetHorizontalAlignment(), area.width - width));
            const int32_t y =
                SaturatingAdd(area.top, AlignedOffset(panel.GetVerticalAlignment(), area.height - height));
            childRect = Rect(x, y, SaturatingAdd(x, width), SaturatingAdd(y, height));
        }
        MirrorRectForRtl(childRect, area.content.left, area.content.right, rightToLeft);
        child->Arrange(childRect);
    }
}

}  // namespace tesk
