/*
 * A concrete scroll bar element that adds just a constructor and type registration, leaving its
 * behaviour to the base.
 */
#pragma once

// The scroll-bar element "VerticalScrollBar".

#include "tesk/controls/ranges/ScrollBarControlBase.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <cstdint>

namespace tesk {

class VerticalScrollBar : public ScrollBarControlBase {
public:
    VerticalScrollBar();

    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(VerticalScrollBar);
};

}  // namespace tesk
