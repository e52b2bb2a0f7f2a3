/*
 * Steps a CrossFadePanel through its cycle by firing its timer by hand, then reads back state,
 * alpha, timer interval, child visibility and painted colour. Build has to run first, because the
 * timer stays stopped until the panel has a host window. One tick ends a rest and leaves alpha
 * where it was; five more move alpha by 51 each between 0 (first child) and 255 (second child).
 * Painted renders into a memory bitmap, so no colour is read from the screen.
 */
#include "tesk/controls/panels/CrossFadePanel.h"
#include "tesk/controls/tests/FadeTestSupport.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/DibCanvas.h"

#include <gtest/gtest.h>

#include <memory>

namespace tesk {
namespace {

using tesk_controls_test::Blend;
using tesk_controls_test::NearColor;
using tesk_test::DibCanvas;
using tesk_test::ProbeElement;

// Neither red nor blue has any green, so green in a painted pixel is the white background showing
// through.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class CrossFadePanelTest : public tesk_controls_test::FadeTest {
protected:
    // A 40 x 30 panel at (5, 5) holding red and then blue, in the host window.
    void Build(CrossFadePanel& panel, int children = 2)
    {
        if (children > 0)
            first_ = SolidChild(kRed);
        if (children > 1)
            second_ = SolidChild(kBlue);
        if (first_) {
            ASSERT_EQ(kErrorNone, panel.AddChild(first_));
        }
        if (second_) {
            ASSERT_EQ(kErrorNone, panel.AddChild(second_));
        }
        // The children are already in place when the host window arrives, so the panel starts its
        // wait with its final content.
        panel.SetHostWindow(Host());
        panel.Measure(Size {40, 30});
        // The rectangle has the measured 40 x 30 size. Its offset of 5 leaves a margin in which
        // Painted can look for stray drawing.
        panel.Arrange(Rect(5, 5, 45, 35));
    }
    // The colour of the middle of the panel painted over white.
    static COLORREF Painted(CrossFadePanel& panel)
    {
        // The canvas reaches beyond the panel's right and bottom edges at 45 and 35. Pixel (2, 2)
        // lies outside the panel and (20, 20) well inside it.
        DibCanvas canvas(50, 40, 24);
        panel.Paint(canvas.Dc(), nullptr, false);
        EXPECT_EQ(kWhite, canvas.Pixel(2, 2)) << "nothing outside the panel";
        return canvas.Pixel(20, 20);
    }

    // Plain pointers for the assertions. One stays null when Build was asked for fewer children or
    // was not called.
    ProbeElement* first_ = nullptr;
    ProbeElement* second_ = nullptr;
};

TEST_F(CrossFadePanelTest, IsRegisteredWithItsOwnTypeAndRefusesAThirdChild)
{
    ElementFactory create = GetElementFactory(L"CrossFadePanel");
    ASSERT_NE(nullptr, create);
    std::unique_ptr<Element> element(create());
    ASSERT_NE(nullptr, element);
    EXPECT_STREQ(L"CrossFadePanel", element->GetTypeName());
    EXPECT_EQ(CrossFadePanel::GetClassTypeId(), element->GetTypeId());
    EXPECT_EQ(element.get(), element->QueryType(OverlapPanel::GetClassTypeId()));

    // A null child is accepted but takes no place: two real children still fit after it, and the
    // count ends at 2.
    EXPECT_EQ(kErrorNone, element->AddChild(nullptr));
    EXPECT_EQ(kErrorNone, element->AddChild(new Element));
    EXPECT_EQ(kErrorNone, element->AddChild(new Element));
    // Kept as a plain pointer because a refused child gets no parent and remains the caller's to
    // delete, as done at the end.
    auto* third = new Element;
    const int32_t refused = element->AddChild(third);
    EXPECT_LT(refused, 0) << "a registered message";
    EXPECT_STREQ(L"'CrossFadePanel' elements cannot have more than two children.", GetErrorMessage(refused));
    EXPECT_EQ(nullptr, third->GetParent());
    EXPECT_EQ(2, element->GetChildCount());
    EXPECT_EQ(refused, CrossFadePanel::GetTooManyChildrenError()) << "registered once";
    delete third;
}

TEST_F(CrossFadePanelTest, PropertiesRoundTripAndBadValuesAreRefused)
{
    CrossFadePanel panel;
    struct Case {
        const wchar_t* name;
        const wchar_t* defaultText;
        const wchar_t* newText;
    };
    // Each row is read at its default and then left at newText, which the table of bad values
    // further down relies on.
    const Case cases[] = {
        {L"FadeMode", L"AlternatingBetweenChildren", L"PausedOnSecondChild"},
        {L"MillisecondsBeforeFade", L"3000", L"0"},
    };
    PointerArray names;
    panel.EnumPropertyNames(names);
    for (int32_t i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        // The panel lists its own two properties ahead of the inherited ones, in this order.
        EXPECT_STREQ(c.name, static_cast<const wchar_t*>(names.At(i)));
        WideString value;
        ASSERT_TRUE(panel.GetProperty(c.name, value));
        EXPECT_STREQ(c.defaultText, value.CStr());
        EXPECT_EQ(kErrorNone, panel.SetProperty(c.name, c.newText));
        ASSERT_TRUE(panel.GetProperty(c.name, value));
        EXPECT_STREQ(c.newText, value.CStr());
    }
    // Property names are case-sensitive: a lower-case first letter makes an unknown property, not
    // a bad value.
    EXPECT_EQ(kErrorNoSuchProperty, panel.SetProperty(L"fadeMode", L"PausedOnFirstChild"));
    // Here defaultText holds what the loop above left behind, which a refused value must not
    // disturb. Mode names are case-sensitive too, and -1 is refused although 0 is valid.
    const Case bad[] = {
        {L"FadeMode", L"PausedOnSecondChild", L"Alternating"},
        {L"FadeMode", L"PausedOnSecondChild", L"pausedOnFirstChild"},
        {L"MillisecondsBeforeFade", L"0", L"-1"},
        {L"MillisecondsBeforeFade", L"0", L"soon"},
    };
    for (const Case& c : bad) {
        EXPECT_EQ(kErrorInvalidValue, panel.SetProperty(c.name, c.newText)) << c.newText[0];
        WideString value;
        ASSERT_TRUE(panel.GetProperty(c.name, value));
        EXPECT_STREQ(c.defaultText, value.CStr());
    }
    EXPECT_EQ(kErrorNone, panel.SetProperty(L"BackgroundColor", L"#102030")) << "Panel's rows follow";
}

TEST_F(CrossFadePanelTest, AlternatesWaitingOnEachChildAndFadingInFiveSteps)
{
    CrossFadePanel panel;
    Build(panel);
    EXPECT_EQ(CrossFadePanel::kRestingOnFirst, panel.GetState());
    EXPECT_EQ(3000, TimerInterval(panel.GetTimer()));
    EXPECT_TRUE(first_->GetVisible());
    EXPECT_FALSE(second_->GetVisible()) << "resting on the first hides the second";
    EXPECT_EQ(kRed, Painted(panel));

    // This tick only ends the wait. The interval drops from 3000 to 60 and both children become
    // visible, but nothing is blended in yet.
    ASSERT_TRUE(FireTimer(panel.GetTimer()));
    EXPECT_EQ(CrossFadePanel::kFadingToSecond, panel.GetState());
    EXPECT_EQ(0, panel.GetAlpha());
    EXPECT_EQ(60, TimerInterval(panel.GetTimer()));
    EXPECT_TRUE(second_->GetVisible()) << "both children shown while fading";

    // Each step blends blue in over red by 51 more.
    for (int alpha : {51, 102, 153, 204}) {
        ASSERT_TRUE(FireTimer(panel.GetTimer()));
        EXPECT_EQ(alpha, panel.GetAlpha());
        EXPECT_EQ(CrossFadePanel::kFadingToSecond, panel.GetState());
        // The first child fades out as the second fades in, so some white shows through midway. At
        // alpha 51, red goes over white at 204, giving about (255, 51, 51); blue over that at 51
        // gives about (204, 41, 92).
        const COLORREF expected = Blend(Blend(kWhite, kRed, 255 - alpha), kBlue, alpha);
        EXPECT_TRUE(NearColor(expected, Painted(panel))) << "alpha " << alpha;
    }
    // The fifth step, 204 + 51 = 255, finishes the fade and enters the rest in the same tick, with
    // no extra tick between them.
    ASSERT_TRUE(FireTimer(panel.GetTimer()));
    EXPECT_EQ(255, panel.GetAlpha());
    EXPECT_EQ(CrossFadePanel::kRestingOnSecond, panel.GetState());
    EXPECT_EQ(3000, TimerInterval(panel.GetTimer()));
    EXPECT_FALSE(first_->GetVisible());
    EXPECT_EQ(kBlue, Painted(panel));

    // And back.
    ASSERT_TRUE(FireTimer(panel.GetTimer()));
    EXPECT_EQ(CrossFadePanel::kFadingToFirst, panel.GetState());
    ASSERT_TRUE(FireTimer(panel.GetTimer()));
    // On the way back alpha falls from 255 to 204. The drawing order stays the same, so red is
    // still underneath, now at 255 - 204 = 51.
    EXPECT_EQ(204, panel.GetAlpha());
    EXPECT_TRUE(NearColor(Blend(Blend(kWhite, kRed, 51), kBlue, 204), Painted(panel)));
    // Four steps take alpha through 153, 102 and 51 to 0, and the last one starts the rest on the
    // first child.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(FireTimer(panel.GetTimer()));
    EXPECT_EQ(0, panel.GetAlpha());
    EXPECT_EQ(CrossFadePanel::kRestingOnFirst, panel.GetState());
    EXPECT_EQ(3000, TimerInterval(panel.GetTimer()));
    EXPECT_EQ(kRed, Painted(panel));
}

TEST_F(CrossFadePanelTest, TheTimerRunsOnlyWhileAlternatingInAWindow)
{
    CrossFadePanel panel;
    panel.AddChild(SolidChild(kRed));
    EXPECT_EQ(0, TimerInterval(panel.GetTimer())) << "no host window";
    // One child is enough for the timer to start; only the window was lacking.
    panel.SetHostWindow(Host());
    EXPECT_EQ(3000, TimerInterval(panel.GetTimer()));
    // A new wait set during a rest reaches the running timer at once instead of after the current
    // wait.
    EXPECT_EQ(kErrorNone, panel.SetProperty(L"MillisecondsBeforeFade", L"1200"));
    EXPECT_EQ(1200, TimerInterval(panel.GetTimer()));
    EXPECT_EQ(kErrorNone, panel.SetProperty(L"FadeMode", L"PausedOnFirstChild"));
    EXPECT_EQ(0, TimerInterval(panel.GetTimer()));
    // Tick is called directly because FireTimer needs a running timer and the paused mode has
    // stopped this one.
    panel.Tick();
    EXPECT_EQ(CrossFadePanel::kRestingOnFirst, panel.GetState()) << "a stray tick outside alternation does nothing";
    EXPECT_EQ(kErrorNone, panel.SetProperty(L"FadeMode", L"AlternatingBetweenChildren"));
    EXPECT_EQ(1200, TimerInterval(panel.GetTimer()));
    EXPECT_EQ(kErrorNone, panel.SetVisible(false));
    EXPECT_EQ(0, TimerInterval(panel.GetTimer()));
    EXPECT_EQ(kErrorNone, panel.SetVisible(true));
    EXPECT_EQ(1200, TimerInterval(panel.GetTimer()));
    // Zero never ticks: the panel stays on the child it rests on.
    EXPECT_EQ(kErrorNone, panel.SetProperty(L"MillisecondsBeforeFade", L"0"));
    EXPECT_FALSE(FireTimer(panel.GetTimer()));
    EXPECT_EQ(CrossFadePanel::kRestingOnFirst, panel.GetState());
    panel.SetHostWindow(nullptr);
    EXPECT_EQ(0, TimerInterval(panel.GetTimer()));
}

TEST_F(CrossFadePanelTest, PausedOnSecondChildSetBeforeTheChildrenShowsTheSecond)
{
    CrossFadePanel panel;
    // The mode is set while there is neither a child nor a window, so it has to be remembered and
    // applied as the children arrive.
    EXPECT_EQ(kErrorNone, panel.SetProperty(L"FadeMode", L"PausedOnSecondChild"));
    Build(panel);
    EXPECT_EQ(CrossFadePanel::kRestingOnSecond, panel.GetState());
    // The end value of a fade is reached without a single tick.
    EXPECT_EQ(255, panel.GetAlpha());
    EXPECT_FALSE(first_->GetVisible());
    EXPECT_TRUE(second_->GetVisible());
    EXPECT_EQ(kBlue, Painted(panel));
    EXPECT_EQ(0, TimerInterval(panel.GetTimer()));
}

TEST_F(CrossFadePanelTest, ASingleChildFadesOutAndInAndNothingShowsInBetween)
{
    CrossFadePanel panel;
    Build(panel, 1);
    // Three ticks: the first ends the wait, the other two raise alpha to 2 * 51 = 102.
    ASSERT_TRUE(FireTimer(panel.GetTimer()));
    ASSERT_TRUE(FireTimer(panel.GetTimer()));
    ASSERT_TRUE(FireTimer(panel.GetTimer()));
    EXPECT_EQ(102, panel.GetAlpha());
    // Red is left at 255 - 102 = 153 directly over white, as no second child covers it.
    EXPECT_TRUE(NearColor(Blend(kWhite, kRed, 153), Painted(panel)));
    // Alpha goes through 153 and 204 to 255. The panel then rests on the second place although no
    // child fills it.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(FireTimer(panel.GetTimer()));
    EXPECT_EQ(CrossFadePanel::kRestingOnSecond, panel.GetState());
    EXPECT_EQ(kWhite, Painted(panel)) << "the second half shows nothing";
    EXPECT_FALSE(first_->GetVisible());
}

TEST_F(CrossFadePanelTest, HiddenAndShownAgainStartsOverOnTheRestingChild)
{
    CrossFadePanel panel;
    Build(panel);
    // Stops in the middle of a fade: one tick to leave the rest and two steps of 51.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(FireTimer(panel.GetTimer()));
    ASSERT_EQ(102, panel.GetAlpha());
    // Hiding abandons the fade. Showing the panel again neither resumes at 102 nor jumps to the
    // child that was coming in.
    EXPECT_EQ(kErrorNone, panel.SetVisible(false));
    EXPECT_EQ(kErrorNone, panel.SetVisible(true));
    EXPECT_EQ(CrossFadePanel::kRestingOnFirst, panel.GetState());
    EXPECT_EQ(0, panel.GetAlpha());
    EXPECT_EQ(3000, TimerInterval(panel.GetTimer())) << "the full wait again";
    EXPECT_FALSE(second_->GetVisible());
}

TEST_F(CrossFadePanelTest, ClicksGoToTheShownChildAtRestAndToThePanelWhileFading)
{
    CrossFadePanel panel;
    Build(panel);
    EXPECT_EQ(first_, panel.HitTest(Point(20, 20)));
    // The panel begins at (5, 5), so (1, 1) misses it and its children.
    EXPECT_EQ(nullptr, panel.HitTest(Point(1, 1)));
    ASSERT_TRUE(FireTimer(panel.GetTimer()));
    // The second tick brings alpha to 51, so both children are partly drawn and neither is given
    // the click.
    ASSERT_TRUE(FireTimer(panel.GetTimer()));
    EXPECT_EQ(&panel, panel.HitTest(Point(20, 20)));
    // The remaining steps, 102, 153, 204 and 255, complete the fade.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(FireTimer(panel.GetTimer()));
    ASSERT_EQ(CrossFadePanel::kRestingOnSecond, panel.GetState());
    EXPECT_EQ(second_, panel.HitTest(Point(20, 20)));
}

}  // namespace
}  // namespace tesk
