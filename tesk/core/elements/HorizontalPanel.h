#pragma once

// A panel that stacks its children side by side, left to right (mirrored for right-to-left), PaddingBetweenChildren
// apart.

#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/MultiChildPanel.h"
#include "tesk/core/runtime/Dimension.h"

namespace tesk {

class HorizontalPanel : public MultiChildPanel {
public:
    HorizontalPanel() = default;

    // The element type "HorizontalPanel" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(HorizontalPanel);
    TESK_DECLARE_ELEMENT_PROPERTIES(HorizontalPanel);

    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;

    Dimension GetPaddingBetweenChildren() const { return paddingBetweenChildren_; }
    int32_t SetPaddingBetweenChildren(Dimension value);

private:
    Dimension paddingBetweenChildren_;
};

}  // namespace tesk
