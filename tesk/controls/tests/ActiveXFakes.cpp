#include "tesk/controls/tests/ActiveXFakes.h"

#include "tesk/controls/tests/ButtonTestSupport.h"

#include "tesk/controls/hosted/ActiveXControlFactory.h"
#include "tesk/controls/hosted/ActiveXIds.h"

#include <oleauto.h>
#include <olectl.h>

#include <cstdio>
#include <cwchar>
#include <iterator>

namespace tesk_test {

namespace {

// Raised by the control constructor and lowered by the destructor, so a test can detect a leaked
// reference.
int g_liveControls = 0;
// Owns one reference while set; Offer does the counting.
IUnknown* g_offered = nullptr;
FakeControlFactory* g_factory = nullptr;
// ConnectSink hands out this value and DisconnectSink accepts no other; the journal shows it in
// decimal, as "Unadvise 90".
constexpr DWORD kCookie = 0x5A;
const wchar_t kFakeWindowClass[] = L"TeskFakeActiveXControlWindow";

void RegisterFakeWindowClass()
{
    // The static initializer runs once per process, because registering the same class name a
    // second time would fail.
    static const bool registered = [] {
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kFakeWindowClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

// Takes the place of real object creation. The request is recorded before the offer is checked, so
// a failed creation can be seen too, and QueryInterface supplies the reference that the caller
// owns.
HRESULT CreateFromOffer(REFCLSID classId, REFIID interfaceId, void** object)
{
    if (g_factory) {
        g_factory->requestedClasses.push_back(classId);
        g_factory->requestedInterfaces.push_back(interfaceId);
    }
    if (!g_offered)
        return REGDB_E_CLASSNOTREG;
    return g_offered->QueryInterface(interfaceId, object);
}

// The one connection point of a fake control, for whatever interface the
// host asked for.
class FakeConnectionPoint final : public IConnectionPoint {
public:
    FakeConnectionPoint(FakeActiveXControl* control, REFIID iid) : control_(control), iid_(iid) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IID_IConnectionPoint)
            return E_NOINTERFACE;
        *object = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG count = --references_;
        if (count == 0)
            delete this;
        return static_cast<ULONG>(count);
    }
    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override
    {
        *iid = iid_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override
    {
        return control_->ConnectSink(iid_, sink, cookie);
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override { return control_->DisconnectSink(cookie); }
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

private:
    // Starts at one, the reference that FindConnectionPoint passes to its caller.
    LONG references_ = 1;
    // Keeps the control alive for as long as the host holds the connection point.
    tesk::ComPointer<FakeActiveXControl> control_;
    IID iid_;
};

// Uses just the first two GUID fields, enough to tell interfaces apart in a journal: IID_IDispatch
// becomes "00020400-0000".
std::string GuidText(REFIID iid)
{
    char text[40];
    std::snprintf(text, sizeof(text), "%08lX-%04X", static_cast<unsigned long>(iid.Data1), iid.Data2);
    return text;
}

}  // namespace

std::string RectText(const RECT& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
        std::to_string(rect.bottom);
}

FakeActiveXControl::FakeActiveXControl()
{
    ++g_liveControls;
}

FakeActiveXControl::~FakeActiveXControl()
{
    // A child window is destroyed together with its parent, so the handle may already be dead
    // here.
    if (window && IsWindow(window))
        DestroyWindow(window);
    --g_liveControls;
}

int FakeActiveXControl::GetLiveCount()
{
    return g_liveControls;
}

// Returns a borrowed pointer; QueryInterface adds the reference. Each cast picks the base whose
// method table matches the interface, and IUnknown always maps to the IOleObject base so that COM
// identity comparisons hold. Derived fakes test their own interfaces first and then fall back to
// this one.
void* FakeActiveXControl::FindInterface(REFIID iid)
{
    if (iid == IID_IUnknown || iid == IID_IOleObject)
        return static_cast<IOleObject*>(this);
    if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject)
        return static_cast<IOleInPlaceObject*>(this);
    if (iid == IID_IOleInPlaceActiveObject)
        return static_cast<IOleInPlaceActiveObject*>(this);
    if (iid == IID_IOleControl)
        return static_cast<IOleControl*>(this);
    if (iid == IID_IConnectionPointContainer)
        return static_cast<IConnectionPointContainer*>(this);
    return nullptr;
}

HRESULT STDMETHODCALLTYPE FakeActiveXControl::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = FindInterface(iid);
    if (!*object)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE FakeActiveXControl::AddRef()
{
    return static_cast<ULONG>(++referenceCount_);
}

ULONG STDMETHODCALLTYPE FakeActiveXControl::Release()
{
    // The count is copied because the member no longer exists after the delete.
    const LONG count = --referenceCount_;
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

HRESULT STDMETHODCALLTYPE FakeActiveXControl::SetClientSite(IOleClientSite* clientSite)
{
    // Noted before the configured failure is applied, so a refused call still appears in the
    // journal and the previous site stays in place.
    Note(clientSite ? "SetClientSite" : "SetClientSite null");
    if (FAILED(setClientSiteResult))
        return setClientSiteResult;
    site.Assign(clientSite);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeActiveXControl::GetClientSite(IOleClientSite** clientSite)
{
    *clientSite = site.Get();
    if (*clientSite)
        (*clientSite)->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeActiveXControl::Close(DWORD saveOption)
{
    Note("Close " + std::to_string(saveOption));
    return S_OK;
}

// Journals the verb, the rectangle or "null", and whether the site differs from the one set
// earlier; in-place activation at 0,0,100,50 reads "DoVerb -5 0,0,100,50". Only the in-place and
// UI activation verbs do more, and only when the site offers IOleInPlaceSite; others just succeed.
HRESULT STDMETHODCALLTYPE FakeActiveXControl::DoVerb(
    LONG verb, LPMSG, IOleClientSite* activeSite, LONG, HWND parent, LPCRECT position)
{
    Note("DoVerb " + std::to_string(verb) + (position ? " " + RectText(*position) : std::string(" null")) +
        (activeSite == site.Get() ? "" : " other site"));
    if (FAILED(doVerbResult))
        return doVerbResult;
    tesk::ComPointer<IOleInPlaceSite> inPlaceSite;
    if (activeSite)
        activeSite->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(inPlaceSite.Put()));
    if (verb == OLEIVERB_INPLACEACTIVATE && inPlaceSite) {
        // The site must agree before it is notified or a window is created; S_FALSE counts as a
        // refusal too.
        if (inPlaceSite->CanInPlaceActivate() != S_OK)
            return E_FAIL;
        inPlaceSite->OnInPlaceActivate();
        tesk::ComPointer<IOleInPlaceUIWindow> document;
        contextFrameInfo = {};
        // The caller has to fill in the structure size before GetWindowContext.
        contextFrameInfo.cb = sizeof(contextFrameInfo);
        inPlaceSite->GetWindowContext(
            contextFrame.Put(), document.Put(), &contextPosition, &contextClip, &contextFrameInfo);
        RegisterFakeWindowClass();
        // Without a position the window is created with zero size at the origin.
        const RECT at = position ? *position : RECT {};
        window = CreateWindowExW(0, kFakeWindowClass, nullptr, WS_CHILD | WS_VISIBLE, at.left, at.top,
            at.right - at.left, at.bottom - at.top, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    } else if (verb == OLEIVERB_UIACTIVATE && inPlaceSite) {
        inPlaceSite->OnUIActivate();
    }
    return S_OK;
}

// Fails until in-place activation has created the window.
HRESULT STDMETHODCALLTYPE FakeActiveXControl::GetWindow(HWND* out)
{
    *out = window;
    return window ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE FakeActiveXControl::InPlaceDeactivate()
{
    // The window is left alone here; the destructor destroys it.
    Note("InPlaceDeactivate");
    // The frame is only needed while the control is active in place.
    contextFrame.Assign(nullptr);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeActiveXControl::UIDeactivate()
{
    Note("UIDeactivate");
    return S_OK;
}

// Both rectangles must be non-null. They hold edges, not sizes, so 10,20,110,70 moves the window
// to 10,20 with size 100 by 50; the clip is only journaled.
HRESULT STDMETHODCALLTYPE FakeActiveXControl::SetObjectRects(LPCRECT position, LPCRECT clip)
{
    Note("SetObjectRects " + RectText(*position) + " " + RectText(*clip));
    if (window)
        MoveWindow(window, position->left, position->top, position->right - position->left,
            position->bottom - position->top, FALSE);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeActiveXControl::TranslateAccelerator(LPMSG message)
{
    Note("TranslateAccelerator " + std::to_string(message ? message->message : 0));
    return translateAcceleratorResult;
}

// Reads the changed property back from the site through IDispatch, as a real control would. A
// missing site or one without IDispatch is not an error.
HRESULT STDMETHODCALLTYPE FakeActiveXControl::OnAmbientPropertyChange(DISPID id)
{
    Note("OnAmbientPropertyChange " + std::to_string(id));
    tesk::ComPointer<IDispatch> ambient;
    if (!site || FAILED(site->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(ambient.Put()))))
        return S_OK;
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT answer;
    // Leaves the answer empty if Invoke fails, so the stored text becomes empty instead of being
    // read from garbage.
    VariantInit(&answer);
    ambient->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &answer, nullptr, nullptr);
    ambientUserAgent = answer.vt == VT_BSTR && answer.bstrVal ? answer.bstrVal : L"";
    // Frees the string, so it has to come after the assignment that reads it.
    VariantClear(&answer);
    return S_OK;
}

// Accepts any interface and creates a new point on each call; a refusal can only come later, from
// ConnectSink.
HRESULT STDMETHODCALLTYPE FakeActiveXControl::FindConnectionPoint(REFIID iid, IConnectionPoint** point)
{
    *point = new FakeConnectionPoint(this, iid);
    return S_OK;
}

HRESULT FakeActiveXControl::ConnectSink(REFIID iid, IUnknown* sinkObject, DWORD* cookie)
{
    Note("Advise " + GuidText(iid));
    if (FAILED(adviseResult))
        return adviseResult;
    // The strictest connection points ask the sink for the event interface
    // only, not for IDispatch.
    if (FAILED(sinkObject->QueryInterface(iid, reinterpret_cast<void**>(sink.Put()))))
        return CONNECT_E_CANNOTCONNECT;
    // Reached only on success, so a failed connection keeps the previously recorded interface.
    sinkInterface = iid;
    *cookie = kCookie;
    return S_OK;
}

HRESULT FakeActiveXControl::DisconnectSink(DWORD cookie)
{
    Note("Unadvise " + std::to_string(cookie));
    // An unknown cookie leaves the sink connected.
    if (cookie != kCookie)
        return CONNECT_E_NOCONNECTION;
    sink.Assign(nullptr);
    return S_OK;
}

// Calls the sink as an event source does. COM expects the arguments in reverse order, last one
// first, and they are passed on unchanged; the caller keeps ownership of them and must clear them.
HRESULT FakeActiveXControl::Fire(DISPID id, std::vector<VARIANT> arguments, VARIANT* result)
{
    if (!sink)
        return E_UNEXPECTED;
    DISPPARAMS parameters = {
        arguments.empty() ? nullptr : arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
    return sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, result, nullptr, nullptr);
}

// Matches only at the start of a line, so "Advise" does not pick up "Unadvise 90"; an empty prefix
// returns the whole journal in call order.
std::vector<std::string> FakeActiveXControl::JournalOf(const std::string& prefix) const
{
    std::vector<std::string> lines;
    for (const std::string& line : journal) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line);
    }
    return lines;
}

void* FakeWebBrowser::FindInterface(REFIID iid)
{
    // IWebBrowser2 inherits from the other three, so one pointer serves them all.
    if (iid == IID_IDispatch || iid == IID_IWebBrowser || iid == IID_IWebBrowserApp || iid == IID_IWebBrowser2)
        return static_cast<IWebBrowser2*>(this);
    return FakeActiveXControl::FindInterface(iid);
}

HRESULT STDMETHODCALLTYPE FakeWebBrowser::Navigate(BSTR url, VARIANT* flags, VARIANT*, VARIANT*, VARIANT*)
{
    std::string line = "Navigate " + Narrow(url);
    // The journal line is marked unless the flags are an explicit integer zero; a null pointer or
    // an empty variant counts as a deviation.
    if (!flags || flags->vt != VT_I4 || flags->lVal != 0)
        line += " (flags not VT_I4 0)";
    Note(line);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeWebBrowser::put_RegisterAsDropTarget(VARIANT_BOOL value)
{
    Note(std::string("RegisterAsDropTarget ") + (value ? "true" : "false"));
    return S_OK;
}

namespace {

// The order matters: a name's index plus the first id is its dispatch id, so "Loop" at index 4
// gets 104.
const wchar_t* const kFlashPropertyNames[] = {L"Movie", L"Base", L"FlashVars", L"BackgroundColor", L"Loop",
    L"AllowFullScreen", L"AllowNetworking", L"Quality2", L"Scale", L"Menu"};
constexpr DISPID kFirstFlashPropertyId = 100;

// Integers print as at least six hex digits, so 255 gives "0x0000FF", and a true boolean prints as
// -1, the value of VARIANT_TRUE.
std::string VariantText(const VARIANT& value)
{
    char text[32];
    switch (value.vt) {
    case VT_BSTR:
        return "\"" + Narrow(value.bstrVal) + "\"";
    case VT_I4:
        std::snprintf(text, sizeof(text), "0x%06lX", static_cast<unsigned long>(value.lVal));
        return text;
    case VT_BOOL:
        return std::to_string(value.boolVal);
    default:
        return "vt " + std::to_string(value.vt);
    }
}

}  // namespace

void* FakeFlashPlayer::FindInterface(REFIID iid)
{
    if (iid == IID_IDispatch || iid == tesk::kIidShockwaveFlash)
        return static_cast<IDispatch*>(this);
    if (iid == IID_IPersistStreamInit || iid == IID_IPersist)
        return static_cast<IPersistStreamInit*>(this);
    return FakeActiveXControl::FindInterface(iid);
}

HRESULT STDMETHODCALLTYPE FakeFlashPlayer::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    // Resolves one name per call, and the comparison below is case-sensitive.
    if (count != 1)
        return E_INVALIDARG;
    for (DISPID index = 0; index < static_cast<DISPID>(std::size(kFlashPropertyNames)); ++index) {
        if (wcscmp(names[0], kFlashPropertyNames[index]) == 0) {
            ids[0] = kFirstFlashPropertyId + index;
            return S_OK;
        }
    }
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT STDMETHODCALLTYPE FakeFlashPlayer::Invoke(
    DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*, UINT*)
{
    // Undoes the mapping of GetIDsOfNames; an id below 100 gives a negative index and is rejected.
    const DISPID index = id - kFirstFlashPropertyId;
    if (index < 0 || index >= static_cast<DISPID>(std::size(kFlashPropertyNames)))
        return DISP_E_MEMBERNOTFOUND;
    // Accepts only a well-formed property put: one value, which is also named DISPID_PROPERTYPUT
    // as Automation requires.
    if (flags != DISPATCH_PROPERTYPUT || !parameters || parameters->cArgs != 1 || parameters->cNamedArgs != 1 ||
        !parameters->rgdispidNamedArgs || parameters->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
        return DISP_E_PARAMNOTOPTIONAL;
    Note("put " + Narrow(kFlashPropertyNames[index]) + "=" + VariantText(parameters->rgvarg[0]));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeFlashPlayer::InitNew()
{
    Note("InitNew");
    return S_OK;
}

FakeControlFactory::FakeControlFactory()
{
    // Set before the hook is installed, so the first creation is already recorded.
    g_factory = this;
    tesk::SetActiveXControlFactoryForTesting(&CreateFromOffer);
}

FakeControlFactory::~FakeControlFactory()
{
    // Gives up the offered reference; otherwise the control would outlive the factory and still
    // count as live.
    Offer(nullptr);
    tesk::SetActiveXControlFactoryForTesting(nullptr);
    g_factory = nullptr;
}

void FakeControlFactory::Offer(IUnknown* control)
{
    // The new reference is taken before the old one is released, so offering the same object again
    // cannot destroy it in between. Null withdraws the offer, and creation then fails with
    // REGDB_E_CLASSNOTREG.
    if (control)
        control->AddRef();
    if (g_offered)
        g_offered->Release();
    g_offered = control;
}

}  // namespace tesk_test
