/*
 * Drives an embedded control through OLE interfaces queried anew at each call, skipping the step
 * when there is no control or it refuses the interface. SetControlBounds hands a rectangle to the
 * control and remembers it for GetControlRect. ConnectEvents stores the cookie that
 * DisconnectEvents later uses up to end the connection.
 */
#include "tesk/controls/hosted/ActiveXHostHwnd.h"

#include "tesk/core/elements/Element.h"
#include "tesk/core/runtime/ComPointer.h"

#include <ocidl.h>

namespace tesk {

ActiveXHostHwnd::ActiveXHostHwnd() : ChildHwnd(nullptr) {}

void ActiveXHostHwnd::PlaceOverOwnerContent()
{
    Element* owner = GetOwnerElement();
    if (!GetControlWindow() || !owner)
        return;
    Rect content;
    owner->GetContentRect(content);
    content.Normalize();
    if (owner->HasFlag(kFlagEffectivelyCollapsed))
        content = Rect(content.left, content.top, content.left, content.top);
    SetBounds(content);
}

bool ActiveXHostHwnd::SetControlBounds(HWND, const Rect& rect)
{
    // Remembered even when there is no control to place, so GetControlRect reports the last
    // rectangle asked for.
    controlRect_ = rect;
    placed_ = true;
    ComPointer<IOleInPlaceObject> inPlace;
    if (IUnknown* control = GetControlObject();
        control && SUCCEEDED(control->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(inPlace.Put()))))
        inPlace->SetObjectRects(&rect, &rect);
    return false;
}

Rect ActiveXHostHwnd::GetControlRect() const
{
    if (placed_)
        return controlRect_;
    Rect content;
    if (Element* owner = GetOwnerElement())
        owner->GetContentRect(content);
    // A content rectangle from (10, 20) to (110, 70) gives (0, 0, 100, 50); a negative width or
    // height becomes 0.
    return Rect(0, 0, content.Width() > 0 ? content.Width() : 0, content.Height() > 0 ? content.Height() : 0);
}

bool ActiveXHostHwnd::TranslateAccelerator(MSG* message)
{
    IUnknown* control = GetControlObject();
    if (!control || !message)
        return false;
    ComPointer<IOleInPlaceActiveObject> active;
    if (FAILED(control->QueryInterface(IID_IOleInPlaceActiveObject, reinterpret_cast<void**>(active.Put()))))
        return false;
    // S_FALSE is also a success code but means the message was not taken, so SUCCEEDED would not
    // do here.
    return active->TranslateAccelerator(message) == S_OK;
}

void ActiveXHostHwnd::UiActivate(IOleClientSite* site)
{
    IUnknown* control = GetControlObject();
    Element* owner = GetOwnerElement();
    if (!control || !owner)
        return;
    ComPointer<IOleObject> object;
    if (SUCCEEDED(control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(object.Put()))))
        object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site, 0, owner->GetHostWindow(), nullptr);
}

void ActiveXHostHwnd::UiDeactivate()
{
    IUnknown* control = GetControlObject();
    if (!control)
        return;
    ComPointer<IOleInPlaceObject> inPlace;
    if (SUCCEEDED(control->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(inPlace.Put()))))
        inPlace->UIDeactivate();
}

// Only one cookie is kept, so an earlier connection has to be ended before another is made. It is
// stored only after Advise succeeds; 0 stands for no connection.
void ActiveXHostHwnd::ConnectEvents(IUnknown* control, REFIID events, IDispatch* sink)
{
    ComPointer<IConnectionPointContainer> container;
    ComPointer<IConnectionPoint> point;
    DWORD cookie = 0;
    if (control && sink &&
        SUCCEEDED(control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.Put()))) &&
        SUCCEEDED(container->FindConnectionPoint(events, point.Put())) && SUCCEEDED(point->Advise(sink, &cookie)))
        eventCookie_ = cookie;
}

void ActiveXHostHwnd::DisconnectEvents(IUnknown* control, REFIID events)
{
    const DWORD cookie = eventCookie_;
    // Cleared before Unadvise, so a second or nested call finds 0 and does nothing. The control
    // and interface must be those given to ConnectEvents, because a cookie means something only to
    // the connection point that issued it.
    eventCookie_ = 0;
    if (cookie == 0 || !control)
        return;
    ComPointer<IConnectionPointContainer> container;
    ComPointer<IConnectionPoint> point;
    if (SUCCEEDED(control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.Put()))) &&
        SUCCEEDED(container->FindConnectionPoint(events, point.Put())))
        point->Unadvise(cookie);
}

}  // namespace tesk
