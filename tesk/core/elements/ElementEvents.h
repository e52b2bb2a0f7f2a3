#pragma once

// Event routing over the element tree: the enter/leave walks of the mouse and
// of OLE drags, and the bubbling of input and commands from a target up its
// parents (a handler's true means "not handled, go on").

#include "tesk/core/runtime/Geometry.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

class Element;

// Makes the element the hot element: OnMouseLeave to the old element and its
// ancestors below the common one, innermost first; OnMouseEnter likewise to
// the new one; then OnMouseMove to the new element and every ancestor.
void UpdateHotElement(Point point, Element* element);
// The same walk with OnDragLeave/OnDragEnter; then OnDragOver from the new
// element upward until one answers non-zero, which is the result.
int32_t UpdateDropTargetElement(
    IDataObject* data, DWORD keyState, int32_t x, int32_t y, DWORD* effect, Element* element);
// OnDrop from the target upward until one answers non-zero.
int32_t BubbleDrop(IDataObject* data, DWORD keyState, int32_t x, int32_t y, DWORD* effect, Element* target);

void BubbleMouseWheel(int32_t delta, Point* point, Element* target);
void BubbleButtonDown(int32_t button, Point* point, Element* target);
void BubbleButtonUp(int32_t button, Point* point, Element* target);
void BubbleButtonDoubleClick(int32_t button, Point* point, Element* target);
void BubbleMenuCommand(UINT commandId, Element* target);
void BubbleAcceleratorCommand(UINT commandId, Element* target);

// The nearest common ancestor of two elements (self included), null for
// elements of different trees.
Element* FindCommonAncestor(Element* a, Element* b);

}  // namespace tesk
