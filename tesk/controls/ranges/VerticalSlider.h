/*
 * A concrete slider built with horizontal false, so Slider reads positions along y and does not
 * mirror them.
 */
#pragma once

// The slider element "VerticalSlider".

#include "tesk/controls/ranges/Slider.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <cstdint>

namespace tesk {

class VerticalSlider : public Slider {
public:
    VerticalSlider() : Slider(false) {}

    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(VerticalSlider);
};

}  // namespace tesk
