/*
 * Pins down how the progress bar turns a value and a range into a filled stretch of track, and how
 * it measures and paints with an image, a theme or the classic system colours. A range of 0
 * switches it to a marquee, where the filled stretch follows from a step that timer ticks advance.
 * The theme functions are replaced through one global setting, so guard objects install a table
 * and put the system's back when they leave scope. The drawing tests paint into a bitmap canvas
 * and mostly compare one row of pixels, written as a string. The window fixture is there for the
 * timer, which runs only while the bar is shown in a window.
 */
#include "tesk/controls/ranges/ProgressBar.h"

#include "tesk/base/TeskApplication.h"
#include "tesk/controls/ControlsInstall.h"
#include "tesk/controls/tests/StripImages.h"
#include "tesk/controls/tests/TimerTicks.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/graphics/ThemeHandle.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/DibCanvas.h"
#include "tesk/core/tests/TestFrameWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::DibCanvas;
using tesk_test::TimerTicks;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Stands in for a system without visual styles for the test's lifetime.
class NoVisualStyles {
public:
    // Installs a table in which no function has been filled in. The destructor's null brings the
    // system's functions back, so two such guards must not overlap: the first to go would end the
    // effect of both.
    NoVisualStyles() { SetThemeFunctionsForTesting(&none_); }
    ~NoVisualStyles() { SetThemeFunctionsForTesting(nullptr); }

private:
    ThemeFunctions none_;
};

// A fake "Progress" theme: the bar (part 1) is green, the chunk (part 3)
// magenta; every draw is recorded, and either part can be made to fail.
struct FakeProgressTheme {
    std::vector<std::pair<int, Rect>> draws;
    bool failBar = false;
    bool failChunk = false;
    // Only the height reaches the measured size; the bar keeps its default width of 100 although
    // the theme reports 0.
    SIZE barSize {0, 20};
    SIZE chunkSize {6, 9};
    bool failSizes = false;
};
// The theme functions are plain callbacks with no context argument, so the fake state they work on
// has to be global. WithFakeTheme sets it, and it is null outside that object's life.
FakeProgressTheme* g_theme = nullptr;

BOOL WINAPI FakeIsAppThemed()
{
    return TRUE;
}
HTHEME WINAPI FakeOpenThemeData(HWND, LPCWSTR classList)
{
    // Any non-null handle will do, because the other fakes ignore it. A class other than
    // "Progress" gets null, as if the theme did not have it.
    return wcscmp(classList, L"Progress") == 0 ? reinterpret_cast<HTHEME>(0x1234) : nullptr;
}
HRESULT WINAPI FakeCloseThemeData(HTHEME)
{
    return S_OK;
}
HRESULT WINAPI FakeDrawThemeBackground(HTHEME, HDC dc, int part, int, const RECT* rect, const RECT*)
{
    // Recorded before the failure check, so a draw that fails is still listed. The "bar fails" and
    // "chunk fails" cases count on that.
    g_theme->draws.push_back({part, Rect(rect->left, rect->top, rect->right, rect->bottom)});
    if ((part == 1 && g_theme->failBar) || (part == 3 && g_theme->failChunk))
        return E_FAIL;
    HBRUSH brush = CreateSolidBrush(part == 1 ? kGreen : kMagenta);
    FillRect(dc, rect, brush);
    DeleteObject(brush);
    return S_OK;
}
HRESULT WINAPI FakeGetThemePartSize(HTHEME, HDC, int part, int, const RECT*, THEMESIZE, SIZE* size)
{
    if (g_theme->failSizes)
        return E_FAIL;
    *size = part == 1 ? g_theme->barSize : g_theme->chunkSize;
    return S_OK;
}

// Routes theme calls to the fakes for the object's lifetime. The theme is kept by address, so it
// has to be declared before this object and outlive it; tests may go on changing its fields, and
// the next theme call sees the change.
class WithFakeTheme {
public:
    explicit WithFakeTheme(FakeProgressTheme& theme)
    {
        // Set before the table is installed, and cleared only after the table is gone, so that no
        // fake runs without a theme to work on.
        g_theme = &theme;
        functions_.isAppThemed = &FakeIsAppThemed;
        functions_.openThemeData = &FakeOpenThemeData;
        functions_.closeThemeData = &FakeCloseThemeData;
        functions_.drawThemeBackground = &FakeDrawThemeBackground;
        functions_.getThemePartSize = &FakeGetThemePartSize;
        SetThemeFunctionsForTesting(&functions_);
    }
    ~WithFakeTheme()
    {
        SetThemeFunctionsForTesting(nullptr);
        g_theme = nullptr;
    }

private:
    ThemeFunctions functions_;
};

// The controls are installed before the application is initialized, and only then are the type's
// id and factory looked up by name. QueryType has to return the same object for the bar's own type
// and for Element.
TEST(ProgressBar, RegisteredWithItsTypeId)
{
    InstallControls();
    ASSERT_TRUE(TeskApplication::Initialize(false));
    EXPECT_EQ(ProgressBar::GetClassTypeId(), GetElementTypeId(L"ProgressBar"));
    ElementFactory factory = GetElementFactory(L"ProgressBar");
    ASSERT_NE(nullptr, factory);
    std::unique_ptr<Element> bar(factory());
    ASSERT_NE(nullptr, bar);
    EXPECT_STREQ(L"ProgressBar", bar->GetTypeName());
    EXPECT_EQ(ProgressBar::GetClassTypeId(), bar->GetTypeId());
    EXPECT_EQ(bar.get(), bar->QueryType(ProgressBar::GetClassTypeId()));
    EXPECT_EQ(bar.get(), bar->QueryType(Element::GetClassTypeId()));
    EXPECT_EQ(48, bar->GetAccessibleRole());
}

struct PropertyCase {
    const wchar_t* name;
    // Null: nothing is set and only the current value is read, as the first three rows do for the
    // defaults.
    const wchar_t* text;
    int32_t code;
    const wchar_t* readBack;  // null: GetProperty answers false
};

// One bar goes through all the rows, so their order matters: each refused value must read back
// what an earlier row left. After "150" is taken, "-1", "many" and the empty text are refused and
// 150 stays. A progress above the range of 100 is kept as given, "0x20" is read as hexadecimal 32,
// and names are matched by case, so "progress" is unknown.
TEST(ProgressBar, PropertiesRoundTripAndRefuseBadValues)
{
    const PropertyCase cases[] = {
        {L"Progress", nullptr, kErrorNone, L"0"},
        {L"ProgressRange", nullptr, kErrorNone, L"100"},
        {L"ProgressImageId", nullptr, kErrorNone, L""},
        {L"Progress", L"37", kErrorNone, L"37"},
        {L"Progress", L"150", kErrorNone, L"150"},
        {L"Progress", L"-1", kErrorInvalidValue, L"150"},
        {L"Progress", L"many", kErrorInvalidValue, L"150"},
        {L"Progress", L"", kErrorInvalidValue, L"150"},
        {L"ProgressRange", L"0", kErrorNone, L"0"},
        {L"ProgressRange", L"-5", kErrorInvalidValue, L"0"},
        {L"ProgressRange", L"0x20", kErrorNone, L"32"},
        {L"ProgressImageId", L"*Track", kErrorNone, L"*Track"},
        {L"ProgressImageId", L"", kErrorNone, L""},
        {L"progress", L"1", kErrorNoSuchProperty, nullptr},
        {L"ProgressColor", L"1", kErrorNoSuchProperty, nullptr},
    };
    ProgressBar bar;
    for (const auto& c : cases) {
        if (c.text) {
            EXPECT_EQ(c.code, bar.SetProperty(c.name, c.text)) << c.name << " " << c.text;
        }
        WideString out;
        EXPECT_EQ(c.readBack != nullptr, bar.GetProperty(c.name, out)) << c.name;
        if (c.readBack) {
            EXPECT_STREQ(c.readBack, out.CStr()) << c.name;
        }
    }
    EXPECT_EQ(kErrorInvalidValue, bar.SetProgress(-3)) << "the setter refuses as the adapter does";

    PointerArray names;
    bar.EnumPropertyNames(names);
    // The bar's own names come first, in this order, followed by those of Element.
    ASSERT_GT(names.GetCount(), 3);
    EXPECT_STREQ(L"Progress", static_cast<const wchar_t*>(names.At(0)));
    EXPECT_STREQ(L"ProgressRange", static_cast<const wchar_t*>(names.At(1)));
    EXPECT_STREQ(L"ProgressImageId", static_cast<const wchar_t*>(names.At(2)));
    EXPECT_STREQ(L"Id", static_cast<const wchar_t*>(names.At(3))) << "then Element's";
}

struct ExtentCase {
    int32_t range;
    int32_t progress;
    LONG left;
    LONG right;
};

TEST(ProgressBar, FillExtentIsTheProgressShareOfTheTrack)
{
    const ExtentCase cases[] = {
        {100, 0, 10, 10}, {100, 50, 10, 60}, {100, 100, 10, 110},
        {100, 150, 10, 110},                       // above the range: the whole track
        {3, 1, 10, 43},                            // rounded as MulDiv rounds
        {3, 2, 10, 77}, {1, 2000000000, 10, 110},  // MulDiv would overflow to -1 and fill nothing
    };
    for (const auto& c : cases) {
        ProgressBar bar;
        ASSERT_EQ(kErrorNone, bar.SetProgressRange(c.range));
        ASSERT_EQ(kErrorNone, bar.SetProgress(c.progress));
        // The track is 100 pixels wide, so the fill in pixels equals the rounded percentage: 1 of
        // 3 gives 33.3, hence 10 + 33 = 43, and 2 of 3 gives 66.7, hence 10 + 67 = 77. It starts
        // at 10 and not at 0 to show that the fill is counted from the track's own left edge.
        Rect track(10, 0, 110, 5);
        bar.ApplyFillExtent(track);
        EXPECT_EQ(c.left, track.left) << c.range << " " << c.progress;
        EXPECT_EQ(c.right, track.right) << c.range << " " << c.progress;
    }
}

TEST(ProgressBar, MarqueeGrowsThenTravelsAndStartsOver)
{
    // Content 0..100: the block grows a chunk per step up to eight chunks,
    // then moves a chunk per step until its left edge reaches the end.
    ProgressBar bar;
    // A range of 0 is what turns the marquee on.
    ASSERT_EQ(kErrorNone, bar.SetProgressRange(0));
    bar.Arrange(Rect(0, 0, 100, 13));
    struct Step {
        int32_t step;
        LONG left;
        LONG right;
    };
    // With ten-pixel chunks the right edge is step x 10, cut at 100, and from step 9 on the left
    // edge is (step - 8) x 10. Step 12 gives 40 to 120, cut to 40 to 100. Step 17 leaves the last
    // chunk, 90 to 100. Step 18 would put the left edge at 100, so the tick goes back to step 0,
    // whose block is empty.
    const Step expected[] = {{1, 0, 10}, {2, 0, 20}, {7, 0, 70}, {8, 0, 80}, {9, 10, 90}, {10, 20, 100}, {12, 40, 100},
        {17, 90, 100}, {0, 0, 0}, {1, 0, 10}};
    int32_t ticks = 0;
    for (const auto& e : expected) {
        // Ticks on until the wanted step is reached, so the table may leave steps out. The limit
        // of 40 ends the loop if a step never comes, and the assertion below then reports it.
        do {
            bar.OnMarqueeTick();
            ++ticks;
        } while (bar.GetMarqueeStep() != e.step && ticks < 40);
        ASSERT_EQ(e.step, bar.GetMarqueeStep());
        Rect track(0, 0, 100, 13);
        bar.ApplyFillExtent(track);
        EXPECT_EQ(e.left, track.left) << "step " << e.step;
        EXPECT_EQ(e.right, track.right) << "step " << e.step;
    }
    EXPECT_EQ(19, ticks) << "18 steps, then back to 0 at the 18th, then 1";

    ASSERT_EQ(kErrorNone, bar.SetProgressRange(10));
    // Read before the tick to tell two effects apart: setting a range resets the step from 1 to 0
    // at once, and a tick after that leaves it at 0.
    const int32_t step = bar.GetMarqueeStep();
    bar.OnMarqueeTick();
    EXPECT_EQ(0, step);
    EXPECT_EQ(0, bar.GetMarqueeStep()) << "no marquee with a range";
}

// Puts one bar into a real frame window, which the marquee's timer depends on. The window owns the
// bar, and bar_ is only a way to reach it.
class ProgressBarWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallControls();
        ASSERT_TRUE(TeskApplication::Initialize(false));
        window_ = std::make_unique<tesk_test::TestFrameWindow>(Rect(10, 10, 110, 40));
        bar_ = new ProgressBar;
        ASSERT_EQ(kErrorNone, window_->AddChild(bar_));
        ASSERT_TRUE(window_->Create());
        window_->RequestLayout();
        // Works off the messages that creating the window and asking for a layout have left in the
        // queue, so a test starts with a settled bar.
        tesk_test::PumpMessages();
    }
    void TearDown() override
    {
        // The window goes while the guard for the theme functions is still in place, and the
        // messages its end leaves behind are handled before the next test.
        window_.reset();
        tesk_test::PumpMessages();
    }

    // Ten-pixel chunks: Wine's own theme would make them wider.
    NoVisualStyles classic_;
    // Delivers timer ticks by hand, so no test waits for real time. Tick answers false when the
    // timer isn't running, and Interval is then 0.
    TimerTicks ticks_;
    std::unique_ptr<tesk_test::TestFrameWindow> window_;
    ProgressBar* bar_ = nullptr;
};

// Goes through each condition that stops the marquee: a range above 0, Visible off, Collapsed on
// and no host window. Before each of the first three stops that follow a start, the bar is ticked
// at least once, so that the return to step 0 can be seen.
TEST_F(ProgressBarWindowTest, MarqueeRunsEvery50MillisecondsOnlyWhileShownInAWindow)
{
    EXPECT_EQ(0, TimerTicks::Interval(bar_->GetTimer())) << "a range: no marquee";
    ASSERT_EQ(kErrorNone, bar_->SetProperty(L"ProgressRange", L"0"));
    EXPECT_FALSE(bar_->IsAccessible());
    ASSERT_EQ(50, TimerTicks::Interval(bar_->GetTimer()));
    uint32_t elapsed = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ticks_.Tick(bar_->GetTimer(), &elapsed));
    // The ticks add their intervals to the counter: 3 x 50 = 150.
    EXPECT_EQ(150u, elapsed);
    EXPECT_EQ(3, bar_->GetMarqueeStep());

    // Hiding stops it and resets the block; showing starts from the beginning.
    ASSERT_EQ(kErrorNone, bar_->SetProperty(L"Visible", L"false"));
    EXPECT_EQ(0, TimerTicks::Interval(bar_->GetTimer()));
    EXPECT_EQ(0, bar_->GetMarqueeStep());
    EXPECT_FALSE(ticks_.Tick(bar_->GetTimer()));
    ASSERT_EQ(kErrorNone, bar_->SetProperty(L"Visible", L"true"));
    EXPECT_EQ(50, TimerTicks::Interval(bar_->GetTimer()));
    ASSERT_TRUE(ticks_.Tick(bar_->GetTimer()));
    EXPECT_EQ(1, bar_->GetMarqueeStep());

    // Collapsing, a range and leaving the window stop it the same way.
    ASSERT_EQ(kErrorNone, bar_->SetProperty(L"Collapsed", L"true"));
    EXPECT_EQ(0, TimerTicks::Interval(bar_->GetTimer()));
    EXPECT_EQ(0, bar_->GetMarqueeStep());
    ASSERT_EQ(kErrorNone, bar_->SetProperty(L"Collapsed", L"false"));
    EXPECT_EQ(50, TimerTicks::Interval(bar_->GetTimer()));
    ASSERT_TRUE(ticks_.Tick(bar_->GetTimer()));
    ASSERT_EQ(kErrorNone, bar_->SetProperty(L"ProgressRange", L"5"));
    EXPECT_EQ(0, TimerTicks::Interval(bar_->GetTimer()));
    EXPECT_EQ(0, bar_->GetMarqueeStep());
    ASSERT_EQ(kErrorNone, bar_->SetProperty(L"ProgressRange", L"0"));
    EXPECT_EQ(50, TimerTicks::Interval(bar_->GetTimer()));
    // RemoveChild hands the bar back to the caller, so the unique_ptr has to take it. It also
    // keeps bar_ valid for the checks that follow.
    std::unique_ptr<Element> removed(window_->RemoveChild(0));
    ASSERT_EQ(bar_, removed.get());
    EXPECT_EQ(0, TimerTicks::Interval(bar_->GetTimer())) << "no host window";
}

TEST_F(ProgressBarWindowTest, MarqueeWrapsAtTheContentsEnd)
{
    // Content 0..100: eighteen steps, then from the start.
    bar_->Arrange(Rect(0, 0, 100, 13));
    ASSERT_EQ(kErrorNone, bar_->SetProperty(L"ProgressRange", L"0"));
    // After 17 ticks the block is down to its last chunk, 90 to 100. The 18th tick would move its
    // left edge to 100, the content's end, so it returns to step 0 while the timer keeps its
    // interval.
    for (int i = 0; i < 17; ++i)
        ASSERT_TRUE(ticks_.Tick(bar_->GetTimer()));
    EXPECT_EQ(17, bar_->GetMarqueeStep());
    ASSERT_TRUE(ticks_.Tick(bar_->GetTimer()));
    EXPECT_EQ(0, bar_->GetMarqueeStep());
    EXPECT_EQ(50, TimerTicks::Interval(bar_->GetTimer())) << "the marquee goes on";
}

// The percentage is cut and not rounded: 37 of 200 is 18.5 and reads "18%", although the fill's
// width is rounded. It isn't held to the range either, so 150 of 100 reads "150%". 2000000000 of 1
// would be 200000000000 percent and stops at the largest 32-bit value. A marquee has no
// percentage, so its text is empty and the bar is not accessible.
TEST(ProgressBar, AccessibleValueIsThePercentage)
{
    const struct {
        int32_t range;
        int32_t progress;
        bool accessible;
        const wchar_t* value;
    } cases[] = {
        {100, 50, true, L"50%"},
        {200, 37, true, L"18%"},
        {100, 150, true, L"150%"},
        {1, 2000000000, true, L"2147483647%"},
        {0, 50, false, L""},
    };
    for (const auto& c : cases) {
        ProgressBar bar;
        ASSERT_EQ(kErrorNone, bar.SetProgressRange(c.range));
        ASSERT_EQ(kErrorNone, bar.SetProgress(c.progress));
        EXPECT_EQ(c.accessible, bar.IsAccessible());
        WideString value;
        bar.GetAccessibleValue(value);
        EXPECT_STREQ(c.value, value.CStr()) << c.range << " " << c.progress;
    }
}

// The default of 100 x 13 is a minimum in each direction, compared with half the image's width and
// its full height. The 40 x 30 image gives 20 and 30, so the result is 100 x 30; the 300 x 4 image
// gives 150 and 4, so it is 150 x 13. Padding is added on top, and an image that can't be found
// counts as none.
TEST(ProgressBar, MeasuresFromTheBitmapOrTheThemeOrTheDefault)
{
    testsupport::TempFolder folder(L"progress");
    ASSERT_TRUE(folder.Created());
    const std::wstring narrow =
        tesk_test::WriteStripPng(folder, L"narrow.png", {{kRed, kBlue}, 20, 30});  // 40 x 30: half 20
    const std::wstring wide = tesk_test::WriteStripPng(folder, L"wide.png", {{kRed, kBlue}, 150, 4});  // 300 x 4

    NoVisualStyles classic;
    struct Case {
        const char* what;
        std::wstring imageId;
        const wchar_t* padding;
        Size expected;
    };
    const Case cases[] = {
        {"default", L"", nullptr, {100, 13}},
        {"padding", L"", L"3", {103, 13}},
        {"tall narrow image", narrow, nullptr, {100, 30}},
        {"wide short image", wide, nullptr, {150, 13}},
        {"missing image", L"file:" + folder.File(L"none.png"), nullptr, {100, 13}},
    };
    for (const auto& c : cases) {
        ProgressBar bar;
        ASSERT_EQ(kErrorNone, bar.SetProperty(L"ProgressImageId", c.imageId.c_str()));
        if (c.padding) {
            ASSERT_EQ(kErrorNone, bar.SetProperty(L"PaddingLeft", c.padding));
        }
        bar.Measure(Size {1000, 1000});
        EXPECT_EQ(c.expected.width, bar.GetDesiredWidth()) << c.what;
        EXPECT_EQ(c.expected.height, bar.GetDesiredHeight()) << c.what;
        EXPECT_EQ(10, bar.GetChunkWidth()) << c.what;
    }

    // Collapsed overrides the minimum: the bar takes no room at all.
    ProgressBar collapsed;
    ASSERT_EQ(kErrorNone, collapsed.SetProperty(L"Collapsed", L"true"));
    collapsed.Measure(Size {1000, 1000});
    EXPECT_EQ(0, collapsed.GetDesiredWidth());
    EXPECT_EQ(0, collapsed.GetDesiredHeight());
}

// The same bar is measured three times while the fake theme changes, so each Measure has to ask
// the theme again. When the sizes can't be read, height and chunk width go back to 13 and 10 and
// don't keep the earlier answers.
TEST(ProgressBar, MeasuresTheThemesBarHeightAndChunkWidth)
{
    FakeProgressTheme theme;
    WithFakeTheme themed(theme);
    ProgressBar bar;
    bar.Measure(Size {1000, 1000});
    EXPECT_EQ(100, bar.GetDesiredWidth());
    EXPECT_EQ(20, bar.GetDesiredHeight());
    EXPECT_EQ(6, bar.GetChunkWidth());

    theme.chunkSize = SIZE {1, 9};
    bar.Measure(Size {1000, 1000});
    EXPECT_EQ(10, bar.GetChunkWidth()) << "a chunk of one pixel or less is not taken";

    theme.failSizes = true;
    bar.Measure(Size {1000, 1000});
    EXPECT_EQ(13, bar.GetDesiredHeight());
    EXPECT_EQ(10, bar.GetChunkWidth());
}

// Draws the bar at (0, 0, 50, 13) into a fresh canvas.
std::unique_ptr<DibCanvas> PaintBar(ProgressBar& bar, int width = 50)
{
    // Thirteen pixels is the default height, which makes row 6 the middle one that the tests read.
    auto canvas = std::make_unique<DibCanvas>(width, 13, 32);
    bar.Arrange(Rect(0, 0, width, 13));
    bar.Paint(canvas->Dc(), nullptr, false);
    return canvas;
}

// One character per pixel of the middle row: h highlight, f face, s shadow.
std::string ClassicRow(const DibCanvas& canvas, int width)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    std::string row;
    for (int x = 0; x < width; ++x) {
        const COLORREF pixel = canvas.Pixel(x, 6);
        // A colour that is none of the three becomes '?', so a stray pixel shows up in the failed
        // comparison at its own position.
        row += pixel == highlight ? 'h' : pixel == shadow ? 's' : pixel == face ? 'f' : '?';
    }
    return row;
}

// The fill is 46 x progress / range, rounded, and the block count follows from it. At 59 it is 27
// pixels and (27 + 5) / 10 = 3 blocks, the third reaching 30, one pixel past the fill's end at 29.
// At 100 the fifth block would cover 42 to 50 and is cut at 48. Right to left mirrors the blocks:
// 2..10 becomes 40..48. At marquee step 12 the block starts at 2 + 40 = 42.
TEST(ProgressBar, ClassicDrawingIsBlocksOfEightEveryTenPixels)
{
    NoVisualStyles classic;
    struct Case {
        const char* what;
        int32_t range;
        int32_t progress;
        bool rightToLeft;
        int32_t marqueeSteps;
        const char* row;
    };
    // Inner track 2..48 (46 pixels); blocks from the fill's left, (fill + 5) / 10 of them.
    const Case cases[] = {
        {"empty", 100, 0, false, 0, "sffffffffffffffffffffffffffffffffffffffffffffffffs"},
        {"half: 23 pixels, two blocks", 100, 50, false, 0, "sfhhhhhhhhffhhhhhhhhfffffffffffffffffffffffffffffs"},
        {"27 pixels round up to three", 100, 59, false, 0, "sfhhhhhhhhffhhhhhhhhffhhhhhhhhfffffffffffffffffffs"},
        {"full: the last block is cut at the track", 100, 100, false, 0,
            "sfhhhhhhhhffhhhhhhhhffhhhhhhhhffhhhhhhhhffhhhhhhfs"},
        {"right to left", 100, 50, true, 0, "sfffffffffffffffffffffffffffffhhhhhhhhffhhhhhhhhfs"},
        {"marquee near the end", 0, 0, false, 12, "sfffffffffffffffffffffffffffffffffffffffffhhhhhhfs"},
    };
    for (const auto& c : cases) {
        ProgressBar bar;
        ASSERT_EQ(kErrorNone, bar.SetProgressRange(c.range));
        ASSERT_EQ(kErrorNone, bar.SetProgress(c.progress));
        if (c.rightToLeft) {
            ASSERT_EQ(kErrorNone, bar.SetProperty(L"LayoutDirection", L"RightToLeft"));
        }
        // The marquee needs a width before it can tell where to wrap, so the bar is arranged ahead
        // of the ticks. PaintBar arranges it again to the same rectangle, which must leave the
        // step as it is.
        bar.Arrange(Rect(0, 0, 50, 13));
        for (int i = 0; i < c.marqueeSteps; ++i)
            bar.OnMarqueeTick();
        auto canvas = PaintBar(bar);
        EXPECT_EQ(c.row, ClassicRow(*canvas, 50)) << c.what;
        // The outline on every side; the blocks stay inside the 2-pixel inset.
        EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), canvas->Pixel(20, 0)) << c.what;
        EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), canvas->Pixel(20, 12)) << c.what;
        // Column 3 lies inside the first block when there is one, so face colour in rows 1 and 11
        // shows that the block keeps to rows 2 to 10.
        EXPECT_EQ(GetSysColor(COLOR_BTNFACE), canvas->Pixel(3, 1)) << c.what;
        EXPECT_EQ(GetSysColor(COLOR_BTNFACE), canvas->Pixel(3, 11)) << c.what;
    }
}

// Each half of the image is 10 pixels wide and is stretched over its part of the 40-pixel bar. At
// 22 the fill is 8.8, rounded to 9, narrower than the half, so only the track appears; at 25 it is
// exactly 10 and is drawn. The image covers the whole content, with neither the outline nor the
// inset of the classic drawing.
TEST(ProgressBar, ImageDrawsTheTrackThenTheFillHalf)
{
    NoVisualStyles classic;
    testsupport::TempFolder folder(L"progress");
    ASSERT_TRUE(folder.Created());
    // 20 x 13: the left half red (track), the right half blue (fill).
    const std::wstring id = tesk_test::WriteStripPng(folder, L"bar.png", {{kRed, kBlue}, 10, 13});
    struct Case {
        const char* what;
        int32_t progress;
        bool rightToLeft;
        const char* row;  // 40 pixels
    };
    const Case cases[] = {
        {"empty", 0, false, "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr"},
        {"a fill of 9 pixels is narrower than the half", 22, false, "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr"},
        {"a fill of 10 pixels is drawn", 25, false, "bbbbbbbbbbrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr"},
        {"half", 50, false, "bbbbbbbbbbbbbbbbbbbbrrrrrrrrrrrrrrrrrrrr"},
        {"right to left", 50, true, "rrrrrrrrrrrrrrrrrrrrbbbbbbbbbbbbbbbbbbbb"},
        {"full", 100, false, "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"},
    };
    for (const auto& c : cases) {
        ProgressBar bar;
        ASSERT_EQ(kErrorNone, bar.SetProperty(L"ProgressImageId", id.c_str()));
        ASSERT_EQ(kErrorNone, bar.SetProgress(c.progress));
        if (c.rightToLeft) {
            ASSERT_EQ(kErrorNone, bar.SetProperty(L"LayoutDirection", L"RightToLeft"));
        }
        auto canvas = PaintBar(bar, 40);
        EXPECT_EQ(c.row, canvas->Row(6, kRed, 'r', kBlue, 'b')) << c.what;
        EXPECT_EQ(c.row, canvas->Row(0, kRed, 'r', kBlue, 'b')) << c.what << ": the whole height";
    }
}

// At 50 the chunk gets half of the 42 pixels, so it covers 4 to 25, or 25 to 46 from right to
// left. A failed bar ends the themed drawing at once, with no chunk tried. A failed chunk comes
// after the bar has been painted, so the classic drawing has to cover the green.
TEST(ProgressBar, ThemedDrawingPutsTheChunkIntoTheInsetTrack)
{
    FakeProgressTheme theme;
    WithFakeTheme themed(theme);
    struct Case {
        const char* what;
        int32_t progress;
        bool rightToLeft;
        bool failBar;
        bool failChunk;
        std::vector<std::pair<int, Rect>> draws;
        bool classic;  // the classic drawing followed
    };
    // Content 0..50 x 0..13; the chunk's track is 4..46 x 2..11 (42 pixels).
    const Case cases[] = {
        {"half", 50, false, false, false, {{1, Rect(0, 0, 50, 13)}, {3, Rect(4, 2, 25, 11)}}, false},
        {"right to left", 50, true, false, false, {{1, Rect(0, 0, 50, 13)}, {3, Rect(25, 2, 46, 11)}}, false},
        {"empty: no chunk", 0, false, false, false, {{1, Rect(0, 0, 50, 13)}}, false},
        {"bar fails", 50, false, true, false, {{1, Rect(0, 0, 50, 13)}}, true},
        {"chunk fails", 50, false, false, true, {{1, Rect(0, 0, 50, 13)}, {3, Rect(4, 2, 25, 11)}}, true},
    };
    for (const auto& c : cases) {
        // The fake theme is shared by all the cases, so the draws of the last one must go before
        // the next is painted.
        theme.draws.clear();
        theme.failBar = c.failBar;
        theme.failChunk = c.failChunk;
        ProgressBar bar;
        ASSERT_EQ(kErrorNone, bar.SetProgress(c.progress));
        if (c.rightToLeft) {
            ASSERT_EQ(kErrorNone, bar.SetProperty(L"LayoutDirection", L"RightToLeft"));
        }
        auto canvas = PaintBar(bar);
        ASSERT_EQ(c.draws.size(), theme.draws.size()) << c.what;
        for (size_t i = 0; i < c.draws.size(); ++i) {
            EXPECT_EQ(c.draws[i].first, theme.draws[i].first) << c.what;
            EXPECT_TRUE(EqualRect(&c.draws[i].second, &theme.draws[i].second)) << c.what << " draw " << i;
        }
        if (c.classic) {
            // The left edge tells the two drawings apart: the classic outline is shadow-coloured
            // there, while the themed bar is green.
            EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), canvas->Pixel(0, 6)) << c.what;
        } else {
            EXPECT_EQ(kGreen, canvas->Pixel(0, 6)) << c.what;
            // Samples a pixel at the chunk's outer end: 4 is its first column, and 45 its last
            // from right to left. With no progress the bar's green still shows there.
            EXPECT_EQ(c.progress ? kMagenta : kGreen, canvas->Pixel(c.rightToLeft ? 45 : 4, 6)) << c.what;
        }
    }
}

// What Wine's own uxtheme does with the "Progress" class, for the record:
// visual styles are active and the bar and its chunk are drawn by the theme,
// so the themed path runs on the real system functions too.
TEST(ProgressBar, WinesVisualStylesDrawTheThemedBar)
{
    // Makes sure the system's own theme functions are in use, since everything below depends on
    // them.
    SetThemeFunctionsForTesting(nullptr);
    ASSERT_TRUE(IsThemingActive());
    ThemeHandle theme;
    ASSERT_TRUE(theme.Open(nullptr, L"Progress"));

    ProgressBar bar;
    bar.Measure(Size {1000, 1000});
    std::printf("Wine's progress theme: bar height %d, chunk width %d\n", bar.GetDesiredHeight(), bar.GetChunkWidth());
    EXPECT_NE(10, bar.GetChunkWidth()) << "the theme's chunk replaces the default";
    ASSERT_EQ(kErrorNone, bar.SetProgress(100));
    // Painted full and then empty with the same bar, so that a difference at the centre pixel can
    // come only from the chunk.
    auto full = PaintBar(bar);
    ASSERT_EQ(kErrorNone, bar.SetProgress(0));
    auto empty = PaintBar(bar);
    // The chunk changes the middle of the track, and nothing of the classic
    // outline is drawn at the edge.
    EXPECT_NE(full->Pixel(25, 6), empty->Pixel(25, 6));
}

}  // namespace
}  // namespace tesk
