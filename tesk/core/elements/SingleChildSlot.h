#pragma once

// Adding and removing the one child of an element that holds at most one
// (single-child panels, content children of buttons and list items, the
// speech bubble). The slot is the owner's own field; the owner deletes what
// is still in it.

#include <cstdint>

namespace tesk {

class Element;

// 0 for null (nothing is added), 7 when the slot is taken, else the child's
// refusal of the owner as parent; an added child joins the owner's window.
int32_t AddSingleChild(Element& owner, Element*& slot, Element* child);
// The child, let go of and no longer in any window; null for another index
// or an empty slot.
Element* RemoveSingleChild(Element& owner, Element*& slot, int32_t index);

}  // namespace tesk
