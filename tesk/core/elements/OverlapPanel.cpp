/*
 * Delegates both layout steps to the shared overlap functions, which read children, padding and
 * alignment from the panel passed in.
 */
#include "tesk/core/elements/OverlapPanel.h"

#include "tesk/core/elements/PanelLayout.h"

namespace tesk {

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(OverlapPanel, MultiChildPanel);

void OverlapPanel::Measure(Size available)
{
    MeasureOverlapping(*this, available);
}

void OverlapPanel::Arrange(const Rect& rect)
{
    ArrangeOverlapping(*this, rect);
}

}  // namespace tesk
