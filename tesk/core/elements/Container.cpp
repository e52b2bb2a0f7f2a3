/*
 * Measures and arranges by passing itself to the shared overlapping layout functions, and keeps no
 * state of its own.
 */
#include "tesk/core/elements/Container.h"

#include "tesk/core/elements/PanelLayout.h"

namespace tesk {

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(Container, SingleChildPanel);

void Container::Measure(Size available)
{
    MeasureOverlapping(*this, available);
}

void Container::Arrange(const Rect& rect)
{
    ArrangeOverlapping(*this, rect);
}

}  // namespace tesk
