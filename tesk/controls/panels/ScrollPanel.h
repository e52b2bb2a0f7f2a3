#pragma once

// Shows one child larger than itself through a viewport, with a horizontal
// and a vertical scroll bar drawn inside the panel. The child is measured
// without limits and arranged at its full size in its own coordinates; the
// panel adds the scroll offset when it paints, hit-tests and maps the child's
// points, so the child never learns that it is scrolled. The wheel and the
// keyboard scroll it too.

#include "tesk/controls/ranges/IScrollBarHost.h"
#include "tesk/controls/ranges/ScrollBarLogic.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/SingleChildPanel.h"

#include <cstdint>

namespace tesk {

class ScrollPanel : public SingleChildPanel, public IScrollBarHost {
public:
    // Wheel notches and arrow keys move by this many pixels.
    static constexpr int32_t kLineSize = 15;

    ScrollPanel();
    ~ScrollPanel() override;

    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(ScrollPanel);
    TESK_DECLARE_ELEMENT_PROPERTIES(ScrollPanel);

    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    void Invalidate(const Rect* rect) override;
    Element* HitTest(Point point) override;
    void MapPointFromChild(Point* point) override;
    // The viewport.
    void GetContentRect(Rect& out) override;
    void OnVisibleChanged(bool visible) override;
    void OnDisabledChanged(bool disabled) override;
    void OnCollapsedChanged(bool collapsed) override;
    void OnRightToLeftChanged(bool rightToLeft) override;
    void OnMouseLeave() override;
    void OnMouseMove(Point point, Element* target) override;
    bool OnMouseWheel(int32_t delta, Point* point, Element* target) override;
    bool OnButtonDown(int32_t button, Point* point, Element* target) override;
    bool OnButtonUp(int32_t button, Point* point, Element* target) override;
    bool OnButtonDoubleClick(int32_t button, Point* point, Element* target) override;
    void OnCaptureLost() override;
    bool OnKeyDown(UINT virtualKey, LPARAM keyData, Element* target) override;
    // Called after every change of a scroll position; nothing here.
    virtual void OnScrolled();

    // IScrollBarHost.
    Element* GetHostElement() override { return this; }
    void OnScrollPositionChanged(ScrollBarLogic& bar) override;

    int32_t GetScrollBars() const { return scrollBars_; }
    int32_t SetScrollBars(int32_t scrollBars);
    ScrollBarLogic& GetHorizontalBar() { return horizontalBar_; }
    ScrollBarLogic& GetVerticalBar() { return verticalBar_; }

    // Each through ScrollBarLogic::SetPosition, which limits the position.
    void ScrollBy(ScrollBarLogic& bar, int32_t delta);
    void ScrollToStart(ScrollBarLogic& bar);
    void ScrollToEnd(ScrollBarLogic& bar);
    void PageBack(ScrollBarLogic& bar);
    void PageForward(ScrollBarLogic& bar);
    void LineBack(ScrollBarLogic& bar);
    void LineForward(ScrollBarLogic& bar);

    // The content rectangle less the inner padding, mirrored for right to left.
    void GetInnerContentRect(Rect& out);
    // The inner content rectangle less the active bars.
    Rect GetViewportRect();
    // A point of the child plus the offset is the point in the panel's coordinates.
    Point GetScrollOffset();
    // The bars (ScrollBars bits) the content needs in the viewport; the
    // viewport shrinks by each bar it gets.
    int32_t GetNeededBars(Size content, Size& viewport) const;

private:
    void ArrangeBars(int32_t bars, Size content, Size viewport);
    void UpdateHostWindow();

    int32_t scrollBars_ = kScrollBarsBoth;
    ScrollBarLogic horizontalBar_;
    ScrollBarLogic verticalBar_;
};

}  // namespace tesk
