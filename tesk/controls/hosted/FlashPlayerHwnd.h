#pragma once

// The ChildHwnd of a FlashPlayer element: it creates the Flash player control
// in place inside the wrapper window, hands it the element's properties
// through its automation interface, and deactivates, closes and releases it
// again.

#include "tesk/controls/hosted/ActiveXHostHwnd.h"
#include "tesk/core/runtime/ComPointer.h"

#include <windows.h>
#include <oaidl.h>

namespace tesk {

class FlashPlayer;

class FlashPlayerHwnd : public ActiveXHostHwnd {
public:
    explicit FlashPlayerHwnd(FlashPlayer* owner);
    ~FlashPlayerHwnd() override;

    Element* GetOwnerElement() const override;
    // Then every property of the element, the movie last.
    void SyncState() override;
    // The player's in-place window, or null when any step fails; the
    // player is then released at once.
    HWND CreateControlWindow(HWND wrapper) override;
    void DestroyControlWindow(HWND control) override;
    IUnknown* GetControlObject() const override { return player_.Get(); }

    // The player's automation interface (IShockwaveFlash), null without one.
    IDispatch* GetPlayer() const { return player_.Get(); }
    // Sets one property of the player by name; false when there is no
    // player or it refuses.
    bool PutPlayerProperty(const wchar_t* name, VARIANT* value);
    // Disconnects the events, deactivates and closes the player and releases it.
    void ReleasePlayer();

private:
    FlashPlayer* owner_;  // embeds this object
    ComPointer<IDispatch> player_;
};

}  // namespace tesk
