#pragma once

// What an element asks of the window element at the root of its tree: a layout
// pass, a fake mouse move, the window's focus element and the native mouse
// capture. The window class installs these when it is first used; until then
// no tree has a window at its root and these requests go nowhere.

#include <cstdint>

namespace tesk {

class Element;

struct RootWindowHooks {
    int32_t windowTypeId = 0;  // the window class's type id; 0: no window class
    void (*requestLayout)(Element& window) = nullptr;
    void (*postFakeMouseMove)(Element& window) = nullptr;
    void (*setFocusElement)(Element& window, Element* focus) = nullptr;
    void (*setCapture)(Element& window) = nullptr;
    void (*releaseCapture)(Element& window) = nullptr;
};

// Replaces the installed hooks; an empty record removes them. UI thread only.
void InstallRootWindowHooks(const RootWindowHooks& hooks);
const RootWindowHooks& GetRootWindowHooks();

// The element when it is a window element (QueryType with the installed window
// type id), else null.
Element* AsRootWindowElement(Element* element);

}  // namespace tesk
