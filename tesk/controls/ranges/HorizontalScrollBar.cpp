/*
 * Passes true to the scroll-bar base, fills horizontally and registers the type under that base.
 */
#include "tesk/controls/ranges/HorizontalScrollBar.h"

#include <cstdint>

namespace tesk {

HorizontalScrollBar::HorizontalScrollBar() : ScrollBarControlBase(true)
{
    SetFillHorizontal(true);
}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(HorizontalScrollBar, ScrollBarControlBase);

}  // namespace tesk
