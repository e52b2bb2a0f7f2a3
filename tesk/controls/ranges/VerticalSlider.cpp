/*
 * Registers the vertical slider element type, with Slider as its base.
 */
#include "tesk/controls/ranges/VerticalSlider.h"

#include <cstdint>

namespace tesk {

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(VerticalSlider, Slider);

}  // namespace tesk
