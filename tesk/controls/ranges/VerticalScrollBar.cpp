/*
 * Passes false to the scroll bar base, turns vertical fill on and registers the type.
 */
#include "tesk/controls/ranges/VerticalScrollBar.h"

#include <cstdint>

namespace tesk {

VerticalScrollBar::VerticalScrollBar() : ScrollBarControlBase(false)
{
    SetFillVertical(true);
}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(VerticalScrollBar, ScrollBarControlBase);

}  // namespace tesk
