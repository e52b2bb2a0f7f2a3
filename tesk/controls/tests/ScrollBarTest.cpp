/*
 * Checks a scroll bar at three levels: the rounding arithmetic, the bare logic with a counting
 * host, and the horizontal and vertical elements that wrap that logic. Range, position and bounds
 * go in, and part lengths, hit tests, painted pixels and host notifications come out. Mouse tests
 * put a bar in a window, send messages and fire its timer by hand, so repeats do not depend on
 * real time. Bar lengths are mostly written as two arrows plus a track, which keeps the expected
 * pixels the same on machines with other arrow sizes.
 */
#include "tesk/controls/ranges/HorizontalScrollBar.h"
#include "tesk/controls/ranges/ScaleArithmetic.h"
#include "tesk/controls/ranges/ScrollBarLogic.h"
#include "tesk/controls/ranges/VerticalScrollBar.h"
#include "tesk/controls/tests/ControlTestSupport.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/graphics/ThemeHandle.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/DibCanvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace tesk {
namespace {

using tesk_test::ControlTest;
using tesk_test::DibCanvas;

// Serves both as the length of an arrow and as the thickness of a bar, since the arrows are
// square.
int32_t ArrowSize()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}

// An owner of a bare bar: an element without a window, and a count of the
// position changes it hears of.
class CountingHost : public IScrollBarHost {
public:
    Element* GetHostElement() override { return &element; }
    // The position is read from the bar during the call, so the list holds values as they stand
    // after each change.
    void OnScrollPositionChanged(ScrollBarLogic& bar) override { positions.push_back(bar.GetPosition()); }

    Element element;
    // One entry per notification in order of arrival; a missing entry is how a test sees that
    // nothing was reported.
    std::vector<int32_t> positions;
};

using ScrollBarTest = ControlTest;

TEST(ScaleArithmetic, RoundsAsMulDivAndNeverDividesByZero)
{
    struct Case {
        int64_t a, b, c;
        int32_t expected;
    };
    // Halves round away from zero: 7 x 1 / 2 is 3.5 and gives 4, while -7 gives -4. A zero divisor
    // gives 0, and results outside 32 bits stop at the nearest limit. The last row has a divisor
    // above INT32_MAX, exactly twice the second factor, so 60 becomes 30.
    const Case cases[] = {
        {60, 10, 40, 15},
        {60, 30, 40, 45},
        {7, 1, 2, 4},
        {-7, 1, 2, -4},
        {7, -1, 2, -4},
        {5, 3, 0, 0},
        {2147483647, 2147483647, 1, 2147483647},
        {-2147483647, 2147483647, 1, INT32_MIN},
        {60, 2147483647, 4294967294LL, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " x " << c.b << " / " << c.c);
        EXPECT_EQ(c.expected, ScaleRounded(c.a, c.b, c.c));
        // MulDiv answers -1 for a zero divisor and for overflow, where ScaleRounded gives 0 or a
        // limit, and it takes only 32-bit arguments. The comparison is therefore kept to rows that
        // both can represent.
        if (c.c != 0 && c.c <= INT32_MAX && c.a <= 100 && c.a >= -100) {
            EXPECT_EQ(MulDiv(static_cast<int>(c.a), static_cast<int>(c.b), static_cast<int>(c.c)), c.expected);
        }
    }
}

TEST_F(ScrollBarTest, LayoutSplitsTheTrackByPageAndRange)
{
    const int32_t arrow = ArrowSize();
    struct Case {
        int32_t length;
        int32_t page;
        int32_t maximum;
        int32_t position;
        bool reversed;
        // The five expected lengths run from the left or top end, also for a reversed bar, and add
        // up to the bar's length.
        int32_t first, before, thumb, after, second;
    };
    // The thumb is track x page / (page + maximum) and the part before it track x position / (page
    // + maximum), both rounded; the part after takes the rest. At position 15 that is 60 x 15 / 40
    // = 22.5, so 23 before, 15 thumb and 22 after. Reversing swaps the two page parts.
    const Case cases[] = {
        // Track 60 of a 60 + 2 arrows bar: page 10 of 40 makes a 15 pixel thumb.
        {2 * arrow + 60, 10, 30, 30, false, arrow, 45, 15, 0, arrow},
        {2 * arrow + 60, 10, 30, 0, false, arrow, 0, 15, 45, arrow},
        {2 * arrow + 60, 10, 30, 0, true, arrow, 45, 15, 0, arrow},
        {2 * arrow + 60, 10, 30, 15, false, arrow, 23, 15, 22, arrow},
        // Nothing to scroll: no thumb, the track halved (the odd pixel before).
        {2 * arrow + 61, 0, 30, 0, false, arrow, 31, 0, 30, arrow},
        {2 * arrow + 61, 10, 0, 0, true, arrow, 30, 0, 31, arrow},
        // Shorter than two arrows: two halves and no track.
        {2 * arrow - 1, 10, 30, 0, false, arrow - 1, 0, 0, 0, arrow},
        {0, 10, 30, 0, false, 0, 0, 0, 0, 0},
        // A huge range keeps a thumb of at least the rounding and no overflow.
        {2 * arrow + 60, 2147483647, 2147483647, 2147483647, false, arrow, 30, 30, 0, arrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " page " << c.page << " max " << c.maximum << " pos "
                                        << c.position << (c.reversed ? " reversed" : ""));
        CountingHost host;
        ScrollBarLogic bar(&host, false);
        bar.SetReversed(c.reversed);
        // The range has to come before the position: a new bar has a maximum of 0, and a position
        // set then would be cut to 0.
        bar.SetRange(c.page, c.maximum);
        bar.SetPosition(c.position);
        bar.SetBounds(Rect(0, 0, arrow, c.length));
        EXPECT_EQ(c.first, bar.GetPartLength(kScrollPartFirstArrow));
        EXPECT_EQ(c.before, bar.GetPartLength(kScrollPartPageBefore));
        EXPECT_EQ(c.thumb, bar.GetPartLength(kScrollPartThumb));
        EXPECT_EQ(c.after, bar.GetPartLength(kScrollPartPageAfter));
        EXPECT_EQ(c.second, bar.GetPartLength(kScrollPartSecondArrow));
    }
}

TEST_F(ScrollBarTest, HitTestWalksThePartsAndAnswersInactiveWithNothingToScroll)
{
    const int32_t arrow = ArrowSize();
    CountingHost host;
    ScrollBarLogic bar(&host, true);
    // A new bar has no range, so there is nothing to scroll and it hides itself. Hidden, it
    // answers no part at all; shown, it answers inactive, so a caller can tell a click on a dead
    // bar from a click beside it.
    bar.SetBounds(Rect(0, 0, 2 * arrow + 60, arrow));
    EXPECT_FALSE(bar.IsShown()) << "hidden while inactive";
    EXPECT_EQ(kScrollPartNone, bar.HitTest(Point(arrow + 5, 5)));
    bar.SetHideWhenInactive(false);
    EXPECT_TRUE(bar.IsShown());
    EXPECT_EQ(kScrollPartInactive, bar.HitTest(Point(arrow + 5, 5)));

    bar.SetRange(10, 30);
    bar.SetPosition(10);  // before 15, thumb 15, after 30
    struct Case {
        int32_t x;
        int32_t part;
    };
    // Each part includes its first pixel and excludes its end. With 15 before and a 15 pixel
    // thumb, arrow + 14 is still the page region, arrow + 15 starts the thumb and arrow + 30 is
    // already past it. The bar's own end, 2 * arrow + 60, belongs to no part.
    const Case cases[] = {{0, kScrollPartFirstArrow}, {arrow - 1, kScrollPartFirstArrow},
        {arrow, kScrollPartPageBefore}, {arrow + 14, kScrollPartPageBefore}, {arrow + 15, kScrollPartThumb},
        {arrow + 29, kScrollPartThumb}, {arrow + 30, kScrollPartPageAfter}, {arrow + 59, kScrollPartPageAfter},
        {arrow + 60, kScrollPartSecondArrow}, {2 * arrow + 59, kScrollPartSecondArrow},
        {2 * arrow + 60, kScrollPartNone}, {-1, kScrollPartNone}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(c.part, bar.HitTest(Point(c.x, 5)));
    }
    EXPECT_EQ(kScrollPartNone, bar.HitTest(Point(arrow + 20, arrow))) << "below the bar";
    // The point lies on the thumb, yet disabling outranks the layout and the answer becomes
    // inactive.
    bar.SetDisabled(true);
    EXPECT_EQ(kScrollPartInactive, bar.HitTest(Point(arrow + 20, 5)));
}

TEST_F(ScrollBarTest, RangeChangesPullThePositionAndTellTheHost)
{
    CountingHost host;
    ScrollBarLogic bar(&host, false);
    bar.SetRange(10, 30);
    bar.SetPosition(25);
    // Setting the same value again is silent. The next two calls are clamped to 0 and 30 before
    // they are stored, so four calls leave three notifications.
    bar.SetPosition(25);
    bar.SetPosition(-4);
    bar.SetPosition(99);
    EXPECT_EQ((std::vector<int32_t> {25, 0, 30}), host.positions);
    bar.SetRange(10, 40);
    EXPECT_EQ(30, bar.GetPosition());
    EXPECT_EQ(3u, host.positions.size()) << "raising the maximum moves nothing";
    // The position 30 no longer fits below 12, so the range change itself moves it and tells the
    // host as a direct change would.
    bar.SetRange(10, 12);
    EXPECT_EQ(12, bar.GetPosition());
    EXPECT_EQ(12, host.positions.back());
    // Negative sizes count as 0, which also takes the position down to 0.
    bar.SetRange(-5, -5);
    EXPECT_EQ(0, bar.GetPageSize());
    EXPECT_EQ(0, bar.GetMaximum());
    EXPECT_EQ(0, bar.GetPosition());

    // The arguments are the visible length and the total length. The page is limited to the total,
    // so 200 of 150 gives page 150 and nothing to scroll; 100 of 350 leaves 350 - 100 = 250 as the
    // maximum.
    bar.SetRangeFromTotal(200, 150);
    EXPECT_EQ(150, bar.GetPageSize());
    EXPECT_EQ(0, bar.GetMaximum());
    bar.SetRangeFromTotal(100, 350);
    EXPECT_EQ(100, bar.GetPageSize());
    EXPECT_EQ(250, bar.GetMaximum());
    // A line of 0 would make the arrows do nothing, so 1 is the smallest line size.
    bar.SetLineSize(0);
    EXPECT_EQ(1, bar.GetLineSize());
}

TEST_F(ScrollBarTest, IsRegisteredInBothOrientations)
{
    struct Case {
        const wchar_t* name;
        int32_t typeId;
        bool horizontal;
    };
    const Case cases[] = {{L"HorizontalScrollBar", HorizontalScrollBar::GetClassTypeId(), true},
        {L"VerticalScrollBar", VerticalScrollBar::GetClassTypeId(), false}};
    for (const Case& c : cases) {
        // The length is enough to tell the cases apart in a failure message: 19 for the horizontal
        // name and 17 for the vertical.
        SCOPED_TRACE(std::wstring(c.name).size());
        ElementFactory create = GetElementFactory(c.name);
        ASSERT_NE(nullptr, create);
        std::unique_ptr<Element> element(create());
        ASSERT_NE(nullptr, element);
        EXPECT_STREQ(c.name, element->GetTypeName());
        EXPECT_EQ(c.typeId, GetElementTypeId(c.name));
        EXPECT_EQ(c.typeId, element->GetTypeId());
        // QueryType hands back an untyped pointer, so the cast relies on the id having matched;
        // the comparison that follows shows that the base view is the same address as the element.
        auto* base = static_cast<ScrollBarControlBase*>(element->QueryType(ScrollBarControlBase::GetClassTypeId()));
        ASSERT_EQ(element.get(), base);
        EXPECT_EQ(c.horizontal, base->GetLogic().IsHorizontal());
        EXPECT_EQ(c.horizontal, element->GetFillHorizontal());
        EXPECT_EQ(!c.horizontal, element->GetFillVertical());
        // The standalone elements stay visible with nothing to scroll, unlike a bare
        // ScrollBarLogic, which starts out hiding itself.
        EXPECT_FALSE(base->GetLogic().GetHideWhenInactive());
    }
    // The shared base has a type id for queries but cannot be created by name.
    EXPECT_EQ(nullptr, GetElementFactory(L"ScrollBarControlBase"));
}

TEST_F(ScrollBarTest, PropertiesRoundTripAndRefuseBadValues)
{
    VerticalScrollBar bar;
    struct Case {
        const wchar_t* name;
        const wchar_t* defaultText;
        const wchar_t* newText;
        const wchar_t* readBack;
    };
    // All rows work on one bar, so their order counts: the maximum is 40 before the position is
    // set to 25, which would otherwise be cut to 0. A line size of "0" is accepted but reads back
    // as 1.
    const Case cases[] = {
        {L"MaxScrollPosition", L"0", L"40", L"40"},
        {L"ScrollPageSize", L"0", L"10", L"10"},
        {L"ScrollPosition", L"0", L"25", L"25"},
        {L"ScrollLineSize", L"1", L"0", L"1"},
        {L"ScrollLineSize", L"1", L"7", L"7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.name).size());
        WideString value;
        ASSERT_TRUE(bar.GetProperty(c.name, value));
        EXPECT_STREQ(c.defaultText, value.CStr());
        EXPECT_EQ(kErrorNone, bar.SetProperty(c.name, c.newText));
        ASSERT_TRUE(bar.GetProperty(c.name, value));
        EXPECT_STREQ(c.readBack, value.CStr());
        // The line size appears in two rows, and the second expects the default again.
        if (std::wstring(c.name) == L"ScrollLineSize") {
            EXPECT_EQ(kErrorNone, bar.SetProperty(c.name, c.defaultText));
        }
    }
    // Text is stricter than the setter in code: a negative position is refused here, whereas
    // SetPosition(-4) is clamped to 0. Property names must match in case as well. None of the four
    // refused calls may disturb the stored 25.
    EXPECT_EQ(kErrorInvalidValue, bar.SetProperty(L"ScrollPosition", L"-1"));
    EXPECT_EQ(kErrorInvalidValue, bar.SetProperty(L"MaxScrollPosition", L"many"));
    EXPECT_EQ(kErrorNoSuchProperty, bar.SetProperty(L"scrollPosition", L"1"));
    EXPECT_EQ(kErrorNoSuchProperty, bar.SetProperty(L"Position", L"1"));
    WideString value;
    ASSERT_TRUE(bar.GetProperty(L"ScrollPosition", value));
    EXPECT_STREQ(L"25", value.CStr());
    EXPECT_EQ(kErrorNone, bar.SetProperty(L"MaxScrollPosition", L"5"));
    EXPECT_EQ(5, bar.GetScrollPosition()) << "lowering the maximum pulls the position";

    PointerArray names;
    bar.EnumPropertyNames(names);
    // The bar's own four properties come first and inherited ones follow, hence more than four.
    ASSERT_GT(names.GetCount(), 4);
    const wchar_t* expected[] = {L"ScrollPosition", L"MaxScrollPosition", L"ScrollLineSize", L"ScrollPageSize"};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_STREQ(expected[i], static_cast<const wchar_t*>(names.At(i)));
}

TEST_F(ScrollBarTest, MeasuresOneArrowAcrossAndNothingAlong)
{
    HorizontalScrollBar horizontal;
    // The 300 offered is not taken up. Across the bar it wants one arrow plus padding, along it
    // nothing, so its length comes from the space its parent assigns when arranging.
    horizontal.Measure(Size {300, 300});
    EXPECT_EQ(0, horizontal.GetDesiredWidth());
    EXPECT_EQ(ArrowSize(), horizontal.GetDesiredHeight());
    VerticalScrollBar vertical;
    ASSERT_EQ(kErrorNone, vertical.SetProperty(L"PaddingLeft", L"3"));
    vertical.Measure(Size {300, 300});
    EXPECT_EQ(ArrowSize() + 3, vertical.GetDesiredWidth());
    EXPECT_EQ(0, vertical.GetDesiredHeight());
    vertical.SetCollapsed(true);
    // Collapsing removes the padding from the wish too, and the earlier result is not kept.
    vertical.Measure(Size {300, 300});
    EXPECT_EQ(0, vertical.GetDesiredWidth());
}

// Classic drawing, read back from the DIB: the page regions in 3D light (the
// window frame colour while pressed), the thumb a push button in button face,
// the arrows frame controls whose glyph is dark only when active.
class ScrollBarPaintTest : public ScrollBarTest {
protected:
    static COLORREF Sys(int index) { return GetSysColor(index); }
    // The number of pixels of the colour in the rectangle.
    static int CountColor(const DibCanvas& canvas, const RECT& rect, COLORREF color)
    {
        // Left and top are included, right and bottom excluded, as GDI fills rectangles; an empty
        // rectangle counts 0.
        int count = 0;
        for (LONG y = rect.top; y < rect.bottom; ++y) {
            for (LONG x = rect.left; x < rect.right; ++x)
                count += canvas.Pixel(x, y) == color ? 1 : 0;
        }
        return count;
    }
};

TEST_F(ScrollBarPaintTest, PartsAndStatesArePaintedWhereTheLayoutPutsThem)
{
    const int32_t arrow = ArrowSize();
    const int32_t length = 2 * arrow + 60;
    VerticalScrollBar bar;
    // No window is needed: the bar gets its bounds directly and paints into a memory canvas.
    bar.Arrange(Rect(0, 0, arrow, length));
    ASSERT_EQ(kErrorNone, bar.SetProperty(L"MaxScrollPosition", L"30"));
    ASSERT_EQ(kErrorNone, bar.SetProperty(L"ScrollPageSize", L"10"));
    ASSERT_EQ(kErrorNone, bar.SetProperty(L"ScrollPosition", L"10"));  // page before 15, thumb 15, page after 30

    // Four spare pixels each way stay white unless the bar paints outside its bounds.
    DibCanvas canvas(arrow + 4, length + 4, 32, RGB(255, 255, 255));
    bar.Paint(canvas.Dc(), nullptr, false);
    const int32_t middle = arrow / 2;
    EXPECT_EQ(Sys(COLOR_3DLIGHT), canvas.Pixel(middle, arrow + 7)) << "page before";
    EXPECT_EQ(Sys(COLOR_BTNFACE), canvas.Pixel(middle, arrow + 22)) << "thumb";
    EXPECT_EQ(Sys(COLOR_3DLIGHT), canvas.Pixel(middle, arrow + 45)) << "page after";
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(arrow + 1, 5)) << "nothing beside the bar";
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(middle, length + 1)) << "nothing below it";
    // Two pixels are cut from every side so that the button's edges do not enter the count and
    // only the glyph is measured.
    const Rect firstArrow(2, 2, arrow - 2, arrow - 2);
    const Rect secondArrow(2, length - arrow + 2, arrow - 2, length - 2);
    const int activeGlyph = CountColor(canvas, firstArrow, Sys(COLOR_BTNTEXT));
    EXPECT_GT(activeGlyph, 0) << "an active arrow's glyph";
    EXPECT_GT(CountColor(canvas, secondArrow, Sys(COLOR_BTNTEXT)), 0);

    // The thumb sits where the position says.
    ASSERT_EQ(kErrorNone, bar.SetProperty(L"ScrollPosition", L"30"));
    // Without clearing, pixels left by the previous paint could satisfy the checks that follow.
    canvas.Clear(RGB(255, 255, 255));
    bar.Paint(canvas.Dc(), nullptr, false);
    // At position 30 the part before grows to 60 x 30 / 40 = 45 pixels, so arrow + 22, the thumb a
    // moment ago, is now page region and the thumb covers arrow + 45 to arrow + 60.
    EXPECT_EQ(Sys(COLOR_3DLIGHT), canvas.Pixel(middle, arrow + 22));
    EXPECT_EQ(Sys(COLOR_BTNFACE), canvas.Pixel(middle, arrow + 52));

    // Nothing to scroll: inactive arrows, no thumb, the track in one colour.
    ASSERT_EQ(kErrorNone, bar.SetProperty(L"ScrollPageSize", L"0"));
    canvas.Clear(RGB(255, 255, 255));
    bar.Paint(canvas.Dc(), nullptr, false);
    EXPECT_EQ(60, CountColor(canvas, Rect(middle, arrow, middle + 1, arrow + 60), Sys(COLOR_3DLIGHT)));
    EXPECT_EQ(0, CountColor(canvas, firstArrow, Sys(COLOR_BTNTEXT))) << "an inactive arrow is greyed";

    // A disabled bar looks inactive, thumb included.
    ASSERT_EQ(kErrorNone, bar.SetProperty(L"ScrollPageSize", L"10"));
    bar.SetDisabled(true);
    canvas.Clear(RGB(255, 255, 255));
    bar.Paint(canvas.Dc(), nullptr, false);
    EXPECT_EQ(Sys(COLOR_BTNFACE), canvas.Pixel(middle, arrow + 52)) << "the thumb stays";
    EXPECT_EQ(0, CountColor(canvas, firstArrow, Sys(COLOR_BTNTEXT)));

    // Hidden or collapsed bars draw nothing.
    bar.SetDisabled(false);
    bar.SetVisible(false);
    canvas.Clear(RGB(255, 255, 255));
    bar.Paint(canvas.Dc(), nullptr, false);
    EXPECT_EQ(0, CountColor(canvas, Rect(0, 0, arrow, length), Sys(COLOR_3DLIGHT)));
}

TEST_F(ScrollBarPaintTest, EmbeddedBarsWithNothingToScrollAreNotDrawn)
{
    CountingHost host;
    ScrollBarLogic bar(&host, true);
    bar.SetBounds(Rect(0, 0, 100, ArrowSize()));
    DibCanvas canvas(100, ArrowSize(), 24, RGB(255, 255, 255));
    bar.Paint(canvas.Dc());
    // The number of pixels that are not white, which must be 0: the hidden bar may not even paint
    // its background.
    EXPECT_EQ(0, 100 * ArrowSize() - CountColor(canvas, Rect(0, 0, 100, ArrowSize()), RGB(255, 255, 255)));
    bar.SetRange(10, 10);
    bar.Paint(canvas.Dc());
    // Page 10 with maximum 10 gives a thumb of half the track. With an arrow of 17 the track is 66
    // and the thumb 33, so 40 pixels in is the page region after it.
    EXPECT_EQ(Sys(COLOR_3DLIGHT), canvas.Pixel(ArrowSize() + 40, 3));
}

// A visual-style stand-in that records what it is asked to draw.
struct DrawnPart {
    int part;
    int state;
    RECT rect;
};
// Theme functions are plain function pointers without a context argument, so the recording has to
// be global. It is emptied before each paint that is checked.
std::vector<DrawnPart> g_drawn;
// The part number whose drawing is to fail; -1 matches none of the parts drawn here.
int g_failPart = -1;

BOOL WINAPI FakeIsAppThemed()
{
    return TRUE;
}
// Only the scroll bar class gets a theme. The handle is a mere marker: the other fakes ignore it,
// so it needs to be no more than non-null.
HTHEME WINAPI FakeOpenTheme(HWND, LPCWSTR classList)
{
    return std::wstring(classList) == L"ScrollBar" ? reinterpret_cast<HTHEME>(0x5C) : nullptr;
}
HRESULT WINAPI FakeCloseTheme(HTHEME)
{
    return S_OK;
}
HRESULT WINAPI FakeDrawThemeBackground(HTHEME, HDC, int part, int state, const RECT* rect, const RECT*)
{
    // Recorded before the result is chosen, so a failing part still appears as the last entry.
    g_drawn.push_back(DrawnPart {part, state, *rect});
    return part == g_failPart ? E_FAIL : S_OK;
}
// Reports 8 by 8 for whatever part is asked, small enough for the gripper to fit in the 15 pixel
// thumb of the test.
HRESULT WINAPI FakeGetThemePartSize(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE* size)
{
    *size = SIZE {8, 8};
    return S_OK;
}

TEST_F(ScrollBarPaintTest, ThemedPartsGetTheirStatesAndAFailureFallsBackToClassic)
{
    ThemeFunctions fake;
    fake.isAppThemed = FakeIsAppThemed;
    fake.openThemeData = FakeOpenTheme;
    fake.closeThemeData = FakeCloseTheme;
    fake.drawThemeBackground = FakeDrawThemeBackground;
    fake.getThemePartSize = FakeGetThemePartSize;
    SetThemeFunctionsForTesting(&fake);

    const int32_t arrow = ArrowSize();
    HorizontalScrollBar bar;
    bar.Arrange(Rect(0, 0, 2 * arrow + 60, arrow));
    bar.GetLogic().SetRange(10, 30);
    bar.GetLogic().SetPosition(10);
    bar.GetLogic().OnMouseLeave();  // whatever the cursor was over, nothing is hot
    DibCanvas canvas(2 * arrow + 60, arrow, 32);

    using Drawn = std::vector<std::tuple<int, int>>;
    // Keeps only part and state, so whole sequences can be compared; rectangles are looked at
    // separately.
    auto parts = [] {
        Drawn result;
        for (const DrawnPart& d : g_drawn)
            result.emplace_back(d.part, d.state);
        return result;
    };
    g_drawn.clear();
    g_failPart = -1;
    bar.Paint(canvas.Dc(), nullptr, false);
    // Page before and after, the arrows (left 9, right 13), the thumb, and a
    // gripper that fits.
    EXPECT_EQ((Drawn {{5, 1}, {4, 1}, {1, 9}, {1, 13}, {2, 1}, {8, 0}}), parts());
    // Guards the indexed reads below: entry 0 is the page region before the thumb and entry 4 the
    // thumb itself.
    ASSERT_EQ(6u, g_drawn.size());
    // The page regions are drawn first and run under the arrows to the ends of the bar, so the
    // arrows must come later in the sequence to lie on top.
    EXPECT_EQ(0, g_drawn[0].rect.left) << "the page before reaches from the start to the thumb";
    EXPECT_EQ(arrow + 15, g_drawn[0].rect.right);
    EXPECT_EQ(arrow, g_drawn[0].rect.bottom);
    EXPECT_EQ(arrow + 15, g_drawn[4].rect.left);
    EXPECT_EQ(arrow + 30, g_drawn[4].rect.right);

    // Disabled: every part in its inactive state and no gripper.
    bar.SetDisabled(true);
    g_drawn.clear();
    bar.Paint(canvas.Dc(), nullptr, false);
    // Each state is the normal one plus 3: 1 becomes 4, 9 becomes 12 and 13 becomes 16.
    EXPECT_EQ((Drawn {{5, 4}, {4, 4}, {1, 12}, {1, 16}, {2, 4}}), parts());
    bar.SetDisabled(false);

    // A part that fails stops the themed drawing and the classic one paints.
    g_failPart = 1;
    g_drawn.clear();
    canvas.Clear(RGB(255, 255, 255));
    bar.Paint(canvas.Dc(), nullptr, false);
    // The two page regions succeed, the first arrow is tried and fails, and neither the second
    // arrow nor the thumb is asked for. The fakes put nothing on the cleared canvas, so the button
    // face found next can only come from classic drawing.
    EXPECT_EQ((Drawn {{5, 1}, {4, 1}, {1, 9}}), parts());
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), canvas.Pixel(arrow + 22, arrow / 2)) << "the classic thumb";
    // The global outlives this test, so it is put back to match no part.
    g_failPart = -1;
}

TEST_F(ScrollBarTest, ArrowsRepeatFirstAtOnceThenAfterTheDelayThenAtTheInterval)
{
    const int32_t arrow = ArrowSize();
    auto* bar = new VerticalScrollBar;
    MakeWindow(bar, Rect(10, 10, 10 + arrow, 10 + 2 * arrow + 60));
    // The press points below assume the full length; a window that laid the bar out shorter would
    // make them hit other parts.
    ASSERT_EQ(2 * arrow + 60, bar->GetBounds().Height());
    bar->SetMaxScrollPosition(100);
    bar->SetScrollPageSize(10);
    bar->SetScrollPosition(50);
    bar->SetScrollLineSize(3);
    const UiTimer& timer = bar->GetLogic().GetTimer();

    const Point secondArrow(arrow / 2, 2 * arrow + 60 - 3);
    Mouse(WM_LBUTTONDOWN, secondArrow, MK_LBUTTON);
    EXPECT_EQ(kScrollPartSecondArrow, bar->GetLogic().GetPressedPart());
    EXPECT_TRUE(bar->HasCapture());
    EXPECT_EQ(53, bar->GetScrollPosition()) << "the first step at once";
    // The press takes its step directly and starts the timer with the long delay of 500. The first
    // tick steps and switches to 50, and later ticks keep that, so position and interval are
    // checked together after each one.
    EXPECT_EQ(500, TimerInterval(timer));
    Tick(timer);
    EXPECT_EQ(56, bar->GetScrollPosition());
    EXPECT_EQ(50, TimerInterval(timer));
    Tick(timer);
    EXPECT_EQ(59, bar->GetScrollPosition());

    // Off the pressed part the ticks go on but take no step.
    PointAt(Point(arrow / 2, arrow + 30));
    Tick(timer);
    EXPECT_EQ(59, bar->GetScrollPosition());
    // The timer keeps running off the part, which is why coming back resumes at the fast rate
    // without a new delay: the next tick goes from 59 to 62.
    EXPECT_EQ(50, TimerInterval(timer));
    PointAt(secondArrow);
    Tick(timer);
    EXPECT_EQ(62, bar->GetScrollPosition());

    Mouse(WM_LBUTTONUP, secondArrow);
    // Releasing must undo all three effects of a press: the pressed part, the timer and the
    // capture. A timer left running would go on scrolling.
    EXPECT_EQ(0, bar->GetLogic().GetPressedPart());
    EXPECT_EQ(0, TimerInterval(timer));
    EXPECT_FALSE(bar->HasCapture());

    // The page regions step by the page; the first arrow back by the line.
    Mouse(WM_LBUTTONDOWN, Point(arrow / 2, 2), MK_LBUTTON);
    EXPECT_EQ(59, bar->GetScrollPosition());
    Mouse(WM_LBUTTONUP, Point(arrow / 2, 2));
    // At position 59 of a 110 range the part before the thumb is about 32 pixels, so one pixel
    // past the arrow is inside it. The page of 10 takes 59 to 49.
    Mouse(WM_LBUTTONDOWN, Point(arrow / 2, arrow + 1), MK_LBUTTON);
    EXPECT_EQ(49, bar->GetScrollPosition());
    // Capture lost ends the press.
    EXPECT_EQ(kScrollPartPageBefore, bar->GetLogic().GetPressedPart());
    // Capture is taken away without a button release, as when another window grabs it; the press
    // must end by that alone.
    ReleaseCapture();
    tesk_test::PumpMessages();
    EXPECT_EQ(0, bar->GetLogic().GetPressedPart());
    EXPECT_EQ(0, TimerInterval(timer));
}

TEST_F(ScrollBarTest, ThumbDragKeepsTheThumbUnderThePointer)
{
    const int32_t arrow = ArrowSize();
    struct Case {
        int32_t track;
        int32_t page;
        int32_t maximum;
    };
    // The rows cover pixels finer and coarser than positions, a thumb of a single pixel and a page
    // and maximum whose sum overflows 32 bits.
    const Case cases[] = {
        {60, 10, 30}, {60, 1, 1}, {200, 5, 1000}, {40, 3, 100}, {120, 100, 7}, {80, 2147483647, 2147483647}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "track " << c.track << " page " << c.page << " max " << c.maximum);
        auto* bar = new HorizontalScrollBar;
        MakeWindow(bar, Rect(10, 10, 10 + 2 * arrow + c.track, 10 + arrow));
        ScrollBarLogic& logic = bar->GetLogic();
        logic.SetRange(c.page, c.maximum);
        // Widened before adding, since two values of 2147483647 do not fit in 32 bits.
        const int64_t range = static_cast<int64_t>(c.page) + c.maximum;
        // Positions per pixel, and pixels per position, each at least 1.
        const int64_t positionSlack = range / c.track / 2 + 1;
        // Half a step of rounding plus one. For track 200 and range 1005 a pixel is 5 positions,
        // so 5 / 2 + 1 = 3 positions are allowed; for track 60 and range 2 a position is 30
        // pixels, so 30 / 2 + 1 = 16 pixels are.
        const int32_t pixelSlack = static_cast<int32_t>(c.track / range / 2 + 1);
        for (const int32_t start : {0, c.maximum / 3, c.maximum / 2, c.maximum}) {
            SCOPED_TRACE(start);
            logic.SetPosition(start);
            const int32_t before = logic.GetPartLength(kScrollPartPageBefore);
            const int32_t thumb = logic.GetPartLength(kScrollPartThumb);
            ASSERT_GT(thumb, 0);
            // The middle of the thumb, so the later moves carry the point held and not the thumb's
            // edge.
            const Point grab(arrow + before + thumb / 2, arrow / 2);
            Mouse(WM_LBUTTONDOWN, grab, MK_LBUTTON);
            ASSERT_EQ(kScrollPartThumb, logic.GetPressedPart());
            Mouse(WM_MOUSEMOVE, grab, MK_LBUTTON);
            EXPECT_LE(std::abs(logic.GetPosition() - start), positionSlack) << "a press alone moves nothing";
            EXPECT_LE(std::abs(logic.GetPartLength(kScrollPartPageBefore) - before), pixelSlack);
            // Each pixel the pointer moves takes the thumb along with it.
            for (const int32_t target : {0, (c.track - thumb) / 4, (c.track - thumb) / 2, c.track - thumb}) {
                SCOPED_TRACE(target);
                // Moving the pointer by target - before asks for a thumb that starts at target.
                // With track 60, page 10, maximum 30 and start 10 the thumb is at 15, so target 0
                // means 15 pixels to the left.
                Mouse(WM_MOUSEMOVE, Point(grab.x + target - before, grab.y), MK_LBUTTON);
                EXPECT_LE(std::abs(logic.GetPartLength(kScrollPartPageBefore) - target), pixelSlack);
            }
            Mouse(WM_LBUTTONUP, grab);
            EXPECT_EQ(0, logic.GetPressedPart());
        }
    }
}

TEST_F(ScrollBarTest, APressOnTheThumbWithoutMovingKeepsThePosition)
{
    const int32_t arrow = ArrowSize();
    struct Case {
        bool horizontal;
        bool rightToLeft;
        int32_t track;
        int32_t page;
        int32_t maximum;
        int32_t position;
    };
    // Odd thumbs (1 and 15 pixels), and ranges finer and coarser than a pixel.
    const Case cases[] = {
        {true, true, 60, 10, 990, 500},
        {true, true, 60, 10, 990, 510},
        {true, true, 60, 10, 990, 990},
        {true, true, 100, 30, 170, 33},
        {true, true, 60, 10, 30, 10},
        {true, false, 60, 10, 990, 510},
        {true, false, 100, 30, 170, 33},
        {false, true, 60, 10, 990, 510},
        {false, true, 100, 30, 170, 33},
        {false, false, 60, 10, 30, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.horizontal ? "horizontal" : "vertical") << (c.rightToLeft ? " rtl" : "")
                                        << " track " << c.track << " page " << c.page << " max " << c.maximum << " pos "
                                        << c.position);
        // The two branches have different pointer types; casting the first to Element lets the
        // second convert to the same type.
        Element* bar = c.horizontal ? static_cast<Element*>(new HorizontalScrollBar) : new VerticalScrollBar;
        if (c.rightToLeft) {
            ASSERT_EQ(kErrorNone, bar->SetProperty(L"LayoutDirection", L"RightToLeft"));
        }
        const int32_t length = 2 * arrow + c.track;
        MakeWindow(bar, c.horizontal ? Rect(10, 10, 10 + length, 10 + arrow) : Rect(10, 10, 10 + arrow, 10 + length));
        ScrollBarLogic& logic = static_cast<ScrollBarControlBase*>(bar)->GetLogic();
        logic.SetRange(c.page, c.maximum);
        const int32_t thumb = logic.GetPartLength(kScrollPartThumb);
        // A guard on the table: an odd thumb has no even halves, so rounding half its length in
        // one place only would shift it by a pixel.
        ASSERT_EQ(1, thumb % 2);
        // The first, middle and last pixel of the thumb; for a thumb of one pixel all three are
        // the same.
        for (const int32_t into : {0, thumb / 2, thumb - 1}) {
            SCOPED_TRACE(into);
            logic.SetPosition(c.position);
            ASSERT_EQ(c.position, logic.GetPosition());
            const int32_t before = logic.GetPartLength(kScrollPartPageBefore);
            // The part before is measured from the left or top even when the bar is reversed, so
            // one formula finds the thumb in both directions.
            const int32_t along = arrow + before + into;
            const Point grab = c.horizontal ? Point(along, arrow / 2) : Point(arrow / 2, along);
            Mouse(WM_LBUTTONDOWN, grab, MK_LBUTTON);
            ASSERT_EQ(kScrollPartThumb, logic.GetPressedPart());
            Mouse(WM_MOUSEMOVE, grab, MK_LBUTTON);
            EXPECT_EQ(c.position, logic.GetPosition());
            EXPECT_EQ(before, logic.GetPartLength(kScrollPartPageBefore));
            Mouse(WM_LBUTTONUP, grab);
            EXPECT_EQ(0, logic.GetPressedPart());
            EXPECT_EQ(c.position, logic.GetPosition());
        }
        // Drops the window so that the next case starts with its own bar and direction.
        window_.reset();
    }
}

TEST_F(ScrollBarTest, RightToLeftTheThumbFollowsThePointerPixelForPixel)
{
    const int32_t arrow = ArrowSize();
    auto* bar = new HorizontalScrollBar;
    ASSERT_EQ(kErrorNone, bar->SetProperty(L"LayoutDirection", L"RightToLeft"));
    MakeWindow(bar, Rect(10, 10, 10 + 2 * arrow + 60, 10 + arrow));
    ScrollBarLogic& logic = bar->GetLogic();
    // More positions than pixels, so that every pixel of the track is a place
    // the thumb can be; its length is odd.
    logic.SetRange(150, 850);
    logic.SetPosition(500);
    const int32_t before = logic.GetPartLength(kScrollPartPageBefore);
    const int32_t thumb = logic.GetPartLength(kScrollPartThumb);
    // 60 x 150 / 1000 = 9, which leaves 51 free pixels for 850 positions.
    ASSERT_EQ(9, thumb);
    const Point grab(arrow + before + thumb / 2, arrow / 2);
    Mouse(WM_LBUTTONDOWN, grab, MK_LBUTTON);
    ASSERT_EQ(kScrollPartThumb, logic.GetPressedPart());
    // Offsets from the grab point, not from the previous move. The thumb starts 21 pixels in, so
    // 20 takes it to 41 and -before exactly to 0; all stay within the 51 free pixels and nothing
    // is clamped, which lets the check be exact.
    for (const int32_t moved : {1, -1, 5, -13, 20, -before}) {
        SCOPED_TRACE(moved);
        Mouse(WM_MOUSEMOVE, Point(grab.x + moved, grab.y), MK_LBUTTON);
        EXPECT_EQ(before + moved, logic.GetPartLength(kScrollPartPageBefore));
    }
    Mouse(WM_LBUTTONUP, grab);
}

TEST_F(ScrollBarTest, DraggingFarOffTheBarSnapsBackAndReturningResumes)
{
    const int32_t arrow = ArrowSize();
    auto* bar = new VerticalScrollBar;
    MakeWindow(bar, Rect(300, 100, 300 + arrow, 100 + 2 * arrow + 60));
    ScrollBarLogic& logic = bar->GetLogic();
    logic.SetRange(10, 30);
    logic.SetPosition(10);  // thumb from 15 to 30 in the track
    const Point grab(arrow / 2, arrow + 22);
    Mouse(WM_LBUTTONDOWN, grab, MK_LBUTTON);
    ASSERT_EQ(kScrollPartThumb, logic.GetPressedPart());
    // A position is 1.5 pixels wide (60 / 40), so 30 pixels add 20 to the starting 10 and reach
    // the maximum.
    Mouse(WM_MOUSEMOVE, Point(grab.x, grab.y + 30), MK_LBUTTON);
    EXPECT_EQ(30, logic.GetPosition());
    // Across the bar the band reaches 5 thicknesses out, along it 2.
    Mouse(WM_MOUSEMOVE, Point(grab.x + 4 * arrow, grab.y + 30), MK_LBUTTON);
    EXPECT_EQ(30, logic.GetPosition()) << "inside the band";
    Mouse(WM_MOUSEMOVE, Point(grab.x + 6 * arrow, grab.y + 30), MK_LBUTTON);
    // The value returned to is the one at the press, 10, not the last one tracked. The press
    // itself goes on, so the move back into the band drags again without a new click.
    EXPECT_EQ(10, logic.GetPosition()) << "off the band: back where the drag began";
    Mouse(WM_MOUSEMOVE, Point(grab.x, grab.y - 15), MK_LBUTTON);
    // 15 pixels up from the grab point is 10 positions less than at the press, so the jump back
    // has not shifted the point of reference.
    EXPECT_EQ(0, logic.GetPosition()) << "tracking again";
    Mouse(WM_MOUSEMOVE, Point(grab.x, -3 * arrow), MK_LBUTTON);
    EXPECT_EQ(10, logic.GetPosition()) << "beyond the band's end";
    Mouse(WM_LBUTTONUP, grab);
}

TEST_F(ScrollBarTest, RightToLeftMirrorsAHorizontalBar)
{
    const int32_t arrow = ArrowSize();
    auto* bar = new HorizontalScrollBar;
    ASSERT_EQ(kErrorNone, bar->SetProperty(L"LayoutDirection", L"RightToLeft"));
    MakeWindow(bar, Rect(10, 10, 10 + 2 * arrow + 60, 10 + arrow));
    ScrollBarLogic& logic = bar->GetLogic();
    ASSERT_TRUE(logic.IsReversed());
    logic.SetRange(10, 30);
    // The thumb is 15 of 60 pixels, and at position 0 all the free 45 lie to its left.
    EXPECT_EQ(45, logic.GetPartLength(kScrollPartPageBefore)) << "position 0 at the right end";
    Mouse(WM_LBUTTONDOWN, Point(arrow / 2, arrow / 2), MK_LBUTTON);
    EXPECT_EQ(1, logic.GetPosition()) << "the left arrow increases the position";
    // One position is 1.5 pixels, rounded to 2 on the right, which leaves 60 - 15 - 2 = 43 on the
    // left.
    EXPECT_EQ(43, logic.GetPartLength(kScrollPartPageBefore)) << "the thumb moved left";
    Mouse(WM_LBUTTONUP, Point(arrow / 2, arrow / 2));
    ASSERT_EQ(kErrorNone, bar->SetProperty(L"LayoutDirection", L"LeftToRight"));
    EXPECT_FALSE(logic.IsReversed());
    // The same position 1 seen unmirrored: the 2 pixels are now on the left. Changing direction
    // keeps the position and lays the parts out anew.
    EXPECT_EQ(2, logic.GetPartLength(kScrollPartPageBefore));
}

TEST_F(ScrollBarTest, ChangesOfStateEndAPress)
{
    const int32_t arrow = ArrowSize();
    auto* bar = new VerticalScrollBar;
    MakeWindow(bar, Rect(10, 10, 10 + arrow, 10 + 2 * arrow + 60));
    ScrollBarLogic& logic = bar->GetLogic();
    logic.SetRange(10, 30);
    struct Case {
        const char* name;
        // Applies the state with true and takes it back with false; the lambdas capture nothing,
        // so a plain function pointer can hold them.
        void (*change)(VerticalScrollBar& bar, bool on);
    };
    const Case cases[] = {
        {"disabled", [](VerticalScrollBar& b, bool on) { b.SetDisabled(on); }},
        {"hidden", [](VerticalScrollBar& b, bool on) { b.SetVisible(!on); }},
        {"collapsed", [](VerticalScrollBar& b, bool on) { b.SetCollapsed(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mouse(WM_LBUTTONDOWN, Point(arrow / 2, 2 * arrow + 58), MK_LBUTTON);
        ASSERT_EQ(kScrollPartSecondArrow, logic.GetPressedPart());
        c.change(*bar, true);
        // The button is never released in this test, so the change of state alone has to end the
        // press, stop the timer and give up the capture.
        EXPECT_EQ(0, logic.GetPressedPart());
        EXPECT_EQ(0, TimerInterval(logic.GetTimer()));
        EXPECT_FALSE(bar->HasCapture());
        c.change(*bar, false);
        // A collapsed bar loses its space, so a new layout has to run before the next press can
        // find the arrow again.
        window_->RequestLayout();
        tesk_test::PumpMessages();
        // The press had stepped the position by one line; this puts it back so the cases start
        // alike.
        logic.SetPosition(0);
    }
}

}  // namespace
}  // namespace tesk
