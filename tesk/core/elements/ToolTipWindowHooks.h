#pragma once

// What the element model asks of the window that shows a tooltip: the window
// class's type id (a ToolTip takes no other parent) and how to stop and delete
// an element's tooltip window. The tooltip window class lives above the
// element model and installs these when its first window is constructed; until
// then no element has a tooltip window and no element is one.

#include <cstdint>

namespace tesk {

class Element;
class ToolTipWindow;

struct ToolTipWindowHooks {
    int32_t windowTypeId = 0;  // the tooltip window class's type id; 0: no such class
    // Hides the window at once and deletes it.
    void (*deleteWindow)(ToolTipWindow* window) = nullptr;
};

// Replaces the installed hooks; an empty record removes them. UI thread only;
// never so that an element holding a tooltip window can no longer delete it
// (a debug build asserts when the element tries).
void InstallToolTipWindowHooks(const ToolTipWindowHooks& hooks);
const ToolTipWindowHooks& GetToolTipWindowHooks();

// The element when it is a tooltip window (QueryType with the installed type
// id), else null.
Element* AsToolTipWindowElement(Element* element);

}  // namespace tesk
