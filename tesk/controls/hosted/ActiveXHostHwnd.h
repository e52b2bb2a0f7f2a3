#pragma once

// The ChildHwnd of an ActiveX host element: the "control window" is the
// in-place window of an embedded ActiveX control, which the host places
// through IOleInPlaceObject rather than by moving the window itself. It also
// keeps the control's event connection and passes focus and keyboard
// accelerators to the control. Subclasses create and release their control
// and, since a base destructor cannot reach their overrides, destroy their
// windows and release the control in their own destructors.

#include "tesk/controls/hosted/ChildHwnd.h"
#include "tesk/core/runtime/Geometry.h"

#include <windows.h>
#include <oleidl.h>

namespace tesk {

class ActiveXHostHwnd : public ChildHwnd {
public:
    ActiveXHostHwnd();

    // IOleInPlaceObject::SetObjectRects; always false, so the framework does
    // not invalidate a window the control paints itself.
    bool SetControlBounds(HWND control, const Rect& rect) override;

    // Places the control over the owner's content rectangle, or at an empty
    // rectangle while the owner is collapsed; nothing without a control.
    void PlaceOverOwnerContent();

    // The embedded control, null while there is none.
    virtual IUnknown* GetControlObject() const = 0;

    // Where the control sits inside the wrapper: the rectangle last placed,
    // or before any placement the owner's content rectangle moved to the origin.
    Rect GetControlRect() const;
    // The control's IOleInPlaceActiveObject::TranslateAccelerator; true when
    // the control took the message.
    bool TranslateAccelerator(MSG* message);
    // OLEIVERB_UIACTIVATE with the site, in the owner's host window.
    void UiActivate(IOleClientSite* site);
    void UiDeactivate();
    DWORD GetEventCookie() const { return eventCookie_; }

protected:
    // Connects the sink to the control's connection point of that interface
    // (a failure leaves the control without events) and disconnects it again.
    void ConnectEvents(IUnknown* control, REFIID events, IDispatch* sink);
    void DisconnectEvents(IUnknown* control, REFIID events);
    // A new control starts unplaced.
    void ForgetControlRect() { placed_ = false; }

private:
    DWORD eventCookie_ = 0;
    Rect controlRect_;
    bool placed_ = false;
};

}  // namespace tesk
