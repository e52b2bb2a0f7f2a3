#pragma once

// The element type "VerticalLine" of markup: a vertical separator line (see SeparatorLine).

#include "tesk/controls/pictures/SeparatorLine.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

namespace tesk {

class VerticalLine : public SeparatorLine {
public:
    VerticalLine();

    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(VerticalLine);
};

}  // namespace tesk
