#pragma once

// The container of a FlashPlayer element's player control: client and
// in-place site, control site, in-place frame, container, service provider,
// command target and the sink of the player's events, which it ignores. A COM
// object of its own whose pointer to the element is cleared when the element
// goes (ActiveXHostSite).

#include "tesk/controls/hosted/ActiveXHostSite.h"

#include <windows.h>
#include <docobj.h>
#include <ocidl.h>
#include <servprov.h>

namespace tesk {

class FlashPlayer;

class FlashPlayerSite final : public ActiveXHostSite,
                              public IOleControlSite,
                              public IOleInPlaceFrame,
                              public IOleContainer,
                              public IServiceProvider,
                              public IOleCommandTarget {
public:
    explicit FlashPlayerSite(FlashPlayer* owner);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        return ActiveXHostSite::QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ActiveXHostSite::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return ActiveXHostSite::Release(); }
    // IOleWindow of the site and of the frame: the wrapper window.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override { return ActiveXHostSite::GetWindow(window); }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enterMode) override
    {
        return ActiveXHostSite::ContextSensitiveHelp(enterMode);
    }

    // IOleInPlaceSite: the site itself is frame and document window.
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
        LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) override;

    // IOleControlSite.
    HRESULT STDMETHODCALLTYPE OnControlInfoChanged() override;
    HRESULT STDMETHODCALLTYPE LockInPlaceActive(BOOL lock) override;
    HRESULT STDMETHODCALLTYPE GetExtendedControl(IDispatch** control) override;
    HRESULT STDMETHODCALLTYPE TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* message, DWORD modifiers) override;
    HRESULT STDMETHODCALLTYPE OnFocus(BOOL gotFocus) override;
    HRESULT STDMETHODCALLTYPE ShowPropertyFrame() override;

    // IOleInPlaceUIWindow and IOleInPlaceFrame: no tool space, no menus.
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT border) override;
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS widths) override;
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS widths) override;
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* activeObject, LPCOLESTR name) override;
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU menu, LPOLEMENUGROUPWIDTHS widths) override;
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU menu, HOLEMENU oleMenu, HWND activeObject) override;
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU menu) override;
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR text) override;
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL enable) override;
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG message, WORD id) override;

    // IParseDisplayName and IOleContainer.
    HRESULT STDMETHODCALLTYPE ParseDisplayName(
        IBindCtx* context, LPOLESTR name, ULONG* eaten, IMoniker** moniker) override;
    HRESULT STDMETHODCALLTYPE EnumObjects(DWORD flags, IEnumUnknown** objects) override;
    HRESULT STDMETHODCALLTYPE LockContainer(BOOL lock) override;

    // IServiceProvider: no services.
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** object) override;

    // IOleCommandTarget: no commands.
    HRESULT STDMETHODCALLTYPE QueryStatus(const GUID* group, ULONG count, OLECMD commands[], OLECMDTEXT* text) override;
    HRESULT STDMETHODCALLTYPE Exec(const GUID* group, DWORD command, DWORD options, VARIANT* in, VARIANT* out) override;

protected:
    void* FindInterface(REFIID iid) override;

private:
    ~FlashPlayerSite() override = default;
};

}  // namespace tesk
