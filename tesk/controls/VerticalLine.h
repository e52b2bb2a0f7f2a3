#pragma once

// The element type "VerticalLine" of markup: a vertical separator line (see SeparatorLine).

#include "tesk/controls/SeparatorLine.h"
#include "tesk/core/ElementTypeDefinition.h"

namespace tesk {

class VerticalLine : public SeparatorLine {
public:
    VerticalLine();

    TESK_DECLARE_REGISTERED_ELEMENT_TYPE();
};

}  // namespace tesk
