/*
 * Creates the Flash control inside a wrapper window, writes its properties through IDispatch and
 * takes it down again. CreateControlWindow builds the player step by step and returns its window,
 * or null after undoing a partial start. ReleasePlayer empties player_ and may run repeatedly,
 * since window destruction, failed creation, re-creation and the destructor all reach it.
 */
#include "tesk/controls/hosted/FlashPlayerHwnd.h"

#include "tesk/controls/hosted/ActiveXControlFactory.h"
#include "tesk/controls/hosted/ActiveXIds.h"
#include "tesk/controls/hosted/ComVariant.h"
#include "tesk/controls/hosted/FlashPlayer.h"
#include "tesk/controls/hosted/FlashPlayerSite.h"

#include <ocidl.h>

namespace tesk {

FlashPlayerHwnd::FlashPlayerHwnd(FlashPlayer* owner) : owner_(owner) {}

FlashPlayerHwnd::~FlashPlayerHwnd()
{
    // Called here and not left to the base destructor, where a virtual call would no longer reach
    // this class's DestroyControlWindow.
    DestroyWindows();
    ReleasePlayer();
}

Element* FlashPlayerHwnd::GetOwnerElement() const
{
    return owner_;
}

void FlashPlayerHwnd::SyncState()
{
    ChildHwnd::SyncState();
    if (owner_)
        owner_->PassAllProperties();
}

bool FlashPlayerHwnd::PutPlayerProperty(const wchar_t* name, VARIANT* value)
{
    IDispatch* player = player_.Get();
    if (!player || !name || !value)
        return false;
    auto* names = const_cast<LPOLESTR>(name);
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(player->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id)))
        return false;
    // Automation requires the new value in a property put to be a named argument with the id
    // DISPID_PROPERTYPUT, hence one argument and one named id. The caller still owns value.
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS parameters = {value, &putId, 1, 1};
    return SUCCEEDED(player->Invoke(
        id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &parameters, nullptr, nullptr, nullptr));
}

HWND FlashPlayerHwnd::CreateControlWindow(HWND wrapper)
{
    ReleasePlayer();
    ForgetControlRect();
    FlashPlayerSite* site = owner_ ? owner_->GetSite() : nullptr;
    if (!site)
        return nullptr;
    if (FAILED(
            CreateActiveXControl(kClsidShockwaveFlash, kIidShockwaveFlash, reinterpret_cast<void**>(player_.Put()))) ||
        !player_) {
        player_.Assign(nullptr);
        return nullptr;
    }
    // A control with IPersistStreamInit expects InitNew or a load before other use; one without it
    // is used as it is.
    ComPointer<IPersistStreamInit> persist;
    if (SUCCEEDED(player_->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(persist.Put()))))
        persist->InitNew();
    // The player's own context menu stays off.
    OwnedVariant menu;
    menu.SetBool(false);
    PutPlayerProperty(L"Menu", menu.Get());

    HWND window = nullptr;
    ComPointer<IOleObject> object;
    // The site must be set before DoVerb, because an object asks its site for the container window
    // while it activates in place.
    if (SUCCEEDED(player_->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(object.Put()))) &&
        SUCCEEDED(object->SetClientSite(site->AsClientSite()))) {
        RECT rect = GetControlRect();
        if (SUCCEEDED(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site->AsClientSite(), 0, wrapper, &rect))) {
            ComPointer<IOleInPlaceObject> inPlace;
            if (SUCCEEDED(player_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(inPlace.Put()))))
                inPlace->SetObjectRects(&rect, &rect);
            ComPointer<IOleWindow> oleWindow;
            if (SUCCEEDED(player_->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(oleWindow.Put()))))
                oleWindow->GetWindow(&window);
        }
    }
    // The player may be half activated when a step fails, so it gets the full teardown and not
    // just a dropped pointer.
    if (!window) {
        ReleasePlayer();
        return nullptr;
    }
    ConnectEvents(player_.Get(), kDiidShockwaveFlashEvents, site->AsEventSink());
    return window;
}

void FlashPlayerHwnd::DestroyControlWindow(HWND)
{
    ReleasePlayer();
}

void FlashPlayerHwnd::ReleasePlayer()
{
    // Comes first, so that the event sink is cut off before the teardown starts.
    DisconnectEvents(player_.Get(), kDiidShockwaveFlashEvents);
    if (!player_)
        return;
    ComPointer<IOleInPlaceObject> inPlace;
    if (SUCCEEDED(player_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(inPlace.Put())))) {
        inPlace->UIDeactivate();
        inPlace->InPlaceDeactivate();
    }
    ComPointer<IOleObject> object;
    if (SUCCEEDED(player_->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(object.Put())))) {
        // With the site taken away first, Close has no container to call back.
        object->SetClientSite(nullptr);
        object->Close(OLECLOSE_NOSAVE);
    }
    player_.Assign(nullptr);
}

}  // namespace tesk
