/*
 * Keeps a scroll bar's range and position, turns them into five part lengths along the bar, and
 * uses those lengths for both painting and hit testing. Layout has to run after a change of
 * bounds, range, position or direction, before anything reads the lengths. A press captures the
 * mouse and then either steps on a timer or drags the thumb, and both ways end in SetPosition,
 * which tells the host. CancelPress is the common way out of a press, for button release, lost
 * capture and state changes alike.
 */
#include "tesk/controls/ranges/ScrollBarLogic.h"

#include "tesk/controls/ranges/ScaleArithmetic.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/graphics/ColorValue.h"
#include "tesk/core/graphics/DrawingPrimitives.h"
#include "tesk/core/graphics/ThemeHandle.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace tesk {

namespace {

// Visual-style parts and states of the "ScrollBar" class.
constexpr int kThemeArrowButton = 1;
constexpr int kThemeThumbHorizontal = 2;
constexpr int kThemeThumbVertical = 3;
constexpr int kThemeLowerTrackHorizontal = 4;
constexpr int kThemeUpperTrackHorizontal = 5;
constexpr int kThemeLowerTrackVertical = 6;
constexpr int kThemeUpperTrackVertical = 7;
constexpr int kThemeGripperHorizontal = 8;
constexpr int kThemeGripperVertical = 9;
constexpr int kStateNormal = 1;
constexpr int kStateHot = 2;
constexpr int kStatePressed = 3;
constexpr int kStateDisabled = 4;
// The arrow states of the second arrow follow those of the first; a
// horizontal bar's arrows follow the vertical ones.
constexpr int kSecondArrowStates = 4;
constexpr int kHorizontalArrowStates = 8;
// The gripper is drawn only where it leaves this much of the thumb free.
constexpr int32_t kGripperMargin = 6;
// Dragging the thumb this many bar thicknesses off the bar snaps it back.
constexpr int32_t kDragToleranceAlong = 2;
constexpr int32_t kDragToleranceAcross = 5;

constexpr ColorValue kSys3dLight = ColorValue::System(COLOR_3DLIGHT);
constexpr ColorValue kSysWindowFrame = ColorValue::System(COLOR_WINDOWFRAME);

// Arrow length along the bar, for both directions. It is read from the system at each layout, so a
// changed system metric takes effect with the next one.
int32_t ArrowSize()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}

}  // namespace

void ScrollBarLogic::SetHideWhenInactive(bool hide)
{
    if (hideWhenInactive_ == hide)
        return;
    hideWhenInactive_ = hide;
    Repaint();
}

void ScrollBarLogic::SetBounds(const Rect& bounds)
{
    if (EqualRect(&bounds_, &bounds))
        return;
    // Only the part lengths are worked out again; no repaint is requested here.
    bounds_ = bounds;
    Layout();
}

void ScrollBarLogic::SetRange(int32_t pageSize, int32_t maximum)
{
    pageSize = std::max(pageSize, 0);
    maximum = std::max(maximum, 0);
    if (pageSize == pageSize_ && maximum == maximum_)
        return;
    pageSize_ = pageSize;
    maximum_ = maximum;
    // The position is lowered before Layout, which divides the track in proportion to it, and the
    // host is told only after Layout, so that it finds position, range and part lengths in
    // agreement if it calls back.
    const bool lowered = position_ > maximum_;
    if (lowered)
        position_ = maximum_;
    Layout();
    Repaint();
    if (lowered) {
        host_->OnScrollPositionChanged(*this);
        // The thumb may have moved away from or under a resting pointer, so the hot part is worked
        // out again.
        RefreshHotPart();
    }
}

void ScrollBarLogic::SetRangeFromTotal(int32_t visible, int32_t total)
{
    visible = std::max(visible, 0);
    total = std::max(total, 0);
    // With 100 visible of 250 the page is 100 and the maximum 150. With 100 visible of 60 the page
    // is 60 and the maximum 0, which leaves nothing to scroll.
    const int32_t page = std::min(visible, total);
    SetRange(page, total - page);
}

void ScrollBarLogic::SetLineSize(int32_t size)
{
    lineSize_ = std::max(size, 1);
}

void ScrollBarLogic::SetPosition(int32_t value)
{
    value = ClampToRange(value, 0, maximum_);
    // Stopping here when nothing changes also ends the recursion if the host sets the same
    // position again from its notification.
    if (value == position_)
        return;
    position_ = value;
    Layout();
    host_->OnScrollPositionChanged(*this);
    RefreshHotPart();
    Repaint();
}

void ScrollBarLogic::SetVisible(bool visible)
{
    if (visible_ == visible)
        return;
    visible_ = visible;
    // A press must not outlive the change: the timer would go on stepping and the mouse would stay
    // captured for a bar that is no longer shown.
    CancelPress();
    Repaint();
}

void ScrollBarLogic::SetDisabled(bool disabled)
{
    if (disabled_ == disabled)
        return;
    disabled_ = disabled;
    CancelPress();
    Repaint();
}

void ScrollBarLogic::SetCollapsed(bool collapsed)
{
    if (collapsed_ == collapsed)
        return;
    collapsed_ = collapsed;
    CancelPress();
    Layout();
    Repaint();
}

void ScrollBarLogic::SetReversed(bool reversed)
{
    if (reversed_ == reversed)
        return;
    reversed_ = reversed;
    CancelPress();
    Layout();
    Repaint();
}

bool ScrollBarLogic::IsShown() const
{
    // Unless inactive bars are to be hidden, an empty range does not matter here; such a bar is
    // painted with the disabled look instead.
    return visible_ && !collapsed_ && !(hideWhenInactive_ && (pageSize_ <= 0 || maximum_ <= 0));
}

int32_t ScrollBarLogic::GetPartLength(int32_t part) const
{
    switch (part) {
    case kScrollPartFirstArrow:
        return firstArrow_;
    case kScrollPartPageBefore:
        return pageBefore_;
    case kScrollPartThumb:
        return thumb_;
    case kScrollPartPageAfter:
        return pageAfter_;
    case kScrollPartSecondArrow:
        return secondArrow_;
    default:
        return 0;
    }
}

// Divides the bar's length among the five parts. Example: length 200 and arrows of 17 leave a
// track of 166; with page 50, maximum 150 and position 75 the range is 200, the thumb 41.5 rounded
// to 42, the part before it 62.25 rounded to 62, and the part after it the remaining 62.
void ScrollBarLogic::Layout()
{
    const int32_t arrow = ArrowSize();
    const int32_t length = std::max(horizontal_ ? bounds_.Width() : bounds_.Height(), 0);
    if (2 * static_cast<int64_t>(arrow) < length) {
        firstArrow_ = arrow;
        secondArrow_ = arrow;
        const int32_t track = length - 2 * arrow;
        if (pageSize_ > 0 && maximum_ > 0) {
            const int64_t range = static_cast<int64_t>(pageSize_) + maximum_;
            thumb_ = ScaleRounded(track, pageSize_, range);
            pageBefore_ = ScaleRounded(track, position_, range);
            // Taken as the remainder and not scaled, so the three lengths add up to the track
            // however the other two were rounded.
            pageAfter_ = track - thumb_ - pageBefore_;
        } else {
            thumb_ = 0;
            // Without a thumb the two page regions meet in the middle; an odd track of 5 is split
            // into 3 and 2.
            pageBefore_ = track - track / 2;
            pageAfter_ = track / 2;
        }
        // Before and after are meant physically, from the left or top. In a reversed bar position
        // 0 lies at the far end, so the two lengths change places while the thumb keeps its size.
        if (reversed_)
            std::swap(pageBefore_, pageAfter_);
    } else {
        // Too short for two full arrows and a track: the arrows share the length and the other
        // parts vanish. A length of 25 gives 12 and 13.
        firstArrow_ = length / 2;
        secondArrow_ = length - length / 2;
        pageBefore_ = 0;
        thumb_ = 0;
        pageAfter_ = 0;
    }
}

void ScrollBarLogic::Repaint()
{
    if (Element* element = host_->GetHostElement())
        element->Invalidate(&bounds_);
}

void ScrollBarLogic::UpdateHostWindow()
{
    Element* element = host_->GetHostElement();
    // UpdateWindow paints the invalid area at once. Otherwise the painting could wait behind the
    // timer and mouse messages of a repeat or a drag.
    if (HWND window = element ? element->GetHostWindow() : nullptr)
        UpdateWindow(window);
}

Rect ScrollBarLogic::GetScreenRect()
{
    Point origin(0, 0);
    if (Element* element = host_->GetHostElement())
        element->MapPointToScreen(&origin);
    // The bounds are in host coordinates, so the host's origin on the screen is added; mouse
    // points arrive in screen coordinates.
    Rect rect = bounds_;
    OffsetRect(&rect, origin.x, origin.y);
    return rect;
}

// Finds the part under a screen point. A bar that cannot scroll still answers with the inactive
// part, so callers can tell a click on it from a miss.
int32_t ScrollBarLogic::HitTest(Point point)
{
    if (!IsShown())
        return kScrollPartNone;
    const Rect screen = GetScreenRect();
    if (!screen.Contains(point))
        return kScrollPartNone;
    if (disabled_ || pageSize_ <= 0 || maximum_ <= 0)
        return kScrollPartInactive;
    const int64_t distance = horizontal_ ? point.x - screen.left : point.y - screen.top;
    int64_t end = 0;
    for (int32_t part = kScrollPartFirstArrow; part <= kScrollPartSecondArrow; ++part) {
        end += GetPartLength(part);
        // The comparison is strict, so a part owns its first pixel but not the one after its last:
        // with an arrow of 17, distance 16 is the arrow and 17 the next part. A part of length 0
        // leaves the end where it was and cannot be hit.
        if (end > distance)
            return part;
    }
    return kScrollPartNone;
}

bool ScrollBarLogic::OnMouseDown(int32_t button, Point point)
{
    const int32_t part = HitTest(point);
    // Other buttons, an inactive bar and a second press during the first start nothing, yet the
    // point still counts as on the bar.
    if (button != 1 || part < kScrollPartFirstArrow || part > kScrollPartSecondArrow || pressedPart_ != 0)
        return part != kScrollPartNone;
    hotPart_ = part;
    pressedPart_ = part;
    Element* element = host_->GetHostElement();
    // Without capture a release outside the bar might not arrive and the press would never end, so
    // it is taken back.
    if (!element || !element->SetCapture()) {
        pressedPart_ = 0;
        return true;
    }
    if (part == kScrollPartThumb) {
        BeginThumbDrag(point);
    } else {
        // The timer starts before the first step because the step notifies the host, which may
        // disable or hide the bar. The cancel this causes then stops the timer; started
        // afterwards, it would run without a press.
        timer_.Start(kAutoRepeatDelay, &ScrollBarLogic::OnTimer, this);
        Step();
    }
    return true;
}

void ScrollBarLogic::OnMouseMove(Point point)
{
    const int32_t part = HitTest(point);
    // The hot part is followed during a press as well, since the pressed look of arrows and page
    // regions shows only while the pointer is on the pressed part.
    if (part != hotPart_) {
        hotPart_ = part;
        Repaint();
    }
    if (pressedPart_ == kScrollPartThumb)
        DragThumb(point);
}

bool ScrollBarLogic::OnMouseUp(int32_t button, Point point)
{
    // Releasing the button ends the press wherever the pointer is; the point only decides the
    // return value.
    if (button == 1)
        CancelPress();
    return HitTest(point) != kScrollPartNone;
}

void ScrollBarLogic::OnMouseLeave()
{
    hotPart_ = 0;
    if (IsShown())
        Repaint();
}

void ScrollBarLogic::CancelPress()
{
    if (pressedPart_ == 0)
        return;
    // Both fields are cleared before the capture is released. If the release comes back through
    // OnCaptureLost, the nested call finds no press and returns at once.
    hotPart_ = 0;
    pressedPart_ = 0;
    timer_.Stop();
    if (Element* element = host_->GetHostElement())
        element->ReleaseCapture();
    Repaint();
    // The hot part was cleared above although the pointer may still be on the bar; this finds it
    // again.
    RefreshHotPart();
}

// Replays a mouse move at the current pointer position, for changes that move the parts instead of
// the pointer. During a thumb press this also continues the drag.
void ScrollBarLogic::RefreshHotPart()
{
    if (refreshingHotPart_)
        return;
    refreshingHotPart_ = true;
    Point point;
    point.SetToMousePosition(true);
    OnMouseMove(point);
    refreshingHotPart_ = false;
}

void ScrollBarLogic::OnTimer(UiTimer*, void* data)
{
    static_cast<ScrollBarLogic*>(data)->OnTimerTick();
}

void ScrollBarLogic::OnTimerTick()
{
    Point point;
    point.SetToMousePosition(true);
    const int32_t part = HitTest(point);
    // Each tick starts the timer anew, which changes the first delay of 500 to the interval of 50.
    // It comes before Step so that a stop or a cancel during the step stays in force.
    timer_.Start(kAutoRepeatInterval, &ScrollBarLogic::OnTimer, this);
    // Stepping pauses while the pointer is off the pressed part and resumes when it returns. This
    // also ends paging at the pointer: once the thumb arrives under it, the part found is the
    // thumb and no longer the page region.
    if (part == pressedPart_) {
        Step();
    } else if (part != hotPart_) {
        hotPart_ = part;
        Repaint();
    }
}

void ScrollBarLogic::Step()
{
    Repaint();
    int64_t delta = 0;
    switch (pressedPart_) {
    case kScrollPartFirstArrow:
        delta = -static_cast<int64_t>(lineSize_);
        break;
    case kScrollPartPageBefore:
        delta = -static_cast<int64_t>(pageSize_);
        break;
    case kScrollPartPageAfter:
        delta = pageSize_;
        break;
    case kScrollPartSecondArrow:
        delta = lineSize_;
        break;
    default:
        // The thumb and a press that has ended have no step, so the repeat stops.
        timer_.Stop();
        break;
    }
    if (delta != 0) {
        // The arrows keep their physical places in a reversed bar while the values run the other
        // way: with a line size of 10, the first arrow moves position 30 to 40.
        if (reversed_)
            delta = -delta;
        // The sum is formed in 64 bits and limited before it is narrowed, so a large page near the
        // end of the int32 range cannot wrap around.
        SetPosition(ClampToRange(position_ + delta, 0, maximum_));
    }
    UpdateHostWindow();
}

void ScrollBarLogic::BeginThumbDrag(Point point)
{
    const Rect screen = GetScreenRect();
    const int32_t along = horizontal_ ? point.x - screen.left : point.y - screen.top;
    // The pointer's distance from the thumb's middle, kept for the whole drag so the thumb does
    // not jump under the pointer. Example: pressed at 90 with an arrow of 17, 62 before the thumb
    // and a thumb of 42, it is 90 - 21 - 62 - 17 = -10.
    grabOffset_ = along - thumb_ / 2 - pageBefore_ - firstArrow_;
    dragStartPosition_ = position_;
    dragStartOffset_ = reversed_ ? pageAfter_ : pageBefore_;
    timer_.Stop();
    Repaint();
    UpdateHostWindow();
}

// Turns the pointer into a position by undoing what Layout does. Outside a band around the bar the
// drag falls back to the position it began with. A bar 17 thick allows 34 pixels beyond its ends
// and 85 to its sides.
void ScrollBarLogic::DragThumb(Point point)
{
    const Rect screen = GetScreenRect();
    const int32_t thickness = horizontal_ ? screen.Height() : screen.Width();
    const int32_t along = kDragToleranceAlong * thickness;
    const int32_t across = kDragToleranceAcross * thickness;
    Rect band = screen;
    if (horizontal_)
        InflateRect(&band, along, across);
    else
        InflateRect(&band, across, along);

    int32_t position = dragStartPosition_;
    if (band.Contains(point)) {
        Rect track = screen;
        if (horizontal_) {
            track.left += firstArrow_;
            track.right -= secondArrow_;
        } else {
            track.top += firstArrow_;
            track.bottom -= secondArrow_;
        }
        track.Normalize();
        const int32_t trackLength = horizontal_ ? track.Width() : track.Height();
        if (trackLength > 0) {
            const int64_t start = horizontal_ ? track.left : track.top;
            const int64_t end = horizontal_ ? track.right : track.bottom;
            const int64_t coordinate = horizontal_ ? point.x : point.y;
            // The grab offset counts from the thumb's start plus half its
            // length rounded down; seen from the far end, an odd thumb's
            // other half is the longer one.
            const int32_t nearHalf = thumb_ / 2;
            const int32_t farHalf = thumb_ - nearHalf;
            // Gives the thumb's distance from the end where position 0 lies. In the example of
            // BeginThumbDrag, pointer 90 gives 90 + 10 - 21 - 17 = 62, which is the starting
            // offset again.
            int64_t raw =
                reversed_ ? end + grabOffset_ - farHalf - coordinate : coordinate - grabOffset_ - nearHalf - start;
            if (raw == dragStartOffset_) {
                // Where the thumb was pressed, the position it had: several
                // positions may share the thumb's pixel.
                position = dragStartPosition_;
            } else {
                // Beyond the track the position is at an end anyway; holding
                // the offset to the track keeps the product small.
                raw = std::min<int64_t>(std::max<int64_t>(raw, 0), trackLength);
                // The inverse of Layout's scaling: with a range of 200 on a track of 166, offset
                // 83 gives position 100. Near the far end the result can exceed the maximum by up
                // to a page, and SetPosition limits it.
                position = ScaleRounded(static_cast<int64_t>(maximum_) + pageSize_, raw, trackLength);
            }
        } else {
            // No track is left to measure against, as when the bar has been made very short during
            // the drag.
            position = 0;
        }
    }
    SetPosition(position);
    UpdateHostWindow();
}

Rect ScrollBarLogic::GetPartRect(int32_t part) const
{
    const int32_t start = horizontal_ ? bounds_.left : bounds_.top;
    int32_t from = start;
    for (int32_t p = kScrollPartFirstArrow; p < part; ++p)
        from += GetPartLength(p);
    const int32_t to = from + GetPartLength(part);
    return horizontal_ ? Rect(from, bounds_.top, to, bounds_.bottom) : Rect(bounds_.left, from, bounds_.right, to);
}

int32_t ScrollBarLogic::GetPageState(int32_t part) const
{
    if (HasInactiveLook())
        return kStateDisabled;
    // A pressed region looks pressed only while the pointer is on it, and during a press no other
    // region turns hot.
    if (pressedPart_ == part && hotPart_ == part)
        return kStatePressed;
    if (hotPart_ == part && pressedPart_ == 0)
        return kStateHot;
    return kStateNormal;
}

void ScrollBarLogic::Paint(HDC dc)
{
    if (!IsShown())
        return;
    // Themed painting gives up at the first failure, possibly after drawing some parts. The
    // classic painting then covers the whole bar.
    if (!PaintThemed(dc))
        PaintClassic(dc);
}

bool ScrollBarLogic::PaintThemed(HDC dc)
{
    if (!IsThemingActive())
        return false;
    Element* element = host_->GetHostElement();
    ThemeHandle theme;
    if (!theme.Open(element ? element->GetHostWindow() : nullptr, L"ScrollBar"))
        return false;

    const Rect first = GetPartRect(kScrollPartFirstArrow);
    const Rect thumb = GetPartRect(kScrollPartThumb);
    const Rect second = GetPartRect(kScrollPartSecondArrow);
    // The page regions reach from the bar's ends to the thumb; the arrows are drawn over them.
    const Rect pageBefore = horizontal_ ? Rect(bounds_.left, bounds_.top, thumb.left, bounds_.bottom)
                                        : Rect(bounds_.left, bounds_.top, bounds_.right, thumb.top);
    const Rect pageAfter = horizontal_ ? Rect(thumb.right, bounds_.top, bounds_.right, bounds_.bottom)
                                       : Rect(bounds_.left, thumb.bottom, bounds_.right, bounds_.bottom);
    const bool inactive = HasInactiveLook();

    int firstState;
    int secondState;
    if (inactive) {
        firstState = kStateDisabled;
    } else if (pressedPart_ == kScrollPartFirstArrow) {
        firstState = hotPart_ == kScrollPartFirstArrow ? kStatePressed : kStateNormal;
    } else if (hotPart_ == kScrollPartFirstArrow && pressedPart_ == 0) {
        firstState = kStateHot;
    } else {
        firstState = kStateNormal;
    }
    if (inactive) {
        secondState = kStateDisabled;
    } else if (pressedPart_ == kScrollPartSecondArrow) {
        secondState = hotPart_ == kScrollPartSecondArrow ? kStatePressed : kStateNormal;
    } else if (hotPart_ == kScrollPartSecondArrow && pressedPart_ == 0) {
        secondState = kStateHot;
    } else {
        secondState = kStateNormal;
    }
    // The four looks repeat for each arrow direction, so the offsets add up: a pressed second
    // arrow is 3 + 4 = 7 in a vertical bar and 3 + 4 + 8 = 15 in a horizontal one.
    secondState += kSecondArrowStates;
    if (horizontal_) {
        firstState += kHorizontalArrowStates;
        secondState += kHorizontalArrowStates;
    }

    if (FAILED(theme.DrawBackground(dc, horizontal_ ? kThemeUpperTrackHorizontal : kThemeUpperTrackVertical,
            GetPageState(kScrollPartPageBefore), pageBefore, nullptr)))
        return false;
    if (FAILED(theme.DrawBackground(dc, horizontal_ ? kThemeLowerTrackHorizontal : kThemeLowerTrackVertical,
            GetPageState(kScrollPartPageAfter), pageAfter, nullptr)))
        return false;
    if (FAILED(theme.DrawBackground(dc, kThemeArrowButton, firstState, first, nullptr)))
        return false;
    if (FAILED(theme.DrawBackground(dc, kThemeArrowButton, secondState, second, nullptr)))
        return false;
    // With nothing to scroll the thumb has length 0 and is left out, and the two page regions
    // cover the bar.
    if (pageSize_ >= 1 && maximum_ >= 1) {
        int thumbState = kStateNormal;
        if (inactive)
            thumbState = kStateDisabled;
        else if (pressedPart_ == kScrollPartThumb)
            thumbState = kStatePressed;
        else if (hotPart_ == kScrollPartThumb && pressedPart_ == 0)
            thumbState = kStateHot;
        if (FAILED(theme.DrawBackground(
                dc, horizontal_ ? kThemeThumbHorizontal : kThemeThumbVertical, thumbState, thumb, nullptr)))
            return false;
        const int gripper = horizontal_ ? kThemeGripperHorizontal : kThemeGripperVertical;
        SIZE size {0, 0};
        // Both dimensions have to fit: a thumb 20 wide takes a gripper of at most 14. Failing to
        // get the size only leaves the gripper out and does not end themed painting.
        if (!inactive && SUCCEEDED(theme.GetPartSize(dc, gripper, 0, &thumb, TS_TRUE, &size)) &&
            size.cx <= thumb.Width() - kGripperMargin && size.cy <= thumb.Height() - kGripperMargin) {
            if (FAILED(theme.DrawBackground(dc, gripper, 0, thumb, nullptr)))
                return false;
        }
    }
    return true;
}

void ScrollBarLogic::PaintClassic(HDC dc)
{
    const Rect first = GetPartRect(kScrollPartFirstArrow);
    const Rect thumb = GetPartRect(kScrollPartThumb);
    const Rect second = GetPartRect(kScrollPartSecondArrow);
    const Rect pageBefore = horizontal_ ? Rect(bounds_.left, bounds_.top, thumb.left, bounds_.bottom)
                                        : Rect(bounds_.left, bounds_.top, bounds_.right, thumb.top);
    const Rect pageAfter = horizontal_ ? Rect(thumb.right, bounds_.top, bounds_.right, bounds_.bottom)
                                       : Rect(bounds_.left, thumb.bottom, bounds_.right, bounds_.bottom);
    auto pageColor = [this](int32_t part) {
        return pressedPart_ == part && hotPart_ == part ? kSysWindowFrame : kSys3dLight;
    };
    FillSolidRect(dc, pageBefore, pageColor(kScrollPartPageBefore));
    FillSolidRect(dc, pageAfter, pageColor(kScrollPartPageAfter));

    const bool inactive = HasInactiveLook();
    auto arrowState = [this, inactive](int32_t part, UINT direction) {
        UINT state = direction;
        if (inactive)
            state |= DFCS_INACTIVE;
        if (pressedPart_ == part && hotPart_ == part)
            state |= DFCS_PUSHED | DFCS_FLAT;
        else if (hotPart_ == part && pressedPart_ == 0)
            state |= DFCS_HOT;
        return state;
    };
    Rect arrow = first;
    // A bar of length 1 gives the first arrow no pixel, hence the check. DrawFrameControl takes a
    // modifiable rectangle, so it gets a copy.
    if (!arrow.IsEmpty())
        DrawFrameControl(
            dc, &arrow, DFC_SCROLL, arrowState(kScrollPartFirstArrow, horizontal_ ? DFCS_SCROLLLEFT : DFCS_SCROLLUP));
    arrow = second;
    if (!arrow.IsEmpty())
        DrawFrameControl(dc, &arrow, DFC_SCROLL,
            arrowState(kScrollPartSecondArrow, horizontal_ ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN));
    if (pageSize_ >= 1 && maximum_ >= 1 && !thumb.IsEmpty()) {
        Rect button = thumb;
        // Checking disabled_ is enough here, because this branch already requires something to
        // scroll.
        DrawFrameControl(dc, &button, DFC_BUTTON, DFCS_BUTTONPUSH | (disabled_ ? DFCS_INACTIVE : 0));
    }
}

}  // namespace tesk
