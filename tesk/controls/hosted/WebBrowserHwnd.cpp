/*
 * Creates the browser control inside the wrapper window and takes it apart again.
 * CreateControlWindow makes the object, gives it the element's site, activates it in place and
 * connects the events; SyncState then brings a browser up to the element's settings.
 * ReleaseBrowser is the one way out, shared by failed creation, window destruction and the
 * destructor, and may be called repeatedly.
 */
#include "tesk/controls/hosted/WebBrowserHwnd.h"

#include "tesk/controls/hosted/ActiveXControlFactory.h"
#include "tesk/controls/hosted/ComVariant.h"
#include "tesk/controls/hosted/WebBrowser.h"
#include "tesk/controls/hosted/WebBrowserSite.h"
#include "win32/UniqueBstr.h"

#include <exdisp.h>

namespace tesk {

namespace {

void NavigateTo(IWebBrowser2* browser, const wchar_t* url)
{
    const win32::UniqueBstr text = win32::CopyToBstr(url);
    if (!text)
        return;
    OwnedVariant flags;
    flags.SetInt(0);
    browser->Navigate(text.get(), flags.Get(), nullptr, nullptr, nullptr);
}

}  // namespace

WebBrowserHwnd::WebBrowserHwnd(WebBrowser* owner) : owner_(owner) {}

WebBrowserHwnd::~WebBrowserHwnd()
{
    DestroyWindows();
    ReleaseBrowser();
}

Element* WebBrowserHwnd::GetOwnerElement() const
{
    return owner_;
}

void WebBrowserHwnd::SyncState()
{
    ChildHwnd::SyncState();
    if (!owner_)
        return;
    owner_->ResetNavigationState();
    // The user agent is announced before the navigation so that the element's page is requested
    // with it.
    owner_->ApplyUserAgent();
    owner_->NavigateToUrl();
    // A new browser has no history, so values left from an earlier one are cleared; the element's
    // hook runs only if one of them was true.
    owner_->SetNavigationState(false, false);
}

HWND WebBrowserHwnd::CreateControlWindow(HWND wrapper)
{
    // A browser from an earlier window is let go first, so at most one is held.
    ReleaseBrowser();
    ForgetControlRect();
    WebBrowserSite* site = owner_ ? owner_->GetSite() : nullptr;
    if (!site)
        return nullptr;
    if (FAILED(CreateActiveXControl(CLSID_WebBrowser, IID_IWebBrowser2, reinterpret_cast<void**>(browser_.Put()))) ||
        !browser_) {
        browser_.Assign(nullptr);
        return nullptr;
    }

    HWND window = nullptr;
    ComPointer<IOleObject> object;
    // The site has to be set before activation, because the control calls its site while it
    // activates in place.
    if (SUCCEEDED(browser_->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(object.Put()))) &&
        SUCCEEDED(object->SetClientSite(site->AsClientSite()))) {
        RECT rect = GetControlRect();
        if (SUCCEEDED(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site->AsClientSite(), 0, wrapper, &rect))) {
            ComPointer<IOleInPlaceObject> inPlace;
            if (SUCCEEDED(browser_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(inPlace.Put()))) &&
                SUCCEEDED(inPlace->SetObjectRects(&rect, &rect))) {
                // Drops over the page go to the framework's drop target on the window.
                browser_->put_RegisterAsDropTarget(VARIANT_FALSE);
            }
            // A document at once; SyncState then loads the element's own page.
            NavigateTo(browser_.Get(), L"about:blank");
            ComPointer<IOleWindow> oleWindow;
            if (SUCCEEDED(browser_->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(oleWindow.Put()))))
                oleWindow->GetWindow(&window);
        }
    }
    if (!window) {
        // Without a window the element has no browser: a later host window
        // makes a new one, and until then nothing reaches this one.
        ReleaseBrowser();
        return nullptr;
    }
    ConnectEvents(browser_.Get(), DIID_DWebBrowserEvents2, site->AsEventSink());
    return window;
}

void WebBrowserHwnd::DestroyControlWindow(HWND)
{
    // The browser's window goes with the browser and with the wrapper.
    ReleaseBrowser();
}

void WebBrowserHwnd::ReleaseBrowser()
{
    // Events are cut off first, so nothing raised during the release reaches the element's hooks.
    DisconnectEvents(browser_.Get(), DIID_DWebBrowserEvents2);
    if (!browser_)
        return;
    ComPointer<IOleObject> object;
    // This second reference keeps the object alive after browser_ is cleared. GetBrowser therefore
    // already answers null if the browser calls back while its site is taken away.
    browser_->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(object.Put()));
    browser_.Assign(nullptr);
    if (object)
        object->SetClientSite(nullptr);
}

}  // namespace tesk
