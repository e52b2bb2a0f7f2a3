#pragma once

// The base of the two scroll-bar elements: one embedded ScrollBarLogic whose
// host is the element. The bar stays visible with nothing to scroll and then
// looks inactive.

#include "tesk/controls/ranges/IScrollBarHost.h"
#include "tesk/controls/ranges/ScrollBarLogic.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <cstdint>

namespace tesk {

class ScrollBarControlBase : public Element, public IScrollBarHost {
public:
    explicit ScrollBarControlBase(bool horizontal);

    TESK_DECLARE_ELEMENT_TYPE(ScrollBarControlBase);
    TESK_DECLARE_ELEMENT_PROPERTIES(ScrollBarControlBase);

    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    void OnVisibleChanged(bool visible) override;
    void OnDisabledChanged(bool disabled) override;
    void OnCollapsedChanged(bool collapsed) override;
    void OnRightToLeftChanged(bool rightToLeft) override;
    void OnMouseLeave() override;
    void OnMouseMove(Point point, Element* target) override;
    bool OnButtonDown(int32_t button, Point* point, Element* target) override;
    bool OnButtonUp(int32_t button, Point* point, Element* target) override;
    bool OnButtonDoubleClick(int32_t button, Point* point, Element* target) override;
    void OnCaptureLost() override;
    // Called after every change of the position; nothing here.
    virtual void OnPositionChanged();

    // IScrollBarHost.
    Element* GetHostElement() override { return this; }
    void OnScrollPositionChanged(ScrollBarLogic& bar) override;

    ScrollBarLogic& GetLogic() { return logic_; }
    int32_t GetScrollPosition() const { return logic_.GetPosition(); }
    int32_t SetScrollPosition(int32_t position);
    int32_t GetMaxScrollPosition() const { return logic_.GetMaximum(); }
    int32_t SetMaxScrollPosition(int32_t maximum);
    int32_t GetScrollLineSize() const { return logic_.GetLineSize(); }
    // 0 is taken as 1.
    int32_t SetScrollLineSize(int32_t size);
    int32_t GetScrollPageSize() const { return logic_.GetPageSize(); }
    int32_t SetScrollPageSize(int32_t size);

private:
    ScrollBarLogic logic_;
};

}  // namespace tesk
