#pragma once

// A panel that stacks its children one below the other, PaddingBetweenChildren apart.

#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/MultiChildPanel.h"
#include "tesk/core/runtime/Dimension.h"

namespace tesk {

class VerticalPanel : public MultiChildPanel {
public:
    VerticalPanel() = default;

    // The element type "VerticalPanel" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(VerticalPanel);
    TESK_DECLARE_ELEMENT_PROPERTIES(VerticalPanel);

    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;

    Dimension GetPaddingBetweenChildren() const { return paddingBetweenChildren_; }
    int32_t SetPaddingBetweenChildren(Dimension value);

private:
    Dimension paddingBetweenChildren_;
};

}  // namespace tesk
