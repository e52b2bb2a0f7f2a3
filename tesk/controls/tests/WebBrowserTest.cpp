/*
 * Tests the browser element against a fake ActiveX browser that journals the calls it gets, and in
 * the last test against the system's own control. ShowBrowser offers the fake to the class factory
 * and then shows the element, which creates, activates and navigates it. From there a test either
 * changes the element and reads the fake's journal, or fires browser events and reads the hook
 * journal of RecordingWebBrowser. Event arguments are listed last to first, as IDispatch::Invoke
 * expects them. Tests of the teardown reset the window and pump messages before they count the
 * sites still alive.
 */
#include "tesk/controls/hosted/WebBrowser.h"

#include "tesk/controls/hosted/ActiveXIds.h"
#include "tesk/controls/hosted/ComVariant.h"
#include "tesk/controls/hosted/WebBrowserSite.h"
#include "tesk/controls/tests/ActiveXHostFixture.h"
#include "tesk/controls/tests/ButtonTestSupport.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/WindowUtilities.h"
#include "win32/UniqueBstr.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <docobj.h>
#include <exdisp.h>
#include <exdispid.h>
#include <mshtmdid.h>
#include <mshtmhst.h>
#include <sddl.h>
#include <servprov.h>
#include <shobjidl.h>

#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::ActiveXHostTest;
using tesk_test::FakeActiveXControl;
using tesk_test::FakeHolder;
using tesk_test::FakeWebBrowser;
using tesk_test::Narrow;
using tesk_test::PumpMessages;
using tesk_test::RectText;

// Neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a cancel flag that still holds this value
// proves that the handler wrote nothing at all.
constexpr VARIANT_BOOL kUntouched = 7;

// Journals the navigation hooks; their answers can be set.
class RecordingWebBrowser : public WebBrowser {
public:
    // The answer is the reverse of the event's cancel flag: true ends as VARIANT_FALSE, false as
    // VARIANT_TRUE.
    bool OnBeforeNavigate(const wchar_t* url, bool topLevel) override
    {
        Record("BeforeNavigate", url, topLevel);
        return allowNavigation;
    }
    void OnNavigateComplete(const wchar_t* url, bool topLevel) override { Record("NavigateComplete", url, topLevel); }
    // Returning false here ends as VARIANT_TRUE in the cancel flag of the event.
    bool OnNavigateError(const wchar_t* url, int32_t statusCode, bool topLevel) override
    {
        Record("NavigateError " + std::to_string(statusCode), url, topLevel);
        return allowErrorPage;
    }
    // Both counts already include the event being reported: the first begin logs 1/0, and one
    // completion after two begins logs 2/1.
    void OnDownloadBegin(int32_t begun, int32_t completed) override
    {
        journal.push_back("DownloadBegin " + std::to_string(begun) + "/" + std::to_string(completed));
    }
    void OnDownloadComplete(int32_t begun, int32_t completed) override
    {
        journal.push_back("DownloadComplete " + std::to_string(begun) + "/" + std::to_string(completed));
    }
    void OnDocumentComplete(const wchar_t* url, bool topLevel) override { Record("DocumentComplete", url, topLevel); }
    // Leaves the decision to the base class and only logs it, so the default rule for new windows
    // is what the tests see.
    bool OnNewWindow(const wchar_t* url, DWORD flags) override
    {
        const bool allow = WebBrowser::OnNewWindow(url, flags);
        journal.push_back("NewWindow " + Narrow(url) + (allow ? " allowed" : " refused"));
        return allow;
    }
    void OnShowHelp() override { journal.push_back("ShowHelp"); }
    // Reads the state back through the getters, so the journal also shows that both flags were up
    // to date before the hook ran.
    void OnNavigationStateChanged() override
    {
        journal.push_back(std::string("NavigationState back ") + (GetBackEnabled() ? "on" : "off") + " forward " +
            (GetForwardEnabled() ? "on" : "off"));
    }

    bool allowNavigation = true;
    bool allowErrorPage = true;
    std::vector<std::string> journal;

private:
    void Record(const std::string& what, const wchar_t* url, bool topLevel)
    {
        journal.push_back(what + " " + Narrow(url) + (topLevel ? " top" : " frame"));
    }
};

VARIANT Empty()
{
    VARIANT value;
    VariantInit(&value);
    return value;
}

// The variant points at the caller's flag, which is where the event handler writes its answer; the
// flag must stay alive until the event has been delivered.
VARIANT ByRefBool(VARIANT_BOOL* flag)
{
    VARIANT value = Empty();
    value.vt = VT_BYREF | VT_BOOL;
    value.pboolVal = flag;
    return value;
}

// The browser's navigation events wrap many arguments in a variant that points to another variant.
// The inner one is not copied, so it must live until the event has returned.
VARIANT ByRefVariant(VARIANT* inner)
{
    VARIANT value = Empty();
    value.vt = VT_BYREF | VT_VARIANT;
    value.pvarVal = inner;
    return value;
}

// Takes no reference. The variant borrows the object, and clearing it would release a reference
// that it never owned.
VARIANT Dispatch(IDispatch* object)
{
    VARIANT value = Empty();
    value.vt = VT_DISPATCH;
    value.pdispVal = object;
    return value;
}

// Borrows the string from the caller, who still frees it; clearing this variant as well would free
// the string twice.
VARIANT Text(BSTR text)
{
    VARIANT value = Empty();
    value.vt = VT_BSTR;
    value.bstrVal = text;
    return value;
}

VARIANT Int(LONG number)
{
    VARIANT value = Empty();
    value.vt = VT_I4;
    value.lVal = number;
    return value;
}

// VARIANT_TRUE is -1, so a plain conversion of true, which gives 1, would not be the value that
// COM code compares with.
VARIANT Bool(bool flag)
{
    VARIANT value = Empty();
    value.vt = VT_BOOL;
    value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
    return value;
}

// Names the interface through which IDispatch is reached, so that event sources and external
// objects are made from the same base pointer throughout the tests.
IDispatch* AsDispatch(FakeWebBrowser* fake)
{
    return static_cast<IWebBrowser2*>(fake);
}

class WebBrowserTest : public ActiveXHostTest {
protected:
    // A window with the browser element alone in it, hosting the fake.
    RecordingWebBrowser* ShowBrowser(const wchar_t* url = nullptr, const wchar_t* userAgent = nullptr)
    {
        // The factory needs the fake before the element is shown, because showing creates the
        // control. The properties are set before that too, so the first real navigation already
        // uses them.
        factory_->Offer(fake_.Unknown());
        auto* browser = new RecordingWebBrowser;
        if (url) {
            EXPECT_EQ(kErrorNone, browser->SetProperty(L"Url", url));
        }
        if (userAgent) {
            EXPECT_EQ(kErrorNone, browser->SetProperty(L"UserAgent", userAgent));
        }
        ShowAlone(browser);
        return browser;
    }

    // The browser's own events, as the fake would send them.
    VARIANT_BOOL BeforeNavigate(IDispatch* source, const wchar_t* url, UINT extraArguments = 0)
    {
        // Stays kUntouched when the element ignores the event, which lets the callers tell silence
        // from a permission to go on.
        VARIANT_BOOL cancel = kUntouched;
        const win32::UniqueBstr text = win32::CopyToBstr(url);
        VARIANT urlValue = Text(text.get());
        VARIANT flags = Int(0);
        VARIANT none = Empty();
        // In reverse order: cancel flag, headers, post data, target frame, flags, address and
        // source. The three that the tests do not care about share one empty variant.
        std::vector<VARIANT> arguments = {ByRefBool(&cancel), ByRefVariant(&none), ByRefVariant(&none),
            ByRefVariant(&none), ByRefVariant(&flags), ByRefVariant(&urlValue), Dispatch(source)};
        // Each extra argument makes the count wrong, which is how a test gets an event with a
        // signature that does not match.
        for (UINT index = 0; index < extraArguments; ++index)
            arguments.push_back(Empty());
        EXPECT_EQ(S_OK, fake_->Fire(DISPID_BEFORENAVIGATE2, arguments));
        return cancel;
    }
    // NavigateComplete2 and DocumentComplete take the same two arguments, so the id alone decides
    // which of them is fired.
    void Completed(DISPID id, IDispatch* source, const wchar_t* url)
    {
        const win32::UniqueBstr text = win32::CopyToBstr(url);
        VARIANT urlValue = Text(text.get());
        EXPECT_EQ(S_OK, fake_->Fire(id, {ByRefVariant(&urlValue), Dispatch(source)}));
    }
    VARIANT_BOOL NavigateError(IDispatch* source, const wchar_t* url, LONG status)
    {
        VARIANT_BOOL cancel = kUntouched;
        const win32::UniqueBstr text = win32::CopyToBstr(url);
        VARIANT urlValue = Text(text.get());
        VARIANT statusValue = Int(status);
        VARIANT none = Empty();
        // In reverse order: cancel flag, status code, frame name, address and source.
        EXPECT_EQ(S_OK,
            fake_->Fire(DISPID_NAVIGATEERROR,
                {ByRefBool(&cancel), ByRefVariant(&statusValue), ByRefVariant(&none), ByRefVariant(&urlValue),
                    Dispatch(source)}));
        return cancel;
    }
    VARIANT_BOOL NewWindow(const wchar_t* url, LONG flags)
    {
        VARIANT_BOOL cancel = kUntouched;
        const win32::UniqueBstr text = win32::CopyToBstr(url);
        const win32::UniqueBstr context = win32::CopyToBstr(L"http://example.test/opener");
        // In contrast to the navigation events, this one passes its strings and flags directly,
        // not by reference. The last slot, meant for the object of the new window, stays empty.
        EXPECT_EQ(S_OK,
            fake_->Fire(
                DISPID_NEWWINDOW3, {Text(text.get()), Text(context.get()), Int(flags), ByRefBool(&cancel), Empty()}));
        return cancel;
    }
    void CommandStateChange(LONG command, bool enable)
    {
        // The command comes first in the event's signature and therefore last here.
        EXPECT_EQ(S_OK, fake_->Fire(DISPID_COMMANDSTATECHANGE, {Bool(enable), Int(command)}));
    }

    // The returned pointer holds a reference of its own, so it can keep the site alive after the
    // element is gone; the test of late calls depends on that.
    template <class Interface>
    ComPointer<Interface> SiteAs(WebBrowser* browser, REFIID iid)
    {
        ComPointer<Interface> result;
        EXPECT_EQ(S_OK, browser->GetSite()->QueryInterface(iid, reinterpret_cast<void**>(result.Put())));
        return result;
    }

    FakeHolder<FakeWebBrowser> fake_;
};

TEST_F(WebBrowserTest, TheBrowserIsActivatedInPlaceConnectedAndSentToItsPage)
{
    RecordingWebBrowser* browser = ShowBrowser(L"http://example.test/start", L"TeskAgent/1.0");

    ASSERT_EQ(1u, factory_->requestedClasses.size());
    EXPECT_TRUE(factory_->requestedClasses[0] == CLSID_WebBrowser);
    EXPECT_TRUE(factory_->requestedInterfaces[0] == IID_IWebBrowser2);
    // Created before the first layout: the element has no size yet.
    const std::vector<std::string> creation = {"SetClientSite", "DoVerb -5 0,0,0,0", "SetObjectRects 0,0,0,0 0,0,0,0",
        "RegisterAsDropTarget false", "Navigate about:blank", "Advise 34A715A0-6587", "OnAmbientPropertyChange -5513",
        "Navigate http://example.test/start"};
    // Guards the iterator arithmetic below, which would run past the end of a shorter journal.
    ASSERT_LE(creation.size(), fake_->journal.size());
    EXPECT_EQ(creation, std::vector<std::string>(fake_->journal.begin(), fake_->journal.begin() + creation.size()));
    EXPECT_EQ(L"TeskAgent/1.0", fake_->ambientUserAgent) << "the sink answers the ambient user agent";
    EXPECT_EQ(std::vector<std::string> {"SetObjectRects 0,0,200,120 0,0,200,120"},
        std::vector<std::string>(fake_->journal.begin() + creation.size(), fake_->journal.end()))
        << "the layout places the browser in the wrapper";

    // Three windows are nested: the test window holds the wrapper, and the wrapper holds the
    // browser's window. GetOwnHwnd gives the innermost one, not the wrapper.
    const HWND wrapper = browser->GetControlHost().GetWrapperWindow();
    EXPECT_EQ(fake_->window, browser->GetOwnHwnd());
    EXPECT_EQ(wrapper, GetParent(fake_->window));
    EXPECT_EQ(window_->GetWindow(), GetParent(wrapper));
    EXPECT_EQ(browser, GetOwningElement(fake_->window));
    EXPECT_TRUE(fake_->sinkInterface == DIID_DWebBrowserEvents2);
    EXPECT_FALSE(browser->GetBackEnabled());
    EXPECT_FALSE(browser->GetForwardEnabled());

    // What the browser learnt from the site while it activated.
    EXPECT_EQ(nullptr, fake_->contextFrame.Get());
    HWND siteWindow = nullptr;
    ComPointer<IOleInPlaceSite> inPlaceSite = SiteAs<IOleInPlaceSite>(browser, IID_IOleInPlaceSite);
    EXPECT_EQ(S_OK, inPlaceSite->GetWindow(&siteWindow));
    EXPECT_EQ(wrapper, siteWindow);
    RECT position = {}, clip = {};
    // Both pointers start out as something other than null, so the null checks below prove that
    // the site wrote them.
    IOleInPlaceFrame* frame = reinterpret_cast<IOleInPlaceFrame*>(1);
    IOleInPlaceUIWindow* document = reinterpret_cast<IOleInPlaceUIWindow*>(1);
    OLEINPLACEFRAMEINFO info = {};
    info.cb = sizeof(info);
    EXPECT_EQ(S_OK, inPlaceSite->GetWindowContext(&frame, &document, &position, &clip, &info));
    EXPECT_EQ(nullptr, frame);
    EXPECT_EQ(nullptr, document);
    EXPECT_EQ("0,0,200,120", RectText(position)) << "where the browser sits in the wrapper";
    EXPECT_EQ("0,0,200,120", RectText(clip));
}

TEST_F(WebBrowserTest, PropertiesHaveTheirDefaultsAndRefuseBadValues)
{
    // This element is never shown, so there is no browser behind it and the properties work on
    // stored values alone.
    RecordingWebBrowser browser;
    struct Case {
        const wchar_t* name;
        const wchar_t* initial;
        const wchar_t* set;
        int32_t result;
        const wchar_t* after;
    };
    // The rows run in order on one object: the second row expects the false left by the first, and
    // a refused value must leave that in place.
    const Case cases[] = {
        {L"HasScrollBars", L"true", L"false", kErrorNone, L"false"},
        {L"HasScrollBars", L"false", L"yes", kErrorInvalidValue, L"false"},
        {L"CanSelectContent", L"true", L"false", kErrorNone, L"false"},
        {L"Url", L"", L"http://example.test/", kErrorNone, L"http://example.test/"},
        {L"UserAgent", L"", L"Agent", kErrorNone, L"Agent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name) + " = " + Narrow(c.set));
        WideString value;
        ASSERT_TRUE(browser.GetProperty(c.name, value));
        EXPECT_EQ(std::wstring(c.initial), value.CStr());
        EXPECT_EQ(c.result, browser.SetProperty(c.name, c.set));
        ASSERT_TRUE(browser.GetProperty(c.name, value));
        EXPECT_EQ(std::wstring(c.after), value.CStr());
    }
    PointerArray names;
    browser.EnumPropertyNames(names);
    // At least four names are needed for the loop below. The element's own properties come first
    // and in this order; inherited ones may follow.
    ASSERT_LE(4, names.GetCount());
    const wchar_t* const expected[] = {L"HasScrollBars", L"CanSelectContent", L"Url", L"UserAgent"};
    for (int32_t index = 0; index < 4; ++index)
        EXPECT_EQ(std::wstring(expected[index]), static_cast<const wchar_t*>(names.At(index)));
    EXPECT_STREQ(L"WebBrowser", browser.GetTypeName());
    EXPECT_EQ(&browser, browser.QueryType(WebBrowser::GetClassTypeId()));
    EXPECT_TRUE(browser.WantsTabKey() && browser.WantsEnterKey() && browser.WantsCharacters());
}

TEST_F(WebBrowserTest, ChangesThatAffectTheDocumentNavigateAgain)
{
    RecordingWebBrowser* browser = ShowBrowser(L"http://example.test/a");
    fake_->journal.clear();
    struct Case {
        const wchar_t* name;
        const wchar_t* value;
        std::vector<std::string> calls;
    };
    // The rows build on each other. Setting Url navigates even when the text is the same, while
    // the other properties act only on a real change, as the repeated rows with no calls show. A
    // new user agent is announced without loading the page again, and an empty address leads to
    // the blank page. The later reloads use address b, which the second row set.
    const Case cases[] = {
        {L"Url", L"http://example.test/a", {"Navigate http://example.test/a"}},  // the same text reloads
        {L"Url", L"http://example.test/b", {"Navigate http://example.test/b"}},
        {L"HasScrollBars", L"false", {"Navigate http://example.test/b"}},
        {L"HasScrollBars", L"false", {}},
        {L"CanSelectContent", L"false", {"Navigate http://example.test/b"}},
        {L"CanSelectContent", L"false", {}},
        {L"UserAgent", L"Agent/2", {"OnAmbientPropertyChange -5513"}},
        {L"UserAgent", L"Agent/2", {}},
        {L"Url", L"", {"Navigate about:blank"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name) + " = " + Narrow(c.value));
        fake_->journal.clear();
        EXPECT_EQ(kErrorNone, browser->SetProperty(c.name, c.value));
        EXPECT_EQ(c.calls, fake_->journal);
    }
    EXPECT_EQ(L"Agent/2", fake_->ambientUserAgent);

    // An empty user agent leaves the browser its own.
    fake_->ambientUserAgent = L"unchanged";
    EXPECT_EQ(kErrorNone, browser->SetProperty(L"UserAgent", L""));
    EXPECT_EQ(L"", fake_->ambientUserAgent) << "the sink answers nothing";
}

TEST_F(WebBrowserTest, HostFlagsFollowScrollBarsAndSelection)
{
    RecordingWebBrowser* browser = ShowBrowser();
    ComPointer<IDocHostUIHandler> handler = SiteAs<IDocHostUIHandler>(browser, IID_IDocHostUIHandler);
    struct Case {
        bool scrollBars;
        bool selectable;
        DWORD flags;
    };
    // Each flag switches something off, so it is set when its property is false. With both
    // properties true the base value 0x01000206 stands alone.
    const Case cases[] = {
        {true, true, 0x01000206},
        {false, true, 0x01000206 | DOCHOSTUIFLAG_SCROLL_NO},
        {true, false, 0x01000206 | DOCHOSTUIFLAG_DIALOG},
        {false, false, 0x01000206 | DOCHOSTUIFLAG_SCROLL_NO | DOCHOSTUIFLAG_DIALOG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scrollBars) + std::to_string(c.selectable));
        browser->SetHasScrollBars(c.scrollBars);
        browser->SetCanSelectContent(c.selectable);
        DOCHOSTUIINFO info = {};
        info.cbSize = sizeof(info);
        // A junk value that GetHostInfo has to replace with the default.
        info.dwDoubleClick = 99;
        EXPECT_EQ(S_OK, handler->GetHostInfo(&info));
        EXPECT_EQ(c.flags, info.dwFlags);
        EXPECT_EQ(static_cast<DWORD>(DOCHOSTUIDBLCLK_DEFAULT), info.dwDoubleClick);
    }
}

TEST_F(WebBrowserTest, NavigationEventsReachTheHooksAndCanCancel)
{
    RecordingWebBrowser* browser = ShowBrowser(L"http://example.test/");
    IDispatch* top = AsDispatch(fake_.Get());
    // An event counts as top level when its source is the hosted browser itself. This second
    // object plays a frame inside the page, so its events must be reported as a frame's.
    FakeHolder<FakeWebBrowser> frame;

    // Nothing counts before the first BeforeNavigate2 of this browser.
    EXPECT_EQ(S_OK, fake_->Fire(DISPID_DOWNLOADBEGIN, {}));
    Completed(DISPID_NAVIGATECOMPLETE2, top, L"http://example.test/early");
    CommandStateChange(2, true);
    EXPECT_EQ(kUntouched, NavigateError(top, L"http://example.test/early", 404));
    EXPECT_TRUE(browser->journal.empty());

    // These two calls open two navigations, one for the page and one for its frame. The download
    // events in between have counts of their own and do not close either of them.
    EXPECT_EQ(VARIANT_FALSE, BeforeNavigate(top, L"http://example.test/"));
    EXPECT_EQ(VARIANT_FALSE, BeforeNavigate(AsDispatch(frame.Get()), L"http://example.test/frame"));
    EXPECT_EQ(S_OK, fake_->Fire(DISPID_DOWNLOADBEGIN, {}));
    EXPECT_EQ(S_OK, fake_->Fire(DISPID_DOWNLOADBEGIN, {}));
    EXPECT_EQ(S_OK, fake_->Fire(DISPID_DOWNLOADCOMPLETE, {}));
    Completed(DISPID_NAVIGATECOMPLETE2, AsDispatch(frame.Get()), L"http://example.test/frame");
    Completed(DISPID_NAVIGATECOMPLETE2, top, L"http://example.test/");
    // Two navigations were begun and two completed, so 2 - 2 = 0 are open.
    EXPECT_EQ(0, browser->GetOpenNavigations());
    // One completion more than navigations begun: not ours to report.
    Completed(DISPID_NAVIGATECOMPLETE2, top, L"http://example.test/extra");
    // DocumentComplete does not depend on the number of open navigations, so it is reported
    // although none is left.
    Completed(DISPID_DOCUMENTCOMPLETE, top, L"http://example.test/");

    // A refused navigation still counts as open. The first error therefore closes it and gets an
    // answer, while the second finds nothing open and leaves the cancel flag alone.
    browser->allowNavigation = false;
    EXPECT_EQ(VARIANT_TRUE, BeforeNavigate(top, L"http://example.test/forbidden"));
    // Logged as 1/0 and not 3/1, because the new navigation cleared the download counts left from
    // the page before.
    EXPECT_EQ(S_OK, fake_->Fire(DISPID_DOWNLOADBEGIN, {})) << "counts start again";
    browser->allowErrorPage = false;
    EXPECT_EQ(VARIANT_TRUE, NavigateError(top, L"http://example.test/forbidden", 404));
    EXPECT_EQ(kUntouched, NavigateError(top, L"http://example.test/forbidden", 404)) << "no navigation left open";

    const std::vector<std::string> expected = {
        "BeforeNavigate http://example.test/ top",
        "BeforeNavigate http://example.test/frame frame",
        "DownloadBegin 1/0",
        "DownloadBegin 2/0",
        "DownloadComplete 2/1",
        "NavigateComplete http://example.test/frame frame",
        "NavigateComplete http://example.test/ top",
        "DocumentComplete http://example.test/ top",
        "BeforeNavigate http://example.test/forbidden top",
        "DownloadBegin 1/0",
        "NavigateError 404 http://example.test/forbidden top",
    };
    EXPECT_EQ(expected, browser->journal);
}

TEST_F(WebBrowserTest, EventsWhoseParametersDoNotMatchAreIgnored)
{
    RecordingWebBrowser* browser = ShowBrowser();
    IDispatch* top = AsDispatch(fake_.Get());

    // Wrong count: nothing is reported, but the browser has started navigating.
    EXPECT_EQ(kUntouched, BeforeNavigate(top, L"http://example.test/", 1));
    // Only the first of these two is logged, as 1/0. The second carries an argument that the event
    // does not have, so it is dropped and not counted.
    EXPECT_EQ(S_OK, fake_->Fire(DISPID_DOWNLOADBEGIN, {}));
    EXPECT_EQ(S_OK, fake_->Fire(DISPID_DOWNLOADBEGIN, {Int(1)}));
    // Wrong types.
    const win32::UniqueBstr url = win32::CopyToBstr(L"http://example.test/");
    VARIANT plainUrl = Text(url.get());
    // The address arrives as a plain string where a reference to a variant is expected.
    EXPECT_EQ(S_OK, fake_->Fire(DISPID_NAVIGATECOMPLETE2, {plainUrl, Dispatch(top)}));
    // The enabled state arrives as a number where a boolean is expected.
    EXPECT_EQ(S_OK, fake_->Fire(DISPID_COMMANDSTATECHANGE, {Int(1), Int(2)}));
    VARIANT_BOOL cancel = kUntouched;
    // Here the cancel flag is a plain boolean, so there is nowhere to write an answer. In the next
    // event it is a proper reference, but the flags are a boolean instead of a number.
    EXPECT_EQ(S_OK, fake_->Fire(DISPID_NEWWINDOW3, {Text(url.get()), Empty(), Int(0), Bool(false), Empty()}));
    EXPECT_EQ(
        S_OK, fake_->Fire(DISPID_NEWWINDOW3, {Text(url.get()), Empty(), Bool(true), ByRefBool(&cancel), Empty()}));
    EXPECT_EQ(kUntouched, cancel);
    // Unknown events and a missing parameter block.
    EXPECT_EQ(S_OK, fake_->Fire(9999, {}));
    // A missing parameter block is an error for the caller, unlike the mismatched events above,
    // which are all answered with S_OK and dropped.
    EXPECT_EQ(E_INVALIDARG,
        browser->GetSite()->Invoke(
            DISPID_DOWNLOADBEGIN, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr));

    EXPECT_EQ(std::vector<std::string> {"DownloadBegin 1/0"}, browser->journal);
}

TEST_F(WebBrowserTest, OnlyWindowsTheUserAskedForOpen)
{
    RecordingWebBrowser* browser = ShowBrowser();
    struct Case {
        LONG flags;
        VARIANT_BOOL cancel;
    };
    // NWMF_USERINITED decides alone: with it the window may open, with or without NWMF_FIRST, and
    // without it the window is cancelled whatever else is set.
    const Case cases[] = {
        {NWMF_USERINITED, VARIANT_FALSE},
        {NWMF_USERINITED | NWMF_FIRST, VARIANT_FALSE},
        {0, VARIANT_TRUE},
        {NWMF_UNLOADING | NWMF_FIRST, VARIANT_TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Not tied to a navigation of the browser's own.
        EXPECT_EQ(c.cancel, NewWindow(L"http://example.test/popup", c.flags));
    }
    // One line for each case, since refused windows are journaled as well as allowed ones.
    EXPECT_EQ(4u, browser->journal.size());
}

TEST_F(WebBrowserTest, BackAndForwardFollowTheCommandStates)
{
    RecordingWebBrowser* browser = ShowBrowser();
    // Needed first, because command states are ignored until the browser has begun a navigation.
    EXPECT_EQ(VARIANT_FALSE, BeforeNavigate(AsDispatch(fake_.Get()), L"http://example.test/"));
    // Five changes give three lines: enabling back a second time changes nothing, and
    // CSC_UPDATECOMMANDS concerns neither direction.
    CommandStateChange(CSC_NAVIGATEBACK, true);
    CommandStateChange(CSC_NAVIGATEBACK, true);
    CommandStateChange(CSC_UPDATECOMMANDS, false);
    CommandStateChange(CSC_NAVIGATEFORWARD, true);
    CommandStateChange(CSC_NAVIGATEBACK, false);
    const std::vector<std::string> expected = {
        "BeforeNavigate http://example.test/ top",
        "NavigationState back on forward off",
        "NavigationState back on forward on",
        "NavigationState back off forward on",
    };
    EXPECT_EQ(expected, browser->journal);

    // A new browser starts without history.
    browser->journal.clear();
    // Making the windows again replaces the hosted browser and clears both states. Forward was
    // still on, so the reset is itself a change and is reported once.
    browser->GetControlHost().CreateWindows();
    EXPECT_EQ(std::vector<std::string> {"NavigationState back off forward off"}, browser->journal);
    // The new browser has to begin a navigation of its own before its events count; the one begun
    // before the replacement no longer does.
    EXPECT_EQ(S_OK, fake_->Fire(DISPID_DOWNLOADBEGIN, {}));
    EXPECT_EQ(1u, browser->journal.size()) << "no navigation seen by the new browser yet";
}

TEST_F(WebBrowserTest, TheSiteAnswersTheDocumentHostQuestions)
{
    RecordingWebBrowser* browser = ShowBrowser();
    WebBrowserSite* site = browser->GetSite();

    // Interfaces of the site; all lead to one object.
    const struct {
        IID iid;
        bool answered;
    } interfaces[] = {
        {IID_IUnknown, true},
        {IID_IOleClientSite, true},
        {IID_IOleWindow, true},
        {IID_IOleInPlaceSite, true},
        {IID_IDocHostUIHandler, true},
        {kIidDocHostShowUI, true},
        {IID_IServiceProvider, true},
        {kSidElementBehaviorFactory, true},
        {IID_IOleCommandTarget, true},
        {IID_IDispatch, true},
        {IID_IOleControlSite, false},
        {IID_IOleInPlaceFrame, false},
        {DIID_DWebBrowserEvents2, true},
    };
    for (const auto& entry : interfaces) {
        SCOPED_TRACE(entry.iid.Data1);
        ComPointer<IUnknown> object;
        // For an interface that the site does not have, the pointer must be null as well as the
        // result being E_NOINTERFACE.
        EXPECT_EQ(entry.answered ? S_OK : E_NOINTERFACE,
            site->QueryInterface(entry.iid, reinterpret_cast<void**>(object.Put())));
        EXPECT_EQ(entry.answered, object.Get() != nullptr);
        if (object) {
            EXPECT_TRUE(IsSameComObject(object.Get(), site->AsClientSite()));
        }
    }
    EXPECT_EQ(E_INVALIDARG, site->QueryInterface(IID_IUnknown, nullptr));

    ComPointer<IDocHostUIHandler> handler = SiteAs<IDocHostUIHandler>(browser, IID_IDocHostUIHandler);
    POINT point = {1, 1};
    EXPECT_EQ(S_OK, handler->ShowContextMenu(0, &point, nullptr, nullptr)) << "handled: no menu";
    // S_FALSE tells the browser that the host shows no interface of its own, so the browser is to
    // use its own.
    EXPECT_EQ(S_FALSE, handler->ShowUI(0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(E_NOTIMPL, handler->TranslateAccelerator(nullptr, nullptr, 0));
    // Not null at first, so the check below shows that a refused request still clears the out
    // pointer.
    IDispatch* external = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(E_NOTIMPL, handler->GetExternal(&external));
    EXPECT_EQ(nullptr, external);
    FakeHolder<FakeWebBrowser> externalObject;
    browser->SetExternal(AsDispatch(externalObject.Get()));
    EXPECT_EQ(S_OK, handler->GetExternal(&external));
    EXPECT_EQ(AsDispatch(externalObject.Get()), external);
    // GetExternal hands out a counted reference, which the caller has to release. The element then
    // lets go of the object too, before the holder goes out of scope.
    external->Release();
    browser->SetExternal(nullptr);

    ComPointer<IDocHostShowUI> showUi = SiteAs<IDocHostShowUI>(browser, kIidDocHostShowUI);
    LRESULT result = 0;
    EXPECT_EQ(E_NOTIMPL, showUi->ShowMessage(nullptr, nullptr, nullptr, 0, nullptr, 0, &result));
    EXPECT_EQ(S_OK, showUi->ShowHelp(nullptr, nullptr, 0, 0, point, nullptr));
    EXPECT_EQ(std::vector<std::string> {"ShowHelp"}, browser->journal);

    ComPointer<IServiceProvider> services = SiteAs<IServiceProvider>(browser, IID_IServiceProvider);
    ComPointer<IUnknown> factory;
    // The site offers itself as this service, so the result must be the same COM object. A request
    // for another service is refused and leaves the pointer null.
    EXPECT_EQ(S_OK,
        services->QueryService(
            kSidElementBehaviorFactory, kSidElementBehaviorFactory, reinterpret_cast<void**>(factory.Put())));
    EXPECT_TRUE(IsSameComObject(factory.Get(), site->AsClientSite()));
    ComPointer<IUnknown> other;
    EXPECT_EQ(
        E_NOTIMPL, services->QueryService(IID_IOleCommandTarget, IID_IUnknown, reinterpret_cast<void**>(other.Put())));
    EXPECT_EQ(nullptr, other.Get());

    ComPointer<IOleClientSite> clientSite = SiteAs<IOleClientSite>(browser, IID_IOleClientSite);
    IOleContainer* container = nullptr;
    EXPECT_EQ(E_NOTIMPL, clientSite->GetContainer(&container));
    EXPECT_EQ(S_OK, clientSite->ShowObject());
}

TEST_F(WebBrowserTest, ScriptErrorsRunOnWithoutADialogAndOtherCommandsAreRefused)
{
    RecordingWebBrowser* browser = ShowBrowser();
    ComPointer<IOleCommandTarget> target = SiteAs<IOleCommandTarget>(browser, IID_IOleCommandTarget);
    // Any GUID other than that of the document host's command group would do here.
    const GUID otherGroup = IID_IOleCommandTarget;
    struct Case {
        const GUID* group;
        DWORD command;
        HRESULT exec;
        HRESULT queryStatus;
        bool continueScripts;
    };
    // Only the script error command of the document host's group is carried out. A known group
    // with another command gives NOTSUPPORTED, as does the null group, which stands for the
    // standard commands, while a foreign group gives UNKNOWNGROUP. QueryStatus reports no support
    // even for the command that Exec handles.
    const Case cases[] = {
        {&kCgidDocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR, S_OK, OLECMDERR_E_NOTSUPPORTED, true},
        {&kCgidDocHostCommandHandler, OLECMDID_SHOWMESSAGE, OLECMDERR_E_NOTSUPPORTED, OLECMDERR_E_NOTSUPPORTED, false},
        {nullptr, OLECMDID_SHOWSCRIPTERROR, OLECMDERR_E_NOTSUPPORTED, OLECMDERR_E_NOTSUPPORTED, false},
        {&otherGroup, OLECMDID_SHOWSCRIPTERROR, OLECMDERR_E_UNKNOWNGROUP, OLECMDERR_E_UNKNOWNGROUP, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        OwnedVariant out;
        // An integer in the out value shows whether Exec touched it: an answer turns it into a
        // boolean, and a refusal must leave the integer as it was.
        out.SetInt(5);
        EXPECT_EQ(c.exec, target->Exec(c.group, c.command, 0, nullptr, out.Get()));
        if (c.continueScripts) {
            EXPECT_EQ(VT_BOOL, out.Get()->vt);
            EXPECT_EQ(VARIANT_TRUE, out.Get()->boolVal);
        } else {
            EXPECT_EQ(VT_I4, out.Get()->vt) << "left alone";
        }
        // Both entries start with a flag set, so the zeros below prove that the flags are cleared
        // even when the call returns an error.
        OLECMD commands[2] = {{c.command, OLECMDF_SUPPORTED}, {1, OLECMDF_ENABLED}};
        EXPECT_EQ(c.queryStatus, target->QueryStatus(c.group, 2, commands, nullptr));
        EXPECT_EQ(0u, commands[0].cmdf);
        EXPECT_EQ(0u, commands[1].cmdf);
    }
    // No out value: nothing to answer with.
    EXPECT_EQ(OLECMDERR_E_NOTSUPPORTED,
        target->Exec(&kCgidDocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR, 0, nullptr, nullptr));
}

TEST_F(WebBrowserTest, FocusActivatesTheBrowserUiAndTheBrowserCanTakeTheFocus)
{
    RecordingWebBrowser* browser = ShowBrowser();
    fake_->journal.clear();
    SetFocusElement(browser);
    // Taking the focus activates the browser's interface, and losing it must deactivate that
    // again; the second comparison therefore covers both steps in order.
    EXPECT_EQ(std::vector<std::string> {"DoVerb -4 null"}, fake_->journal);
    SetFocusElement(nullptr);
    EXPECT_EQ((std::vector<std::string> {"DoVerb -4 null", "UIDeactivate"}), fake_->journal);

    // The browser activating its own UI (a click on the page) makes the
    // element the focus element.
    ComPointer<IOleInPlaceSite> site = SiteAs<IOleInPlaceSite>(browser, IID_IOleInPlaceSite);
    EXPECT_EQ(S_OK, site->OnUIActivate());
    EXPECT_EQ(browser, GetFocusElement());
    // The focus element is state that lies outside the window, so it is cleared before the browser
    // element goes away with the test.
    SetFocusElement(nullptr);
}

TEST_F(WebBrowserTest, TheBrowserSeesKeysFirst)
{
    RecordingWebBrowser* browser = ShowBrowser();
    MSG message = {fake_->window, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    // S_OK means that the browser used the key, so the message must go no further. S_FALSE means
    // that it did not, and PreTranslateMessage returns false to leave the message to the normal
    // handling.
    fake_->translateAcceleratorResult = S_OK;
    EXPECT_TRUE(browser->PreTranslateMessage(&message));
    fake_->translateAcceleratorResult = S_FALSE;
    EXPECT_FALSE(browser->PreTranslateMessage(&message));
    // 256 is WM_KEYDOWN in decimal. The browser was asked both times, also when it had no use for
    // the key.
    EXPECT_EQ(2u, fake_->JournalOf("TranslateAccelerator 256").size());
}

// Global because a window procedure is a plain function and has no access to the test object; the
// test clears it before use.
std::vector<std::string> g_wheelJournal;

LRESULT CALLBACK WheelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEWHEEL) {
        // The halves are signed 16-bit numbers. Without the casts a delta of -120 would be logged
        // as 65416, and positions on a screen left of or above the main one would come out wrong
        // as well.
        g_wheelJournal.push_back("wheel " + std::to_string(static_cast<short>(HIWORD(wParam))) + " at " +
            std::to_string(static_cast<short>(LOWORD(lParam))) + "," +
            std::to_string(static_cast<short>(HIWORD(lParam))));
        // Ends the message here. DefWindowProcW would pass the wheel on to the parent window, and
        // since the document uses the same procedure as the frame inside it, one turn would be
        // logged twice.
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(WebBrowserTest, TheWheelGoesToTheDeepestBrowserWindowUnderThePointer)
{
    RecordingWebBrowser* browser = ShowBrowser();
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &WheelProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TeskWebBrowserTestDocument";
    RegisterClassExW(&windowClass);
    // The document window inside the browser window, and a frame inside that.
    const HWND document = CreateWindowExW(0, windowClass.lpszClassName, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 200, 120,
        fake_->window, nullptr, windowClass.hInstance, nullptr);
    const HWND innerFrame = CreateWindowExW(0, windowClass.lpszClassName, nullptr, WS_CHILD | WS_VISIBLE, 100, 60, 100,
        60, document, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(nullptr, innerFrame);
    g_wheelJournal.clear();

    // This point lies in the inner frame, which covers 100 to 200 across and 60 to 120 down. The
    // second point, 20,20, lies outside it and hits the document alone.
    POINT inFrame = {150, 80};
    // Wheel positions are screen coordinates, both in the element's call and in WM_MOUSEWHEEL, so
    // the journal must show exactly the converted values.
    ClientToScreen(fake_->window, &inFrame);
    Point at(inFrame.x, inFrame.y);
    EXPECT_FALSE(browser->OnMouseWheel(-120, &at, browser)) << "handled";
    POINT inDocument = {20, 20};
    ClientToScreen(fake_->window, &inDocument);
    Point there(inDocument.x, inDocument.y);
    EXPECT_FALSE(browser->OnMouseWheel(240, &there, browser));
    const std::vector<std::string> expected = {
        "wheel -120 at " + std::to_string(inFrame.x) + "," + std::to_string(inFrame.y),
        "wheel 240 at " + std::to_string(inDocument.x) + "," + std::to_string(inDocument.y),
    };
    EXPECT_EQ(expected, g_wheelJournal);
    // Destroying the document destroys the frame inside it too.
    DestroyWindow(document);

    WebBrowser windowless;
    EXPECT_TRUE(windowless.OnMouseWheel(120, &at, &windowless)) << "no browser: the wheel bubbles on";
}

TEST_F(WebBrowserTest, TheBrowserIsLetGoWhenTheElementGoes)
{
    ShowBrowser();
    fake_->journal.clear();
    window_.reset();
    PumpMessages();
    // The events are disconnected before the site is withdrawn. After both calls the browser holds
    // no reference to the site, so the count of live sites can drop to zero.
    EXPECT_EQ((std::vector<std::string> {"Unadvise 90", "SetClientSite null"}), fake_->journal);
    EXPECT_EQ(nullptr, fake_->site.Get());
    EXPECT_EQ(nullptr, fake_->sink.Get());
    EXPECT_EQ(0, ActiveXHostSite::GetLiveCount());
}

TEST_F(WebBrowserTest, ALateCallFromTheBrowserFindsNoElement)
{
    RecordingWebBrowser* browser = ShowBrowser();
    // A browser that keeps its site and sink beyond the element's life.
    ComPointer<IOleClientSite> keptSite(fake_->site.Get());
    ComPointer<IDispatch> keptSink(fake_->sink.Get());
    ComPointer<IOleInPlaceSite> keptInPlace = SiteAs<IOleInPlaceSite>(browser, IID_IOleInPlaceSite);
    ComPointer<IDocHostUIHandler> keptHandler = SiteAs<IDocHostUIHandler>(browser, IID_IDocHostUIHandler);
    window_.reset();
    PumpMessages();
    ASSERT_EQ(1, ActiveXHostSite::GetLiveCount());

    // Preset to a value other than null, so the check shows that the failing call clears the
    // handle.
    HWND window = reinterpret_cast<HWND>(1);
    EXPECT_EQ(E_FAIL, keptInPlace->GetWindow(&window));
    EXPECT_EQ(nullptr, window);
    // The call still succeeds for the browser, but with no element behind the site there is
    // nothing to give the focus to.
    EXPECT_EQ(S_OK, keptInPlace->OnUIActivate());
    EXPECT_EQ(nullptr, GetFocusElement());
    // Numbers that must be overwritten: without an element the position is an empty rectangle, not
    // whatever the caller passed in. The null frame info below is accepted too.
    RECT position = {1, 2, 3, 4}, clip = {};
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* document = nullptr;
    EXPECT_EQ(S_OK, keptInPlace->GetWindowContext(&frame, &document, &position, &clip, nullptr));
    EXPECT_EQ("0,0,0,0", RectText(position));
    DOCHOSTUIINFO info = {};
    info.cbSize = sizeof(info);
    EXPECT_EQ(S_OK, keptHandler->GetHostInfo(&info));
    // The element's scroll bar and selection settings can no longer be asked, so only the base
    // flags remain.
    EXPECT_EQ(WebBrowser::kBaseHostFlags, info.dwFlags);
    LPOLESTR key = nullptr;
    // The result is not checked because it depends on the registry; the call only has to work
    // without an element. CoTaskMemFree accepts null in case no path came back.
    keptHandler->GetOptionKeyPath(&key, 0);
    CoTaskMemFree(key);

    VARIANT_BOOL cancel = kUntouched;
    const win32::UniqueBstr url = win32::CopyToBstr(L"http://example.test/late");
    VARIANT urlValue = Text(url.get());
    VARIANT none = Empty();
    // Built by hand and sent straight to the kept sink, because the fake gave up its own sink when
    // it was disconnected.
    std::vector<VARIANT> arguments = {ByRefBool(&cancel), ByRefVariant(&none), ByRefVariant(&none), ByRefVariant(&none),
        ByRefVariant(&none), ByRefVariant(&urlValue), Dispatch(AsDispatch(fake_.Get()))};
    DISPPARAMS parameters = {arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
    EXPECT_EQ(S_OK,
        keptSink->Invoke(DISPID_BEFORENAVIGATE2, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr));
    EXPECT_EQ(kUntouched, cancel) << "no element to ask";
    VARIANT agent = Empty();
    DISPPARAMS noArguments = {nullptr, nullptr, 0, 0};
    EXPECT_EQ(S_OK,
        keptSink->Invoke(
            DISPID_AMBIENT_USERAGENT, IID_NULL, 0, DISPATCH_PROPERTYGET, &noArguments, &agent, nullptr, nullptr));
    // An ambient property that nobody can answer leaves the result empty, while the call itself
    // succeeds.
    EXPECT_EQ(VT_EMPTY, agent.vt);

    keptSite.Assign(nullptr);
    keptSink.Assign(nullptr);
    keptInPlace.Assign(nullptr);
    keptHandler.Assign(nullptr);
    EXPECT_EQ(0, ActiveXHostSite::GetLiveCount()) << "the last reference frees the site";
}

TEST_F(WebBrowserTest, ABrowserThatCannotBeActivatedLeavesTheElementEmpty)
{
    struct Case {
        const char* name;
        bool offer;
        HRESULT setClientSite;
        HRESULT doVerb;
        std::vector<std::string> calls;
    };
    // Each row fails one stage later than the row before, and its calls show how far the creation
    // came. Once SetClientSite has been tried, even if it was refused, the site is taken back with
    // a null one.
    const Case cases[] = {
        {"not registered", false, S_OK, S_OK, {}},
        {"site refused", true, E_FAIL, S_OK, {"SetClientSite", "SetClientSite null"}},
        {"activation refused", true, S_OK, E_FAIL, {"SetClientSite", "DoVerb -5 0,0,0,0", "SetClientSite null"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fake for each case, so that its results and journal do not carry over from the one
        // before.
        FakeHolder<FakeWebBrowser> fake;
        fake->setClientSiteResult = c.setClientSite;
        fake->doVerbResult = c.doVerb;
        factory_->Offer(c.offer ? fake.Unknown() : nullptr);
        auto* browser = new RecordingWebBrowser;
        ShowAlone(browser);
        EXPECT_EQ(nullptr, browser->GetOwnHwnd());
        EXPECT_EQ(nullptr, browser->GetControlHost().GetWrapperWindow());
        EXPECT_EQ(nullptr, browser->GetBrowser()) << "nothing is kept of a browser without a window";
        EXPECT_EQ(c.calls, fake->journal);
        // The address is stored and can be read back although there is no browser to send it to.
        EXPECT_EQ(kErrorNone, browser->SetProperty(L"Url", L"http://example.test/later"));
        EXPECT_STREQ(L"http://example.test/later", browser->GetUrl());
        // The fake is withdrawn from the factory and the window is destroyed before the holder
        // goes out of scope, so the next case starts with neither.
        factory_->Offer(nullptr);
        window_.reset();
        PumpMessages();
    }
}

TEST_F(WebBrowserTest, WithoutTheEventConnectionTheBrowserStillShowsItsPage)
{
    // Set before ShowBrowser, because the event connection is attempted while the browser is being
    // created.
    fake_->adviseResult = E_FAIL;
    RecordingWebBrowser* browser = ShowBrowser(L"http://example.test/");
    EXPECT_EQ(fake_->window, browser->GetOwnHwnd());
    // A cookie of zero means that there is no connection. The teardown goes by that and skips
    // Unadvise, but the site is still withdrawn.
    EXPECT_EQ(0u, browser->GetControlHost().GetEventCookie());
    EXPECT_EQ(1u, fake_->JournalOf("Navigate http://example.test/").size());
    window_.reset();
    PumpMessages();
    EXPECT_TRUE(fake_->JournalOf("Unadvise").empty()) << "nothing to disconnect";
    EXPECT_EQ("SetClientSite null", fake_->journal.back());
}

// The current user's key redirected to a key of the test's own, for as long
// as the object lives; the key is removed afterwards.
class RedirectedCurrentUserKey {
public:
    // The process id in the path keeps test programs that run at the same time from using, or
    // deleting, each other's key.
    RedirectedCurrentUserKey()
        : path_(L"Software\\TeskTests\\WebBrowserOptionKey" + std::to_wstring(GetCurrentProcessId()))
    {
        RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, root_.put(), nullptr);
        // The override holds for the whole process: from here on everything opened under
        // HKEY_CURRENT_USER lands below root_. It is tried only if the key could be created.
        redirected_ = root_ && RegOverridePredefKey(HKEY_CURRENT_USER, root_.get()) == ERROR_SUCCESS;
    }
    ~RedirectedCurrentUserKey()
    {
        // Must come first. While the redirection lasts, HKEY_CURRENT_USER means root_ itself, and
        // the deletion at the end would look for path_ in the wrong place.
        EndRedirection();
        // A key whose access list keeps us out gets one that lets us delete it.
        win32::UniqueRegKey optionKey;
        win32::UniqueLocalMemory descriptor;
        // The owner of a key may change its access list even when the list does not say so, which
        // is why asking for WRITE_DAC alone works here. If the test never created the key, the
        // open fails and this step is skipped.
        if (root_ &&
            RegOpenKeyExW(root_.get(), L"Software\\Kest Networks", 0, WRITE_DAC, optionKey.put()) == ERROR_SUCCESS &&
            ConvertStringSecurityDescriptorToSecurityDescriptorW(
                L"D:(A;;KA;;;WD)", SDDL_REVISION_1, reinterpret_cast<PSECURITY_DESCRIPTOR*>(descriptor.put()), nullptr))
            RegSetKeySecurity(optionKey.get(), DACL_SECURITY_INFORMATION, descriptor.get());
        // A deleted registry key stays around until its last handle is closed, so both handles are
        // closed before the tree is removed.
        optionKey.reset();
        root_.reset();
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    }
    // May be called more than once: the test ends the redirection itself, and the flag makes the
    // later call from the destructor do nothing.
    void EndRedirection()
    {
        if (redirected_)
            RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        redirected_ = false;
    }
    bool IsRedirected() const { return redirected_; }
    HKEY Root() const { return root_.get(); }

private:
    std::wstring path_;
    win32::UniqueRegKey root_;
    bool redirected_ = false;
};

TEST_F(WebBrowserTest, TheOptionKeyIsCreatedAndOpenedForReadingAndWritingOnly)
{
    RedirectedCurrentUserKey currentUser;
    // Stops the test before the browser is shown if the redirection failed; otherwise the option
    // key would be created among the user's real settings.
    ASSERT_TRUE(currentUser.IsRedirected());
    RecordingWebBrowser* browser = ShowBrowser();
    ComPointer<IDocHostUIHandler> handler = SiteAs<IDocHostUIHandler>(browser, IID_IDocHostUIHandler);

    // First use: the key is created.
    LPOLESTR path = nullptr;
    EXPECT_EQ(S_OK, handler->GetOptionKeyPath(&path, 0));
    ASSERT_NE(nullptr, path);
    EXPECT_STREQ(L"Software\\Kest Networks", path);
    // The path has 22 characters. With the terminating zero that makes 23 * 2 = 46 bytes.
    EXPECT_EQ(46u, (wcslen(path) + 1) * sizeof(wchar_t));
    // The site allocates the path for the caller, who has to free it with the COM task allocator.
    CoTaskMemFree(path);
    path = nullptr;

    // A key whose access list grants reading and writing and nothing more
    // (no deleting, no changing its security) is enough.
    win32::UniqueRegKey optionKey;
    ASSERT_EQ(ERROR_SUCCESS,
        RegOpenKeyExW(currentUser.Root(), L"Software\\Kest Networks", 0, KEY_ALL_ACCESS, optionKey.put()));
    win32::UniqueLocalMemory descriptor;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:P(A;;KRKW;;;WD)", SDDL_REVISION_1, reinterpret_cast<PSECURITY_DESCRIPTOR*>(descriptor.put()), nullptr));
    // The protected flag shuts out entries inherited from the parent key, which could otherwise
    // still grant full access and spoil the check below.
    ASSERT_EQ(ERROR_SUCCESS,
        RegSetKeySecurity(
            optionKey.get(), DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, descriptor.get()));
    optionKey.reset();
    win32::UniqueRegKey allAccess;
    // Proves that the restriction works. As full access is refused, the success that follows can
    // only come from asking for less.
    ASSERT_EQ(ERROR_ACCESS_DENIED,
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Kest Networks", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
            allAccess.put(), nullptr));
    EXPECT_EQ(S_OK, handler->GetOptionKeyPath(&path, 0));
    EXPECT_STREQ(L"Software\\Kest Networks", path);
    CoTaskMemFree(path);

    EXPECT_EQ(E_INVALIDARG, handler->GetOptionKeyPath(nullptr, 0));
    currentUser.EndRedirection();
}

// The system's own browser control. The test prefix has no HTML engine, so
// no page ever loads; the hosting itself is the system's.
class SystemWebBrowserTest : public tesk_test::HostedControlTest {};

TEST_F(SystemWebBrowserTest, TheSystemBrowserIsHostedInTheWrapperAndLetGoAgain)
{
    auto* browser = new RecordingWebBrowser;
    ASSERT_EQ(kErrorNone, browser->SetProperty(L"Url", L"about:blank"));
    // Filling both directions gives the browser the whole client area, which is where the 200 by
    // 120 checked below comes from.
    browser->SetFillHorizontal(true);
    browser->SetFillVertical(true);
    CreateWindowWith(browser);

    const HWND own = browser->GetOwnHwnd();
    ASSERT_NE(nullptr, own);
    ASSERT_NE(nullptr, browser->GetBrowser());
    EXPECT_EQ(browser->GetControlHost().GetWrapperWindow(), GetParent(own));
    EXPECT_EQ(browser, GetOwningElement(own));
    EXPECT_NE(0u, browser->GetControlHost().GetEventCookie()) << "the events are connected";
    RECT client = {};
    GetClientRect(own, &client);
    EXPECT_EQ("0,0,200,120", RectText(client));

    // Takes the real control through activating and deactivating its interface; there is no
    // journal here, so the calls only have to come through. The property change after it makes the
    // control navigate again.
    SetFocusElement(browser);
    SetFocusElement(nullptr);
    EXPECT_EQ(kErrorNone, browser->SetProperty(L"HasScrollBars", L"false"));
    window_.reset();
    PumpMessages();
    // The real control holds its references to the site like any COM client, so a count of zero
    // shows that it released all of them.
    EXPECT_EQ(0, ActiveXHostSite::GetLiveCount()) << "the browser gave its site back";
}

}  // namespace
}  // namespace tesk
