#pragma once

// The process-wide element pointers: focus, mouse capture, hot (under the
// mouse), OLE drop target and tooltip element. Not owning; an element leaves
// every one of them when it is destroyed or moves to another host window.

namespace tesk {

class Element;

Element* GetFocusElement();
// When it differs from the focus element: stores it, then OnLostFocus on the
// old element, OnGotFocus and the accessibility focus event on the new one.
void SetFocusElement(Element* element);

Element* GetCaptureElement();
Element* GetHotElement();
Element* GetDropTargetElement();
Element* GetToolTipElement();
void SetToolTipElement(Element* element);

// Plain stores, without notifications: the capture, hover and drop-target
// operations send their own.
void StoreCaptureElement(Element* element);
void StoreHotElement(Element* element);
void StoreDropTargetElement(Element* element);

// Clears each pointer that points at the element, without notifications.
void ClearElementPointers(const Element* element);

}  // namespace tesk
