/*
 * Registers the vertical separator, built by passing false for horizontal.
 */
#include "tesk/controls/pictures/VerticalLine.h"

namespace tesk {

VerticalLine::VerticalLine() : SeparatorLine(false) {}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(VerticalLine, Element);

}  // namespace tesk
