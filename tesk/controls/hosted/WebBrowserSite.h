#pragma once

// The container of a WebBrowser element's browser control: client and
// in-place site, document host UI handler and show-UI handler, service
// provider, behaviour factory, command target and the sink of the browser's
// DWebBrowserEvents2. A COM object of its own whose pointer to the element is
// cleared when the element goes (ActiveXHostSite).

#include "tesk/controls/hosted/ActiveXHostSite.h"

#include <windows.h>
#include <docobj.h>
#include <mshtmhst.h>
#include <mshtml.h>
#include <servprov.h>

namespace tesk {

class WebBrowser;

class WebBrowserSite final : public ActiveXHostSite,
                             public IDocHostUIHandler,
                             public IDocHostShowUI,
                             public IServiceProvider,
                             public IElementBehaviorFactory,
                             public IOleCommandTarget {
public:
    explicit WebBrowserSite(WebBrowser* owner);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        return ActiveXHostSite::QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ActiveXHostSite::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return ActiveXHostSite::Release(); }

    // IOleInPlaceSite: no frame and no document window; the control's rectangle.
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
        LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) override;

    // IDocHostUIHandler.
    HRESULT STDMETHODCALLTYPE ShowContextMenu(
        DWORD id, POINT* point, IUnknown* commandTarget, IDispatch* object) override;
    HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* info) override;
    HRESULT STDMETHODCALLTYPE ShowUI(DWORD id, IOleInPlaceActiveObject* activeObject, IOleCommandTarget* commandTarget,
        IOleInPlaceFrame* frame, IOleInPlaceUIWindow* document) override;
    HRESULT STDMETHODCALLTYPE HideUI() override;
    HRESULT STDMETHODCALLTYPE UpdateUI() override;
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL enable) override;
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL activate) override;
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL activate) override;
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frameWindow) override;
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG message, const GUID* group, DWORD command) override;
    // Creates or opens the option key and answers its path (CoTaskMemAlloc).
    HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* key, DWORD reserved) override;
    HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget* target, IDropTarget** replacement) override;
    HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** external) override;
    HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD translate, LPWSTR url, LPWSTR* translated) override;
    HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject* data, IDataObject** replacement) override;

    // IDocHostShowUI.
    HRESULT STDMETHODCALLTYPE ShowMessage(HWND window, LPOLESTR text, LPOLESTR caption, DWORD type, LPOLESTR helpFile,
        DWORD helpContext, LRESULT* result) override;
    HRESULT STDMETHODCALLTYPE ShowHelp(
        HWND window, LPOLESTR helpFile, UINT command, DWORD data, POINT point, IDispatch* object) override;

    // IServiceProvider: the behaviour factory only.
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** object) override;

    // IElementBehaviorFactory.
    HRESULT STDMETHODCALLTYPE FindBehavior(
        BSTR name, BSTR url, IElementBehaviorSite* site, IElementBehavior** behavior) override;

    // IOleCommandTarget: only script errors are answered, by going on
    // without a dialog.
    HRESULT STDMETHODCALLTYPE QueryStatus(const GUID* group, ULONG count, OLECMD commands[], OLECMDTEXT* text) override;
    HRESULT STDMETHODCALLTYPE Exec(const GUID* group, DWORD command, DWORD options, VARIANT* in, VARIANT* out) override;

protected:
    void* FindInterface(REFIID iid) override;
    void HandleEvent(DISPID id, DISPPARAMS& parameters, VARIANT* result) override;
    void OnHostDetached() override { owner_ = nullptr; }

private:
    ~WebBrowserSite() override = default;

    WebBrowser* owner_;
};

}  // namespace tesk
