/*
 * Fires a SlideShowPanel's timer by hand and checks its current index, fade alpha, painted pixel
 * and notifications. Build puts solid-colour slides into a show and the show into a watcher, then
 * lays it out so that Painted can sample one pixel. One full cycle takes five ticks: the first
 * ends the 3000 ms wait and starts the fade at alpha 51, three more raise it to 204, and the fifth
 * makes the next slide current, returns alpha to 0 and notifies the parent. Tests that need slide
 * 1 to be current therefore fire five ticks first.
 */
#include "tesk/controls/panels/SlideShowPanel.h"
#include "tesk/controls/tests/FadeTestSupport.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/DibCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tesk {
namespace {

using tesk_controls_test::Blend;
using tesk_controls_test::NearColor;
using tesk_test::DibCanvas;
using tesk_test::ProbeElement;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A parent that records the slide-change notifications that reach it.
class SlideWatcher : public VerticalPanel {
public:
    bool OnSlideShowSlideChanged(Element* source) override
    {
        sources.push_back(source);
        return passOn;
    }
    std::vector<Element*> sources;
    bool passOn = true;
};

class SlideShowPanelTest : public tesk_controls_test::FadeTest {
protected:
    // A 40 x 30 show at (5, 5) inside the watcher, in the host window.
    SlideShowPanel* Build(std::initializer_list<COLORREF> colors)
    {
        auto* show = new SlideShowPanel;
        for (COLORREF color : colors) {
            slides_.push_back(SolidChild(color));
            // EXPECT rather than ASSERT, because ASSERT macros return without a value and Build
            // has to return the show.
            EXPECT_EQ(kErrorNone, show->AddChild(slides_.back()));
        }
        EXPECT_EQ(kErrorNone, watcher_.AddChild(show));
        watcher_.SetHostWindow(Host());
        // Drops whatever was recorded while the tree was being put together, so that a test counts
        // notifications from zero.
        watcher_.sources.clear();
        show->Measure(Size {40, 30});
        show->Arrange(Rect(5, 5, 45, 35));
        return show;
    }
    static COLORREF Painted(SlideShowPanel& show)
    {
        // The 50 x 40 canvas holds the whole show, which spans (5, 5) to (45, 35), and the sampled
        // pixel (20, 20) lies well inside it.
        DibCanvas canvas(50, 40, 24);
        show.Paint(canvas.Dc(), nullptr, false);
        return canvas.Pixel(20, 20);
    }
    void TearDown() override
    {
        // The watcher is a fixture member and outlives TearDown, so without this call the show
        // would still be attached to it while the base class tears down.
        watcher_.DeleteAllChildren();
        FadeTest::TearDown();
    }

    SlideWatcher watcher_;
    // Raw pointers in the order Build added the slides. Children inserted or removed later are not
    // reflected here, so the list matches the show's indexes only until then.
    std::vector<ProbeElement*> slides_;
};

TEST_F(SlideShowPanelTest, IsRegisteredAndItsPropertiesRoundTrip)
{
    ElementFactory create = GetElementFactory(L"SlideShowPanel");
    ASSERT_NE(nullptr, create);
    std::unique_ptr<Element> element(create());
    ASSERT_NE(nullptr, element);
    EXPECT_STREQ(L"SlideShowPanel", element->GetTypeName());
    EXPECT_EQ(SlideShowPanel::GetClassTypeId(), element->GetTypeId());

    struct Case {
        const wchar_t* name;
        const wchar_t* defaultText;
        const wchar_t* newText;
    };
    const Case cases[] = {
        {L"SlideShowPaused", L"false", L"true"},
        {L"MillisecondsPerFrame", L"3000", L"250"},
    };
    PointerArray names;
    element->EnumPropertyNames(names);
    // The first two enumerated names must be these two in this order; names after them are not
    // checked.
    for (int32_t i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        EXPECT_STREQ(c.name, static_cast<const wchar_t*>(names.At(i)));
        WideString value;
        ASSERT_TRUE(element->GetProperty(c.name, value));
        EXPECT_STREQ(c.defaultText, value.CStr());
        EXPECT_EQ(kErrorNone, element->SetProperty(c.name, c.newText));
        ASSERT_TRUE(element->GetProperty(c.name, value));
        EXPECT_STREQ(c.newText, value.CStr());
    }
    EXPECT_EQ(kErrorNoSuchProperty, element->SetProperty(L"Paused", L"true"));
    // Here defaultText holds the value left by the loop above and newText a value that must be
    // refused, so a failed SetProperty has to leave "true" and "250" in place.
    for (const Case& c : {Case {L"SlideShowPaused", L"true", L"yes"}, Case {L"MillisecondsPerFrame", L"250", L"-5"},
             Case {L"MillisecondsPerFrame", L"250", L"fast"}}) {
        EXPECT_EQ(kErrorInvalidValue, element->SetProperty(c.name, c.newText));
        WideString value;
        ASSERT_TRUE(element->GetProperty(c.name, value));
        EXPECT_STREQ(c.defaultText, value.CStr());
    }
}

TEST_F(SlideShowPanelTest, ThreeCyclesComeBackToTheFirstSlideWithThreeNotifications)
{
    SlideShowPanel* show = Build({kRed, kGreen, kBlue});
    EXPECT_EQ(3000, TimerInterval(show->GetTimer()));
    EXPECT_EQ(kRed, Painted(*show));
    // The index after each cycle: 0 to 1, 1 to 2, and from the last slide back to 0.
    const int expectedSlides[] = {1, 2, 0};
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_TRUE(FireTimer(show->GetTimer()));
        EXPECT_EQ(60, TimerInterval(show->GetTimer())) << "the fade steps";
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(FireTimer(show->GetTimer()));
        EXPECT_EQ(204, show->GetAlpha());
        // Cycle 0 expects no notification yet, cycle 1 one and cycle 2 two, since the one for the
        // running cycle comes with its fifth tick.
        EXPECT_EQ(static_cast<size_t>(cycle), watcher_.sources.size()) << "no change before the fade ends";
        ASSERT_TRUE(FireTimer(show->GetTimer()));
        EXPECT_EQ(0, show->GetAlpha());
        EXPECT_EQ(expectedSlides[cycle], show->GetCurrentSlide());
        EXPECT_EQ(3000, TimerInterval(show->GetTimer())) << "the full wait after the fade";
    }
    ASSERT_EQ(3u, watcher_.sources.size());
    for (Element* source : watcher_.sources)
        EXPECT_EQ(show, source);
    EXPECT_EQ(kRed, Painted(*show));
}

TEST_F(SlideShowPanelTest, TheFadeBlendsTheNextSlideOverTheCurrent)
{
    SlideShowPanel* show = Build({kRed, kGreen});
    // The fade moves in steps of 51, a fifth of 255. The fifth step would reach 255, where the
    // slides change over, so it is not a blended state.
    for (int alpha : {51, 102, 153, 204}) {
        ASSERT_TRUE(FireTimer(show->GetTimer()));
        ASSERT_EQ(alpha, show->GetAlpha());
        // The current slide is laid over white at 255 - alpha, then the next one over that at
        // alpha. At alpha 51, red over white gives about (255, 51, 51), and green over that about
        // (204, 73, 41). NearColor leaves room for rounding.
        EXPECT_TRUE(NearColor(Blend(Blend(kWhite, kRed, 255 - alpha), kGreen, alpha), Painted(*show)))
            << "alpha " << alpha;
    }
    // Hidden slides keep their own flag: the panel only chooses what it paints.
    EXPECT_TRUE(slides_[0]->GetVisible());
    EXPECT_TRUE(slides_[1]->GetVisible());
}

TEST_F(SlideShowPanelTest, ASingleSlideIsNeverBlendedButStillNotifiesOnEveryWrap)
{
    SlideShowPanel* show = Build({kBlue});
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(FireTimer(show->GetTimer()));
        EXPECT_EQ(kBlue, Painted(*show));
    }
    // These two ticks complete the five of a cycle. The index goes from 0 back to 0, yet the
    // parent is told once.
    ASSERT_TRUE(FireTimer(show->GetTimer()));
    ASSERT_TRUE(FireTimer(show->GetTimer()));
    EXPECT_EQ(0, show->GetCurrentSlide());
    EXPECT_EQ(1u, watcher_.sources.size());
}

TEST_F(SlideShowPanelTest, PausingFinishesAFadeThatIsHalfDoneAndDropsOneThatIsNot)
{
    struct Case {
        int ticks;
        int slideAfterPause;
        size_t notifications;
    };
    // Three ticks leave alpha at 153, past half of 255, so pausing completes the change and
    // notifies. Two ticks leave 102, so the fade is dropped and slide 0 stays. With no ticks there
    // is no fade to settle.
    for (const Case& c : {Case {3, 1, 1}, Case {2, 0, 0}, Case {0, 0, 0}}) {
        SCOPED_TRACE(c.ticks);
        SlideShowPanel* show = Build({kRed, kGreen, kBlue});
        for (int i = 0; i < c.ticks; ++i)
            ASSERT_TRUE(FireTimer(show->GetTimer()));
        EXPECT_EQ(kErrorNone, show->SetProperty(L"SlideShowPaused", L"true"));
        EXPECT_EQ(c.slideAfterPause, show->GetCurrentSlide());
        EXPECT_EQ(0, show->GetAlpha());
        EXPECT_EQ(c.notifications, watcher_.sources.size());
        EXPECT_EQ(0, TimerInterval(show->GetTimer())) << "paused";
        // Called directly because the stopped timer can no longer deliver a tick; the panel itself
        // has to ignore it.
        show->Tick();
        EXPECT_EQ(0, show->GetAlpha()) << "no tick while paused";
        EXPECT_EQ(kErrorNone, show->SetProperty(L"SlideShowPaused", L"false"));
        EXPECT_EQ(3000, TimerInterval(show->GetTimer()));
        watcher_.DeleteAllChildren();
        // Build appends to slides_, so without the clear the next case would find pointers from
        // the deleted show at the front.
        slides_.clear();
    }
}

TEST_F(SlideShowPanelTest, ZeroMillisecondsPerFrameStaysOnTheSlide)
{
    SlideShowPanel* show = Build({kRed, kGreen});
    EXPECT_EQ(kErrorNone, show->SetProperty(L"MillisecondsPerFrame", L"0"));
    // No timer is running for a frame time of 0, so there is nothing to fire.
    EXPECT_FALSE(FireTimer(show->GetTimer()));
    EXPECT_EQ(0, show->GetCurrentSlide());
    EXPECT_EQ(kRed, Painted(*show));
}

TEST_F(SlideShowPanelTest, TheSlideIndexFollowsTheSlideWhenChildrenAreInsertedOrRemovedBeforeIt)
{
    SlideShowPanel* show = Build({kRed, kGreen, kBlue});
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(FireTimer(show->GetTimer()));
    ASSERT_EQ(1, show->GetCurrentSlide());
    watcher_.sources.clear();
    struct Step {
        const char* what;
        int insertAt;     // -1: a removal
        int removeAt;     // -1: an insertion
        int slide;        // the current index afterwards
        COLORREF shown;   // what is painted afterwards
        size_t notified;  // notifications so far
    };
    // The steps build on one another. With Y for an inserted slide, the children go from R G B to
    // RGBY, YRGBY, YRYGBY, RYGBY, RYGB and finally RYB. The notification count rises when the
    // index moves although green stays on screen, and also in the last step, where index 2 stays
    // but now means blue.
    const Step steps[] = {
        {"insert after the current slide", 3, -1, 1, kGreen, 0},
        {"insert before it", 0, -1, 2, kGreen, 1},
        {"insert at its place", 2, -1, 3, kGreen, 2},
        {"remove one before it", -1, 0, 2, kGreen, 3},
        {"remove one after it", -1, 4, 2, kGreen, 3},
        {"remove the slide itself", -1, 2, 2, kBlue, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.insertAt >= 0) {
            ASSERT_EQ(kErrorNone, show->InsertChild(SolidChild(RGB(200, 200, 0)), step.insertAt));
        } else {
            // RemoveChild detaches the child without deleting it, so the caller takes ownership.
            std::unique_ptr<Element> removed(show->RemoveChild(step.removeAt));
            ASSERT_NE(nullptr, removed);
            EXPECT_EQ(nullptr, removed->GetParent());
        }
        EXPECT_EQ(step.slide, show->GetCurrentSlide());
        // The changed child list is laid out again before painting, with the same rectangle as in
        // Build.
        show->Measure(Size {40, 30});
        show->Arrange(Rect(5, 5, 45, 35));
        EXPECT_EQ(step.shown, Painted(*show));
        EXPECT_EQ(step.notified, watcher_.sources.size());
    }
    // Three children are left, so index 7 is out of range and yields null.
    EXPECT_EQ(nullptr, show->RemoveChild(7));
}

TEST_F(SlideShowPanelTest, RemovingTheCurrentLastSlideMakesTheFirstCurrent)
{
    SlideShowPanel* show = Build({kRed, kGreen});
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(FireTimer(show->GetTimer()));
    ASSERT_EQ(1, show->GetCurrentSlide());
    watcher_.sources.clear();
    // Index 1 no longer exists after this, so the show falls back to 0 instead of pointing past
    // the end.
    std::unique_ptr<Element> removed(show->RemoveChild(1));
    EXPECT_EQ(0, show->GetCurrentSlide());
    EXPECT_EQ(1u, watcher_.sources.size());
    EXPECT_EQ(kRed, Painted(*show));
}

TEST_F(SlideShowPanelTest, ClicksGoToTheSlideOnScreen)
{
    SlideShowPanel* show = Build({kRed, kGreen});
    // Points are in the parent's coordinates: (20, 20) is inside the show, while (1, 1) at the end
    // of the test is left of and above its corner at (5, 5).
    EXPECT_EQ(slides_[0], show->HitTest(Point(20, 20)));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(FireTimer(show->GetTimer()));
    EXPECT_EQ(slides_[0], show->HitTest(Point(20, 20))) << "alpha 102: still the current";
    ASSERT_TRUE(FireTimer(show->GetTimer()));
    // The hit target switches at the same halfway mark that decides whether pausing finishes a
    // fade.
    EXPECT_EQ(slides_[1], show->HitTest(Point(20, 20))) << "alpha 153: the next";
    EXPECT_EQ(nullptr, show->HitTest(Point(1, 1)));
}

}  // namespace
}  // namespace tesk
