#pragma once

// The bubbling of an event or notification from an element up its parents,
// shared by the framework's input routing and the controls' notifications.

#include "tesk/core/elements/Element.h"

namespace tesk {

// Calls handler(element) on the start element and then on each parent while
// it answers true ("not handled, go on"); stops at the first false or after
// the root.
template <class Handler>
void BubbleWhileTrue(Element* start, Handler handler)
{
    for (Element* element = start; element; element = element->GetParent()) {
        if (!handler(element))
            return;
    }
}

}  // namespace tesk
