#pragma once

// A panel whose children all take the same inner area, each aligned in it; later children paint over earlier ones.

#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/MultiChildPanel.h"

namespace tesk {

class OverlapPanel : public MultiChildPanel {
public:
    OverlapPanel() = default;

    // The element type "OverlapPanel" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(OverlapPanel);

    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;
};

}  // namespace tesk
