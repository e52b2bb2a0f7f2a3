/*
 * Declares a thin subclass of ScrollBarControlBase that adds just a constructor and a type
 * registration to what it inherits.
 */
#pragma once

// The scroll-bar element "HorizontalScrollBar".

#include "tesk/controls/ranges/ScrollBarControlBase.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <cstdint>

namespace tesk {

class HorizontalScrollBar : public ScrollBarControlBase {
public:
    HorizontalScrollBar();

    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(HorizontalScrollBar);
};

}  // namespace tesk
