/*
 * Adds only a constructor and a registered type identity to the behaviour inherited from
 * ScrollBarControlBase.
 */
#pragma once

// The scroll-bar element "VerticalScrollBar".

#include "tesk/controls/ScrollBarControlBase.h"
#include "tesk/core/ElementTypeDefinition.h"

#include <cstdint>

namespace tesk {

class VerticalScrollBar : public ScrollBarControlBase {
public:
    VerticalScrollBar();

    TESK_DECLARE_REGISTERED_ELEMENT_TYPE();
};

}  // namespace tesk
