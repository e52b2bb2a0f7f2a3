/*
 * Routes mouse, drag and command events over the element tree. The hover and drop-target walks
 * compare the stored element with the new one, store the new one before a handler runs, and notify
 * just the branches that differ. The Bubble functions climb from the target through GetParent
 * until a handler ends the walk: OnDrop does so with a non-zero result, the input and command
 * handlers with false.
 */
#include "tesk/core/elements/ElementEvents.h"

#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementBubbling.h"
#include "tesk/core/elements/ElementPointers.h"

namespace tesk {

namespace {

int32_t Depth(const Element* element)
{
    int32_t depth = 0;
    for (; element; element = element->GetParent())
        ++depth;
    return depth;
}

}  // namespace

// Lifts the deeper element to the other's depth, then climbs both in step until they meet. With
// depths 4 and 2, a climbs twice before the pair moves together. A null has depth 0, so a null
// argument makes the other climb to null as well.
Element* FindCommonAncestor(Element* a, Element* b)
{
    int32_t depthA = Depth(a);
    int32_t depthB = Depth(b);
    for (; depthA > depthB; --depthA)
        a = a->GetParent();
    for (; depthB > depthA; --depthB)
        b = b->GetParent();
    while (a != b) {
        a = a->GetParent();
        b = b->GetParent();
    }
    return a;
}

void UpdateHotElement(Point point, Element* element)
{
    Element* previous = GetHotElement();
    Element* common = FindCommonAncestor(previous, element);
    // Stored before the handlers run, so GetHotElement already answers the new element inside
    // OnMouseLeave. If the element is unchanged, common is that element, both walks are empty and
    // just the move is sent.
    StoreHotElement(element);
    for (Element* leaving = previous; leaving != common; leaving = leaving->GetParent())
        leaving->OnMouseLeave();
    for (Element* entering = element; entering != common; entering = entering->GetParent())
        entering->OnMouseEnter();
    for (Element* moving = element; moving; moving = moving->GetParent())
        moving->OnMouseMove(point, element);
}

int32_t UpdateDropTargetElement(
    IDataObject* data, DWORD keyState, int32_t x, int32_t y, DWORD* effect, Element* element)
{
    Element* previous = GetDropTargetElement();
    Element* common = FindCommonAncestor(previous, element);
    StoreDropTargetElement(element);
    for (Element* leaving = previous; leaving != common; leaving = leaving->GetParent())
        leaving->OnDragLeave();
    for (Element* entering = element; entering != common; entering = entering->GetParent())
        entering->OnDragEnter();
    // A null element gets here with the leave calls sent and nothing to ask, so the result is 0.
    for (Element* over = element; over; over = over->GetParent()) {
        if (const int32_t result = over->OnDragOver(data, keyState, x, y, effect, element))
            return result;
    }
    return 0;
}

int32_t BubbleDrop(IDataObject* data, DWORD keyState, int32_t x, int32_t y, DWORD* effect, Element* target)
{
    for (Element* element = target; element; element = element->GetParent()) {
        if (const int32_t result = element->OnDrop(data, keyState, x, y, effect, target))
            return result;
    }
    return 0;
}

void BubbleMouseWheel(int32_t delta, Point* point, Element* target)
{
    BubbleWhileTrue(target, [&](Element* e) { return e->OnMouseWheel(delta, point, target); });
}

void BubbleButtonDown(int32_t button, Point* point, Element* target)
{
    BubbleWhileTrue(target, [&](Element* e) { return e->OnButtonDown(button, point, target); });
}

void BubbleButtonUp(int32_t button, Point* point, Element* target)
{
    BubbleWhileTrue(target, [&](Element* e) { return e->OnButtonUp(button, point, target); });
}

void BubbleButtonDoubleClick(int32_t button, Point* point, Element* target)
{
    BubbleWhileTrue(target, [&](Element* e) { return e->OnButtonDoubleClick(button, point, target); });
}

void BubbleMenuCommand(UINT commandId, Element* target)
{
    BubbleWhileTrue(target, [&](Element* e) { return e->OnMenuCommand(commandId); });
}

void BubbleAcceleratorCommand(UINT commandId, Element* target)
{
    BubbleWhileTrue(target, [&](Element* e) { return e->OnAcceleratorCommand(commandId); });
}

}  // namespace tesk
