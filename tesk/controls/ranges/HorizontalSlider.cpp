/*
 * Registers the element type with Slider as its base.
 */
#include "tesk/controls/ranges/HorizontalSlider.h"

#include <cstdint>

namespace tesk {

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(HorizontalSlider, Slider);

}  // namespace tesk
