#pragma once

// The element type "HorizontalLine" of markup: a horizontal separator line (see SeparatorLine).

#include "tesk/controls/SeparatorLine.h"
#include "tesk/core/ElementTypeDefinition.h"

namespace tesk {

class HorizontalLine : public SeparatorLine {
public:
    HorizontalLine();

    TESK_DECLARE_REGISTERED_ELEMENT_TYPE();
};

}  // namespace tesk
