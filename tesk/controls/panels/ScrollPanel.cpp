/*
 * Scrolls one child behind a viewport and keeps two bars in step with it. Measure and Arrange let
 * GetNeededBars decide which bars the content calls for; ArrangeBars then places them and sets
 * their ranges. The scroll position lives in the bars, and GetScrollOffset turns it into the one
 * offset that painting, hit-testing and point mapping share. Wheel, keys and mouse presses act on
 * the bars, and OnScrollPositionChanged moves child windows and repaints.
 */
#include "tesk/controls/panels/ScrollPanel.h"

#include "tesk/controls/ranges/ScaleArithmetic.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/graphics/GdiHolders.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/windows/WindowBase.h"

#include <algorithm>
#include <cstdint>

namespace tesk {

namespace {

constexpr int32_t kWheelDelta = 120;
constexpr int32_t kModifierControl = 1;

using ScrollBarsAdapter = EnumAdapter<kScrollBarsNames>;

const PropertyEntry kScrollPanelProperties[] = {
    MakeProperty<ScrollBarsAdapter, &ScrollPanel::SetScrollBars, &ScrollPanel::GetScrollBars>(L"ScrollBars"),
};
constexpr PropertyTable kScrollPanelPropertyTable = MakePropertyTable(kScrollPanelProperties);

int32_t HorizontalBarHeight()
{
    return GetSystemMetrics(SM_CYHSCROLL);
}

int32_t VerticalBarWidth()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}

}  // namespace

ScrollPanel::ScrollPanel() : horizontalBar_(this, true), verticalBar_(this, false)
{
    horizontalBar_.SetLineSize(kLineSize);
    verticalBar_.SetLineSize(kLineSize);
    horizontalBar_.SetReversed(IsEffectivelyRightToLeft());
}

ScrollPanel::~ScrollPanel() = default;

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(ScrollPanel, SingleChildPanel);
TESK_DEFINE_ELEMENT_PROPERTIES(ScrollPanel, SingleChildPanel, kScrollPanelPropertyTable);

int32_t ScrollPanel::SetScrollBars(int32_t scrollBars)
{
    if (scrollBars < kScrollBarsNone || scrollBars > kScrollBarsBoth)
        return kErrorInvalidValue;
    if (scrollBars_ != scrollBars) {
        scrollBars_ = scrollBars;
        InvalidateLayout();
    }
    return kErrorNone;
}

void ScrollPanel::GetInnerContentRect(Rect& out)
{
    Rect content;
    // Element's version is called by name because this class overrides GetContentRect with the
    // viewport, which is itself computed from this method; a plain virtual call would recurse
    // without end.
    Element::GetContentRect(content);
    Rect inner;
    GetInnerPaddingPixels(inner);
    out = Rect(SaturatingAdd(content.left, inner.left), SaturatingAdd(content.top, inner.top),
        SaturatingSubtract(content.right, inner.right), SaturatingSubtract(content.bottom, inner.bottom));
    out.Normalize();
    // Padding is applied as if left to right, then the result is flipped between the content
    // edges: content from 0 to 100 with padding 10 left and 30 right gives 10 to 70, mirrored to
    // 30 to 90.
    MirrorRectForRtl(out, content.left, content.right, IsEffectivelyRightToLeft());
}

Rect ScrollPanel::GetViewportRect()
{
    Rect viewport;
    GetInnerContentRect(viewport);
    if (horizontalBar_.IsActive())
        viewport.bottom = std::max<LONG>(viewport.top, viewport.bottom - horizontalBar_.GetBounds().Height());
    if (verticalBar_.IsActive()) {
        const int32_t width = verticalBar_.GetBounds().Width();
        if (IsEffectivelyRightToLeft())
            viewport.left = std::min<LONG>(viewport.right, viewport.left + width);
        else
            viewport.right = std::max<LONG>(viewport.left, viewport.right - width);
    }
    viewport.Normalize();
    return viewport;
}

void ScrollPanel::GetContentRect(Rect& out)
{
    out = GetViewportRect();
}

Point ScrollPanel::GetScrollOffset()
{
    Element* child = GetSingleChild();
    if (!child)
        return Point(0, 0);
    const Rect viewport = GetViewportRect();
    const Rect& childBounds = child->GetBounds();
    // Right to left, position 0 puts the child's right edge at the viewport's right edge, and a
    // larger position moves the child rightward. With a viewport from 0 to 100 and a child 300
    // wide, position 0 gives -200 and position 50 gives -150.
    const int32_t x = IsEffectivelyRightToLeft()
        ? horizontalBar_.GetPosition() + childBounds.left + viewport.right - childBounds.right
        : viewport.left - horizontalBar_.GetPosition();
    return Point(x, viewport.top - verticalBar_.GetPosition());
}

int32_t ScrollPanel::GetNeededBars(Size content, Size& viewport) const
{
    // Each bar takes room from the other's direction. Testing horizontal first lets its height
    // count in the vertical test; a vertical bar added afterwards calls for a second horizontal
    // test. With 17-pixel bars, a 100 by 100 viewport and 95 by 120 content, the vertical bar cuts
    // the width to 83, so the horizontal one is needed too.
    int32_t bars = 0;
    const bool horizontalAllowed = (scrollBars_ & kScrollBarsHorizontal) != 0;
    if (horizontalAllowed && viewport.width < content.width) {
        bars |= kScrollBarsHorizontal;
        viewport.height = std::max(viewport.height - HorizontalBarHeight(), 0);
    }
    if ((scrollBars_ & kScrollBarsVertical) != 0 && viewport.height < content.height) {
        bars |= kScrollBarsVertical;
        viewport.width = std::max(viewport.width - VerticalBarWidth(), 0);
        if (!(bars & kScrollBarsHorizontal) && horizontalAllowed && viewport.width < content.width) {
            bars |= kScrollBarsHorizontal;
            viewport.height = std::max(viewport.height - HorizontalBarHeight(), 0);
        }
    }
    return bars;
}

void ScrollPanel::Measure(Size available)
{
    if (MeasureIfCollapsed())
        return;
    Size content {0, 0};
    if (Element* child = GetSingleChild()) {
        child->Measure(Size {Dimension::kUnbounded, Dimension::kUnbounded});
        content = Size {child->GetDesiredWidth(), child->GetDesiredHeight()};
    }
    Size viewport {std::max(SaturatingSubtract(available.width, GetHorizontalPaddingPixels()), 0),
        std::max(SaturatingSubtract(available.height, GetVerticalPaddingPixels()), 0)};
    // The panel's own maximum may be tighter than the space offered, and the bars must be judged
    // by the smaller of the two.
    viewport.width = std::min(viewport.width, GetMaxWidth().ToPixels());
    viewport.height = std::min(viewport.height, GetMaxHeight().ToPixels());
    viewport = SubtractInnerPadding(viewport);
    const int32_t bars = GetNeededBars(content, viewport);
    if (bars & kScrollBarsHorizontal)
        content.height = SaturatingAdd(content.height, HorizontalBarHeight());
    if (bars & kScrollBarsVertical)
        content.width = SaturatingAdd(content.width, VerticalBarWidth());
    const Size desired = ContentToDesiredSize(AddInnerPadding(content));
    SetDesiredSize(desired.width, desired.height);
}

void ScrollPanel::Arrange(const Rect& rect)
{
    // Must come first: the content rectangle read below depends on the bounds set here.
    Element::Arrange(rect);
    Element* child = GetSingleChild();
    Size content {0, 0};
    if (child && !child->HasFlag(kFlagEffectivelyCollapsed))
        content = Size {child->GetDesiredWidth(), child->GetDesiredHeight()};
    Rect inner;
    GetInnerContentRect(inner);
    Size viewport {inner.Width(), inner.Height()};
    const int32_t bars = GetNeededBars(content, viewport);
    // GetNeededBars has already shrunk the viewport by the bars, so a small child is stretched to
    // fill just what is left: 50 by 300 content in an 83 by 100 viewport becomes 83 by 300.
    if (child)
        content = Size {std::max(content.width, viewport.width), std::max(content.height, viewport.height)};
    ArrangeBars(bars, content, viewport);
    if (child)
        child->Arrange(Rect(0, 0, content.width, content.height));
    PostFakeMouseMove();
}

void ScrollPanel::ArrangeBars(int32_t bars, Size content, Size viewport)
{
    Rect inner;
    GetInnerContentRect(inner);
    const bool rightToLeft = IsEffectivelyRightToLeft();
    const int32_t height = HorizontalBarHeight();
    const int32_t width = VerticalBarWidth();
    const bool horizontalShown = (bars & kScrollBarsHorizontal) && viewport.width < content.width;
    const bool verticalShown = (bars & kScrollBarsVertical) && viewport.height < content.height;

    Rect horizontal(inner.left, std::max<LONG>(inner.top, inner.bottom - height), inner.right, inner.bottom);
    // With both bars shown, the horizontal one leaves the corner free on the side where the
    // vertical bar stands, which is the left for right to left.
    if (verticalShown) {
        if (rightToLeft)
            horizontal.left = std::min<LONG>(inner.left + width, inner.right);
        else
            horizontal.right = std::max<LONG>(inner.right - width, inner.left);
    }
    horizontal.Normalize();
    horizontalBar_.SetBounds(horizontal);
    // A bar that is not shown gets a page as large as its total, which leaves nothing to scroll:
    // 300 of 300 instead of, say, 83 of 300.
    horizontalBar_.SetRangeFromTotal(horizontalShown ? viewport.width : content.width, content.width);

    Rect vertical(std::max<LONG>(inner.left, inner.right - width), inner.top, inner.right, inner.bottom);
    if (horizontalShown)
        vertical.bottom = std::max<LONG>(inner.bottom - height, inner.top);
    vertical.Normalize();
    // Only the vertical bar is flipped here; the horizontal one was already placed for its
    // direction above.
    MirrorRectForRtl(vertical, inner.left, inner.right, rightToLeft);
    verticalBar_.SetBounds(vertical);
    verticalBar_.SetRangeFromTotal(verticalShown ? viewport.height : content.height, content.height);

    RepositionChildHwnds();
    Invalidate(nullptr);
}

void ScrollPanel::Paint(HDC dc, const Rect* clip, bool)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return;
    // A clip that misses the viewport may still hold a bar (a bar repaints
    // only its own rectangle when its hot part changes).
    if (PaintBackground(dc, clip)) {
        if (Element* child = GetSingleChild()) {
            const Rect viewport = GetViewportRect();
            // The saver's scope ends before the bars are painted, since they lie outside the
            // viewport and its clip would cut them off.
            ClipRectSaver clipSaver(dc, viewport);
            Rect visible = viewport;
            if (!clip || IntersectRect(&visible, &viewport, clip)) {
                const Point offset = GetScrollOffset();
                POINT previous {0, 0};
                // The shifted origin lets the child paint in its own coordinates, and the clip
                // needs the opposite shift: with a vertical offset of -40, a strip from 10 to 20
                // becomes 50 to 60 for the child.
                OffsetViewportOrgEx(dc, offset.x, offset.y, &previous);
                OffsetRect(&visible, -offset.x, -offset.y);
                child->Paint(dc, &visible, false);
                SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
            }
        }
    }
    if (horizontalBar_.GetBounds().Intersects(clip))
        horizontalBar_.Paint(dc);
    if (verticalBar_.GetBounds().Intersects(clip))
        verticalBar_.Paint(dc);
}

void ScrollPanel::Invalidate(const Rect* rect)
{
    if (!rect) {
        SingleChildPanel::Invalidate(nullptr);
        return;
    }
    // Limited to the inner content rectangle rather than the viewport, so that the areas of the
    // bars can still be repainted.
    Rect inner;
    GetInnerContentRect(inner);
    Rect area;
    if (!IntersectRect(&area, &inner, rect))
        return;
    SingleChildPanel::Invalidate(&area);
}

Element* ScrollPanel::HitTest(Point point)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return nullptr;
    // The bars lie outside the viewport but belong to the panel: its own
    // area is the whole content rectangle.
    Rect content;
    Element::GetContentRect(content);
    if (!content.Contains(point))
        return nullptr;
    Element* child = GetSingleChild();
    if (child && GetViewportRect().Contains(point)) {
        const Point offset = GetScrollOffset();
        // Undoes the offset that Paint applies, so the child gets the point in its own
        // coordinates; a miss falls through to the panel.
        if (Element* hit = child->HitTest(Point(point.x - offset.x, point.y - offset.y)))
            return hit;
    }
    return this;
}

void ScrollPanel::MapPointFromChild(Point* point)
{
    if (!point)
        return;
    // Adds what HitTest subtracts; the two must agree, or mouse positions drift from what is
    // painted.
    const Point offset = GetScrollOffset();
    point->x += offset.x;
    point->y += offset.y;
}

void ScrollPanel::OnVisibleChanged(bool visible)
{
    SingleChildPanel::OnVisibleChanged(visible);
    // The bars are members, not child elements, so the panel passes visibility, disabling and
    // collapsing on to them itself.
    horizontalBar_.SetVisible(visible);
    verticalBar_.SetVisible(visible);
}

void ScrollPanel::OnDisabledChanged(bool disabled)
{
    SingleChildPanel::OnDisabledChanged(disabled);
    horizontalBar_.SetDisabled(disabled);
    verticalBar_.SetDisabled(disabled);
}

void ScrollPanel::OnCollapsedChanged(bool collapsed)
{
    SingleChildPanel::OnCollapsedChanged(collapsed);
    horizontalBar_.SetCollapsed(collapsed);
    verticalBar_.SetCollapsed(collapsed);
}

void ScrollPanel::OnRightToLeftChanged(bool rightToLeft)
{
    SingleChildPanel::OnRightToLeftChanged(rightToLeft);
    horizontalBar_.SetReversed(rightToLeft);
}

void ScrollPanel::OnMouseLeave()
{
    horizontalBar_.OnMouseLeave();
    verticalBar_.OnMouseLeave();
}

void ScrollPanel::OnMouseMove(Point point, Element*)
{
    horizontalBar_.OnMouseMove(point);
    verticalBar_.OnMouseMove(point);
}

bool ScrollPanel::OnButtonDown(int32_t button, Point* point, Element*)
{
    if (!point)
        return true;
    // The vertical bar is asked only when the horizontal one did not take the press. A taken press
    // returns false, which means handled, as in OnMouseWheel.
    const bool taken = horizontalBar_.OnMouseDown(button, *point) || verticalBar_.OnMouseDown(button, *point);
    return !taken;
}

bool ScrollPanel::OnButtonDoubleClick(int32_t button, Point* point, Element* target)
{
    // The second press of a quick pair counts as another press. Naming the class bypasses any
    // override of OnButtonDown in a derived class.
    return ScrollPanel::OnButtonDown(button, point, target);
}

bool ScrollPanel::OnButtonUp(int32_t button, Point* point, Element*)
{
    if (!point)
        return true;
    // Both bars hear the release: the one pressed may not be the one under the pointer.
    const bool onHorizontal = horizontalBar_.OnMouseUp(button, *point);
    const bool onVertical = verticalBar_.OnMouseUp(button, *point);
    return !(onHorizontal || onVertical);
}

void ScrollPanel::OnCaptureLost()
{
    horizontalBar_.OnCaptureLost();
    verticalBar_.OnCaptureLost();
}

void ScrollPanel::OnScrolled() {}

void ScrollPanel::OnScrollPositionChanged(ScrollBarLogic&)
{
    if (!GetHostWindow())
        return;
    // No new layout is needed: a position changes only the offset, which the next paint reads from
    // the bars.
    RepositionChildHwnds();
    Invalidate(nullptr);
    OnScrolled();
    PostFakeMouseMove();
}

void ScrollPanel::UpdateHostWindow()
{
    // UpdateWindow paints the pending area at once instead of waiting for the message queue to run
    // empty, so quick wheel turns show each step.
    if (const HWND window = GetHostWindow())
        UpdateWindow(window);
}

void ScrollPanel::ScrollBy(ScrollBarLogic& bar, int32_t delta)
{
    // The sum is made in 64 bits so that it cannot wrap before it is limited: position 290 plus 15
    // with a maximum of 300 gives 300.
    bar.SetPosition(ClampToRange(static_cast<int64_t>(bar.GetPosition()) + delta, 0, bar.GetMaximum()));
}

void ScrollPanel::ScrollToStart(ScrollBarLogic& bar)
{
    bar.SetPosition(0);
}

void ScrollPanel::ScrollToEnd(ScrollBarLogic& bar)
{
    bar.SetPosition(bar.GetMaximum());
}

void ScrollPanel::PageBack(ScrollBarLogic& bar)
{
    ScrollBy(bar, -bar.GetPageSize());
}

void ScrollPanel::PageForward(ScrollBarLogic& bar)
{
    ScrollBy(bar, bar.GetPageSize());
}

void ScrollPanel::LineBack(ScrollBarLogic& bar)
{
    ScrollBy(bar, -bar.GetLineSize());
}

void ScrollPanel::LineForward(ScrollBarLogic& bar)
{
    ScrollBy(bar, bar.GetLineSize());
}

bool ScrollPanel::OnMouseWheel(int32_t delta, Point*, Element*)
{
    // A wheel turned away from the user gives a positive delta and must scroll back, hence the
    // negative divisor: 120 gives -15 and -240 gives 30.
    const int32_t step = (delta / -kWheelDelta) * kLineSize;
    ScrollBarLogic* bar = &verticalBar_;
    // Control prefers the horizontal bar, but either bar stands in when the other is inactive;
    // with neither active the pointer is null and nothing moves.
    if ((GetModifierKeys() & kModifierControl) || !verticalBar_.IsActive()) {
        bar = horizontalBar_.IsActive() ? &horizontalBar_ : verticalBar_.IsActive() ? &verticalBar_ : nullptr;
    }
    if (bar)
        ScrollBy(*bar, step);
    UpdateHostWindow();
    // Handled also when nothing could scroll: the wheel never reaches the ancestors.
    return false;
}

bool ScrollPanel::OnKeyDown(UINT virtualKey, LPARAM, Element*)
{
    // Control redirects only paging, Home and End; the arrow keys keep to their own direction.
    ScrollBarLogic& pageBar = (GetModifierKeys() & kModifierControl) ? horizontalBar_ : verticalBar_;
    switch (virtualKey) {
    case VK_PRIOR:
        PageBack(pageBar);
        break;
    case VK_NEXT:
        PageForward(pageBar);
        break;
    case VK_END:
        ScrollToEnd(pageBar);
        break;
    case VK_HOME:
        ScrollToStart(pageBar);
        break;
    case VK_LEFT:
        LineBack(horizontalBar_);
        break;
    case VK_UP:
        LineBack(verticalBar_);
        break;
    case VK_RIGHT:
        LineForward(horizontalBar_);
        break;
    case VK_DOWN:
        LineForward(verticalBar_);
        break;
    default:
        return true;
    }
    return false;
}

}  // namespace tesk
