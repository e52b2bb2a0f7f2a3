#pragma once

// The element type "HorizontalLine" of markup: a horizontal separator line (see SeparatorLine).

#include "tesk/controls/pictures/SeparatorLine.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

namespace tesk {

class HorizontalLine : public SeparatorLine {
public:
    HorizontalLine();

    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(HorizontalLine);
};

}  // namespace tesk
