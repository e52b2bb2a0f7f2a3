/*
 * Keeps the shared element pointers as plain variables without locking or ownership.
 * SetFocusElement is the one setter that calls handlers; the others just assign.
 * ClearElementPointers must run before an element goes away, or a getter would hand out a dangling
 * pointer.
 */
#include "tesk/core/elements/ElementPointers.h"

#include "tesk/core/elements/Element.h"

namespace tesk {

namespace {

Element* g_focusElement = nullptr;
Element* g_captureElement = nullptr;
Element* g_hotElement = nullptr;
Element* g_dropTargetElement = nullptr;
Element* g_toolTipElement = nullptr;

// Takes the pointer by reference, so the global itself is reset; one that points at another
// element is left alone.
void ClearIf(Element*& pointer, const Element* element)
{
    if (pointer == element)
        pointer = nullptr;
}

}  // namespace

Element* GetFocusElement()
{
    return g_focusElement;
}

void SetFocusElement(Element* element)
{
    if (element == g_focusElement)
        return;
    Element* previous = g_focusElement;
    // Stored before OnLostFocus, so a handler that asks for the focus element sees the new one. A
    // null element just takes the focus away.
    g_focusElement = element;
    if (previous)
        previous->OnLostFocus();
    if (element) {
        element->OnGotFocus();
        element->NotifyAccessibleFocus();
    }
}

Element* GetCaptureElement()
{
    return g_captureElement;
}

Element* GetHotElement()
{
    return g_hotElement;
}

Element* GetDropTargetElement()
{
    return g_dropTargetElement;
}

Element* GetToolTipElement()
{
    return g_toolTipElement;
}

void SetToolTipElement(Element* element)
{
    g_toolTipElement = element;
}

void StoreCaptureElement(Element* element)
{
    g_captureElement = element;
}

void StoreHotElement(Element* element)
{
    g_hotElement = element;
}

void StoreDropTargetElement(Element* element)
{
    g_dropTargetElement = element;
}

void ClearElementPointers(const Element* element)
{
    if (!element)
        return;
    ClearIf(g_focusElement, element);
    ClearIf(g_captureElement, element);
    ClearIf(g_hotElement, element);
    ClearIf(g_dropTargetElement, element);
    ClearIf(g_toolTipElement, element);
}

}  // namespace tesk
