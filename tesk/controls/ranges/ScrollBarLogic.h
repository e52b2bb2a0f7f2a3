#pragma once

// One scroll bar drawn by the framework inside its owner: geometry, range,
// hit testing, painting, mouse input with auto-repeat and thumb dragging. It
// is embedded in its owner (the scroll-bar elements, ScrollPanel, ListBox),
// which implements IScrollBarHost. UI thread only.

#include "tesk/controls/ranges/IScrollBarHost.h"
#include "tesk/core/runtime/Geometry.h"
#include "tesk/core/runtime/UiTimer.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

enum ScrollBarPart : int32_t {
    kScrollPartNone = 0,
    kScrollPartInactive = 1,  // on the bar, but nothing to scroll or disabled
    kScrollPartFirstArrow = 2,
    kScrollPartPageBefore = 3,
    kScrollPartThumb = 4,
    kScrollPartPageAfter = 5,
    kScrollPartSecondArrow = 6,
};

// The ScrollBars enumeration: bit 1 allows the horizontal bar, bit 2 the vertical one.
enum ScrollBarsValue : int32_t {
    kScrollBarsNone = 0,
    kScrollBarsHorizontal = 1,
    kScrollBarsVertical = 2,
    kScrollBarsBoth = 3,
};

// Auto-repeat: the first step at once, the next after the delay, then one per interval.
constexpr int32_t kAutoRepeatDelay = 500;
constexpr int32_t kAutoRepeatInterval = 50;

class ScrollBarLogic {
public:
    ScrollBarLogic(IScrollBarHost* host, bool horizontal) noexcept : host_(host), horizontal_(horizontal) {}
    ScrollBarLogic(const ScrollBarLogic&) = delete;
    ScrollBarLogic& operator=(const ScrollBarLogic&) = delete;

    void SetHideWhenInactive(bool hide);
    // Host element coordinates.
    void SetBounds(const Rect& bounds);
    // Both limited to 0 or more; a position beyond the new maximum follows it.
    void SetRange(int32_t pageSize, int32_t maximum);
    // page = min(visible, total), maximum = total - page.
    void SetRangeFromTotal(int32_t visible, int32_t total);
    // At least 1.
    void SetLineSize(int32_t size);
    // Limited to [0, maximum].
    void SetPosition(int32_t value);
    void SetVisible(bool visible);
    void SetDisabled(bool disabled);
    void SetCollapsed(bool collapsed);
    void SetReversed(bool reversed);

    // Screen points.
    int32_t HitTest(Point point);
    void Paint(HDC dc);
    // True when the point is on the bar.
    bool OnMouseDown(int32_t button, Point point);
    void OnMouseMove(Point point);
    bool OnMouseUp(int32_t button, Point point);
    void OnMouseLeave();
    void CancelPress();
    void OnCaptureLost() { CancelPress(); }

    // Visible, not collapsed, and something to scroll unless inactive bars show.
    bool IsShown() const;
    // Drawn inactive: disabled, or nothing to scroll.
    bool HasInactiveLook() const { return disabled_ || pageSize_ < 1 || maximum_ < 1; }
    bool IsActive() const { return pageSize_ > 0 && maximum_ > 0; }
    bool IsHorizontal() const { return horizontal_; }
    bool GetHideWhenInactive() const { return hideWhenInactive_; }
    bool IsReversed() const { return reversed_; }
    const Rect& GetBounds() const { return bounds_; }
    int32_t GetPosition() const { return position_; }
    int32_t GetMaximum() const { return maximum_; }
    int32_t GetPageSize() const { return pageSize_; }
    int32_t GetLineSize() const { return lineSize_; }
    int32_t GetHotPart() const { return hotPart_; }
    int32_t GetPressedPart() const { return pressedPart_; }
    const UiTimer& GetTimer() const { return timer_; }
    // Lengths along the bar: first arrow, page before, thumb, page after, second arrow.
    int32_t GetPartLength(int32_t part) const;

private:
    static void OnTimer(UiTimer* timer, void* data);
    void OnTimerTick();
    void Layout();
    void Repaint();
    void UpdateHostWindow();
    void RefreshHotPart();
    void Step();
    void BeginThumbDrag(Point point);
    void DragThumb(Point point);
    Rect GetScreenRect();
    // The rectangle of a part 2..6 in host coordinates, across the full thickness.
    Rect GetPartRect(int32_t part) const;
    bool PaintThemed(HDC dc);
    void PaintClassic(HDC dc);
    int32_t GetPageState(int32_t part) const;

    IScrollBarHost* host_;  // not owned
    bool horizontal_;
    bool hideWhenInactive_ = true;
    Rect bounds_;
    int32_t firstArrow_ = 0;
    int32_t pageBefore_ = 0;
    int32_t thumb_ = 0;
    int32_t pageAfter_ = 0;
    int32_t secondArrow_ = 0;
    bool visible_ = true;
    bool disabled_ = false;
    bool collapsed_ = false;
    bool reversed_ = false;
    int32_t maximum_ = 0;
    int32_t lineSize_ = 1;
    int32_t pageSize_ = 0;
    int32_t position_ = 0;
    int32_t hotPart_ = 0;
    int32_t pressedPart_ = 0;
    UiTimer timer_;
    int32_t grabOffset_ = 0;
    int32_t dragStartPosition_ = 0;
    // The thumb's distance from the track's end where position 0 lies.
    int32_t dragStartOffset_ = 0;
    // Refreshing the hot part may drag the thumb, which sets the position,
    // which refreshes the hot part: one level is enough.
    bool refreshingHotPart_ = false;
};

}  // namespace tesk
