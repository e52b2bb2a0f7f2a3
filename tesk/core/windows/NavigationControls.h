#pragma once

// The controls layer's part in keyboard navigation. Buttons and tab
// containers are controls, which the core does not know: Enter presses a
// button and Ctrl+Tab turns a tab page through the handlers the controls
// layer installs. Without handlers no element is a button or a tab container.
// UI thread only.

namespace tesk {

class Element;

struct NavigationControlHandlers {
    // True when the element is a button.
    bool (*isButton)(Element* element) = nullptr;
    bool (*isDefaultButton)(Element* button) = nullptr;
    void (*clickButton)(Element* button) = nullptr;
    bool (*isTabContainer)(Element* element) = nullptr;
    // Selects the previous or next tab; false when the container has no tabs.
    bool (*selectAdjacentTab)(Element* container, bool backwards) = nullptr;
};

// Replaces the installed handlers; an empty record removes them.
void SetNavigationControlHandlers(const NavigationControlHandlers& handlers);
const NavigationControlHandlers& GetNavigationControlHandlers();

// Null-safe answers through the installed handlers.
bool IsNavigationButton(Element* element);
bool IsNavigationDefaultButton(Element* element);
void ClickNavigationButton(Element* element);
bool IsNavigationTabContainer(Element* element);
bool SelectAdjacentTab(Element* container, bool backwards);

}  // namespace tesk
