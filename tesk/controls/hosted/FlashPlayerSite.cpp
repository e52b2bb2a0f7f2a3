/*
 * Answers the calls a hosted Flash player makes on its container, mostly by declining them.
 * FindInterface decides which interface pointer the player gets and passes unknown ids to the base
 * class. GetWindowContext does the real work: it presents the site itself as frame and document
 * window and reads the rectangle and top window from the host, which may be gone. The remaining
 * methods keep no state; they clear the outputs they are given and return a fixed code, or one
 * chosen by the command group.
 */
#include "tesk/controls/hosted/FlashPlayerSite.h"

#include "tesk/controls/hosted/ActiveXIds.h"
#include "tesk/controls/hosted/FlashPlayer.h"
#include "tesk/core/windows/WindowBase.h"

namespace tesk {

namespace {

// The smallest OLEINPLACEFRAMEINFO a caller may pass (32-bit layout).
constexpr UINT kMinimumFrameInfoSize = 20;

// Leaves each cmdID as the caller set it and zeroes the flags, which marks the command as neither
// supported nor enabled. A null array is accepted whatever the count is.
void ClearCommandStatus(ULONG count, OLECMD commands[], OLECMDTEXT* text)
{
    if (commands) {
        for (ULONG index = 0; index < count; ++index)
            commands[index].cmdf = 0;
    }
    if (text) {
        text->cmdtextf = 0;
        text->cwActual = 0;
    }
}

}  // namespace

FlashPlayerSite::FlashPlayerSite(FlashPlayer* owner) : ActiveXHostSite(owner ? &owner->GetControlHost() : nullptr) {}

// Every cast matters: with several COM bases each interface has its own address inside the object,
// and the void pointer returned here can no longer be adjusted by the compiler. No reference is
// added at this point.
void* FlashPlayerSite::FindInterface(REFIID iid)
{
    if (iid == IID_IOleControlSite)
        return static_cast<IOleControlSite*>(this);
    if (iid == IID_IOleInPlaceFrame || iid == IID_IOleInPlaceUIWindow)
        return static_cast<IOleInPlaceFrame*>(this);
    if (iid == IID_IOleContainer || iid == IID_IParseDisplayName)
        return static_cast<IOleContainer*>(this);
    if (iid == IID_IServiceProvider)
        return static_cast<IServiceProvider*>(this);
    if (iid == IID_IOleCommandTarget)
        return static_cast<IOleCommandTarget*>(this);
    // The event interface is a dispinterface, so its events arrive through IDispatch::Invoke and
    // the IDispatch pointer serves for it.
    if (iid == kDiidShockwaveFlashEvents)
        return static_cast<IDispatch*>(this);
    return ActiveXHostSite::FindInterface(iid);
}

HRESULT STDMETHODCALLTYPE FlashPlayerSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
    LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo)
{
    // Both outputs are cleared before the size check, so a caller that gets E_INVALIDARG finds
    // null pointers, not leftovers. A cb of 16, for instance, fails and 20 passes.
    if (frame)
        *frame = nullptr;
    if (document)
        *document = nullptr;
    if (!frameInfo || frameInfo->cb < kMinimumFrameInfoSize)
        return E_INVALIDARG;
    if (frame) {
        *frame = this;
        AddRef();
    }
    // The same object goes out a second time, with a reference of its own: a caller that asks for
    // both pointers has to release both.
    if (document) {
        *document = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
    }
    // Without a host the call still succeeds, with an empty rectangle and a null frame window.
    ActiveXHostHwnd* host = GetHost();
    const Rect rect = host ? host->GetControlRect() : Rect();
    if (position)
        *position = rect;
    if (clip)
        *clip = rect;
    WindowBase* root = host ? host->GetHostWindow() : nullptr;
    frameInfo->fMDIApp = FALSE;
    frameInfo->hwndFrame = root ? root->GetWindow() : nullptr;
    frameInfo->haccel = nullptr;
    frameInfo->cAccelEntries = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashPlayerSite::OnControlInfoChanged()
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashPlayerSite::LockInPlaceActive(BOOL)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE FlashPlayerSite::GetExtendedControl(IDispatch** control)
{
    if (control)
        *control = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE FlashPlayerSite::TransformCoords(POINTL*, POINTF*, DWORD)
{
    return E_NOTIMPL;
}

// S_FALSE says the key was not used here, so the control goes on processing it.
HRESULT STDMETHODCALLTYPE FlashPlayerSite::TranslateAccelerator(MSG*, DWORD)
{
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE FlashPlayerSite::OnFocus(BOOL)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashPlayerSite::ShowPropertyFrame()
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE FlashPlayerSite::GetBorder(LPRECT)
{
    return INPLACE_E_NOTOOLSPACE;
}

HRESULT STDMETHODCALLTYPE FlashPlayerSite::RequestBorderSpace(LPCBORDERWIDTHS)
{
    return INPLACE_E_NOTOOLSPACE;
}

HRESULT STDMETHODCALLTYPE FlashPlayerSite::SetBorderSpace(LPCBORDERWIDTHS)
{
    return E_UNEXPECTED;
}

// Reports success but keeps no pointer to the active object, so there is nothing to release later.
HRESULT STDMETHODCALLTYPE FlashPlayerSite::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashPlayerSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE FlashPlayerSite::SetMenu(HMENU, HOLEMENU, HWND)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE FlashPlayerSite::RemoveMenus(HMENU)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE FlashPlayerSite::SetStatusText(LPCOLESTR)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashPlayerSite::EnableModeless(BOOL)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashPlayerSite::TranslateAccelerator(LPMSG, WORD)
{
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE FlashPlayerSite::ParseDisplayName(IBindCtx*, LPOLESTR, ULONG* eaten, IMoniker** moniker)
{
    if (eaten)
        *eaten = 0;
    if (moniker)
        *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE FlashPlayerSite::EnumObjects(DWORD, IEnumUnknown** objects)
{
    if (objects)
        *objects = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE FlashPlayerSite::LockContainer(BOOL)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE FlashPlayerSite::QueryService(REFGUID, REFIID, void** object)
{
    if (object)
        *object = nullptr;
    return E_NOTIMPL;
}

// The group decides the error: a null group means the standard commands, which are not supported,
// while a given group is unknown. Exec makes the same choice.
HRESULT STDMETHODCALLTYPE FlashPlayerSite::QueryStatus(
    const GUID* group, ULONG count, OLECMD commands[], OLECMDTEXT* text)
{
    ClearCommandStatus(count, commands, text);
    return group ? OLECMDERR_E_UNKNOWNGROUP : OLECMDERR_E_NOTSUPPORTED;
}

HRESULT STDMETHODCALLTYPE FlashPlayerSite::Exec(const GUID* group, DWORD, DWORD, VARIANT*, VARIANT*)
{
    return group ? OLECMDERR_E_UNKNOWNGROUP : OLECMDERR_E_NOTSUPPORTED;
}

}  // namespace tesk
