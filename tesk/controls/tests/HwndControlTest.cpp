/*
 * Checks how an element hosts a native window inside a wrapper window: how both are placed,
 * clipped, shown and enabled, how messages, focus and drags travel back to the element, and how
 * everything is torn down. A window class of the test's own notes what reaches the native
 * procedure in globals, while the probe element writes the calls it gets into a journal, so a test
 * can tell which side was reached. SetUp registers that class and clears the counters before a
 * test builds its window. Tests that loop over several windows reset window_ between rounds, so
 * that one round's windows do not mix with the next.
 */
#include "tesk/controls/hosted/HwndControl.h"

#include "tesk/controls/hosted/ChildHwnd.h"
#include "tesk/controls/hosted/ChildHwndDropTargetProxy.h"
#include "tesk/controls/tests/HostedControlFixture.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/WindowUtilities.h"
#include "tesk/core/windows/DragDropProxy.h"
#include "tesk/core/windows/TextDataObject.h"
#include "tesk/testsupport/RealInput.h"

#include <gtest/gtest.h>

#include <ole2.h>

#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::HostedControlTest;
using tesk_test::PumpMessages;
using tesk_test::RecordingPanel;
using tesk_test::ScrollingPanel;

// A native window class of the test's own, so that what reaches the
// control's own procedure can be counted.
int g_destroyCount = 0;
// WM_NCDESTROY is the last message a window gets. A count equal to g_destroyCount shows that this
// procedure was still being called at the very end of each control's life.
int g_ncDestroyCount = 0;
std::vector<UINT> g_nativeMessages;
// The font last set on a window of the class. It is shared by all of them, which is enough while a
// test looks at one control at a time, and the handle is not owned here.
HFONT g_nativeFont = nullptr;

LRESULT CALLBACK NativeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        ++g_destroyCount;
    if (message == WM_NCDESTROY)
        ++g_ncDestroyCount;
    // DefWindowProcW keeps no font, so the class has to remember the one it is sent and answer
    // WM_GETFONT with it. A test can then read back which handle really arrived.
    if (message == WM_SETFONT)
        g_nativeFont = reinterpret_cast<HFONT>(wParam);
    if (message == WM_GETFONT)
        return reinterpret_cast<LRESULT>(g_nativeFont);
    // Only these two messages are noted, which lets the tests compare the whole list instead of
    // searching it among layout and paint messages.
    if (message == WM_RBUTTONDOWN || message == WM_USER)
        g_nativeMessages.push_back(message);
    return DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t kNativeClass[] = L"TeskHwndControlTestNative";

// Called before each test. From the second call on, registration fails because the class exists in
// the process already; the result is not looked at, since the first registration stays in force.
void RegisterNativeClass()
{
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &NativeProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kNativeClass;
    RegisterClassExW(&windowClass);
}

// Each override answers a value of its own (5, 6, 9), so the result of SendMessageW shows which
// one the message went through.
class ProbeControl : public HwndControl {
public:
    ProbeControl() : HwndControl(kNativeClass) {}

    LRESULT OnControlCommand(WORD code, bool& handled) override
    {
        journal.push_back("Command " + std::to_string(code));
        handled = true;
        return 5;
    }
    LRESULT OnControlNotify(NMHDR* header, bool& handled) override
    {
        // NMHDR holds the code as an unsigned number, so the cast gives back the negative value
        // that was put in: -451 is noted as "Notify -451".
        journal.push_back("Notify " + std::to_string(static_cast<int>(header->code)));
        handled = true;
        return 6;
    }
    LRESULT FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        // Only WM_USER is swallowed, and only while the flag is set. Everything else has to go on
        // to the base class, whose own handling of focus and mouse messages the other tests rely
        // on.
        if (message == WM_USER && swallowUser) {
            handled = true;
            return 9;
        }
        return HwndControl::FilterMessage(message, wParam, lParam, handled);
    }
    int32_t OnDragOver(IDataObject*, DWORD, int32_t, int32_t, DWORD*, Element*) override
    {
        journal.push_back("DragOver");
        return DROPEFFECT_COPY;
    }
    int32_t OnDrop(IDataObject*, DWORD, int32_t, int32_t, DWORD*, Element*) override
    {
        journal.push_back("Drop");
        return DROPEFFECT_COPY;
    }
    void OnControlCreated() override { ++createdCount; }
    // Gives the native window a style bit that a test can look for, to show that the element's
    // choice reached window creation.
    uint32_t GetControlStyle() const override { return WS_TABSTOP; }

    bool swallowUser = false;
    int createdCount = 0;
    std::vector<std::string> journal;
};

class HwndControlTestCase : public HostedControlTest {
protected:
    void SetUp() override
    {
        HostedControlTest::SetUp();
        RegisterNativeClass();
        g_destroyCount = 0;
        g_ncDestroyCount = 0;
        g_nativeMessages.clear();
    }

    // A window holding a recording panel with one probe control in it.
    ProbeControl* CreateProbeWindow()
    {
        // The probe is added and given a size of at least 80 by 30 before the window is built, so
        // the first layout already has a visible area to place it in.
        panel_ = new RecordingPanel;
        auto* control = new ProbeControl;
        EXPECT_EQ(kErrorNone, panel_->AddChild(control));
        control->SetMinWidth(Dimension(80));
        control->SetMinHeight(Dimension(30));
        CreateWindowWith(panel_);
        return control;
    }

    RecordingPanel* panel_ = nullptr;
};

// The frame window stays hidden, so only the wrapper's own style tells.
bool IsVisibleStyle(HWND window)
{
    // Reads the window's own style bit. IsWindowVisible would also ask the parents and answer
    // false for everything under a hidden frame.
    return (GetWindowStyle(window) & WS_VISIBLE) != 0;
}

RECT RectInParent(HWND window)
{
    return GetWindowRectInParent(window);
}

void ExpectRect(const RECT& expected, const RECT& actual)
{
    // Compares side by side rather than the whole rectangle, so that a failure names the edge that
    // is off.
    EXPECT_EQ(expected.left, actual.left);
    EXPECT_EQ(expected.top, actual.top);
    EXPECT_EQ(expected.right, actual.right);
    EXPECT_EQ(expected.bottom, actual.bottom);
}

TEST_F(HwndControlTestCase, TheControlLivesInAWrapperAndIsLinkedThroughOurOwnProperties)
{
    ProbeControl* control = CreateProbeWindow();
    const HWND native = control->GetOwnHwnd();
    ASSERT_NE(nullptr, native);
    const HWND wrapper = control->GetChildHwnd().GetWrapperWindow();
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(wrapper, GetParent(native));
    EXPECT_EQ(window_->GetWindow(), GetParent(wrapper));
    // The wrapper carries the id handed out by the ChildHwnd, while the control inside it has the
    // id 1. The command and notification tests send that 1 back.
    EXPECT_EQ(control->GetChildHwnd().GetControlId(), GetDlgCtrlID(wrapper));
    EXPECT_EQ(1, GetDlgCtrlID(native));
    EXPECT_TRUE(GetWindowStyle(native) & WS_TABSTOP) << "the element's control style";
    EXPECT_EQ(1, control->createdCount);

    // The way back from the native handle to the element must not use the window's user data,
    // because a native control may keep its own value there. These checks find the element while
    // that slot is still 0.
    EXPECT_EQ(control, GetOwningElement(native));
    EXPECT_EQ(&control->GetChildHwnd(), ChildHwnd::FromControl(native));
    EXPECT_EQ(0, GetWindowUserData(native)) << "the control's user data is not ours";
    EXPECT_EQ(window_.get(), GetWindowBaseOfHwnd(native));
    EXPECT_EQ(window_.get(), control->GetChildHwnd().GetHostWindow());

    // Placed inside the border of the element's content rectangle.
    Rect content;
    // The border takes one pixel on each side. A content rectangle of 80 by 30 would give a
    // wrapper of 78 by 28, one pixel in from its corner, with the control filling the wrapper from
    // (0, 0).
    control->GetContentRect(content);
    EXPECT_TRUE(IsVisibleStyle(wrapper));
    ExpectRect(Rect(content.left + 1, content.top + 1, content.right - 1, content.bottom - 1), RectInParent(wrapper));
    ExpectRect(Rect(0, 0, content.Width() - 2, content.Height() - 2), RectInParent(native));
}

TEST_F(HwndControlTestCase, CommandsNotificationsAndMessagesReachTheElement)
{
    ProbeControl* control = CreateProbeWindow();
    const HWND native = control->GetOwnHwnd();
    const HWND wrapper = control->GetChildHwnd().GetWrapperWindow();

    // The low word is the control id and the high word the notification code. 0x300 is 768, the
    // number expected in the journal below.
    EXPECT_EQ(5, SendMessageW(wrapper, WM_COMMAND, MAKEWPARAM(1, 0x300), reinterpret_cast<LPARAM>(native)));
    // A zero lParam is how menu and accelerator commands arrive. It names no control, so the
    // element is not called and the answer stays 0.
    EXPECT_EQ(0, SendMessageW(wrapper, WM_COMMAND, MAKEWPARAM(1, 0x301), 0)) << "no control, no command";
    NMHDR header = {native, 1, static_cast<UINT>(-451)};
    EXPECT_EQ(6, SendMessageW(wrapper, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&header)));
    // This header names the frame window as its sender, not the hosted control, so the element
    // must not hear of it.
    NMHDR foreign = {window_->GetWindow(), 1, static_cast<UINT>(-452)};
    EXPECT_EQ(0, SendMessageW(wrapper, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&foreign)));
    EXPECT_EQ((std::vector<std::string> {"Command 768", "Notify -451"}), control->journal);

    // The same message is sent twice, first swallowed by the element's filter and then let
    // through. Exactly one WM_USER in the native list shows that the filter runs ahead of the
    // control's own procedure.
    control->swallowUser = true;
    EXPECT_EQ(9, SendMessageW(native, WM_USER, 0, 0));
    EXPECT_TRUE(g_nativeMessages.empty()) << "a filtered message never reaches the control";
    control->swallowUser = false;
    SendMessageW(native, WM_USER, 0, 0);
    EXPECT_EQ(std::vector<UINT> {WM_USER}, g_nativeMessages);
}

TEST_F(HwndControlTestCase, TheWrapperShowsOnlyWhatAScrolledContainerShows)
{
    struct Case {
        Rect childRect;  // in the container's coordinates
        Point scroll;
        // The visible part of the control, which is its rectangle cut to the container's content.
        // In the second case the rows 0 to 40 move up by 20 and down by the content's offset of
        // 20, so they lie at 0 to 40 in the window; cutting at the content's top leaves 20 to 40.
        RECT wrapper;  // in the window
        // The control keeps its full size and is shifted back by what was cut off. In the third
        // case 80 columns start at -30, so the control lies at -30 in a wrapper that is only 50
        // wide.
        RECT control;  // in the wrapper
    };
    // The container's content is (20, 20, 120, 80) in the window.
    const Case cases[] = {
        // Fully shown.
        {Rect(10, 10, 60, 40), Point(0, 0), {30, 30, 80, 60}, {0, 0, 50, 30}},
        // Scrolled down by 40: only the lower 20 of 40 rows show.
        {Rect(0, 0, 50, 40), Point(0, 20), {20, 20, 70, 40}, {0, -20, 50, 20}},
        // Hanging out on the left by 30.
        {Rect(-30, 0, 50, 30), Point(0, 0), {20, 20, 70, 50}, {-30, 0, 50, 30}},
        // Entirely outside: no visible part, the control keeps its size.
        {Rect(200, 0, 250, 30), Point(0, 0), {0, 0, 0, 0}, {0, 0, 50, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.childRect.left << "," << c.childRect.top << " scroll " << c.scroll.y);
        auto* container = new ScrollingPanel(c.childRect, c.scroll);
        container->SetPaddingLeft(Dimension(20));
        container->SetPaddingTop(Dimension(20));
        container->SetMinWidth(Dimension(140));
        container->SetMinHeight(Dimension(100));
        auto* control = new ProbeControl;
        // Without a border the wrapper lies exactly on the visible part, so the expected
        // rectangles need no pixel taken off each side.
        control->SetBorderColor(ColorValue::Transparent());
        ASSERT_EQ(kErrorNone, container->AddChild(control));
        auto* root = new RecordingPanel;
        ASSERT_EQ(kErrorNone, root->AddChild(container));
        CreateWindowWith(root);
        // The padding right and bottom close the content at (120, 80).
        container->Arrange(Rect(0, 0, 140, 100));
        container->SetPaddingRight(Dimension(20));
        container->SetPaddingBottom(Dimension(20));
        container->Arrange(Rect(0, 0, 140, 100));
        const HWND wrapper = control->GetChildHwnd().GetWrapperWindow();
        ASSERT_NE(nullptr, wrapper);
        const RECT placed = RectInParent(wrapper);
        // Where nothing shows, any empty rectangle will do; its position is not compared.
        if (IsRectEmpty(&c.wrapper)) {
            EXPECT_TRUE(IsRectEmpty(&placed));
        } else
            ExpectRect(c.wrapper, placed);
        ExpectRect(c.control, RectInParent(control->GetOwnHwnd()));
        window_.reset();
    }
}

TEST_F(HwndControlTestCase, VisibilityEnabledStateAndFontFollowTheElement)
{
    ProbeControl* control = CreateProbeWindow();
    const HWND wrapper = control->GetChildHwnd().GetWrapperWindow();
    const HWND native = control->GetOwnHwnd();
    EXPECT_TRUE(IsVisibleStyle(wrapper));
    EXPECT_TRUE(IsWindowEnabled(wrapper));

    // The rows build on each other: each off value is followed by its on value, so every change
    // starts from a shown and enabled control. Visible set to false also disables the wrapper,
    // whereas Collapsed only hides it.
    struct Case {
        const wchar_t* name;
        const wchar_t* value;
        bool shown;
        bool enabled;
    };
    const Case cases[] = {
        {L"Disabled", L"true", true, false},
        {L"Disabled", L"false", true, true},
        {L"Visible", L"false", false, false},
        {L"Visible", L"true", true, true},
        {L"Collapsed", L"true", false, true},
        {L"Collapsed", L"false", true, true},
    };
    for (const Case& c : cases) {
        // The trace prints the length of the name and whether the value starts with 't', so "8 1"
        // stands for Disabled set to true.
        SCOPED_TRACE(testing::Message() << std::wstring(c.name).size() << " " << (c.value[0] == L't'));
        ASSERT_EQ(kErrorNone, control->SetProperty(c.name, c.value));
        EXPECT_EQ(c.shown, IsVisibleStyle(wrapper));
        EXPECT_EQ(c.enabled, !IsWindowDisabled(wrapper));
    }
    // A disabled ancestor disables the control too.
    panel_->SetDisabled(true);
    EXPECT_TRUE(IsWindowDisabled(wrapper));
    panel_->SetDisabled(false);
    EXPECT_FALSE(IsWindowDisabled(wrapper));

    // The native procedure answers with the font it was last sent, so this compares what really
    // reached the control with what the ChildHwnd holds.
    const HFONT before = reinterpret_cast<HFONT>(SendMessageW(native, WM_GETFONT, 0, 0));
    EXPECT_EQ(control->GetChildHwnd().GetFontHandle(), before);
    EXPECT_NE(nullptr, before);
    // The size is set on the panel, not on the control: a change of an inherited font has to
    // produce a new handle and send it down.
    ASSERT_EQ(kErrorNone, panel_->SetProperty(L"FontSize", L"20"));
    const HFONT after = reinterpret_cast<HFONT>(SendMessageW(native, WM_GETFONT, 0, 0));
    EXPECT_NE(before, after);
    EXPECT_EQ(control->GetChildHwnd().GetFontHandle(), after);
    LOGFONTW font = {};
    // GetObjectW answers 0 for a handle that is no longer a GDI object, so this also shows that
    // the new font is alive while the control uses it.
    ASSERT_NE(0, GetObjectW(after, sizeof(font), &font));
    EXPECT_NE(0, font.lfHeight);
}

TEST_F(HwndControlTestCase, TheBorderColorRoundTripsAndATransparentOneTakesTheBorderAway)
{
    ProbeControl* control = CreateProbeWindow();
    WideString value;
    ASSERT_TRUE(control->GetProperty(L"BorderColor", value));
    WideString expected;
    // The expected text is made by the framework's own formatter from the default value, so the
    // test does not depend on how that colour is written.
    FormatColor(ColorValue(-3), expected);
    EXPECT_STREQ(expected.CStr(), value.CStr());
    PointerArray names;
    control->EnumPropertyNames(names);
    ASSERT_GT(names.GetCount(), 1);
    EXPECT_STREQ(L"BorderColor", static_cast<const wchar_t*>(names.At(0)));
    // Property names are matched by case; the lower-case spelling is an unknown property, not a
    // bad value.
    EXPECT_EQ(kErrorNoSuchProperty, control->SetProperty(L"bordercolor", L"#FF0000"));
    EXPECT_EQ(kErrorInvalidValue, control->SetProperty(L"BorderColor", L"no colour"));
    ASSERT_TRUE(control->GetProperty(L"BorderColor", value));
    EXPECT_STREQ(expected.CStr(), value.CStr()) << "the old value stays";

    control->Measure(Size {500, 500});
    const int32_t bordered = control->GetDesiredWidth();
    EXPECT_EQ(kErrorNone, control->SetProperty(L"BorderColor", L"#102030"));
    EXPECT_FALSE(window_->IsLayoutPending()) << "one opaque colour for another only repaints";
    ASSERT_TRUE(control->GetProperty(L"BorderColor", value));
    EXPECT_STREQ(L"#102030", value.CStr());

    // Taking the border away changes the space the element needs, so unlike a change between two
    // opaque colours this has to ask for a new layout.
    EXPECT_EQ(kErrorNone, control->SetProperty(L"BorderColor", L"Transparent"));
    EXPECT_TRUE(window_->IsLayoutPending());
    PumpMessages();
    // With no minimum width the border alone decides the desired width: 0 without one, and 2 with
    // one pixel on each side.
    control->SetMinWidth(Dimension(0));
    control->Measure(Size {500, 500});
    EXPECT_EQ(0, control->GetDesiredWidth());
    control->SetBorderColor(ColorValue(-3));
    control->Measure(Size {500, 500});
    EXPECT_EQ(2, control->GetDesiredWidth());
    (void)bordered;

    // Without a border the control fills the content rectangle.
    control->SetMinWidth(Dimension(80));
    control->SetBorderColor(ColorValue::Transparent());
    PumpMessages();
    Rect content;
    control->GetContentRect(content);
    ExpectRect(content, RectInParent(control->GetChildHwnd().GetWrapperWindow()));
}

TEST_F(HwndControlTestCase, TheDropTargetIsRevokedOnEveryDestroyPath)
{
    enum class Path { DeleteElement, DestroyControl, DestroyWrapper, DestroyFrameWindow, NewHostWindow };
    for (Path path : {Path::DeleteElement, Path::DestroyControl, Path::DestroyWrapper, Path::DestroyFrameWindow,
             Path::NewHostWindow}) {
        SCOPED_TRACE(static_cast<int>(path));
        // SetUp runs once for the whole test, so each round has to clear the counts itself.
        g_destroyCount = 0;
        g_ncDestroyCount = 0;
        ProbeControl* control = CreateProbeWindow();
        const HWND native = control->GetOwnHwnd();
        const HWND wrapper = control->GetChildHwnd().GetWrapperWindow();
        ASSERT_TRUE(control->GetChildHwnd().HasDropTarget());
        EXPECT_EQ(1, GetLiveChildHwndDropTargetCount());
        // Asks OLE itself: a second registration on the same window is refused only if one is in
        // force. The refused call leaves the existing target in place.
        EXPECT_EQ(DRAGDROP_E_ALREADYREGISTERED, RegisterDragDrop(native, window_->GetDropProxy()->GetDropTarget()));

        switch (path) {
        case Path::DeleteElement:
            // RemoveChild gives the element back to the caller, and deleting it has to take the
            // native windows with it.
            delete panel_->RemoveChild(0);
            break;
        case Path::DestroyControl:
            // The control goes without the element having asked for it. The element has to forget
            // the handle and hide the wrapper at once, while the wrapper is only required to be
            // gone after messages were pumped.
            DestroyWindow(native);
            EXPECT_EQ(nullptr, control->GetOwnHwnd());
            EXPECT_FALSE(IsVisibleStyle(wrapper));
            PumpMessages();
            EXPECT_FALSE(IsWindow(wrapper)) << "the wrapper goes after its control";
            break;
        case Path::DestroyWrapper:
            // Windows destroys child windows with their parent, so the control goes too and the
            // element has to notice it.
            DestroyWindow(wrapper);
            EXPECT_EQ(nullptr, control->GetOwnHwnd());
            break;
        case Path::DestroyFrameWindow:
            window_->DestroyHwnd();
            EXPECT_EQ(nullptr, control->GetOwnHwnd());
            break;
        case Path::NewHostWindow:
            // Setting a host builds the windows anew even when it is the same window: the handle
            // is a new one and OnControlCreated runs a second time.
            control->SetHostWindow(window_->GetWindow());
            ASSERT_NE(nullptr, control->GetOwnHwnd());
            EXPECT_NE(native, control->GetOwnHwnd());
            EXPECT_EQ(1, GetLiveChildHwndDropTargetCount()) << "the new control's own";
            EXPECT_EQ(2, control->createdCount);
            delete panel_->RemoveChild(0);
            break;
        }
        EXPECT_FALSE(IsWindow(native));
        EXPECT_FALSE(IsWindow(wrapper));
        EXPECT_EQ(0, GetLiveChildHwndDropTargetCount()) << "OLE let go of every proxy";
        // The last path creates two controls and destroys both, hence 2 there and 1 elsewhere.
        EXPECT_EQ(path == Path::NewHostWindow ? 2 : 1, g_destroyCount)
            << "the control's own procedure saw WM_DESTROY, once per control";
        EXPECT_EQ(g_destroyCount, g_ncDestroyCount);
        window_.reset();
        PumpMessages();
    }
}

TEST_F(HwndControlTestCase, DragsOverTheControlReachTheElementUntilTheProxyIsLetGo)
{
    ProbeControl* control = CreateProbeWindow();
    RECT screen;
    GetWindowRect(control->GetOwnHwnd(), &screen);
    const POINTL over {screen.left + 5, screen.top + 5};
    TextDataObject* data = CreateTextDataObject(L"text", CF_UNICODETEXT);
    ASSERT_NE(nullptr, data);

    // A proxy of the test's own, called directly instead of through OLE. It starts without a
    // reference, so this AddRef makes it 1 and the Release at the end has to answer 0.
    auto* proxy = new ChildHwndDropTargetProxy(&control->GetChildHwnd());
    proxy->AddRef();
    // The source offers copy and move. The element answers copy, and the proxy has to write that
    // answer back over the offer.
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, proxy->DragEnter(data, MK_LBUTTON, over, &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_COPY), effect);
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, proxy->Drop(data, MK_LBUTTON, over, &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_COPY), effect);
    EXPECT_EQ((std::vector<std::string> {"DragOver", "Drop"}), control->journal);

    // Once its ChildHwnd let go, the proxy answers no effect and calls nothing.
    proxy->ClearOwner();
    // Set to a value other than 0 again, so that the 0 below can only have been written by the
    // proxy.
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, proxy->DragEnter(data, MK_LBUTTON, over, &effect));
    EXPECT_EQ(0u, effect);
    EXPECT_EQ(S_OK, proxy->DragLeave());
    EXPECT_EQ(2u, control->journal.size());
    IUnknown* unknown = nullptr;
    EXPECT_EQ(S_OK, proxy->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)));
    EXPECT_EQ(static_cast<IDropTarget*>(proxy), unknown);
    unknown->Release();
    // Starts as a non-null value because COM requires a failing QueryInterface to clear the
    // pointer; with null from the start the check would prove nothing.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, proxy->QueryInterface(IID_IDataObject, &other));
    EXPECT_EQ(nullptr, other);
    EXPECT_EQ(0u, proxy->Release());
    data->Release();
}

TEST_F(HwndControlTestCase, InputOfTheControlReachesTheElementsAndTheControl)
{
    ProbeControl* control = CreateProbeWindow();
    const HWND native = control->GetOwnHwnd();

    // The wheel goes to the control and stops there.
    Point point(5, 5);
    // False ends the bubbling at this element. The test without a host window shows the other
    // answer, true, when there is no control to take the wheel.
    EXPECT_FALSE(control->OnMouseWheel(120, &point, control));

    // Focus: the control's native focus makes the element the focus element.
    SetFocusElement(nullptr);
    // The focus messages are sent straight to the control, so the test needs neither a shown
    // window nor a real change of the native focus.
    SendMessageW(native, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(control, GetFocusElement());
    SendMessageW(native, WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(nullptr, GetFocusElement());

    // A right click over the element bubbles up as button 2, and the control
    // still gets it.
    RECT screen;
    GetWindowRect(native, &screen);
    // Where the cursor cannot be moved, the rest is skipped rather than failed; the wheel and
    // focus checks above have run by then.
    if (!tesk_test::MoveCursor(screen.left + 3, screen.top + 3))
        GTEST_SKIP() << "no cursor to place";
    // Posted rather than sent, so that the click goes through the message loop inside
    // PumpMessages.
    PostMessageW(native, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 3));
    PumpMessages();
    EXPECT_EQ(std::vector<std::string> {"ButtonDown 2"}, panel_->journal);
    EXPECT_EQ(std::vector<UINT> {WM_RBUTTONDOWN}, g_nativeMessages);
}

TEST_F(HwndControlTestCase, WithoutAHostWindowThereAreNoWindowsAndOnlyTheBorderIsMeasured)
{
    ProbeControl control;
    EXPECT_EQ(nullptr, control.GetOwnHwnd());
    // Asking for the windows without a host must quietly do nothing, and both handles stay null.
    control.GetChildHwnd().CreateWindows();
    EXPECT_EQ(nullptr, control.GetOwnHwnd());
    EXPECT_EQ(nullptr, control.GetChildHwnd().GetWrapperWindow());
    control.Measure(Size {100, 100});
    // One border pixel on each side is all there is to measure. Asking for three lines below adds
    // nothing, because only a native control could tell the height of a line.
    EXPECT_EQ(2, control.GetDesiredWidth());
    EXPECT_EQ(2, control.GetDesiredHeight());
    control.MeasureLines(Size {100, 100}, 3);
    EXPECT_EQ(2, control.GetDesiredHeight()) << "no control, no lines";
    Point point(1, 1);
    EXPECT_TRUE(control.OnMouseWheel(120, &point, &control)) << "without a control the wheel bubbles on";
    EXPECT_STREQ(L"HwndControl", control.GetTypeName());
    EXPECT_EQ(HwndControl::GetClassTypeId(), control.GetTypeId());
    EXPECT_EQ(nullptr, control.AsEdit());
}

}  // namespace
}  // namespace tesk
