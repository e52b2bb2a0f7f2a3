/*
 * Each fake is a reference-counted COM object: a shared base carries the embedding interfaces, the
 * journal and the count, and two final classes add the browser's and the player's own interfaces
 * and send IUnknown back to that base. A test creates a fake, sets the result fields it wants,
 * offers the object to the factory and lets a host create and drive it. Afterwards it reads the
 * journal and the public fields, or raises events into the host through the connected sink. Many
 * interface methods are inline answers of E_NOTIMPL or S_OK that leave no trace in the journal, so
 * their absence there says nothing about the host.
 */
#pragma once

// Stand-ins for the ActiveX controls the hosts embed: they answer the OLE
// interfaces a host uses, create a real child window when activated in place,
// call back into the host's site as a real control would, and write what
// reaches them into a journal. Handed to the hosts through the test factory
// (SetActiveXControlFactoryForTesting).

#include "tesk/core/runtime/ComPointer.h"

#include <windows.h>
#include <exdisp.h>
#include <ocidl.h>
#include <oleidl.h>

#include <string>
#include <vector>

namespace tesk_test {

// The part every embedded control has: object, in-place object, active
// object, control and connection points.
class FakeActiveXControl : public IOleObject,
                           public IOleInPlaceObject,
                           public IOleInPlaceActiveObject,
                           public IOleControl,
                           public IConnectionPointContainer {
public:
    // A copy would carry a reference count that no holder's AddRef and Release belong to, so the
    // object can only be passed by pointer.
    FakeActiveXControl(const FakeActiveXControl&) = delete;
    FakeActiveXControl& operator=(const FakeActiveXControl&) = delete;

    // The journal: one line per call that matters, in order.
    std::vector<std::string> journal;
    // What the next calls answer.
    HRESULT setClientSiteResult = S_OK;
    // Set before the host makes the call; a failure code here takes the host down its error path
    // without needing a broken control.
    HRESULT doVerbResult = S_OK;
    HRESULT adviseResult = S_OK;
    // S_FALSE is OLE's answer for a message the object did not translate, so by default the host
    // goes on handling the key itself. Set S_OK to play a control that consumes it.
    HRESULT translateAcceleratorResult = S_FALSE;
    // What the control keeps, as a real one does.
    tesk::ComPointer<IOleClientSite> site;
    tesk::ComPointer<IDispatch> sink;
    // IID_NULL belongs to no real interface, so a test can tell "nothing connected yet" from a
    // sink connected under the wrong event interface.
    IID sinkInterface = IID_NULL;
    // Null before in-place activation, as the child window is made only then.
    HWND window = nullptr;
    // The site's answers to GetWindowContext at in-place activation.
    RECT contextPosition = {};
    // Starts zeroed like the position, so an empty rectangle after activation shows that the site
    // gave none.
    RECT contextClip = {};
    OLEINPLACEFRAMEINFO contextFrameInfo = {};
    // GetWindowContext hands the frame out with a reference, by the COM rule for out parameters.
    // That reference must be given back, or the host's frame object outlives the host.
    tesk::ComPointer<IOleInPlaceFrame> contextFrame;
    // The user agent the site answered after OnAmbientPropertyChange (empty: none).
    std::wstring ambientUserAgent;

    // Calls the connected sink like the control's event source; E_UNEXPECTED
    // when no sink is connected. The arguments come last first.
    HRESULT Fire(DISPID id, std::vector<VARIANT> arguments, VARIANT* result = nullptr);
    // Lines of the journal that start with the prefix.
    std::vector<std::string> JournalOf(const std::string& prefix) const;

    // Controls alive now.
    static int GetLiveCount();

    // One implementation covers the IUnknown of all five interface bases, so whichever interface a
    // host holds, it reaches the same object and the same count.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    // Has to be balanced against the reference the object is born with as well as those from
    // AddRef. The host test fixture expects a live count of zero at its end, so one missing
    // Release fails the test.
    ULONG STDMETHODCALLTYPE Release() override;

    // IOleObject.
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* clientSite) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** clientSite) override;
    // The names are accepted and dropped: no field or journal line shows that a host passed them.
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close(DWORD saveOption) override;
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DoVerb(
        LONG verb, LPMSG message, IOleClientSite* activeSite, LONG index, HWND parent, LPCRECT position) override;
    // A host cannot list the verbs and has to call DoVerb with one it knows.
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    // Sizing by extent is refused here and in GetExtent, so a host has to carry on after the
    // failure and place the control through the rectangles it gives to DoVerb and SetObjectRects.
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    // This is the object's own advise holder, not the event connection: adviseResult plays no part
    // in it, and events travel through the connection point.
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    // No OLEMISC flags are given, so a host that asks whether the site must be set before
    // initialisation gets a failure in place of an answer and needs a default order of its own.
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleWindow of the in-place and the active object.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return S_OK; }

    // IOleInPlaceObject.
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE UIDeactivate() override;
    // By the OLE contract both rectangles are in client coordinates of the parent window. The clip
    // may be smaller than the position when the host is partly scrolled out of view.
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT clip) override;
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return E_NOTIMPL; }

    // IOleInPlaceActiveObject.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG message) override;
    // This call and the three below succeed without a journal line, so a test cannot learn from
    // the journal whether the host forwarded them.
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }

    // IOleControl: an ambient change is answered by asking the site at once.
    HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG*) override { return E_NOTIMPL; }
    // The notification carries only the DISPID, not the new value. The value has to be fetched
    // from the site, which is why the answer ends up in ambientUserAgent.
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID id) override;
    // Answers S_OK but keeps no state, so an event fired after a freeze is not held back.
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL) override { return S_OK; }

    // IConnectionPointContainer: one point, of any interface asked for.
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    // A real container refuses an event interface it does not have. Here a host asking for the
    // wrong one still gets a point, so a test has to compare sinkInterface to notice it.
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    // Called by the connection point.
    HRESULT ConnectSink(REFIID iid, IUnknown* sinkObject, DWORD* cookie);
    // Takes the cookie that ConnectSink gave out. With no sink left, Fire answers E_UNEXPECTED.
    HRESULT DisconnectSink(DWORD cookie);

protected:
    // Protected, so a plain base object cannot be made; the derived classes offer Create instead.
    FakeActiveXControl();
    // Virtual because the lifetime is run by the base: deleting through a base pointer must still
    // destroy the derived part.
    virtual ~FakeActiveXControl();
    // Lets a derived class add its interfaces to the base's QueryInterface. The result is a void
    // pointer and cannot be adjusted later, so it must already be cast to the very interface asked
    // for: under multiple inheritance each base has its own address within the object.
    virtual void* FindInterface(REFIID iid);
    // Appends without a lock, so the order of lines is the order of calls only while the control
    // is used from one thread.
    void Note(std::string line) { journal.push_back(std::move(line)); }

private:
    // Starts at 1 for the creator, which is why Create returns the new object without AddRef and
    // FakeHolder only has to call Release.
    LONG referenceCount_ = 1;
};

// The system's web browser control.
class FakeWebBrowser final : public FakeActiveXControl, public IWebBrowser2 {
public:
    // With one reference, the caller's.
    static FakeWebBrowser* Create() { return new FakeWebBrowser; }

    // IWebBrowser2 brings a second IUnknown that the base's methods do not override. Without this
    // method and the two below, the class would stay abstract.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        // The qualified name calls the base version directly; an unqualified call would come back
        // here and recurse without end.
        return FakeActiveXControl::QueryInterface(iid, object);
    }
    // Forwarding keeps one count for both halves of the object: a reference taken through
    // IWebBrowser2 may be released through IOleObject.
    ULONG STDMETHODCALLTYPE AddRef() override { return FakeActiveXControl::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return FakeActiveXControl::Release(); }

    // IDispatch.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Late-bound calls fail, so a host has to use the browser through the methods of IWebBrowser2
    // itself.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // IWebBrowser: Navigate is journalled, the rest is not used by a host.
    HRESULT STDMETHODCALLTYPE GoBack() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GoForward() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GoHome() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GoSearch() override { return E_NOTIMPL; }
    // A host has to navigate through this method, as Navigate2 answers E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE Navigate(
        BSTR url, VARIANT* flags, VARIANT* targetFrame, VARIANT* postData, VARIANT* headers) override;
    HRESULT STDMETHODCALLTYPE Refresh() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Refresh2(VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stop() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Application(IDispatch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Parent(IDispatch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Container(IDispatch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Document(IDispatch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_TopLevelContainer(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Type(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Left(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Left(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Top(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Top(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Width(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Width(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Height(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Height(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_LocationName(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_LocationURL(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Busy(VARIANT_BOOL*) override { return E_NOTIMPL; }

    // IWebBrowserApp.
    HRESULT STDMETHODCALLTYPE Quit() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ClientToWindow(int*, int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PutProperty(BSTR, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetProperty(BSTR, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Name(BSTR*) override { return E_NOTIMPL; }
    // The browser does not give its window here; a host finds it through GetWindow of the in-place
    // object.
    HRESULT STDMETHODCALLTYPE get_HWND(SHANDLE_PTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_FullName(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Path(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_StatusBar(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_StatusBar(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_StatusText(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_StatusText(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ToolBar(int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_ToolBar(int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_MenuBar(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_MenuBar(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_FullScreen(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_FullScreen(VARIANT_BOOL) override { return E_NOTIMPL; }

    // IWebBrowser2: put_RegisterAsDropTarget is journalled.
    HRESULT STDMETHODCALLTYPE Navigate2(VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryStatusWB(OLECMDID, OLECMDF*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ExecWB(OLECMDID, OLECMDEXECOPT, VARIANT*, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ShowBrowserBar(VARIANT*, VARIANT*, VARIANT*) override { return E_NOTIMPL; }
    // No loading is played through, so a host that polls the state learns nothing. A test reports
    // progress by raising the matching event with Fire.
    HRESULT STDMETHODCALLTYPE get_ReadyState(READYSTATE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Offline(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Offline(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Silent(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Silent(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_RegisterAsBrowser(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_RegisterAsBrowser(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_RegisterAsDropTarget(VARIANT_BOOL*) override { return E_NOTIMPL; }
    // VARIANT_BOOL has VARIANT_TRUE as -1 and VARIANT_FALSE as 0, so a C++ true converted to 1 is
    // neither. The getter answers E_NOTIMPL, which leaves the journal as the place to see the
    // value.
    HRESULT STDMETHODCALLTYPE put_RegisterAsDropTarget(VARIANT_BOOL value) override;
    HRESULT STDMETHODCALLTYPE get_TheaterMode(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_TheaterMode(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_AddressBar(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_AddressBar(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Resizable(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Resizable(VARIANT_BOOL) override { return E_NOTIMPL; }

protected:
    // IWebBrowser2 derives in a single line from IWebBrowserApp, IWebBrowser and IDispatch, so one
    // pointer can answer for all four.
    void* FindInterface(REFIID iid) override;

private:
    // Private so that objects come from Create and live on the heap, as a reference-counted object
    // must.
    FakeWebBrowser() = default;
};

// The Flash player control: its properties are set by name through
// IDispatch and journalled as "put Name=value".
class FakeFlashPlayer final : public FakeActiveXControl, public IDispatch, public IPersistStreamInit {
public:
    // Same ownership as for the browser: one reference, which the caller has to release.
    static FakeFlashPlayer* Create() { return new FakeFlashPlayer; }

    // IDispatch and IPersistStreamInit each add an IUnknown of their own; this override and the
    // two below serve both and lead to the base's count.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        return FakeActiveXControl::QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return FakeActiveXControl::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return FakeActiveXControl::Release(); }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    // Without type information a host cannot look members up in advance and has to ask
    // GetIDsOfNames.
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // First half of a late-bound call: the host turns a name into a DISPID here and passes that to
    // Invoke. By the IDispatch contract the first name is the member and further ones are its
    // parameters, with one id per name.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    // By the IDispatch contract a property write arrives with DISPATCH_PROPERTYPUT in the flags
    // and the new value as the argument named DISPID_PROPERTYPUT.
    HRESULT STDMETHODCALLTYPE Invoke(
        DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*, UINT*) override;

    HRESULT STDMETHODCALLTYPE GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
    // There is no stored state to load, so InitNew is the initialisation that can succeed.
    HRESULT STDMETHODCALLTYPE Load(LPSTREAM) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Save(LPSTREAM, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
    // The persistence contract wants either InitNew or Load once, before the control is otherwise
    // used.
    HRESULT STDMETHODCALLTYPE InitNew() override;

protected:
    // Unlike the browser's, these two interfaces are unrelated bases, so each needs its own cast
    // and gives a different address.
    void* FindInterface(REFIID iid) override;

private:
    FakeFlashPlayer() = default;
};

// The factory the hosts use while a test runs: it hands out the control set
// last (one reference is given away per creation) and records what was asked
// for; without a control it answers REGDB_E_CLASSNOTREG.
class FakeControlFactory {
public:
    // ActiveXHostTest builds the factory after the base SetUp and drops it after the base
    // TearDown, so it outlasts whatever that TearDown destroys.
    FakeControlFactory();
    ~FakeControlFactory();
    FakeControlFactory(const FakeControlFactory&) = delete;
    FakeControlFactory& operator=(const FakeControlFactory&) = delete;

    // The control the next creations receive (null: none).
    void Offer(IUnknown* control);

    std::vector<CLSID> requestedClasses;
    std::vector<IID> requestedInterfaces;
};

// RECT has no equality operator in the Windows headers and no gtest printer, so comparing texts
// gives a test both a check and a readable failure.
std::string RectText(const RECT& rect);

}  // namespace tesk_test
