/*
 * Paints a DropDown and its list into memory bitmaps and judges the result by single pixels and by
 * counts of a colour within an area. MakeStyled gives background, selection, border and text
 * distinct settings, so a colour found tells which part was drawn. Three ways of drawing are
 * covered: classic, from image strips, and through visual styles, where fake theme functions
 * record the requested parts and draw nothing. PaintInto clears the canvas before painting, so a
 * reading belongs to the latest state alone.
 */
#include "tesk/controls/tests/DropDownTestSupport.h"

#include "tesk/base/OsVersion.h"
#include "tesk/controls/tests/StripImages.h"
#include "tesk/core/graphics/ThemeHandle.h"
#include "tesk/core/tests/DibCanvas.h"
#include "tesk/core/tests/ImageResources.h"
#include "tesk/core/tests/TestImages.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tesk {
namespace {

using tesk_test::DibCanvas;
using tesk_test::PumpMessages;

constexpr COLORREF kWhite = RGB(255, 255, 255);
// The same colours as the hex texts in MakeStyled. The background differs from white only in blue,
// 240 against 255, which still tells a painted field from bare canvas.
constexpr COLORREF kBackground = RGB(255, 255, 240);
constexpr COLORREF kSelectionFill = RGB(0, 200, 0);
constexpr COLORREF kBorder = RGB(0, 0, 200);

// Smoothed text has few pixels of the exact colour, so hue is tested instead. Full text colour
// (200, 0, 0) passes, while a pixel half covered over the background, about (228, 128, 120), does
// not count.
bool IsReddish(COLORREF c)
{
    return GetRValue(c) > 100 && GetGValue(c) < 90 && GetBValue(c) < 90;
}
// The border colour passes this test as well as highlighted text, so an area counted with it has
// to lie inside the list's border.
bool IsBluish(COLORREF c)
{
    return GetBValue(c) > 100 && GetRValue(c) < 90 && GetGValue(c) < 90;
}

// Pixels of the colour (or matching the test) within a rectangle.
template <class Test>
int CountPixels(const DibCanvas& canvas, const RECT& area, Test test)
{
    // The right and bottom edges are exclusive, as usual for a RECT, so adjoining areas share no
    // pixel.
    int count = 0;
    for (LONG y = area.top; y < area.bottom; ++y) {
        for (LONG x = area.left; x < area.right; ++x)
            count += test(canvas.Pixel(x, y)) ? 1 : 0;
    }
    return count;
}
int CountColor(const DibCanvas& canvas, const RECT& area, COLORREF color)
{
    return CountPixels(canvas, area, [color](COLORREF c) { return c == color; });
}

class DropDownPaintTest : public tesk_test::DropDownFixture {
protected:
    DropDown* MakeStyled()
    {
        DropDown* dropDown = MakeDropDown({{L"Apple"}, {L"Banana"}, {L"Cherry"}});
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_EQ(0, dropDown->SetProperty(L"BackgroundColor", L"#FFFFF0"));
        EXPECT_EQ(0, dropDown->SetProperty(L"HighlightedBackgroundColor", L"#00C800"));
        EXPECT_EQ(0, dropDown->SetProperty(L"BorderColor", L"#0000C8"));
        EXPECT_EQ(0, dropDown->SetTextColor(ColorValue::FromRgb(200, 0, 0)));
        EXPECT_EQ(0, dropDown->SetHighlightedTextColor(ColorValue::FromRgb(0, 0, 200)));
        // Messages queued by the changes are handled here, before a caller reads bounds or paints.
        PumpMessages();
        return dropDown;
    }
    void PaintInto(DibCanvas& canvas, DropDown& dropDown)
    {
        canvas.Clear(kWhite);
        dropDown.Paint(canvas.Dc(), nullptr, false);
    }
};

TEST_F(DropDownPaintTest, ClassicBoxIsASunkenFieldWithAComboArrowAndTheSelectedText)
{
    DropDown* dropDown = MakeStyled();
    // The coordinates below are worked out for a box of exactly 160 x 26, so another size ends the
    // test here.
    ASSERT_EQ(160, dropDown->GetBounds().right);
    ASSERT_EQ(26, dropDown->GetBounds().bottom);
    DibCanvas canvas(160, 26, 32, kWhite);
    dropDown->SelectIndex(1);
    PaintInto(canvas, *dropDown);

    // The sunken edge: two pixels each side, outer then inner.
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), canvas.Pixel(60, 0));
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), canvas.Pixel(60, 1));
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), canvas.Pixel(60, 25));
    EXPECT_EQ(GetSysColor(COLOR_3DLIGHT), canvas.Pixel(60, 24));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), canvas.Pixel(0, 13));
    EXPECT_EQ(kBackground, canvas.Pixel(3, 13)) << "the background colour inside the edge";
    EXPECT_EQ(kBackground, canvas.Pixel(139, 13)) << "up to the arrow";

    // The arrow button (17 + 2 wide, less 2 at top, right and bottom): button
    // face with the dark glyph in it.
    const RECT arrow = {141, 2, 158, 24};
    // The button starts at 160 - 19 = 141. This pixel is near its corner, clear of the glyph in
    // the middle.
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), canvas.Pixel(144, 6));
    // Only a lower bound, so the test does not depend on the exact shape of the glyph.
    EXPECT_GT(CountColor(canvas, arrow, GetSysColor(COLOR_BTNTEXT)), 3);
    EXPECT_EQ(0, CountColor(canvas, RECT {2, 2, 139, 24}, GetSysColor(COLOR_BTNFACE)));

    // The selected item's text, clipped to the item area, in the text colour.
    const RECT area = {6, 5, 135, 21};
    EXPECT_GT(CountPixels(canvas, area, IsReddish), 10);
    // Starts where the item area ends, so text running on towards the arrow would be counted here.
    EXPECT_EQ(0, CountPixels(canvas, RECT {135, 0, 160, 26}, IsReddish));
    EXPECT_EQ(0, CountColor(canvas, RECT {0, 0, 160, 26}, kSelectionFill)) << "no focus: no selection fill";

    // Nothing selected: an empty field.
    dropDown->SelectIndex(-1);
    PaintInto(canvas, *dropDown);
    EXPECT_EQ(0, CountPixels(canvas, RECT {0, 0, 160, 26}, IsReddish));
}

TEST_F(DropDownPaintTest, FocusFillsTheFieldWithTheSelectionColourUnlessTheListIsOpen)
{
    DropDown* dropDown = MakeStyled();
    dropDown->SelectIndex(0);
    dropDown->SetFocus();
    ASSERT_TRUE(dropDown->HasFocus());
    DibCanvas canvas(160, 26, 32, kWhite);
    PaintInto(canvas, *dropDown);
    // The fill covers (4, 4) to (137, 22): the inner paddings in from the
    // box, the arrow off the right.
    EXPECT_EQ(kSelectionFill, canvas.Pixel(135, 6));
    EXPECT_EQ(kSelectionFill, canvas.Pixel(135, 20));
    // Lies in the gap between the end of the fill at 137 and the start of the arrow at 141.
    EXPECT_EQ(kBackground, canvas.Pixel(138, 13));
    EXPECT_EQ(kBackground, canvas.Pixel(3, 13));
    EXPECT_GT(CountPixels(canvas, RECT {6, 5, 135, 21}, IsBluish), 10) << "the text as highlighted";
    EXPECT_EQ(0, CountPixels(canvas, RECT {0, 0, 160, 26}, IsReddish));

    // The box keeps its selected item while the list is open, but draws it in the plain text
    // colour again.
    dropDown->OpenPopup();
    ASSERT_TRUE(dropDown->IsPopupOpen());
    PaintInto(canvas, *dropDown);
    EXPECT_EQ(0, CountColor(canvas, RECT {0, 0, 160, 26}, kSelectionFill));
    EXPECT_GT(CountPixels(canvas, RECT {6, 5, 135, 21}, IsReddish), 10);
}

TEST_F(DropDownPaintTest, DisabledAndRightToLeftBoxes)
{
    DropDown* dropDown = MakeStyled();
    dropDown->SelectIndex(0);
    DibCanvas canvas(160, 26, 32, kWhite);
    dropDown->SetDisabled(true);
    PaintInto(canvas, *dropDown);
    EXPECT_EQ(0, CountColor(canvas, RECT {141, 2, 158, 24}, GetSysColor(COLOR_BTNTEXT))) << "a greyed glyph";
    EXPECT_EQ(0, CountPixels(canvas, RECT {0, 0, 160, 26}, IsReddish)) << "the disabled text colour";
    // Enabled again first, because the checks below look for the glyph and text in their normal
    // colours.
    dropDown->SetDisabled(false);

    // The value 2 lays the box out from right to left.
    dropDown->SetLayoutDirection(2);
    PumpMessages();
    PaintInto(canvas, *dropDown);
    // The areas are the earlier ones mirrored in a width of 160: the arrow's 141 to 158 becomes 2
    // to 19, and the text's 6 to 135 becomes 25 to 154.
    EXPECT_GT(CountColor(canvas, RECT {2, 2, 19, 24}, GetSysColor(COLOR_BTNTEXT)), 3) << "the arrow on the left";
    EXPECT_EQ(0, CountColor(canvas, RECT {141, 2, 158, 24}, GetSysColor(COLOR_BTNTEXT)));
    EXPECT_EQ(kBackground, canvas.Pixel(157, 13));
    EXPECT_GT(CountPixels(canvas, RECT {25, 5, 154, 21}, IsReddish), 10);
}

TEST_F(DropDownPaintTest, ImagesGiveTheBoxAndArrowFramesOfEachState)
{
    // Each frame has its own colour, so one pixel identifies it. The box strip has one frame per
    // state; the arrow strip has two, left-to-right and then right-to-left. Pressed is therefore
    // box frame 2 and arrow frame 4, with 5 as its right-to-left partner.
    std::vector<COLORREF> boxFrames;
    for (int i = 0; i < 4; ++i)
        boxFrames.push_back(RGB(10 + 20 * i, 120, 0));
    std::vector<COLORREF> arrowFrames;
    for (int i = 0; i < 8; ++i)
        arrowFrames.push_back(RGB(0, 30 * i, 220));
    tesk_test::ImageProvider images;
    images.Set(L"dropdown-box.png", tesk_test::MakeStripPng({boxFrames, 25, 10}));
    images.Set(L"dropdown-arrow.png", tesk_test::MakeStripPng({arrowFrames, 8, 10}));

    DropDown* dropDown = MakeStyled();
    ASSERT_EQ(0, dropDown->SetProperty(L"DropDownImageId", L"dropdown-box.png"));
    ASSERT_EQ(0, dropDown->SetProperty(L"DropDownArrowImageId", L"dropdown-arrow.png"));
    const SIZE arrow = dropDown->GetArrowSize();
    EXPECT_EQ(8, arrow.cx) << "a 64-pixel strip holds 8-pixel frames";
    EXPECT_EQ(10, arrow.cy);
    dropDown->Measure(Size {1000, 1000});
    EXPECT_EQ(dropDown->GetMeasuredItemWidth() + 4 + 8 + 8, dropDown->GetDesiredWidth());

    DibCanvas canvas(160, 26, 32, kWhite);
    struct Case {
        const char* state;
        int box;
        int arrow;
    };
    // Pressed comes from a real press, which also opens the list.
    const Case cases[] = {{"normal", 0, 0}, {"hot", 1, 2}, {"pressed", 2, 4}, {"disabled", 3, 6}};
    // The cases share one drop-down and build on each other, so their order matters: the mouse
    // that enters for "hot" is still over the box for the press.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const std::string state = c.state;
        if (state == "hot")
            dropDown->OnMouseEnter();
        if (state == "pressed")
            Mouse(WM_LBUTTONDOWN, Center(*dropDown), MK_LBUTTON);
        if (state == "disabled") {
            // The button is released before disabling, so that the press does not carry over into
            // the disabled state.
            Mouse(WM_LBUTTONUP, Center(*dropDown));
            dropDown->SetDisabled(true);
        }
        PaintInto(canvas, *dropDown);
        // A 100-pixel strip in 25-pixel frames stretched over the whole box;
        // the arrow frame centred at the right.
        EXPECT_EQ(boxFrames[c.box], canvas.Pixel(2, 2));
        EXPECT_EQ(boxFrames[c.box], canvas.Pixel(100, 24));
        EXPECT_EQ(boxFrames[c.box], canvas.Pixel(155, 3)) << "above the centred arrow";
        // The arrow frame starts at 160 - 8 = 152 across and (26 - 10) / 2 = 8 down. Pixel (152,
        // 8) is therefore its first corner, and 151 still belongs to the box.
        EXPECT_EQ(arrowFrames[c.arrow], canvas.Pixel(155, 13));
        EXPECT_EQ(arrowFrames[c.arrow], canvas.Pixel(152, 8));
        EXPECT_EQ(boxFrames[c.box], canvas.Pixel(151, 13));
    }
    // Undoes the disabled and hot states, so the right-to-left frame expected next is the normal
    // one, index 1.
    dropDown->SetDisabled(false);
    dropDown->OnMouseLeave();
    dropDown->SetLayoutDirection(2);
    PumpMessages();
    PaintInto(canvas, *dropDown);
    EXPECT_EQ(arrowFrames[1], canvas.Pixel(4, 13)) << "the right-to-left frame, on the left";

    // Images: the focus shows no selection fill.
    dropDown->SelectIndex(0);
    dropDown->SetFocus();
    PaintInto(canvas, *dropDown);
    EXPECT_EQ(0, CountColor(canvas, RECT {0, 0, 160, 26}, kSelectionFill));
}

TEST_F(DropDownPaintTest, TheListPaintsItsBorderAndTheHighlightedRow)
{
    DropDown* dropDown = MakeStyled();
    dropDown->SelectIndex(2);
    dropDown->OpenPopup();
    ASSERT_TRUE(dropDown->IsPopupOpen());
    DropDownPopupWindow* popup = dropDown->GetPopup();
    const RECT placed = PopupRect(*dropDown);
    const int32_t width = placed.right - placed.left;
    const int32_t height = placed.bottom - placed.top;
    // The canvas has the size of the placed window, so its last row and column are the list's own
    // border.
    DibCanvas canvas(width, height, 32, kWhite);
    auto paint = [&] {
        canvas.Clear(kWhite);
        popup->Paint(canvas.Dc(), nullptr, false);
    };
    // A row's fill, right of its text and inside the focus rectangle.
    auto rowFill = [&](int32_t item) {
        // The bounds are used directly as canvas positions, since the list is painted with its
        // corner at (0, 0).
        const Rect& bounds = RowOf(*dropDown, item)->GetBounds();
        return canvas.Pixel(bounds.right - 3, (bounds.top + bounds.bottom) / 2);
    };
    paint();
    EXPECT_EQ(kBorder, canvas.Pixel(0, 0));
    EXPECT_EQ(kBorder, canvas.Pixel(width - 1, height / 2));
    EXPECT_EQ(kBorder, canvas.Pixel(width / 2, height - 1));
    EXPECT_EQ(kSelectionFill, rowFill(2)) << "no row highlighted: the selected one";
    EXPECT_EQ(kBackground, rowFill(0));
    const Rect& selectedRow = RowOf(*dropDown, 2)->GetBounds();
    EXPECT_GT(CountPixels(canvas, selectedRow, IsBluish), 10) << "the item paints itself highlighted into its row";
    const Rect& firstRow = RowOf(*dropDown, 0)->GetBounds();
    EXPECT_GT(CountPixels(canvas, firstRow, IsReddish), 10);

    // An explicit highlight takes precedence over the selected row: row 2 loses its fill as row 0
    // gains it.
    dropDown->SetHighlightedIndex(0);
    paint();
    EXPECT_EQ(kSelectionFill, rowFill(0));
    EXPECT_EQ(kBackground, rowFill(2));
    EXPECT_GT(CountPixels(canvas, firstRow, IsBluish), 10);
}

// A visual-style stand-in for "COMBOBOX" that records what it draws.
std::vector<std::pair<int, int>> g_themeParts;
// Filled in step with g_themeParts, so the same index in both describes one drawing call. Both
// keep growing, across tests too, until cleared.
std::vector<RECT> g_themeRects;

BOOL WINAPI FakeIsAppThemed()
{
    return TRUE;
}
HTHEME WINAPI FakeOpenTheme(HWND, LPCWSTR classList)
{
    // The fakes ignore the handle, so it only has to be non-null. Null for other classes means
    // they have no theme data.
    return std::wstring(classList) == L"COMBOBOX" ? reinterpret_cast<HTHEME>(0x5D) : nullptr;
}
HRESULT WINAPI FakeCloseTheme(HTHEME)
{
    return S_OK;
}
// Leaves the canvas untouched, so fill colours found afterwards come from the control's own
// drawing.
HRESULT WINAPI FakeDrawThemeBackground(HTHEME, HDC, int part, int state, const RECT* rect, const RECT*)
{
    g_themeParts.emplace_back(part, state);
    g_themeRects.push_back(*rect);
    return S_OK;
}
// The same size answers for every part and state; the expected arrow sizes below are derived from
// 15 x 23.
HRESULT WINAPI FakeGetThemePartSize(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE* size)
{
    *size = SIZE {15, 23};
    return S_OK;
}

TEST_F(DropDownPaintTest, WithVisualStylesTheComboBoxPartsDrawEachState)
{
    ASSERT_TRUE(IsVistaOrLater()) << "Wine reports Windows 7";
    ThemeFunctions fake;
    fake.isAppThemed = FakeIsAppThemed;
    fake.openThemeData = FakeOpenTheme;
    fake.closeThemeData = FakeCloseTheme;
    fake.drawThemeBackground = FakeDrawThemeBackground;
    fake.getThemePartSize = FakeGetThemePartSize;
    // Installed before the drop-down is made, so that it finds the fake theme from the start.
    SetThemeFunctionsForTesting(&fake);

    DropDown* dropDown = MakeStyled();
    const SIZE arrow = dropDown->GetArrowSize();
    // The part's width of 15 is raised to the minimum of 20, while its height of 23 is used
    // unchanged.
    EXPECT_EQ(20, arrow.cx) << "at least 20 wide";
    EXPECT_EQ(23, arrow.cy);
    DibCanvas canvas(160, 26, 32, kWhite);
    // Clears the record, paints once and returns a copy, so each comparison sees the calls of a
    // single paint.
    auto parts = [&] {
        g_themeParts.clear();
        PaintInto(canvas, *dropDown);
        return g_themeParts;
    };
    using Parts = std::vector<std::pair<int, int>>;
    dropDown->OnMouseLeave();
    // Each pair is part and state, in drawing order. State 1 is normal, 2 hot and 4 disabled, and
    // both parts get the same one.
    EXPECT_EQ((Parts {{4, 1}, {6, 1}}), parts()) << "border, then the right button";
    dropDown->OnMouseEnter();
    EXPECT_EQ((Parts {{4, 2}, {6, 2}}), parts());
    dropDown->OnMouseLeave();
    dropDown->SetLayoutDirection(2);
    EXPECT_EQ((Parts {{4, 1}, {7, 1}}), parts()) << "the left button";
    dropDown->SetDisabled(true);
    EXPECT_EQ((Parts {{4, 4}, {7, 4}}), parts());
    dropDown->SetDisabled(false);

    // Themed on Vista and later: the focus shows without the selection fill.
    dropDown->SelectIndex(0);
    dropDown->SetFocus();
    // Called for its painting only; the recorded parts are not needed here.
    parts();
    EXPECT_EQ(0, CountColor(canvas, RECT {0, 0, 160, 26}, kSelectionFill));
}

// Windows XP reports itself as version 5.1, which is below Vista's 6.0.
BOOL WINAPI WindowsXpRecord(OSVERSIONINFOW* record)
{
    record->dwMajorVersion = 5;
    record->dwMinorVersion = 1;
    record->dwBuildNumber = 2600;
    record->dwPlatformId = VER_PLATFORM_WIN32_NT;
    return TRUE;
}

TEST_F(DropDownPaintTest, BeforeVistaTheThemedButtonIsTheOldPartOneInsetAndTheFocusFillsTheField)
{
    ThemeFunctions fake;
    fake.isAppThemed = FakeIsAppThemed;
    fake.openThemeData = FakeOpenTheme;
    fake.closeThemeData = FakeCloseTheme;
    fake.drawThemeBackground = FakeDrawThemeBackground;
    fake.getThemePartSize = FakeGetThemePartSize;
    SetThemeFunctionsForTesting(&fake);
    SetOsVersionSource(&WindowsXpRecord);
    // A guard object, because a failing ASSERT leaves the function early and the version must be
    // put back then too.
    struct BackToTheSystemsVersion {
        ~BackToTheSystemsVersion() { SetOsVersionSource(nullptr); }
    } restore;
    ASSERT_FALSE(IsVistaOrLater());

    DropDown* dropDown = MakeStyled();
    const SIZE arrow = dropDown->GetArrowSize();
    // The part's 15 x 23 grows by one pixel across and two down, which makes room for the inset
    // checked below.
    EXPECT_EQ(15 + 1, arrow.cx);
    EXPECT_EQ(23 + 2, arrow.cy);
    dropDown->SelectIndex(0);
    dropDown->SetFocus();
    DibCanvas canvas(160, 26, 32, kWhite);
    // Cleared just before the paint, since the records may hold calls from an earlier test or from
    // handling the focus.
    g_themeParts.clear();
    g_themeRects.clear();
    PaintInto(canvas, *dropDown);
    ASSERT_EQ(2u, g_themeParts.size());
    // Index 1 is the button, drawn after the field. Here it is the single part 1, used before
    // there were separate left and right buttons.
    EXPECT_EQ(std::make_pair(1, 1), g_themeParts[1]);
    // The button's rectangle less one pixel at the top, right and bottom.
    EXPECT_EQ(160 - 16, g_themeRects[1].left);
    // The whole button would be (144, 0) to (160, 26). The inset gives (144, 1) to (159, 25), with
    // the left edge unmoved.
    EXPECT_EQ(1, g_themeRects[1].top);
    EXPECT_EQ(159, g_themeRects[1].right);
    EXPECT_EQ(25, g_themeRects[1].bottom);
    // The fill ends 4 pixels before the arrow, at 160 - 16 - 4 = 140, so x = 138 is just inside
    // it.
    EXPECT_EQ(kSelectionFill, canvas.Pixel(160 - 16 - 4 - 2, 6)) << "the selection fill before Vista";
}

TEST_F(DropDownPaintTest, TheIconStandsBeforeTheTextAndFadesWhenDisabled)
{
    // Strong in both red and blue, so it counts neither as reddish nor as bluish and cannot be
    // mistaken for text.
    constexpr COLORREF kIcon = RGB(200, 0, 200);
    tesk_test::ImageProvider images;
    images.Set(L"icon.png", tesk_test::MakeStripPng({{kIcon}, 10, 10}));
    DropDown* dropDown = MakeStyled();
    DropDownItem* item = dropDown->GetItem(1);
    ASSERT_EQ(0, item->SetProperty(L"IconImageId", L"icon.png"));
    ASSERT_EQ(0, item->SetProperty(L"IconTextPadding", L"6"));
    PumpMessages();
    dropDown->Measure(Size {1000, 1000});
    // What remains after the icon's 10 pixels and the padding of 6 has to be the text.
    const int32_t textWidth = item->GetDesiredWidth() - 10 - 6;
    EXPECT_GT(textWidth, 0);
    // The large measuring size was only for the desired width; this puts the box back at the
    // canvas size before painting.
    dropDown->Arrange(Rect(0, 0, 160, 26));
    dropDown->SelectIndex(1);
    DibCanvas canvas(160, 26, 32, kWhite);
    PaintInto(canvas, *dropDown);
    const Rect& bounds = item->GetBounds();
    const int32_t iconTop = bounds.top + (bounds.Height() - 10) / 2;
    // Exactly 100 pixels of the pure colour means the icon is drawn whole, unscaled and unblended.
    EXPECT_EQ(10 * 10, CountColor(canvas, RECT {0, 0, 160, 26}, kIcon));
    EXPECT_EQ(kIcon, canvas.Pixel(bounds.left, iconTop));
    EXPECT_EQ(kIcon, canvas.Pixel(bounds.left + 9, iconTop + 9));
    EXPECT_EQ(0, CountPixels(canvas, RECT {bounds.left, 0, bounds.left + 16, 26}, IsReddish))
        << "text after the padding";
    // The text starts behind 10 + 6 = 16 pixels, and 141 is where the arrow begins.
    EXPECT_GT(CountPixels(canvas, RECT {bounds.left + 16, 0, 141, 26}, IsReddish), 10);

    dropDown->SetDisabled(true);
    PaintInto(canvas, *dropDown);
    const COLORREF faded = canvas.Pixel(bounds.left + 5, iconTop + 5);
    EXPECT_NE(kIcon, faded);
    EXPECT_NE(kBackground, faded);
    // Red tells the blend: 255 - 55 * 64 / 255 is 242 in whole numbers, between the icon's 200 and
    // the field's 255. The tolerance of 3 allows for rounding in the blend.
    EXPECT_NEAR(255 - (255 - 200) * 64 / 255, GetRValue(faded), 3) << "a quarter of the icon over the field";
}

}  // namespace
}  // namespace tesk
