/*
 * Adds to Slider just the constructor argument true and a type registration; the behaviour itself
 * is inherited.
 */
#pragma once

// The slider element "HorizontalSlider".

#include "tesk/controls/ranges/Slider.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <cstdint>

namespace tesk {

class HorizontalSlider : public Slider {
public:
    HorizontalSlider() : Slider(true) {}

    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(HorizontalSlider);
};

}  // namespace tesk
