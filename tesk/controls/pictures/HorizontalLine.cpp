/*
 * Passes true to SeparatorLine and registers the element type directly under Element.
 */
#include "tesk/controls/pictures/HorizontalLine.h"

namespace tesk {

HorizontalLine::HorizontalLine() : SeparatorLine(true) {}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(HorizontalLine, Element);

}  // namespace tesk
