#pragma once

// A panel with one child, placed and aligned within the panel's inner area.

#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/SingleChildPanel.h"

namespace tesk {

class Container : public SingleChildPanel {
public:
    Container() = default;

    // The element type "Container" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(Container);

    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;
};

}  // namespace tesk
