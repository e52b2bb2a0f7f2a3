/*
 * The element side of the hosted browser: it keeps the page settings and passes them on, while
 * host_ owns the browser and its windows and site_ is the container object the browser talks to.
 * Setters store a value and then navigate or announce it; without a browser that second step does
 * nothing, and the stored values are applied once one is created. Layout, visibility, focus, keys
 * and wheel input are forwarded to the host or its window. The navigation hooks at the end hold
 * the default answers for subclasses to override.
 */
#include "tesk/controls/hosted/WebBrowser.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/controls/hosted/ComVariant.h"
#include "tesk/controls/hosted/WebBrowserSite.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/windows/WindowBase.h"
#include "win32/UniqueBstr.h"

#include <mshtmdid.h>
#include <mshtmhst.h>
#include <ocidl.h>
#include <shobjidl.h>

#include <new>

namespace tesk {

namespace {

const PropertyEntry kWebBrowserProperties[] = {
    MakeProperty<BoolAdapter, &WebBrowser::SetHasScrollBars, &WebBrowser::GetHasScrollBars>(L"HasScrollBars"),
    MakeProperty<BoolAdapter, &WebBrowser::SetCanSelectContent, &WebBrowser::GetCanSelectContent>(L"CanSelectContent"),
    MakeProperty<TextAdapter, &WebBrowser::SetUrl, &WebBrowser::GetUrl>(L"Url"),
    MakeProperty<TextAdapter, &WebBrowser::SetUserAgent, &WebBrowser::GetUserAgent>(L"UserAgent"),
};
constexpr PropertyTable kWebBrowserPropertyTable = MakePropertyTable(kWebBrowserProperties);

// The MK_ flags of the current buttons and modifier keys.
WORD CurrentMouseKeyFlags()
{
    // The framework's bits differ from the MK_ values: buttons are 1 left, 2 right, 4 middle, and
    // modifiers are 1 control, 2 shift. Left button with control held gives MK_LBUTTON |
    // MK_CONTROL, which is 9.
    const int32_t buttons = GetMouseButtons();
    const int32_t modifiers = GetModifierKeys();
    WORD keys = 0;
    if (buttons & 1)
        keys |= MK_LBUTTON;
    if (buttons & 2)
        keys |= MK_RBUTTON;
    if (modifiers & 2)
        keys |= MK_SHIFT;
    if (modifiers & 1)
        keys |= MK_CONTROL;
    if (buttons & 4)
        keys |= MK_MBUTTON;
    return keys;
}

// The deepest descendant of the window under the point (client coordinates
// of the window), or the window itself.
HWND DeepestWindowAt(HWND window, POINT point)
{
    for (;;) {
        const HWND child = ChildWindowFromPoint(window, point);
        // Null means the point lies outside the window, and the window itself means no child is
        // there; either way the descent ends.
        if (!child || child == window)
            return window;
        // ChildWindowFromPoint expects coordinates of the window it searches, so the point is
        // converted before each step down.
        MapWindowPoints(window, child, &point, 1);
        window = child;
    }
}

}  // namespace

const wchar_t WebBrowser::kOptionKeyPath[] = L"Software\\Kest Networks";

// The site may be null after a failed allocation. The constructor cannot report that, so Create
// checks for it.
WebBrowser::WebBrowser() : site_(new (std::nothrow) WebBrowserSite(this)), host_(this) {}

WebBrowser::~WebBrowser()
{
    external_.Assign(nullptr);
    // While this object is whole: the browser may still call its site.
    host_.DestroyWindows();
    host_.ReleaseBrowser();
    // The site is reference counted and can outlive this element if someone else still holds it,
    // so it is told last that its host is gone.
    if (WebBrowserSite* site = site_.Get())
        site->DetachHost();
}

TESK_DEFINE_ELEMENT_TYPE(WebBrowser, Element);
TESK_DEFINE_ELEMENT_REGISTRATION(WebBrowser, false);
TESK_DEFINE_ELEMENT_PROPERTIES(WebBrowser, Element, kWebBrowserPropertyTable);

Element* WebBrowser::Create()
{
    auto* browser = new (std::nothrow) WebBrowser;
    // Without a site the host can never create a browser, so such an element is not handed out.
    if (browser && !browser->GetSite()) {
        delete browser;
        return nullptr;
    }
    return browser;
}

int32_t WebBrowser::SetHasScrollBars(bool hasScrollBars)
{
    // The browser reads the host flags when a document loads.
    if (hasScrollBars_ != hasScrollBars) {
        hasScrollBars_ = hasScrollBars;
        // Loads the page again so that GetHostFlags is asked with the new value; an unchanged
        // value costs no reload.
        NavigateToUrl();
    }
    return kErrorNone;
}

int32_t WebBrowser::SetCanSelectContent(bool canSelectContent)
{
    if (canSelectContent_ != canSelectContent) {
        canSelectContent_ = canSelectContent;
        NavigateToUrl();
    }
    return kErrorNone;
}

int32_t WebBrowser::SetUrl(const wchar_t* url)
{
    // Only the copy is skipped for an equal text, not the navigation. If the copy fails, the
    // browser stays on its current page.
    if (!StrEquals(url_.CStr(), url) && !url_.Assign(url))
        return kErrorOutOfMemory;
    NavigateToUrl();
    return kErrorNone;
}

int32_t WebBrowser::SetUserAgent(const wchar_t* userAgent)
{
    if (StrEquals(userAgent_.CStr(), userAgent))
        return kErrorNone;
    if (!userAgent_.Assign(userAgent))
        return kErrorOutOfMemory;
    // Announces the change without navigating, unlike the other setters.
    ApplyUserAgent();
    return kErrorNone;
}

DWORD WebBrowser::GetHostFlags() const
{
    // With both properties at their default of true the base flags go out unchanged. With both
    // false, SCROLL_NO (8) and DIALOG (1) are added, giving 0x0100020F; DIALOG is the flag that
    // stops text selection.
    DWORD flags = kBaseHostFlags;
    if (!hasScrollBars_)
        flags |= DOCHOSTUIFLAG_SCROLL_NO;
    if (!canSelectContent_)
        flags |= DOCHOSTUIFLAG_DIALOG;
    return flags;
}

void WebBrowser::NavigateToUrl()
{
    IWebBrowser2* browser = GetBrowser();
    if (!browser)
        return;
    // The string must live through the Navigate call and is freed on return. If it cannot be
    // allocated, no navigation starts.
    const win32::UniqueBstr url = win32::CopyToBstr(url_.IsEmpty() ? L"about:blank" : url_.CStr());
    if (!url)
        return;
    OwnedVariant flags;
    flags.SetInt(0);
    browser->Navigate(url.get(), flags.Get(), nullptr, nullptr, nullptr);
}

void WebBrowser::ApplyUserAgent()
{
    IWebBrowser2* browser = GetBrowser();
    if (!browser)
        return;
    // The browser then asks the site's Invoke for the ambient property.
    ComPointer<IOleControl> control;
    if (SUCCEEDED(browser->QueryInterface(IID_IOleControl, reinterpret_cast<void**>(control.Put()))))
        control->OnAmbientPropertyChange(DISPID_AMBIENT_USERAGENT);
}

void WebBrowser::SetNavigationState(bool backEnabled, bool forwardEnabled)
{
    if (backEnabled_ == backEnabled && forwardEnabled_ == forwardEnabled)
        return;
    // Both values are stored before the hook runs, so an override that calls the getters sees the
    // new state.
    backEnabled_ = backEnabled;
    forwardEnabled_ = forwardEnabled;
    OnNavigationStateChanged();
}

void WebBrowser::ResetNavigationState()
{
    // While this is false, HandleBrowserEvent drops the completion, error, download and command
    // events; the first DISPID_BEFORENAVIGATE2 sets it.
    navigationSeen_ = false;
    openNavigations_ = 0;
    downloadsBegun_ = 0;
    downloadsCompleted_ = 0;
}

void WebBrowser::Arrange(const Rect& rect)
{
    Element::Arrange(rect);
    // The base must set the element's new rectangle before the child windows are placed over it.
    RepositionChildHwnds();
}

void WebBrowser::RepositionChildHwnds()
{
    host_.PlaceOverOwnerContent();
}

void WebBrowser::OnHostWindowChanged()
{
    host_.CreateWindows();
}

HWND WebBrowser::GetOwnHwnd() const
{
    return host_.GetControlWindow();
}

bool WebBrowser::WantsTabKey() const
{
    return true;
}

bool WebBrowser::WantsEnterKey() const
{
    return true;
}

bool WebBrowser::WantsCharacters() const
{
    return true;
}

bool WebBrowser::PreTranslateMessage(MSG* message)
{
    return host_.TranslateAccelerator(message);
}

void WebBrowser::OnVisibleChanged(bool visible)
{
    Element::OnVisibleChanged(visible);
    host_.SyncVisibility();
}

void WebBrowser::OnDisabledChanged(bool disabled)
{
    Element::OnDisabledChanged(disabled);
    host_.SyncEnabled();
}

void WebBrowser::OnCollapsedChanged(bool collapsed)
{
    Element::OnCollapsedChanged(collapsed);
    // Collapsing and hiding both end in the same sync of the window, each after the base class has
    // handled its change.
    host_.SyncVisibility();
}

bool WebBrowser::OnMouseWheel(int32_t delta, Point* point, Element*)
{
    const HWND window = host_.GetControlWindow();
    if (!window)
        return true;
    const Point screen = point ? *point : Point();
    // Two forms of the point are needed: client coordinates to find the target window, and the
    // original screen coordinates for lParam, as WM_MOUSEWHEEL defines it.
    POINT client = screen;
    ScreenToClient(window, &client);
    const HWND target = DeepestWindowAt(window, client);
    // The cast keeps the sign bits of the delta: -120 travels as 0xFF88 in the high word, and the
    // receiver reads it back as a signed short.
    SendMessageW(target, WM_MOUSEWHEEL, MAKEWPARAM(CurrentMouseKeyFlags(), static_cast<WORD>(delta)),
        MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    return false;
}

void WebBrowser::OnGotFocus()
{
    // Activation needs the client site, so an element without one only skips it.
    if (WebBrowserSite* site = site_.Get())
        host_.UiActivate(site->AsClientSite());
}

void WebBrowser::OnLostFocus()
{
    host_.UiDeactivate();
}

bool WebBrowser::OnBeforeNavigate(const wchar_t*, bool)
{
    return true;
}

void WebBrowser::OnNavigateComplete(const wchar_t*, bool) {}

bool WebBrowser::OnNavigateError(const wchar_t*, int32_t, bool)
{
    // True leaves Cancel at VARIANT_FALSE, so the browser shows its own error page.
    return true;
}

void WebBrowser::OnDownloadBegin(int32_t, int32_t) {}

void WebBrowser::OnDownloadComplete(int32_t, int32_t) {}

void WebBrowser::OnDocumentComplete(const wchar_t*, bool) {}

bool WebBrowser::OnNewWindow(const wchar_t*, DWORD flags)
{
    // Pop-ups a page opens by itself stay shut; a window the user clicked
    // for opens.
    return (flags & NWMF_USERINITED) != 0;
}

void WebBrowser::OnShowHelp() {}

void WebBrowser::OnNavigationStateChanged() {}

}  // namespace tesk
