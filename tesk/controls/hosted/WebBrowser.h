#pragma once

// The web page element: it hosts the system's web browser control in place
// and is its container. It loads the page its Url names, decides how the
// document is shown (scroll bars, selectable content, no context menu, no
// script-error dialogs), gives the browser a user agent and a private option
// key, lets new windows open only when the user asked for one, and turns the
// browser's navigation events into virtual operations subclasses can answer.
// The program must have initialised OLE on the UI thread before the element
// gets a window.

#include "tesk/base/WideString.h"
#include "tesk/controls/hosted/WebBrowserHwnd.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/runtime/ComPointer.h"

#include <windows.h>
#include <oaidl.h>

#include <cstdint>

namespace tesk {

class WebBrowserSite;

class WebBrowser : public Element {
public:
    // The document host flags always given to the browser.
    static constexpr DWORD kBaseHostFlags = 0x01000206;
    // "Software\Kest Networks" under HKEY_CURRENT_USER.
    static const wchar_t kOptionKeyPath[];

    WebBrowser();
    ~WebBrowser() override;

    // The element type "WebBrowser" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(WebBrowser);
    TESK_DECLARE_ELEMENT_PROPERTIES(WebBrowser);

    void Arrange(const Rect& rect) override;
    void RepositionChildHwnds() override;
    void OnHostWindowChanged() override;
    // The browser's window.
    HWND GetOwnHwnd() const override;
    bool WantsTabKey() const override;
    bool WantsEnterKey() const override;
    bool WantsCharacters() const override;
    // The browser's own accelerators first (Tab between links, copy, ...).
    bool PreTranslateMessage(MSG* message) override;
    void OnVisibleChanged(bool visible) override;
    void OnDisabledChanged(bool disabled) override;
    void OnCollapsedChanged(bool collapsed) override;
    // Sent to the deepest browser window under the point; goes no further.
    bool OnMouseWheel(int32_t delta, Point* point, Element* target) override;
    void OnGotFocus() override;
    void OnLostFocus() override;

    // The navigation hooks; top level is false for frames.
    // False cancels the navigation.
    virtual bool OnBeforeNavigate(const wchar_t* url, bool topLevel);
    virtual void OnNavigateComplete(const wchar_t* url, bool topLevel);
    // False cancels the browser's error page.
    virtual bool OnNavigateError(const wchar_t* url, int32_t statusCode, bool topLevel);
    virtual void OnDownloadBegin(int32_t downloadsBegun, int32_t downloadsCompleted);
    virtual void OnDownloadComplete(int32_t downloadsBegun, int32_t downloadsCompleted);
    virtual void OnDocumentComplete(const wchar_t* url, bool topLevel);
    // False cancels the new window; by default only windows the user asked
    // for (NWMF_USERINITED) open.
    virtual bool OnNewWindow(const wchar_t* url, DWORD flags);
    virtual void OnShowHelp();
    // Back or forward availability changed.
    virtual void OnNavigationStateChanged();

    bool GetHasScrollBars() const { return hasScrollBars_; }
    int32_t SetHasScrollBars(bool hasScrollBars);
    bool GetCanSelectContent() const { return canSelectContent_; }
    int32_t SetCanSelectContent(bool canSelectContent);
    const wchar_t* GetUrl() const { return url_.CStr(); }
    // Navigates also when the text is the one held (a reload).
    int32_t SetUrl(const wchar_t* url);
    const wchar_t* GetUserAgent() const { return userAgent_.CStr(); }
    int32_t SetUserAgent(const wchar_t* userAgent);

    // Navigates the browser to Url, or to "about:blank" when it is empty.
    void NavigateToUrl();
    // Tells the browser that the ambient user agent changed.
    void ApplyUserAgent();
    // Stores both and calls OnNavigationStateChanged when either changed.
    void SetNavigationState(bool backEnabled, bool forwardEnabled);
    // A new browser starts with no navigation seen and no counts.
    void ResetNavigationState();

    // GetHostInfo's flags for the current properties.
    DWORD GetHostFlags() const;
    // The object GetExternal answers; nothing in the framework sets one.
    IDispatch* GetExternal() const { return external_.Get(); }
    void SetExternal(IDispatch* external) { external_.Assign(external); }
    // One event of the browser's DWebBrowserEvents2 connection.
    void HandleBrowserEvent(DISPID id, DISPPARAMS& parameters, VARIANT* result);

    WebBrowserSite* GetSite() const { return site_.Get(); }
    WebBrowserHwnd& GetControlHost() { return host_; }
    IWebBrowser2* GetBrowser() const { return host_.GetBrowser(); }
    bool GetBackEnabled() const { return backEnabled_; }
    bool GetForwardEnabled() const { return forwardEnabled_; }
    int32_t GetOpenNavigations() const { return openNavigations_; }

private:
    // Whether the event's object is the hosted browser rather than a frame.
    bool IsTopLevel(IDispatch* source) const;

    ComPointer<WebBrowserSite> site_;
    bool hasScrollBars_ = true;
    bool canSelectContent_ = true;
    WideString url_;
    WideString userAgent_;
    ComPointer<IDispatch> external_;
    WebBrowserHwnd host_;
    bool navigationSeen_ = false;
    int32_t openNavigations_ = 0;
    int32_t downloadsBegun_ = 0;
    int32_t downloadsCompleted_ = 0;
    bool backEnabled_ = false;
    bool forwardEnabled_ = false;
};

}  // namespace tesk
