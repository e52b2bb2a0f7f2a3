/*
 * Checks tooltips from their properties up to their life on screen. An element owns its tooltip,
 * and tracking the pointer over the element creates a tooltip window that becomes the tooltip's
 * parent. That window is a state machine, going from waiting through fading in, shown and fading
 * out to hidden, moved on by timer ticks. The later tests call the tick directly, so they need not
 * wait for real delays. Fading and shadows are forced on or off before the first tracking call, so
 * results do not depend on the user's system settings.
 */
#include "tesk/core/elements/ToolTip.h"

#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/elements/Panel.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/WindowUtilities.h"
#include "tesk/core/tests/ApplicationScope.h"
#include "tesk/core/tests/DibCanvas.h"
#include "tesk/core/tests/TestFrameWindow.h"
#include "tesk/core/windows/ToolTipWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tesk {
namespace {

using tesk_test::DibCanvas;
using tesk_test::ProbeElement;
using tesk_test::PumpMessages;
using tesk_test::TestFrameWindow;

constexpr COLORREF kRed = RGB(255, 0, 0);

// Joins the four edges into one string, so a failed comparison prints the whole rectangle and not
// just one differing edge.
std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
        std::to_string(r.bottom);
}

std::wstring Read(Element& element, const wchar_t* name)
{
    WideString out;
    EXPECT_TRUE(element.GetProperty(name, out)) << name;
    // An empty string may be held as a null pointer, and building a std::wstring from null is
    // undefined, so null is turned into an empty text.
    return out.CStr() ? out.CStr() : L"";
}

TEST(ToolTipElement, DelaysTakeMinusOneAndAboveAndRefuseLowerValues)
{
    struct Case {
        const wchar_t* text;
        int32_t code;
        const wchar_t* stored;
    };
    const Case cases[] = {
        {L"250", kErrorNone, L"250"},
        {L"0", kErrorNone, L"0"},
        {L"-1", kErrorNone, L"-1"},
        {L"-2", kErrorInvalidValue, L"-1"},
        {L"-2147483648", kErrorInvalidValue, L"-1"},
        {L"2147483647", kErrorNone, L"2147483647"},
        {L"soon", kErrorInvalidValue, L"-1"},
    };
    for (const wchar_t* name : {L"MillisecondsBeforeShow", L"MillisecondsBeforeHide"}) {
        for (const Case& c : cases) {
            // A fresh tooltip for each case means a refused value must read back as the initial
            // -1, not as something left by the case before.
            ToolTip toolTip;
            EXPECT_EQ(c.code, toolTip.SetProperty(name, c.text)) << name << L" " << c.text;
            EXPECT_EQ(c.stored, Read(toolTip, name)) << name << L" " << c.text;
        }
    }
    ToolTip toolTip;
    // Sets a real delay first, so the -1 read back at the end must have been stored and is not
    // just the initial value.
    ASSERT_EQ(kErrorNone, toolTip.SetProperty(L"MillisecondsBeforeShow", L"300"));
    ASSERT_EQ(kErrorNone, toolTip.SetProperty(L"MillisecondsBeforeShow", L"-1"));
    EXPECT_EQ(-1, toolTip.GetMillisecondsBeforeShow()) << "-1 restores the system default";
}

TEST(ToolTipElement, StartsWithTheInfoColoursAndAnInnerPaddingOfTwo)
{
    ToolTip toolTip;
    EXPECT_EQ(ColorValue::System(COLOR_INFOTEXT), toolTip.GetBorderColor());
    EXPECT_EQ(ColorValue::System(COLOR_INFOTEXT), toolTip.GetTextColor());
    EXPECT_EQ(ColorValue::System(COLOR_INFOBK), toolTip.GetBackgroundColor());
    Rect padding;
    toolTip.GetInnerPaddingPixels(padding);
    EXPECT_EQ("2,2,2,2", Text(padding));
    EXPECT_EQ(toolTip.AsToolTip(), &toolTip);
    EXPECT_EQ(nullptr, toolTip.AsToolTipWindow());
}

TEST(ToolTipElement, LivesOnlyUnderATooltipWindow)
{
    // The refusals register their texts: under an application, so the list
    // goes with it.
    const tesk_test::ApplicationScope application;
    ASSERT_TRUE(application.IsInitialized());
    VerticalPanel panel;
    auto* toolTip = new ToolTip;
    // The refused tooltip stays unattached and still belongs to the test, which is why the same
    // object can be given to the window below.
    const int32_t code = panel.AddChild(toolTip);
    EXPECT_STREQ(L"'ToolTip' elements cannot be children of other elements.", GetErrorMessage(code));
    EXPECT_EQ(nullptr, toolTip->GetParent());

    ToolTipWindow window;
    // Adding null counts as success and adds nothing: the count below is 1 once the tooltip is in.
    EXPECT_EQ(kErrorNone, window.AddChild(nullptr));
    auto* other = new Panel;
    EXPECT_STREQ(
        L"'ToolTipWindow' elements can only have 'ToolTip' children.", GetErrorMessage(window.AddChild(other)));
    // A refused child is not taken over, so the caller has to delete it.
    delete other;
    ASSERT_EQ(kErrorNone, window.AddChild(toolTip));
    EXPECT_EQ(toolTip, window.GetToolTip());
    EXPECT_EQ(1, window.GetChildCount());
    EXPECT_EQ(13, window.GetAccessibleRole());
    EXPECT_EQ(toolTip, window.RemoveChild(0)) << "given up, not deleted";
    EXPECT_EQ(nullptr, window.GetToolTip());
    // RemoveChild returned ownership along with the pointer, so the window will not delete the
    // tooltip any more.
    delete toolTip;
}

TEST(ToolTipElement, ElementOwnsItsTooltipAndReplacesItWhole)
{
    // The tooltip window, its timers and colours are freed again by the shutdown.
    const tesk_test::ApplicationScope application;
    ASSERT_TRUE(application.IsInitialized());
    // Counted once the application is up, so that only elements made by this test show in the
    // difference.
    const int32_t before = GetLiveElementCount();
    {
        Panel owner;
        auto* first = new ToolTip;
        owner.SetToolTip(first);
        EXPECT_EQ(&owner, first->GetOwner());
        // Setting the current tooltip again must be recognised as no change. Replacing without
        // that check would delete the very object being set.
        owner.SetToolTip(first);
        EXPECT_EQ(first, owner.GetToolTip()) << "the same tooltip again changes nothing";
        // The tooltip window is made on demand by tracking, and the tooltip then hangs below it as
        // its child.
        owner.TrackToolTip(Point(5, 5));
        ASSERT_NE(nullptr, owner.GetToolTipWindow());
        EXPECT_EQ(owner.GetToolTipWindow(), first->GetParent()->AsToolTipWindow());

        auto* second = new ToolTip;
        owner.SetToolTip(second);
        EXPECT_EQ(nullptr, owner.GetToolTipWindow()) << "the old window went with the old tooltip";
        EXPECT_EQ(before + 2, GetLiveElementCount()) << "owner and the second tooltip";

        // Setting the text builds a tooltip around it and replaces the second one; an empty text
        // removes the tooltip altogether.
        EXPECT_EQ(kErrorNone, owner.SetProperty(L"ToolTipText", L"Print a test page"));
        ASSERT_NE(nullptr, owner.GetToolTip());
        EXPECT_STREQ(L"Print a test page", owner.GetToolTip()->GetText());
        WideString ignored;
        EXPECT_FALSE(owner.GetProperty(L"ToolTipText", ignored)) << "write-only";
        EXPECT_EQ(kErrorNone, owner.SetProperty(L"ToolTipText", L""));
        EXPECT_EQ(nullptr, owner.GetToolTip());
        // Leaves a tooltip in place on purpose, so that the end of the scope tests the owner's
        // destructor.
        owner.SetProperty(L"ToolTipText", L"kept until the owner goes");
    }
    EXPECT_EQ(before, GetLiveElementCount()) << "the owner deletes its tooltip and window";
}

TEST(ToolTipElement, PaintsTheInfoBackgroundAndLaysItsChildInsideThePadding)
{
    // The tooltip window, its timers and colours are freed again by the shutdown.
    const tesk_test::ApplicationScope application;
    ASSERT_TRUE(application.IsInitialized());
    ToolTip toolTip;
    auto* probe = new ProbeElement(kRed);
    probe->SetMinWidth(Dimension(20));
    probe->SetMinHeight(Dimension(10));
    ASSERT_EQ(kErrorNone, toolTip.AddChild(probe));
    toolTip.Measure(Size {200, 200});
    // The child's 20 x 10 plus a padding of 2 on each side gives 24 x 14.
    EXPECT_EQ(24, toolTip.GetDesiredWidth());
    EXPECT_EQ(14, toolTip.GetDesiredHeight());
    toolTip.Arrange(Rect(3, 3, 3 + 24, 3 + 14));
    // The tooltip starts at 3, so the child starts at 3 + 2 = 5 and ends at 5 + 20 = 25 across and
    // 5 + 10 = 15 down.
    EXPECT_EQ("5,5,25,15", Text(probe->GetBounds()));

    DibCanvas canvas(40, 30, 24);
    toolTip.Paint(canvas.Dc(), nullptr, false);
    const COLORREF border = GetSysColor(COLOR_INFOTEXT);
    const COLORREF background = GetSysColor(COLOR_INFOBK);
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(2, 2)) << "outside";
    EXPECT_EQ(border, canvas.Pixel(3, 3)) << "corner, not rounded";
    // Right and bottom edges are exclusive: the tooltip covers 3 to 26 across and 3 to 16 down, so
    // this is its last pixel. The padding of 2 shows as one border pixel and one background pixel
    // before the child.
    EXPECT_EQ(border, canvas.Pixel(26, 16));
    EXPECT_EQ(background, canvas.Pixel(4, 4)) << "padding";
    EXPECT_EQ(kRed, canvas.Pixel(5, 5));
    EXPECT_EQ(kRed, canvas.Pixel(24, 14));
    EXPECT_EQ(background, canvas.Pixel(25, 15));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(27, 17));

    DibCanvas clipped(40, 30, 24);
    const Rect away(30, 20, 40, 30);
    // Lies wholly to the right of and below the tooltip, which ends at 27 and 17. The pixel
    // checked next is inside the child and would be red if the clip were ignored.
    toolTip.Paint(clipped.Dc(), &away, false);
    EXPECT_EQ(RGB(255, 255, 255), clipped.Pixel(10, 10)) << "bounds outside the clip paint nothing";
}

// A host window with one panel that owns a tooltip; the tooltip's delays are
// set per test, and timer ticks are given directly.
class ToolTipStates : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(application_.IsInitialized());
        PumpMessages();
        // The host owns owner_, and owner_ owns toolTip_, so the two raw pointers are good only
        // until host_ is reset.
        host_ = std::make_unique<TestFrameWindow>(Rect(400, 400, 500, 460));
        owner_ = new ProbeElement(kRed);
        ASSERT_EQ(kErrorNone, host_->AddChild(owner_));
        ASSERT_TRUE(host_->Create(WS_POPUP));
        toolTip_ = new ToolTip;
        toolTip_->AddChild(new ProbeElement(kRed));
        owner_->SetToolTip(toolTip_);
        // The hover size is a user setting, so the tests read it and do not assume a value. If the
        // call fails, the 4 from the declaration stays.
        SystemParametersInfoW(SPI_GETMOUSEHOVERWIDTH, 0, &hoverWidth_, 0);
        SystemParametersInfoW(SPI_GETMOUSEHOVERHEIGHT, 0, &hoverHeight_, 0);
    }
    void TearDown() override
    {
        // The override is not part of the fixture, so without this call one test's choice would
        // carry over into the next.
        SetToolTipEffectsOverride(-1, -1);
        // Destroys the window and the elements while application_ is still alive; the pump
        // afterwards handles messages that are still queued.
        host_.reset();
        PumpMessages();
    }

    ToolTipWindow* Window() { return owner_->GetToolTipWindow(); }
    // Checks for null first, since there is no tooltip window until the first tracking call.
    bool PopupShown() { return Window() && IsWindowShown(Window()->GetWindow()); }

    // The timer window the tooltips start would otherwise outlive the test.
    tesk_test::ApplicationScope application_;
    std::unique_ptr<TestFrameWindow> host_;
    ProbeElement* owner_ = nullptr;
    ToolTip* toolTip_ = nullptr;
    UINT hoverWidth_ = 4;
    UINT hoverHeight_ = 4;
};

TEST_F(ToolTipStates, WaitsWhileThePointerRestsInTheHoverRectangle)
{
    SetToolTipEffectsOverride(0, 0);
    toolTip_->SetMillisecondsBeforeShow(500);
    owner_->TrackToolTip(Point(100, 100));
    ASSERT_NE(nullptr, Window());
    EXPECT_EQ(kToolTipWaiting, Window()->GetState());
    EXPECT_EQ(500, Window()->GetTimerInterval());
    EXPECT_EQ(owner_->GetHostWindow(), Window()->GetHostWindow());

    const LONG w = static_cast<LONG>(hoverWidth_);
    const LONG h = static_cast<LONG>(hoverHeight_);
    // Points exactly one hover width or height away still count as resting. The distance is taken
    // from the point where the wait began, not from the previous position: the first two points
    // lie 2 * w apart and still cause no restart.
    for (Point inside : {Point(100 + w, 100), Point(100 - w, 100 + h), Point(100, 100 - h)}) {
        owner_->TrackToolTip(inside);
        EXPECT_EQ(100, Window()->GetTrackedPoint().x) << "no restart at " << inside.x << "," << inside.y;
        EXPECT_EQ(100, Window()->GetTrackedPoint().y);
    }
    owner_->TrackToolTip(Point(100 + w + 1, 100));
    EXPECT_EQ(kToolTipWaiting, Window()->GetState());
    EXPECT_EQ(101 + w, Window()->GetTrackedPoint().x) << "a larger move restarts the wait";
    // The wait now counts from (101 + w, 100), so moving down by h + 1 alone is enough to restart
    // it.
    owner_->TrackToolTip(Point(101 + w, 100 + h + 1));
    EXPECT_EQ(101 + h, Window()->GetTrackedPoint().y);
    EXPECT_FALSE(PopupShown());
}

TEST_F(ToolTipStates, WithoutFadingShowsOnTheTickHidesOnTheNextAndShowsOncePerElement)
{
    SetToolTipEffectsOverride(0, 0);
    toolTip_->SetMillisecondsBeforeShow(500);
    owner_->TrackToolTip(Point(100, 100));
    // While waiting, a tick means that the show delay is over.
    Window()->OnTimerTick();
    EXPECT_EQ(kToolTipShown, Window()->GetState());
    EXPECT_TRUE(PopupShown());
    EXPECT_TRUE(Window()->IsShownOnce());
    // The hide delay was left at -1, which selects the default of ten double-click times: with a
    // double-click time of 500 ms the tooltip stays for 5000 ms.
    EXPECT_EQ(ToolTipWindow::GetDefaultHideDelay(), Window()->GetTimerInterval());
    EXPECT_EQ(10 * static_cast<int32_t>(GetDoubleClickTime()), ToolTipWindow::GetDefaultHideDelay());
    const SIZE size = GetWindowSize(Window()->GetWindow());
    EXPECT_EQ(toolTip_->GetDesiredWidth(), size.cx) << "laid out at its desired size";
    EXPECT_EQ(toolTip_->GetDesiredHeight(), size.cy);
    EXPECT_EQ(nullptr, Window()->GetRightShadow()) << "shadows off";
    EXPECT_EQ(host_->GetWindow(), GetWindow(Window()->GetWindow(), GW_OWNER));
    // Compares only the upper 16 bits, which hold the general window styles, and leaves out
    // WS_VISIBLE because the popup is on screen at this point.
    EXPECT_EQ(WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
        GetWindowStyle(Window()->GetWindow()) & 0xFFFF0000u & ~WS_VISIBLE);
    EXPECT_NE(0u, GetWindowExStyle(Window()->GetWindow()) & WS_EX_TOOLWINDOW);

    // The same call now ends the hide delay: what a tick does depends on the state it finds. An
    // interval of 0 afterwards means that no timer is left running.
    Window()->OnTimerTick();
    EXPECT_EQ(kToolTipHidden, Window()->GetState());
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(0, Window()->GetTimerInterval());

    owner_->TrackToolTip(Point(300, 300));
    EXPECT_EQ(kToolTipHidden, Window()->GetState()) << "shown once already for this element";
    // Passing false hides without forgetting that the tooltip was shown; only the reset with true
    // lets the same element show it again.
    owner_->HideToolTip(false);
    owner_->TrackToolTip(Point(300, 300));
    EXPECT_EQ(kToolTipHidden, Window()->GetState()) << "a hide without reset keeps the flag";
    owner_->HideToolTip(true);
    owner_->TrackToolTip(Point(300, 300));
    EXPECT_EQ(kToolTipWaiting, Window()->GetState()) << "after a reset it waits again";
}

TEST_F(ToolTipStates, ZeroDelaysShowAtOnceAndKeepTheTooltipUp)
{
    SetToolTipEffectsOverride(0, 0);
    // Zero is a real delay and differs from -1, which selects the default: a zero show delay shows
    // within the tracking call, and a zero hide delay leaves the tooltip up until something hides
    // it.
    toolTip_->SetMillisecondsBeforeShow(0);
    toolTip_->SetMillisecondsBeforeHide(0);
    owner_->TrackToolTip(Point(100, 100));
    EXPECT_EQ(kToolTipShown, Window()->GetState()) << "no timer for a zero show delay";
    EXPECT_EQ(0, Window()->GetTimerInterval()) << "no hide timer either";
    EXPECT_TRUE(PopupShown());
    owner_->HideToolTip(false);
    EXPECT_EQ(kToolTipHidden, Window()->GetState()) << "without fading a hide goes straight to 0";
    EXPECT_FALSE(PopupShown());
}

TEST_F(ToolTipStates, FadesInAndOutInFiveSteps)
{
    SetToolTipEffectsOverride(1, 0);
    toolTip_->SetMillisecondsBeforeShow(0);
    toolTip_->SetMillisecondsBeforeHide(700);
    owner_->TrackToolTip(Point(100, 100));
    ASSERT_EQ(kToolTipFadingIn, Window()->GetState());
    // The first step is taken in the tracking call itself, so four ticks are enough to reach step
    // 5.
    EXPECT_EQ(1, Window()->GetFadeStep());
    EXPECT_EQ(kToolTipFadeInterval, Window()->GetTimerInterval());
    // The layered style lets the popup be partly transparent; it is taken off again at full
    // opacity.
    EXPECT_NE(0u, GetWindowExStyle(Window()->GetWindow()) & WS_EX_LAYERED);
    for (int32_t step = 2; step <= 4; ++step) {
        Window()->OnTimerTick();
        EXPECT_EQ(kToolTipFadingIn, Window()->GetState());
        EXPECT_EQ(step, Window()->GetFadeStep());
    }
    Window()->OnTimerTick();
    EXPECT_EQ(kToolTipShown, Window()->GetState());
    EXPECT_EQ(5, Window()->GetFadeStep());
    EXPECT_EQ(700, Window()->GetTimerInterval());
    EXPECT_EQ(0u, GetWindowExStyle(Window()->GetWindow()) & WS_EX_LAYERED) << "fully shown is opaque";

    Window()->OnTimerTick();  // the hide delay is over
    ASSERT_EQ(kToolTipFadingOut, Window()->GetState());
    // Leaving the shown state takes the first step down at once, from 5 to 4.
    EXPECT_EQ(4, Window()->GetFadeStep());
    Window()->OnTimerTick();
    EXPECT_EQ(3, Window()->GetFadeStep());
    // Turning round keeps the current step, so the opacity goes on from 3 without a jump.
    Window()->ShowNow();
    EXPECT_EQ(kToolTipFadingIn, Window()->GetState()) << "a show request while fading out fades in again";
    EXPECT_EQ(3, Window()->GetFadeStep());
    // Turning back also keeps step 3, so the next tick gives 2, then 1, and one more tick reaches
    // 0 and hides the popup.
    Window()->BeginHide();
    for (int32_t step = 2; step >= 1; --step) {
        Window()->OnTimerTick();
        EXPECT_EQ(step, Window()->GetFadeStep());
    }
    Window()->OnTimerTick();
    EXPECT_EQ(kToolTipHidden, Window()->GetState());
    EXPECT_EQ(0, Window()->GetFadeStep());
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(0, Window()->GetTimerInterval());
}

TEST_F(ToolTipStates, MouseRoutingTracksTheNearestTooltipAndLetsItGo)
{
    SetToolTipEffectsOverride(0, 0);
    toolTip_->SetMillisecondsBeforeShow(0);
    toolTip_->SetMillisecondsBeforeHide(0);
    // The pointer is matched to an element by position, so the panel needs its bounds before the
    // first mouse move is routed.
    host_->RequestLayout();
    PumpMessages();
    RECT screen = GetWindowScreenRect(host_->GetWindow());
    // Routed points are in screen coordinates, hence the offset from the window's corner.
    host_->RouteMouseMove(Point(screen.left + 20, screen.top + 20));
    EXPECT_EQ(owner_, GetToolTipElement());
    ASSERT_NE(nullptr, Window());
    EXPECT_EQ(kToolTipShown, Window()->GetState());

    host_->RouteButtonDown(1);
    EXPECT_EQ(kToolTipHidden, Window()->GetState()) << "a button press dismisses it";
    EXPECT_EQ(owner_, GetToolTipElement()) << "and keeps tracking";
    // This move stays over the same element, so the shown-once flag still blocks the tooltip.
    host_->RouteMouseMove(Point(screen.left + 40, screen.top + 20));
    EXPECT_EQ(kToolTipHidden, Window()->GetState()) << "not again over the same element";

    toolTip_->SetDisabled(true);
    // With its tooltip disabled the panel no longer qualifies, so tracking ends as if the pointer
    // had left it. The window object remains, which is why its flag can still be read.
    host_->RouteMouseMove(Point(screen.left + 30, screen.top + 20));
    EXPECT_EQ(nullptr, GetToolTipElement()) << "a disabled tooltip does not count";
    EXPECT_FALSE(Window()->IsShownOnce()) << "leaving the element resets the flag";
    toolTip_->SetDisabled(false);
    host_->RouteMouseMove(Point(screen.left + 30, screen.top + 20));
    EXPECT_EQ(kToolTipShown, Window()->GetState());
    // The tracked element is held outside the fixture, so it is released here while owner_ still
    // exists; TearDown deletes owner_ along with the host.
    SetToolTipElement(nullptr);
}

}  // namespace
}  // namespace tesk
