/*
 * Tests WindowBase on real windows: its creation and destruction, layout, painting, focus, and the
 * routing of keys, commands and the mouse. The fixture builds a TestFrameWindow with a probe
 * child, and the tests send or post messages to it and read back what the probe, the window or
 * Windows recorded. Layout runs from a posted message, so a test has to pump the queue after
 * RequestLayout before it looks at bounds. Focus, hot and capture elements are shared state
 * outside the window, which is why tests clear or check them. The mouse cases share the desktop's
 * one cursor and run in a single test at the end.
 */
#include "tesk/core/windows/WindowBase.h"

#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/WindowUtilities.h"
#include "tesk/testsupport/ApplicationScope.h"
#include "tesk/testsupport/DibCanvas.h"
#include "tesk/testsupport/RealInput.h"
#include "tesk/testsupport/TestFrameWindow.h"
#include "win32/UniqueHandle.h"
#include "win32/WindowDc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tesk {
namespace {

using tesk_test::CountQueuedMessages;
using tesk_test::DibCanvas;
using tesk_test::ProbeElement;
using tesk_test::PumpMessages;
using tesk_test::TestFrameWindow;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
// The same colour as the "#00A000" set as a background below (0xA0 is 160), so painted pixels can
// be compared with it.
constexpr COLORREF kGreen = RGB(0, 160, 0);

// Shown windows are clipped by windows above them, and the test programs run
// side by side on one desktop: each test that shows a window has a place of
// its own.
const Rect kBackBufferPlace(600, 300, 648, 330);
// 100 by 60 pixels; the rectangles of the region cases are laid out for a client area of that
// size.
const Rect kRegionPlace(700, 300, 800, 360);
const Rect kPendingPaintPlace(850, 300, 950, 360);

class WindowBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(application_.IsInitialized());
        PumpMessages();
    }
    void TearDown() override
    {
        // The window goes while the application is still up. Pumping afterwards clears what its
        // end left in the queue.
        window_.reset();
        PumpMessages();
        // Keeps the next test from starting with a focus element left over from this one.
        SetFocusElement(nullptr);
    }

    // A created window with a probe child, its first layout done.
    ProbeElement* MakeWindow(DWORD style = WS_POPUP, Rect placement = Rect(10, 10, 110, 70))
    {
        // Replaces the window of an earlier call, so pointers to that window's probe are dead from
        // here on.
        window_ = std::make_unique<TestFrameWindow>(placement);
        // Handed to the window's tree with AddChild; the tests do not delete the children they
        // add.
        auto* probe = new ProbeElement(kRed);
        EXPECT_EQ(kErrorNone, window_->AddChild(probe));
        EXPECT_TRUE(window_->Create(style));
        // This only posts a message. The layout itself runs in the pump that follows.
        window_->RequestLayout();
        PumpMessages();
        return probe;
    }

    // Shown without activation and painted once, so later paints start clean.
    void ShowAndSettle()
    {
        ShowWindow(window_->GetWindow(), SW_SHOWNOACTIVATE);
        PumpMessages();
        // Sends WM_PAINT at once if anything is still waiting to be painted.
        UpdateWindow(window_->GetWindow());
    }

    // The window list and the error texts the windows build are freed again.
    tesk_test::ApplicationScope application_;
    // Declared after application_, so it is destroyed before it.
    std::unique_ptr<TestFrameWindow> window_;
};

TEST_F(WindowBaseTest, CreationAttachesTheWindowAndRunsTheHooksOnce)
{
    // Compared as a difference, so the test does not depend on how many windows exist already.
    const int32_t windowsBefore = GetWindowBaseCount();
    ProbeElement* probe = MakeWindow();
    const HWND hwnd = window_->GetWindow();
    ASSERT_NE(nullptr, hwnd);
    EXPECT_EQ(windowsBefore + 1, GetWindowBaseCount());
    EXPECT_EQ(hwnd, window_->GetOwnHwnd());
    EXPECT_EQ(hwnd, window_->GetHostWindow());
    EXPECT_EQ(hwnd, probe->GetHostWindow());
    EXPECT_EQ(window_.get(), GetOwningElement(hwnd));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(window_.get()), GetWindowUserData(hwnd));
    EXPECT_EQ(window_.get(), GetWindowBaseOfHwnd(hwnd));
    EXPECT_TRUE(CanHostChildHwnds(hwnd));
    EXPECT_EQ(1, window_->windowCreatedCount);
    EXPECT_EQ(1, window_->afterInitializedCount);
    // The layout placed the window and the child fills the client area.
    const RECT screen = GetWindowScreenRect(hwnd);
    // A plain WS_POPUP has no frame: the placement (10, 10, 110, 70) gives a client area of 100 by
    // 60, which is what the child's bounds show.
    EXPECT_EQ(10, screen.left);
    EXPECT_EQ(70, screen.bottom);
    EXPECT_EQ(100, probe->GetBounds().right);
    EXPECT_EQ(60, probe->GetBounds().bottom);
}

TEST_F(WindowBaseTest, TwoLayoutRequestsPostOneLayoutMessage)
{
    ProbeElement* probe = MakeWindow();
    const HWND hwnd = window_->GetWindow();
    const int layoutsBefore = window_->performLayoutCount;
    // The child's request travels up to the window and posts the message. The window's own request
    // then finds a layout pending and posts no other.
    probe->InvalidateLayout();
    window_->RequestLayout();
    EXPECT_TRUE(window_->IsLayoutPending());
    // Has to be counted before the pump, which takes the message out of the queue.
    EXPECT_EQ(1, CountQueuedMessages(hwnd, GetLayoutMessage()));
    PumpMessages();
    EXPECT_EQ(layoutsBefore + 1, window_->performLayoutCount);
    EXPECT_FALSE(window_->IsLayoutPending());
}

TEST_F(WindowBaseTest, PaintWhileLayoutIsPendingLaysOutAndPaintsNothing)
{
    ProbeElement* probe = MakeWindow(WS_POPUP, kPendingPaintPlace);
    ShowAndSettle();
    // Drops what the settling paint recorded, so an empty list below means that this WM_PAINT
    // painted nothing.
    probe->clips.clear();
    const int layoutsBefore = window_->performLayoutCount;
    window_->RequestLayout();
    InvalidateRect(window_->GetWindow(), nullptr, FALSE);
    // Sent directly so that the handler gets exactly one WM_PAINT, ahead of the layout message
    // still waiting in the queue.
    SendMessageW(window_->GetWindow(), WM_PAINT, 0, 0);
    EXPECT_EQ(layoutsBefore + 1, window_->performLayoutCount);
    EXPECT_TRUE(probe->clips.empty());
    // The update region stayed: the next WM_PAINT paints.
    UpdateWindow(window_->GetWindow());
    EXPECT_FALSE(probe->clips.empty());
}

TEST_F(WindowBaseTest, ArrangeLaysTheClientOutOnceDespiteItsOwnSizeMessages)
{
    ProbeElement* probe = MakeWindow();
    probe->arrangeCount = 0;
    // Moving the native window sends WM_SIZE back into the object while Arrange is running. If
    // that message laid out too, the child would be arranged twice.
    window_->Arrange(Rect(20, 20, 160, 100));
    EXPECT_EQ(1, probe->arrangeCount);
    EXPECT_EQ(Rect(20, 20, 160, 100).right, window_->GetBounds().right);
    // 160 - 20 = 140: the child's bounds count from the client area's corner, not from the
    // screen's.
    EXPECT_EQ(140, probe->GetBounds().right);
    // A size change from outside lays out through WM_SIZE.
    probe->arrangeCount = 0;
    SetWindowPos(window_->GetWindow(), nullptr, 0, 0, 50, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(1, probe->arrangeCount);
    EXPECT_EQ(50, probe->GetBounds().right);
}

// The window's tree painted through its back buffer into a memory DC matches
// the same tree painted straight into another one.
TEST_F(WindowBaseTest, BackBufferPaintMatchesDirectPaint)
{
    // Built by hand because the exact pixels matter: a known border, background, padding and two
    // children of fixed minimum size.
    window_ = std::make_unique<TestFrameWindow>(kBackBufferPlace);
    ASSERT_EQ(kErrorNone, window_->SetProperty(L"BackgroundColor", L"#00A000"));
    ASSERT_EQ(kErrorNone, window_->SetProperty(L"BorderColor", L"#0000FF"));
    auto* stack = new VerticalPanel();
    ASSERT_EQ(kErrorNone, stack->SetProperty(L"PaddingLeft", L"4"));
    ASSERT_EQ(kErrorNone, stack->SetProperty(L"PaddingTop", L"3"));
    auto* first = new ProbeElement(kRed);
    first->SetProperty(L"MinHeight", L"5");
    first->SetProperty(L"MinWidth", L"20");
    auto* second = new ProbeElement(kBlue);
    second->SetProperty(L"MinHeight", L"6");
    second->SetProperty(L"MinWidth", L"10");
    ASSERT_EQ(kErrorNone, stack->AddChild(first));
    ASSERT_EQ(kErrorNone, stack->AddChild(second));
    ASSERT_EQ(kErrorNone, window_->AddChild(stack));
    ASSERT_TRUE(window_->Create());
    window_->RequestLayout();
    PumpMessages();
    ASSERT_EQ(48, GetClientSize(window_->GetWindow()).cx);

    DibCanvas buffered(48, 30, 24);
    DibCanvas direct(48, 30, 24);
    // Takes the way through the back buffer, while the next call paints the tree straight into the
    // other canvas.
    window_->PaintRect(buffered.Dc(), SIZE {48, 30}, RECT {0, 0, 48, 30});
    window_->Paint(direct.Dc(), nullptr, false);
    // ASSERT stops at the first pixel that differs; EXPECT could report up to 48 x 30 = 1440 of
    // them.
    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 48; ++x)
            ASSERT_EQ(direct.Pixel(x, y), buffered.Pixel(x, y)) << x << "," << y;
    }
    // What was painted: the border, the background, the two children.
    EXPECT_EQ(kBlue, direct.Pixel(0, 0));
    // The padding puts the first child at x 4 to 23 and y 3 to 7 (20 by 5), and the second below
    // it at x 4 to 13 and y 8 to 13 (10 by 6). So (23, 7) is the first one's last pixel, and (14,
    // 8) lies just right of the second, on the background.
    EXPECT_EQ(kGreen, direct.Pixel(2, 2));
    EXPECT_EQ(kRed, direct.Pixel(4, 3));
    EXPECT_EQ(kRed, direct.Pixel(23, 7));
    EXPECT_EQ(kBlue, direct.Pixel(4, 8));
    EXPECT_EQ(kGreen, direct.Pixel(14, 8));

    // Through WM_PAINT into the shown window's own surface.
    ShowAndSettle();
    // ShowAndSettle has used up the update region, so the whole client area is marked again to get
    // a full paint.
    InvalidateRect(window_->GetWindow(), nullptr, FALSE);
    UpdateWindow(window_->GetWindow());
    DibCanvas screen(48, 30, 24);
    {
        // The inner scope gives the window's DC back before the pixels are compared.
        const win32::WindowDc windowDc(window_->GetWindow());
        BitBlt(screen.Dc(), 0, 0, 48, 30, windowDc.get(), 0, 0, SRCCOPY);
    }
    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 48; ++x)
            ASSERT_EQ(direct.Pixel(x, y), screen.Pixel(x, y)) << x << "," << y;
    }
}

struct RegionCase {
    const char* name;
    // In client coordinates, and for a case that splits, in the order in which the pieces are
    // expected to be painted.
    std::vector<RECT> invalid;
    bool splits;
};

// Splitting pays only for few rectangles that cover little of their bounding box. The corners
// cover 16 + 100 = 116 of 6000 pixels and are split. The pair covers 3600 + 1800 = 5400 of 6000
// and is painted as one box. The nine cover just 36 pixels, so there it is their number that
// prevents the split.
TEST_F(WindowBaseTest, UpdateRegionIsPaintedRectangleByRectangleOnlyWhenSparse)
{
    const RegionCase cases[] = {
        {"two small corners", {{0, 0, 4, 4}, {90, 50, 100, 60}}, true},
        {"two rectangles over half the box", {{0, 0, 60, 60}, {70, 0, 100, 60}}, false},
        {"nine small rectangles",
            {{0, 0, 2, 2}, {10, 10, 12, 12}, {20, 20, 22, 22}, {30, 30, 32, 32}, {40, 40, 42, 42}, {50, 50, 52, 52},
                {60, 0, 62, 2}, {70, 10, 72, 12}, {80, 20, 82, 22}},
            false},
    };
    ProbeElement* probe = MakeWindow(WS_POPUP, kRegionPlace);
    ShowAndSettle();
    const HWND hwnd = window_->GetWindow();
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        probe->clips.clear();
        // Empties the update region, so that it holds this case's rectangles and nothing else.
        ValidateRect(hwnd, nullptr);
        for (const RECT& rect : c.invalid)
            InvalidateRect(hwnd, &rect, FALSE);
        UpdateWindow(hwnd);
        if (c.splits) {
            // Asserted before the loop, which uses the same index for both lists.
            ASSERT_EQ(c.invalid.size(), probe->clips.size());
            for (size_t i = 0; i < c.invalid.size(); ++i)
                EXPECT_TRUE(EqualRect(&c.invalid[i], &probe->clips[i])) << i;
        } else {
            ASSERT_EQ(1u, probe->clips.size());
            // Grows to the bounding box of the case; for the nine small rectangles that is (0, 0,
            // 82, 52).
            RECT bound = c.invalid[0];
            for (const RECT& rect : c.invalid)
                UnionRect(&bound, &bound, &rect);
            EXPECT_TRUE(EqualRect(&bound, &probe->clips[0]));
        }
    }
}

TEST_F(WindowBaseTest, FocusSavedOnDeactivationComesBackOnActivation)
{
    window_ = std::make_unique<TestFrameWindow>();
    auto* stack = new VerticalPanel();
    auto* first = new ProbeElement(kRed);
    auto* field = new ProbeElement(kBlue);
    // The initial focus belongs to first, while the test focuses field. That way a restored focus
    // can be told from the fallback.
    first->SetHasInitialFocus(true);
    first->SetIsTabStop(true);
    field->SetIsTabStop(true);
    stack->AddChild(first);
    stack->AddChild(field);
    window_->AddChild(stack);
    ASSERT_TRUE(window_->Create());
    window_->RequestLayout();
    PumpMessages();
    const HWND hwnd = window_->GetWindow();

    // Messages are sent straight to the window procedure: a headless desktop
    // never activates the window.
    field->SetFocus();
    EXPECT_EQ(field, GetFocusElement());
    // Comes before WM_KILLFOCUS, as it does when Windows deactivates a window. The child id has to
    // be saved now, because WM_KILLFOCUS clears the focus element.
    SendMessageW(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(field->GetChildId(), window_->GetSavedFocusChildId());
    SendMessageW(hwnd, WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(nullptr, GetFocusElement());
    SendMessageW(hwnd, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(field, GetFocusElement());
    // The saved id is used once and cleared, so a later activation cannot bring back an outdated
    // focus.
    EXPECT_EQ(0, window_->GetSavedFocusChildId());

    // Hidden meanwhile: the initial-focus element takes it.
    SendMessageW(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessageW(hwnd, WM_KILLFOCUS, 0, 0);
    // The saved id now names an element that cannot take the focus, which leaves the one marked
    // for initial focus.
    field->SetVisible(false);
    SendMessageW(hwnd, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(first, GetFocusElement());

    // An element that cannot be shown never takes the focus.
    field->SetFocus();
    EXPECT_EQ(first, GetFocusElement());
}

TEST_F(WindowBaseTest, KeysAndCharactersBubbleFromTheFocusElement)
{
    window_ = std::make_unique<TestFrameWindow>();
    auto* outer = new ProbeElement();
    window_->AddChild(outer);
    ASSERT_TRUE(window_->Create());
    const HWND hwnd = window_->GetWindow();
    outer->journal.clear();
    SendMessageW(hwnd, WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(outer->journal.empty());  // no focus element: nothing
    outer->SetFocus();
    // Taking the focus may write to the journal too; only the key messages should be left in it.
    outer->journal.clear();
    SendMessageW(hwnd, WM_KEYDOWN, 'A', 0);
    SendMessageW(hwnd, WM_CHAR, 'a', 0);
    // 65 is the key code of 'A', and "self" tells that the element is itself the target.
    EXPECT_EQ((std::vector<std::string> {"KeyDown 65 self", "Char a"}), outer->journal);
}

// Records each key and character message that reaches it as "name.Message
// target" and answers passOn.
class KeyRelay : public VerticalPanel {
public:
    KeyRelay(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}

    bool OnKeyDown(UINT, LPARAM, Element* target) override { return Record("KeyDown", target); }
    bool OnKeyUp(UINT, LPARAM, Element* target) override { return Record("KeyUp", target); }
    bool OnSysKeyDown(UINT, LPARAM, Element* target) override { return Record("SysKeyDown", target); }
    bool OnSysKeyUp(UINT, LPARAM, Element* target) override { return Record("SysKeyUp", target); }
    bool OnChar(wchar_t, Element* target) override { return Record("Char", target); }
    bool OnSysChar(wchar_t, Element* target) override { return Record("SysChar", target); }

    // True lets the message go on to the parent; false ends its way here.
    bool passOn = true;

private:
    // The target is the element the message started from, not the relay that is noting it, and it
    // stays the same all the way up. The cast needs the focus to be on a KeyRelay.
    bool Record(const char* message, Element* target)
    {
        journal_.push_back(name_ + "." + message + " " + static_cast<KeyRelay*>(target)->name_);
        return passOn;
    }

    std::string name_;
    std::vector<std::string>& journal_;
};

TEST_F(WindowBaseTest, EachKeyMessageBubblesFromTheFocusUntilAnElementHandlesIt)
{
    std::vector<std::string> journal;
    window_ = std::make_unique<TestFrameWindow>();
    auto* outer = new KeyRelay("outer", journal);
    auto* middle = new KeyRelay("middle", journal);
    auto* inner = new KeyRelay("inner", journal);
    ASSERT_EQ(kErrorNone, window_->AddChild(outer));
    ASSERT_EQ(kErrorNone, outer->AddChild(middle));
    ASSERT_EQ(kErrorNone, middle->AddChild(inner));
    ASSERT_TRUE(window_->Create());
    // The innermost element has the focus, so a message has the whole chain ahead of it.
    inner->SetFocus();
    ASSERT_EQ(inner, GetFocusElement());

    struct Case {
        UINT message;
        const char* name;
    };
    const Case cases[] = {
        {WM_KEYDOWN, "KeyDown"},
        {WM_KEYUP, "KeyUp"},
        {WM_SYSKEYDOWN, "SysKeyDown"},
        {WM_SYSKEYUP, "SysKeyUp"},
        {WM_CHAR, "Char"},
        {WM_SYSCHAR, "SysChar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        for (bool middleHandles : {false, true}) {
            // Only the middle element changes its answer. When it handles the message, the journal
            // must end with its entry and outer must see nothing.
            middle->passOn = !middleHandles;
            journal.clear();
            // The same value serves as key code and as character, since the relays do not look at
            // it.
            SendMessageW(window_->GetWindow(), c.message, 'A', 0);
            std::vector<std::string> expected {"inner." + name + " inner", "middle." + name + " inner"};
            if (!middleHandles)
                expected.push_back("outer." + name + " inner");
            EXPECT_EQ(expected, journal) << (middleHandles ? "the middle one handles it" : "every one passes it on");
        }
    }
}

// Mouse messages take their position from the message, which is the cursor
// position when it was posted. The cursor is shared by every program on the
// desktop, so the cases that move it run one after another in one test.
class WindowBaseMouseTest : public WindowBaseTest {
protected:
    // Plain methods and not tests, so that they can only run in the order of the one test that
    // calls them. A failed ASSERT leaves just the method it is in, and the next one still runs.
    // Each makes a window of its own.
    void ButtonsReachTheElementUnderTheMessagePosition();
    void HoverFollowsTheMouseAndEndsWhenItLeaves();
    void CursorFromTheOverrideOrTheNearestEnabledElement();
};

void WindowBaseMouseTest::ButtonsReachTheElementUnderTheMessagePosition()
{
    ProbeElement* probe = MakeWindow();
    const HWND hwnd = window_->GetWindow();
    struct ButtonCase {
        UINT message;
        const char* expected;
    };
    // The number in the expected text is the button: 1 for left, 2 for right, 4 for middle.
    const ButtonCase cases[] = {
        {WM_LBUTTONDOWN, "ButtonDown 1"},
        {WM_RBUTTONDOWN, "ButtonDown 2"},
        {WM_MBUTTONDOWN, "ButtonDown 4"},
        {WM_RBUTTONUP, "ButtonUp 2"},
        {WM_MBUTTONDBLCLK, "ButtonDoubleClick 4"},
        {WM_LBUTTONDBLCLK, "ButtonDoubleClick 1"},
    };
    // The position comes from the message: post it with the cursor over the
    // client area and dispatch it from the queue.
    ASSERT_TRUE(tesk_test::MoveCursor(40, 30));
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.expected);
        probe->journal.clear();
        // The window stands at (10, 10), so client point (30, 20) is screen point (40, 30), where
        // the cursor is. Message and cursor agree.
        PostMessageW(hwnd, c.message, 0, MAKELPARAM(30, 20));
        PumpMessages();
        ASSERT_EQ(1u, probe->journal.size());
        EXPECT_EQ(c.expected, probe->journal[0]);
    }
}

TEST_F(WindowBaseTest, CommandsBubbleFromTheWindowElementOrGoToTheHostedControl)
{
    MakeWindow();
    const HWND hwnd = window_->GetWindow();
    // With no control in lParam, the high word of wParam tells the source: 0 for a menu, 1 for an
    // accelerator. The low word is the command id. SendCommand(2) arrives in the same way as a
    // menu command.
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(7, 0), 0);
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(9, 1), 0);
    window_->SendCommand(2);
    EXPECT_EQ((std::vector<std::string> {"MenuCommand 7", "AcceleratorCommand 9", "MenuCommand 2"}), window_->journal);

    // A control's notification goes to the object in its user data.
    static LONG_PTR seenData = 0;
    // The handler below captures nothing and can reach these two only because they are static.
    static WORD seenCode = 0;
    SetChildControlCommandHandler([](LONG_PTR data, WORD code, bool& handled) -> LRESULT {
        seenData = data;
        seenCode = code;
        handled = true;
        return 42;
    });
    // A child of the tested window, so it is destroyed along with it.
    HWND control = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD, 0, 0, 5, 5, hwnd, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, control);
    // Just a number to recognise: it has to reach the handler unchanged and must not be followed
    // as a pointer.
    SetWindowUserData(control, 0x1234);
    EXPECT_EQ(42, SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(1, EN_CHANGE), reinterpret_cast<LPARAM>(control)));
    EXPECT_EQ(0x1234, seenData);
    EXPECT_EQ(EN_CHANGE, seenCode);
    // The handler is not tied to this window, so it is taken out again before other tests run.
    SetChildControlCommandHandler(nullptr);
    // Still the three commands from above: the control's notification did not bubble through the
    // elements as well.
    EXPECT_EQ(3u, window_->journal.size());
}

TEST_F(WindowBaseTest, RoundedCornersGiveARegionOnlyWithoutCaption)
{
    struct Case {
        DWORD style;
        bool region;
    };
    const Case cases[] = {{WS_POPUP, true}, {WS_POPUP | WS_CAPTION, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        window_ = std::make_unique<TestFrameWindow>();
        window_->SetProperty(L"RoundedCorners", L"true");
        ASSERT_TRUE(window_->Create(c.style));
        window_->RequestLayout();
        PumpMessages();
        // GetWindowRgn copies into a region that must already exist, and returns ERROR when the
        // window has none.
        const win32::UniqueGdiObject region(CreateRectRgn(0, 0, 0, 0));
        const int kind = GetWindowRgn(window_->GetWindow(), static_cast<HRGN>(region.get()));
        EXPECT_EQ(c.region, kind != ERROR);
    }
}

TEST_F(WindowBaseTest, PropertiesParentAndCollapse)
{
    MakeWindow();
    EXPECT_EQ(kErrorNone, window_->SetProperty(L"OverrideCursor", L"Wait"));
    // The number of the system cursor IDC_WAIT.
    EXPECT_EQ(32514, window_->GetOverrideCursor());
    // Value names are case-sensitive: "Wait" is taken, "wait" is refused.
    EXPECT_EQ(kErrorInvalidValue, window_->SetProperty(L"OverrideCursor", L"wait"));
    EXPECT_EQ(2, window_->GetEscapeKeyAction());
    EXPECT_EQ(kErrorNone, window_->SetProperty(L"EscapeKeyAction", L"Ok"));
    EXPECT_EQ(1, window_->GetEscapeKeyAction());
    EXPECT_EQ(kErrorInvalidValue, window_->SetProperty(L"EscapeKeyAction", L"Later"));
    WideString text;
    // Still "Ok": the refused "Later" has left the earlier value in place.
    ASSERT_TRUE(window_->GetProperty(L"EscapeKeyAction", text));
    EXPECT_STREQ(L"Ok", text.CStr());
    PointerArray names;
    window_->EnumPropertyNames(names);
    ASSERT_GT(names.GetCount(), 3);
    // The order of the names is part of the check: the window's own properties come first, so a
    // new one put among them moves these indexes.
    EXPECT_STREQ(L"OverrideCursor", static_cast<const wchar_t*>(names.At(0)));
    EXPECT_STREQ(L"EscapeKeyAction", static_cast<const wchar_t*>(names.At(2)));

    // A window is the root of its tree, with or without a parent.
    ProbeElement parent;
    // Refusals are negative codes, and GetErrorMessage turns this one into its text.
    const int32_t refused = window_->SetParent(&parent);
    EXPECT_LT(refused, 0);
    EXPECT_STREQ(L"'WindowBase' elements cannot be children of other elements.", GetErrorMessage(refused));
    // Even a null parent is refused, with the same code.
    EXPECT_EQ(refused, window_->SetParent(nullptr));
    EXPECT_EQ(refused, parent.AddChild(window_.get()) == 0 ? 0 : refused);
    // Only collapsing is refused. Clearing the flag and changing visibility both succeed.
    EXPECT_EQ(kErrorCannotChangeNow, window_->SetCollapsed(true));
    EXPECT_EQ(kErrorNone, window_->SetCollapsed(false));
    EXPECT_EQ(kErrorNone, window_->SetVisible(false));
    EXPECT_EQ(kErrorNone, window_->SetVisible(true));
}

int g_destroyMessages = 0;
// Those that arrived while the window's user data still pointed to an object.
int g_destroyMessagesWithObject = 0;

// Put in front of the real window procedure. The user data is read before the message is passed
// on, because handling it could change that value.
LRESULT CALLBACK CountDestroyMessages(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        ++g_destroyMessages;
        if (GetWindowUserData(window) != 0)
            ++g_destroyMessagesWithObject;
    }
    return WindowBaseWndProc(window, message, wParam, lParam);
}

TEST_F(WindowBaseTest, DeletingTheObjectCutsTheWindowOffBeforeDestroyingIt)
{
    const int32_t liveWindows = GetLiveWindowCount();
    const int32_t windowBases = GetWindowBaseCount();
    MakeWindow();
    const HWND hwnd = window_->GetWindow();
    EXPECT_EQ(liveWindows + 1, GetLiveWindowCount());
    // WM_DESTROY must not reach the half-destroyed object: its handling would
    // call into the tree of a window whose derived parts are already gone.
    g_destroyMessages = 0;
    g_destroyMessagesWithObject = 0;
    // Swapped in on the live window, so that the WM_DESTROY sent from within the object's
    // destructor is seen.
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountDestroyMessages)));
    // CountDestroyMessages passes everything on to WindowBaseWndProc, which is right only if that
    // was the procedure in place.
    EXPECT_EQ(&WindowBaseWndProc, previous);
    window_.reset();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(liveWindows, GetLiveWindowCount());
    EXPECT_EQ(windowBases, GetWindowBaseCount());
    // One WM_DESTROY did arrive, and by then the user data was zero: the link was cut before the
    // window was destroyed.
    EXPECT_EQ(1, g_destroyMessages);
    EXPECT_EQ(0, g_destroyMessagesWithObject);
}

TEST_F(WindowBaseTest, ExternalDestructionLeavesTheTreeWithoutHostWindow)
{
    ProbeElement* probe = MakeWindow();
    const HWND hwnd = window_->GetWindow();
    probe->journal.clear();
    // The reverse of the test before: here the native window goes first, and the object and its
    // tree live on.
    DestroyWindow(hwnd);
    EXPECT_EQ(nullptr, window_->GetWindow());
    EXPECT_EQ(nullptr, probe->GetHostWindow());
    // The child is told once that its host window has gone.
    EXPECT_EQ((std::vector<std::string> {"NoHostWindow"}), probe->journal);
    // Without a window every request is a no-op.
    window_->RequestLayout();
    // With no window to post a layout message to, the request must not be left marked as pending.
    EXPECT_FALSE(window_->IsLayoutPending());
    EXPECT_TRUE(window_->IsWindowHidden());

    // DestroyHwnd does the same from the object's side.
    ASSERT_TRUE(window_->Create());
    // The same object can be created again, and the child that stayed in the tree gets the new
    // host window.
    EXPECT_EQ(window_->GetWindow(), probe->GetHostWindow());
    const HWND second = window_->GetWindow();
    window_->DestroyHwnd();
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(nullptr, probe->GetHostWindow());
}

TEST_F(WindowBaseTest, MeasureAddsTheFrameToTheChildWithinMinAndMax)
{
    window_ = std::make_unique<TestFrameWindow>();
    auto* probe = new ProbeElement();
    probe->SetProperty(L"MinWidth", L"30");
    probe->SetProperty(L"MinHeight", L"300");
    window_->AddChild(probe);
    window_->SetProperty(L"MaxHeight", L"200");
    window_->SetProperty(L"MinWidth", L"50");
    ASSERT_TRUE(window_->Create(WS_POPUP | WS_BORDER));
    const SIZE frame = GetWindowFrameSize(window_->GetWindow());
    // WS_BORDER takes one pixel on each side.
    EXPECT_EQ(2, frame.cx);
    // The child asks for 30 by 300. MinWidth raises the width to 50 and MaxHeight cuts the height
    // to 200. The frame is added only after that, so the desired width is 50 + 2 = 52 and the
    // limits hold for the client area alone.
    window_->Measure(Size {1000, 1000});
    EXPECT_EQ(50 + frame.cx, window_->GetDesiredWidth());
    EXPECT_EQ(200 + frame.cy, window_->GetDesiredHeight());
}

}  // namespace
}  // namespace tesk

namespace tesk {
namespace {

TEST_F(WindowBaseTest, AcceleratorTablesComeFromModuleResourcesOnly)
{
    MakeWindow();
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    // The id is the module's path, a '#' and the name of the accelerator resource. The table must
    // be among this test program's resources.
    const std::wstring id = std::wstring(module) + L"#TESTKEYS";
    ASSERT_EQ(kErrorNone, window_->SetProperty(L"AcceleratorTableId", id.c_str()));
    const HACCEL table = window_->GetAcceleratorTable();
    ASSERT_NE(nullptr, table);
    ACCEL entry = {};
    ASSERT_EQ(1, CopyAcceleratorTableW(table, &entry, 1));
    EXPECT_EQ(100, entry.cmd);
    EXPECT_EQ('A', entry.key);
    // Translating Ctrl+A gives the accelerator command, which bubbles from the window.
    BYTE keys[256] = {};
    // TranslateAcceleratorW takes the state of Ctrl from the thread's keyboard state, not from the
    // message. The high bit, 0x80, marks a key as held down.
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    // Filled in by hand and passed straight to the translation; it never goes through the queue.
    MSG message = {window_->GetWindow(), WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_NE(0, TranslateAcceleratorW(window_->GetWindow(), table, &message));
    // The keyboard state belongs to the thread and would stay after this test, so Ctrl is let go
    // again.
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ((std::vector<std::string> {"AcceleratorCommand 100"}), window_->journal);

    const std::wstring ids[] = {L"", std::wstring(module) + L"#NOSUCHKEYS", L"file:keys.bin", L"#TESTKEYS"};
    for (const std::wstring& other : ids) {
        // An id that leads to no table is not an error when it is set. The table comes back null,
        // and the one loaded for an earlier id must not linger.
        ASSERT_EQ(kErrorNone, window_->SetProperty(L"AcceleratorTableId", other.c_str()));
        EXPECT_EQ(nullptr, window_->GetAcceleratorTable());
    }
}

TEST_F(WindowBaseTest, NativeCaptureLossReleasesTheElementsCapture)
{
    ProbeElement* probe = MakeWindow();
    ASSERT_TRUE(probe->SetCapture());
    // The element's capture rests on the native capture of its host window.
    EXPECT_EQ(window_->GetWindow(), GetCapture());
    EXPECT_EQ(probe, GetCaptureElement());
    // Another window takes the native capture.
    win32::UniqueWindow other(
        CreateWindowExW(0, L"STATIC", nullptr, WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr));
    ::SetCapture(other.get());
    // Windows sends WM_CAPTURECHANGED to the window that loses the capture, and it is handled
    // before SetCapture returns. No pump is needed.
    EXPECT_EQ(nullptr, GetCaptureElement());
    EXPECT_EQ(other.get(), GetCapture());
    ::ReleaseCapture();
    other.reset();
    // The element's own release does not come back through WM_CAPTURECHANGED.
    ASSERT_TRUE(probe->SetCapture());
    probe->ReleaseCapture();
    EXPECT_EQ(nullptr, GetCaptureElement());
    EXPECT_EQ(nullptr, GetCapture());
}

}  // namespace
}  // namespace tesk

namespace tesk {
namespace {

void WindowBaseMouseTest::HoverFollowsTheMouseAndEndsWhenItLeaves()
{
    ProbeElement* probe = MakeWindow();
    const HWND hwnd = window_->GetWindow();
    probe->journal.clear();
    ASSERT_TRUE(tesk_test::MoveCursor(40, 30));
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(30, 20));
    PumpMessages();
    EXPECT_EQ(probe, GetHotElement());
    // Entering is noted once, and the move itself leaves no entry.
    EXPECT_EQ((std::vector<std::string> {"MouseEnter"}), probe->journal);

    // WM_MOUSELEAVE carries no position, so the cursor is really moved off the window, which ends
    // at (110, 70).
    ASSERT_TRUE(tesk_test::MoveCursor(600, 500));
    SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(nullptr, GetHotElement());
    EXPECT_EQ((std::vector<std::string> {"MouseEnter", "MouseLeave"}), probe->journal);
}

void WindowBaseMouseTest::CursorFromTheOverrideOrTheNearestEnabledElement()
{
    ProbeElement* probe = MakeWindow();
    const HWND hwnd = window_->GetWindow();
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    // System cursors are shared: loading one again gives the same handle, so handles can be
    // compared, and they need no freeing.
    const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    ASSERT_TRUE(tesk_test::MoveCursor(40, 30));
    auto cursorAfterSetCursor = [hwnd] {
        // Starts from no cursor, so that one left by an earlier step cannot pass for the result of
        // this one.
        SetCursor(nullptr);
        PostMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        PumpMessages();
        return GetCursor();
    };
    EXPECT_EQ(arrow, cursorAfterSetCursor()) << "no element cursor: the class cursor";
    ASSERT_EQ(kErrorNone, probe->SetProperty(L"Cursor", L"Hand"));
    EXPECT_EQ(hand, cursorAfterSetCursor());
    // The element still has its Hand cursor. Only its being disabled makes the class cursor come
    // back.
    probe->SetDisabled(true);
    EXPECT_EQ(arrow, cursorAfterSetCursor()) << "a disabled element's cursor does not count";
    ASSERT_EQ(kErrorNone, window_->SetProperty(L"OverrideCursor", L"Wait"));
    EXPECT_EQ(wait, cursorAfterSetCursor()) << "the override holds over disabled elements too";
}

}  // namespace
}  // namespace tesk

namespace tesk {
namespace {

TEST_F(WindowBaseMouseTest, RoutingAtTheMessagePosition)
{
    {
        // The trace lasts until the end of its block, so a failure is reported under the name of
        // its own case.
        SCOPED_TRACE("buttons");
        ButtonsReachTheElementUnderTheMessagePosition();
    }
    {
        SCOPED_TRACE("hover");
        HoverFollowsTheMouseAndEndsWhenItLeaves();
    }
    {
        SCOPED_TRACE("cursor");
        CursorFromTheOverrideOrTheNearestEnabledElement();
    }
}

}  // namespace
}  // namespace tesk
