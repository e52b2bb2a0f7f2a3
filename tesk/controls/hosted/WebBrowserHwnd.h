#pragma once

// The ChildHwnd of a WebBrowser element: it creates the system's web browser
// control in place inside the wrapper window, connects the element's event
// sink, and lets go of the browser again.

#include "tesk/controls/hosted/ActiveXHostHwnd.h"
#include "tesk/core/runtime/ComPointer.h"

#include <windows.h>
#include <exdisp.h>

namespace tesk {

class WebBrowser;

class WebBrowserHwnd : public ActiveXHostHwnd {
public:
    explicit WebBrowserHwnd(WebBrowser* owner);
    ~WebBrowserHwnd() override;

    Element* GetOwnerElement() const override;
    // Then a fresh navigation state, the user agent and the element's page.
    void SyncState() override;
    // The browser's in-place window, or null when any step fails; the
    // browser is then released at once.
    HWND CreateControlWindow(HWND wrapper) override;
    void DestroyControlWindow(HWND control) override;
    IUnknown* GetControlObject() const override { return browser_.Get(); }

    IWebBrowser2* GetBrowser() const { return browser_.Get(); }
    // Disconnects the events, takes the site back from the browser and
    // releases it; nothing when no browser is held.
    void ReleaseBrowser();

private:
    WebBrowser* owner_;  // embeds this object
    ComPointer<IWebBrowser2> browser_;
};

}  // namespace tesk
