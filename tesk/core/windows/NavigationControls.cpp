/*
 * Answers keyboard navigation's questions about buttons and tab containers through one installed
 * set of function pointers. A null element or missing handler gives false or does nothing, and the
 * narrower calls first ask whether the element is a button or tab container at all.
 */
#include "tesk/core/windows/NavigationControls.h"

#include "tesk/core/elements/Element.h"

namespace tesk {

namespace {

NavigationControlHandlers g_handlers;

}  // namespace

void SetNavigationControlHandlers(const NavigationControlHandlers& handlers)
{
    // The record is copied, so the caller's own need not outlive the call.
    g_handlers = handlers;
}

const NavigationControlHandlers& GetNavigationControlHandlers()
{
    return g_handlers;
}

bool IsNavigationButton(Element* element)
{
    return element && g_handlers.isButton && g_handlers.isButton(element);
}

bool IsNavigationDefaultButton(Element* element)
{
    return IsNavigationButton(element) && g_handlers.isDefaultButton && g_handlers.isDefaultButton(element);
}

void ClickNavigationButton(Element* element)
{
    if (IsNavigationButton(element) && g_handlers.clickButton)
        g_handlers.clickButton(element);
}

bool IsNavigationTabContainer(Element* element)
{
    return element && g_handlers.isTabContainer && g_handlers.isTabContainer(element);
}

bool SelectAdjacentTab(Element* container, bool backwards)
{
    return IsNavigationTabContainer(container) && g_handlers.selectAdjacentTab &&
        g_handlers.selectAdjacentTab(container, backwards);
}

Element* Element::FindTabContainer()
{
    // The walk starts at the element itself, so a container finds itself and the nearest one wins.
    for (Element* element = this; element; element = element->GetParent()) {
        if (IsNavigationTabContainer(element))
            return element;
    }
    return nullptr;
}

}  // namespace tesk
