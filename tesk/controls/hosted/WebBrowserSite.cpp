/*
 * Answers what a hosted browser control asks of its container: window rectangle, host flags,
 * option key, scripting object and the handling of script errors. The control reaches an interface
 * through FindInterface and then calls its methods, which either ask the owning element or decline
 * so that the browser keeps its own behaviour. Events come in through HandleEvent and are passed
 * to the element. The shared state is owner_, which becomes null when the element detaches while
 * the control may still hold this object, so the methods that use it test it first and have an
 * answer ready without it.
 */
#include "tesk/controls/hosted/WebBrowserSite.h"

#include "tesk/controls/hosted/ActiveXIds.h"
#include "tesk/controls/hosted/WebBrowser.h"
#include "win32/ComBoundary.h"
#include "win32/UniqueHandle.h"

#include <exdisp.h>
#include <objbase.h>

#include <cstring>

namespace tesk {

namespace {

constexpr DWORD kShowScriptError = 40;  // OLECMDID_SHOWSCRIPTERROR

// Every command unsupported: no flags, no text.
void ClearCommandStatus(ULONG count, OLECMD commands[], OLECMDTEXT* text)
{
    // Either pointer may be null, since a caller may ask for command flags without text.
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

WebBrowserSite::WebBrowserSite(WebBrowser* owner)
    : ActiveXHostSite(owner ? &owner->GetControlHost() : nullptr), owner_(owner)
{}

// Each cast picks the base subobject whose vtable belongs to the requested interface. With several
// COM bases these addresses differ, so returning plain this as void* would make the caller call
// through the wrong vtable. No reference is added here.
void* WebBrowserSite::FindInterface(REFIID iid)
{
    if (iid == IID_IDocHostUIHandler)
        return static_cast<IDocHostUIHandler*>(this);
    if (iid == kIidDocHostShowUI)
        return static_cast<IDocHostShowUI*>(this);
    if (iid == IID_IServiceProvider)
        return static_cast<IServiceProvider*>(this);
    if (iid == kSidElementBehaviorFactory)
        return static_cast<IElementBehaviorFactory*>(this);
    if (iid == IID_IOleCommandTarget)
        return static_cast<IOleCommandTarget*>(this);
    // A connection point may ask for its event interface rather than
    // IDispatch; without the connection the browser would open every
    // pop-up window unasked.
    if (iid == DIID_DWebBrowserEvents2)
        return static_cast<IDispatch*>(this);
    return ActiveXHostSite::FindInterface(iid);
}

void WebBrowserSite::HandleEvent(DISPID id, DISPPARAMS& parameters, VARIANT* result)
{
    // After detaching, an event is dropped and result stays as the caller set it.
    if (owner_)
        owner_->HandleBrowserEvent(id, parameters, result);
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::GetWindowContext(
    IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO)
{
    if (frame)
        *frame = nullptr;
    if (document)
        *document = nullptr;
    // Without a host the rectangle is a default Rect and the call still succeeds. Position and
    // clip get the same rectangle, so the control is not clipped further within its own area.
    const Rect rect = GetHost() ? GetHost()->GetControlRect() : Rect();
    if (position)
        *position = rect;
    if (clip)
        *clip = rect;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*)
{
    // Handled by showing nothing.
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::GetHostInfo(DOCHOSTUIINFO* info)
{
    if (!info)
        return E_INVALIDARG;
    // A site whose element has gone still gives valid flags, the base set, instead of failing the
    // browser's request.
    info->dwFlags = owner_ ? owner_->GetHostFlags() : WebBrowser::kBaseHostFlags;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::ShowUI(
    DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*, IOleInPlaceUIWindow*)
{
    // S_FALSE says that the host put up no menus or toolbars of its own, which leaves them to the
    // browser.
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::HideUI()
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::UpdateUI()
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::EnableModeless(BOOL)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::OnDocWindowActivate(BOOL)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::OnFrameWindowActivate(BOOL)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::TranslateAccelerator(LPMSG, const GUID*, DWORD)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::GetOptionKeyPath(LPOLESTR* key, DWORD)
{
    if (!key)
        return E_INVALIDARG;
    *key = nullptr;
    // Read and write is what the browser needs of its option key; it never
    // changes the key's security or deletes it.
    win32::UniqueRegKey created;
    // Opens the key if it exists and creates it otherwise. The path is handed out only after this
    // succeeds, so the browser is never sent to a key that could not be made.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, WebBrowser::kOptionKeyPath, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
            created.put(), nullptr) != ERROR_SUCCESS)
        return E_FAIL;
    // The size counts the terminating null: a path of 10 characters takes (10 + 1) * 2 = 22 bytes.
    const size_t bytes = (wcslen(WebBrowser::kOptionKeyPath) + 1) * sizeof(wchar_t);
    // The browser frees the string with CoTaskMemFree, so it has to come from the COM task
    // allocator and cannot be the constant itself. On failure *key is still null.
    auto* copy = static_cast<wchar_t*>(CoTaskMemAlloc(bytes));
    if (!copy)
        return E_OUTOFMEMORY;
    std::memcpy(copy, WebBrowser::kOptionKeyPath, bytes);
    *key = copy;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::GetDropTarget(IDropTarget*, IDropTarget** replacement)
{
    if (replacement)
        *replacement = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::GetExternal(IDispatch** external)
{
    if (!external)
        return E_INVALIDARG;
    *external = owner_ ? owner_->GetExternal() : nullptr;
    // A missing object and a missing owner end alike, with a null pointer and E_NOTIMPL. The
    // pointer from the owner is borrowed, so the reference that the caller will release is added
    // below.
    if (!*external)
        return E_NOTIMPL;
    (*external)->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* translated)
{
    if (translated)
        *translated = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::FilterDataObject(IDataObject*, IDataObject** replacement)
{
    if (replacement)
        *replacement = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::ShowMessage(HWND, LPOLESTR, LPOLESTR, DWORD, LPOLESTR, DWORD, LRESULT*)
{
    // The browser shows its own message box.
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::ShowHelp(HWND, LPOLESTR, UINT, DWORD, POINT, IDispatch*)
{
    // The owner's handler runs inside ComBoundary because this method is called directly by the
    // browser. S_OK, also given without an owner, reports the help request as handled, so the
    // browser opens no help of its own.
    return win32::ComBoundary([&] {
        if (owner_)
            owner_->OnShowHelp();
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::QueryService(REFGUID service, REFIID iid, void** object)
{
    // The service id picks the provider and iid the interface wanted from it. This object is the
    // factory, so QueryInterface does the rest, including the reference for the caller.
    if (service == kSidElementBehaviorFactory)
        return QueryInterface(iid, object);
    if (object)
        *object = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::FindBehavior(BSTR, BSTR, IElementBehaviorSite*, IElementBehavior** behavior)
{
    if (behavior)
        *behavior = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::QueryStatus(
    const GUID* group, ULONG count, OLECMD commands[], OLECMDTEXT* text)
{
    // Cleared before the group is looked at, so a caller that reads the flags despite the error
    // code finds nothing supported.
    ClearCommandStatus(count, commands, text);
    if (!group || *group == kCgidDocHostCommandHandler)
        return OLECMDERR_E_NOTSUPPORTED;
    return OLECMDERR_E_UNKNOWNGROUP;
}

HRESULT STDMETHODCALLTYPE WebBrowserSite::Exec(const GUID* group, DWORD command, DWORD, VARIANT*, VARIANT* out)
{
    // A null group means the standard OLE commands, a known group of which none is carried out
    // here. Other groups get the unknown-group code below.
    if (!group)
        return OLECMDERR_E_NOTSUPPORTED;
    if (*group != kCgidDocHostCommandHandler)
        return OLECMDERR_E_UNKNOWNGROUP;
    // The answer travels in out, so without it the command counts as unsupported. VariantClear
    // releases whatever the variant held before its type is overwritten.
    if (command == kShowScriptError && out) {
        // Keep running the page's scripts, and show no dialog.
        VariantClear(out);
        out->vt = VT_BOOL;
        out->boolVal = VARIANT_TRUE;
        return S_OK;
    }
    return OLECMDERR_E_NOTSUPPORTED;
}

}  // namespace tesk
