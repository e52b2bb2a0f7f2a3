#pragma once

// The container side of one embedded ActiveX control: its client site, its
// in-place site and the event sink that receives the control's events. The
// site is a reference-counted COM object of its own, not part of the element:
// the control may keep its references for as long as it likes, and once the
// element is gone (DetachHost) every call finds no host and answers without
// touching it. Subclasses add the interfaces of their kind of control. UI
// thread only (plain reference count).

#include <windows.h>
#include <oaidl.h>
#include <oleidl.h>

#include <cstdint>

namespace tesk {

class ActiveXHostHwnd;

class ActiveXHostSite : public IOleClientSite, public IOleInPlaceSite, public IDispatch {
public:
    ActiveXHostSite(const ActiveXHostSite&) = delete;
    ActiveXHostSite& operator=(const ActiveXHostSite&) = delete;

    IOleClientSite* AsClientSite() { return this; }
    IDispatch* AsEventSink() { return this; }
    // The element is going: no later call reaches it.
    void DetachHost();
    ActiveXHostHwnd* GetHost() const { return host_; }

    // IUnknown. E_INVALIDARG for a null out pointer.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IOleClientSite.
    HRESULT STDMETHODCALLTYPE SaveObject() override;
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override;
    HRESULT STDMETHODCALLTYPE ShowObject() override;
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL show) override;
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override;

    // IOleWindow: the wrapper window.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enterMode) override;

    // IOleInPlaceSite; GetWindowContext is the subclass's.
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override;
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override;
    // The element becomes the focus element of its window.
    HRESULT STDMETHODCALLTYPE OnUIActivate() override;
    HRESULT STDMETHODCALLTYPE Scroll(SIZE extent) override;
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL undoable) override;
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override;
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override;
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT position) override;

    // IDispatch, as the event sink: no type information, no names.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    // E_INVALIDARG without a parameter block, else S_OK whatever the event.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
        VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

    // Sites alive now: one left after its control is gone shows a lost reference.
    static int32_t GetLiveCount();

protected:
    explicit ActiveXHostSite(ActiveXHostHwnd* host);
    virtual ~ActiveXHostSite();

    // The interface pointer answered for the id, or null.
    virtual void* FindInterface(REFIID iid);
    // An event of the control, only while the host is attached.
    virtual void HandleEvent(DISPID id, DISPPARAMS& parameters, VARIANT* result);
    // The subclass lets go of its own element pointer.
    virtual void OnHostDetached() {}

private:
    LONG referenceCount_ = 0;
    ActiveXHostHwnd* host_;
};

}  // namespace tesk
