/*
 * Answers the COM calls that an embedded control makes on its container; much of this is a fixed
 * reply, and the real work sits in a few callbacks. GetWindow, OnUIActivate and Invoke go through
 * host_, the one link to the element, and test it first, because DetachHost can clear it while the
 * control still holds references. QueryInterface takes its pointers from the virtual FindInterface
 * and Invoke hands events to the virtual HandleEvent, so a subclass extends both without touching
 * the reference counting.
 */
#include "tesk/controls/hosted/ActiveXHostSite.h"

#include "tesk/controls/hosted/ActiveXHostHwnd.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementPointers.h"
#include "win32/ComBoundary.h"

namespace tesk {

namespace {

int32_t g_liveSites = 0;

}  // namespace

ActiveXHostSite::ActiveXHostSite(ActiveXHostHwnd* host) : host_(host)
{
    ++g_liveSites;
}

ActiveXHostSite::~ActiveXHostSite()
{
    --g_liveSites;
}

int32_t ActiveXHostSite::GetLiveCount()
{
    return g_liveSites;
}

void ActiveXHostSite::DetachHost()
{
    // Cleared before the hook runs, so code reached from OnHostDetached already finds no host.
    host_ = nullptr;
    OnHostDetached();
}

// The result travels as void*, so each cast has to name the exact base first: the bases lie at
// different addresses inside the object. IUnknown is answered through IOleClientSite whichever
// interface was asked, because COM compares IUnknown pointers to tell whether two interfaces
// belong to one object.
void* ActiveXHostSite::FindInterface(REFIID iid)
{
    if (iid == IID_IUnknown || iid == IID_IOleClientSite)
        return static_cast<IOleClientSite*>(this);
    if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
        return static_cast<IOleInPlaceSite*>(this);
    if (iid == IID_IDispatch)
        return static_cast<IDispatch*>(this);
    return nullptr;
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_INVALIDARG;
    *object = FindInterface(iid);
    if (!*object)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE ActiveXHostSite::AddRef()
{
    // The count starts at zero, so a new site has no owner until the first AddRef or successful
    // QueryInterface.
    return static_cast<ULONG>(++referenceCount_);
}

ULONG STDMETHODCALLTYPE ActiveXHostSite::Release()
{
    // Held in a local because the member is gone after the delete.
    const LONG count = --referenceCount_;
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::SaveObject()
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::GetMoniker(DWORD, DWORD, IMoniker** moniker)
{
    if (moniker)
        *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::GetContainer(IOleContainer** container)
{
    if (container)
        *container = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::ShowObject()
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::OnShowWindow(BOOL)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::RequestNewObjectLayout()
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::GetWindow(HWND* window)
{
    if (!window)
        return E_INVALIDARG;
    *window = host_ ? host_->GetWrapperWindow() : nullptr;
    // A control asking after its element is gone gets no window to use.
    return *window ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::ContextSensitiveHelp(BOOL)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::CanInPlaceActivate()
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::OnInPlaceActivate()
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::OnUIActivate()
{
    return win32::ComBoundary([&] {
        // An attached host may still have no framework window; the focus element then stays as it
        // was and the control gets S_OK all the same.
        if (host_ && host_->GetHostWindow())
            SetFocusElement(host_->GetOwnerElement());
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::Scroll(SIZE)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::OnUIDeactivate(BOOL)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::OnInPlaceDeactivate()
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::DiscardUndoState()
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::DeactivateAndUndo()
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::OnPosRectChange(LPCRECT)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::GetTypeInfoCount(UINT* count)
{
    if (count)
        *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids)
{
    // A failed lookup still fills the whole array, so the caller never reads an unset id.
    if (ids) {
        for (UINT index = 0; index < count; ++index)
            ids[index] = DISPID_UNKNOWN;
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT STDMETHODCALLTYPE ActiveXHostSite::Invoke(
    DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*, UINT*)
{
    if (!parameters)
        return E_INVALIDARG;
    // The boundary's own result is dropped: the control sees S_OK whether the event was handled,
    // failed or found no host.
    win32::ComBoundary([&] {
        if (host_)
            HandleEvent(id, *parameters, result);
        return S_OK;
    });
    return S_OK;
}

void ActiveXHostSite::HandleEvent(DISPID, DISPPARAMS&, VARIANT*) {}

}  // namespace tesk
