/*
 * Drives a bulleted list through its text properties, lays it out in a 200 x 200 area, paints it
 * into a memory bitmap and compares sizes, child bounds and pixels with values worked out in the
 * test. Expected bullets are drawn afresh with the list's own bullet font, so the checks do not
 * rest on fixed glyph sizes. A change that affects layout needs another Layout call before bounds
 * are read or the list is painted. The fixture starts the application and one image provider for
 * each test and puts the framework hooks back at the end.
 */
#include "tesk/controls/lists/BulletedList.h"
#include "tesk/base/FrameworkHooks.h"
#include "tesk/base/TeskApplication.h"
#include "tesk/controls/ControlsInstall.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/TextDrawing.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/DibCanvas.h"
#include "tesk/core/tests/ImageResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::DibCanvas;

constexpr COLORREF kWhite = RGB(255, 255, 255);
// The same colour as the "#0000A0" that MakeList sets: hexadecimal A0 is 160.
constexpr COLORREF kInk = RGB(0, 0, 160);
// Equals "#808080", the disabled colour one test sets by text, as hexadecimal 80 is 128.
constexpr COLORREF kGrey = RGB(128, 128, 128);

class BulletedListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read before InstallControls, so that TearDown puts back what was in place before the
        // test and not what the installation left.
        savedHooks_ = GetFrameworkHooks();
        InstallControls();
        // A failed ASSERT in SetUp makes gtest skip the test body, but TearDown still runs and
        // must cope with a half-finished start, such as a null images_.
        ASSERT_TRUE(TeskApplication::Initialize(false));
        ASSERT_TRUE(TeskApplication::SetResourceModule(GetModuleHandleW(nullptr)));
        images_ = std::make_unique<tesk_test::ImageProvider>();
        // The vector holds one colour per pixel, 12 x 8 = 96, so a change of size needs a change
        // of count too.
        images_->Set(L"dot", tesk_test::MakeGif(12, 8, std::vector<COLORREF>(96, RGB(0, 128, 0))));
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: images first while the application is still up, the hooks last.
        images_.reset();
        TeskApplication::Shutdown();
        InstallFrameworkHooks(savedHooks_);
    }

    // A list of items 40 x 10, laid out in (0, 0, 200, 200).
    static std::unique_ptr<BulletedList> MakeList(const wchar_t* format, int items, int itemHeight = 10)
    {
        auto list = std::make_unique<BulletedList>();
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_EQ(kErrorNone, list->SetProperty(L"BulletFormat", format));
        EXPECT_EQ(kErrorNone, list->SetProperty(L"BulletColor", L"#0000A0"));
        for (int i = 0; i < items; ++i) {
            auto* item = new Element;
            item->SetMinWidth(Dimension(40));
            // Only a minimum: a row grows to the bullet's height when that is larger, and
            // itemHeight 0 leaves the height to the bullet alone.
            item->SetMinHeight(Dimension(itemHeight));
            EXPECT_EQ(kErrorNone, list->AddChild(item));
        }
        // The list comes back laid out, so a test calls Layout again only after changing
        // something.
        Layout(*list);
        return list;
    }
    static void Layout(BulletedList& list)
    {
        // Measure comes first, as arranging builds on the measured sizes. The 200 x 200 matches
        // the canvases, which the right-to-left checks rely on.
        list.Measure(Size {200, 200});
        list.Arrange(Rect(0, 0, 200, 200));
    }
    // The height of one line of bullet text.
    static int32_t LineHeight(const BulletedList& list)
    {
        // Measured with the font the list itself uses for bullets, so the expected heights follow
        // the fonts of the machine.
        FontRef font;
        list.GetBulletFontRef(font);
        return MeasureText(L"1.", nullptr, font.GetHandle(), false, false).cy;
    }
    static int32_t TextWidth(const BulletedList& list, const wchar_t* text)
    {
        FontRef font;
        list.GetBulletFontRef(font);
        return MeasureText(text, nullptr, font.GetHandle(), false, false).cx;
    }
    // The bullet column of the list painted, against the text drawn where the
    // bullet of that child belongs: equal pixel by pixel.
    static void ExpectBulletText(BulletedList& list, const DibCanvas& painted, int child, const wchar_t* text,
        COLORREF color, bool rightToLeft = false)
    {
        const Rect& bounds = list.GetChild(child)->GetBounds();
        // The column includes the padding towards the child, which is taken off to get the text's
        // part. A column of 30 gives 30 - 9 = 21. This holds only for lists that keep the default
        // BulletTextPadding.
        const int32_t width = list.GetBulletColumnWidth() - BulletedList::kDefaultBulletTextPadding;
        // The height is the bullet's and not the row's, so with a child taller than the bullet
        // only the upper part of the row is compared.
        Rect bullet(0, bounds.top, width, bounds.top + list.GetBulletHeight());
        // Mirrors the bullet to the right edge of the 200 wide list: a width of 21 gives 179 to
        // 200.
        if (rightToLeft)
            bullet = Rect(200 - width, bullet.top, 200, bullet.bottom);
        DibCanvas expected(200, 200, 24);
        FontRef font;
        list.GetBulletFontRef(font);
        DrawTextInRect(expected.Dc(), text, font.GetHandle(), kMnemonicNone, ColorValue(static_cast<int32_t>(color)), 0,
            1, 0, rightToLeft, false, bullet);
        // Counts inked pixels of the expected drawing. Without it, two blank bitmaps would be
        // equal and the check would pass with no bullet at all.
        int inked = 0;
        for (int y = bullet.top; y < bullet.bottom; ++y) {
            for (int x = 0; x < 200; ++x) {
                if (x >= bullet.left && x < bullet.right) {
                    // Stops at the first differing pixel to avoid thousands of messages, but it
                    // only leaves this helper; the calling test goes on.
                    ASSERT_EQ(expected.Pixel(x, y), painted.Pixel(x, y))
                        << "child " << child << " at " << x << ", " << y;
                    inked += expected.Pixel(x, y) != kWhite;
                }
            }
        }
        EXPECT_GT(inked, 0) << "the bullet of child " << child << " shows ink";
    }

    std::unique_ptr<tesk_test::ImageProvider> images_;

private:
    FrameworkHooks savedHooks_;
};

TEST_F(BulletedListTest, FormatsBulletTextsForEachNumberingStyle)
{
    struct Case {
        const wchar_t* format;
        bool numbered;
        const wchar_t* texts[3];
    };
    // Read from left to right, "##" gives a plain "#" and a single "#" gives the number. So "###"
    // is one pair and one number, "#1" for the first item, while "Step ##1" has no number and
    // repeats the same text. An empty format falls back to the middle dot.
    const Case cases[] = {
        {L"#.", true, {L"1.", L"2.", L"3."}},
        {L"##", false, {L"#", L"#", L"#"}},
        {L"Step ##1", false, {L"Step #1", L"Step #1", L"Step #1"}},
        {L"###", true, {L"#1", L"#2", L"#3"}},
        {L"(#) ## #", true, {L"(1) # 1", L"(2) # 2", L"(3) # 3"}},
        {L"-", false, {L"-", L"-", L"-"}},
        {L"", false, {L"\x00B7", L"\x00B7", L"\x00B7"}},
    };
    for (const Case& c : cases) {
        // The row's index comes from its distance to the start of the table, which works only
        // because c is a reference and not a copy.
        SCOPED_TRACE(testing::Message() << static_cast<int>(&c - cases));
        BulletedList list;
        ASSERT_EQ(kErrorNone, list.SetProperty(L"BulletFormat", c.format));
        EXPECT_EQ(c.numbered, list.IsNumbered());
        // The list has no children here: the text depends on the index alone.
        for (int i = 0; i < 3; ++i) {
            const wchar_t* text = list.GetBulletText(i);
            ASSERT_NE(nullptr, text);
            EXPECT_STREQ(c.texts[i], text) << "item " << i;
        }
    }
    WideString out;
    // The index counts from zero, so 9 is written as 10.
    ASSERT_TRUE(FormatBullet(L"#", 9, out));
    EXPECT_STREQ(L"10", out.CStr());
    ASSERT_TRUE(FormatBullet(L"#", 999999, out));
    EXPECT_STREQ(L"1000000", out.CStr()) << "plain decimal, no grouping";
    // A null format succeeds with an empty text; the fallback to a dot is seen only through the
    // list.
    ASSERT_TRUE(FormatBullet(nullptr, 3, out));
    EXPECT_STREQ(L"", out.CStr());
}

TEST_F(BulletedListTest, StacksTheChildrenBesideABulletColumnOfTheWidestNumber)
{
    auto list = MakeList(L"#.", 3);
    ASSERT_EQ(kErrorNone, list->SetProperty(L"PaddingBetweenChildren", L"4"));
    Layout(*list);
    const int32_t line = LineHeight(*list);
    // Guards the sums below: if the line were not taller than the items' 10, the rows would take
    // the items' height and not the bullet's.
    ASSERT_GT(line, 10) << "the rows take the bullet's height";
    // The widest text sets the column for all rows, plus the default padding of 9. Widths of 11,
    // 13 and 13 would give 22.
    const int32_t column = std::max({TextWidth(*list, L"1."), TextWidth(*list, L"2."), TextWidth(*list, L"3.")}) + 9;
    EXPECT_EQ(column, list->GetBulletColumnWidth());
    EXPECT_EQ(line, list->GetBulletHeight());
    EXPECT_EQ(3, list->GetVisibleChildCount());
    EXPECT_EQ(column + 40, list->GetDesiredWidth());
    // Three rows and the two gaps of 4 between them, with none after the last: a line of 15 gives
    // 45 + 8 = 53.
    EXPECT_EQ(3 * line + 8, list->GetDesiredHeight());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Rect& bounds = list->GetChild(i)->GetBounds();
        EXPECT_EQ(column, bounds.left);
        EXPECT_EQ(column + 40, bounds.right);
        // With a line of 15 the tops are 0, 19 and 38.
        EXPECT_EQ(i * (line + 4), bounds.top);
        EXPECT_EQ(line, bounds.Height());
    }
    DibCanvas canvas(200, 200, 24);
    list->Paint(canvas.Dc(), nullptr, false);
    ExpectBulletText(*list, canvas, 0, L"1.", kInk);
    ExpectBulletText(*list, canvas, 1, L"2.", kInk);
    ExpectBulletText(*list, canvas, 2, L"3.", kInk);
}

TEST_F(BulletedListTest, ACollapsedChildGetsNoBulletAndNoNumber)
{
    auto list = MakeList(L"#.", 3);
    // The middle child is collapsed, so that the one after it shows whether both position and
    // number close up.
    list->GetChild(1)->SetCollapsed(true);
    Layout(*list);
    const int32_t line = LineHeight(*list);
    EXPECT_EQ(2, list->GetVisibleChildCount());
    EXPECT_EQ(0, list->GetChild(1)->GetBounds().Height());
    // The third child moves into the second row, directly below the first.
    EXPECT_EQ(line, list->GetChild(2)->GetBounds().top);
    EXPECT_EQ(2 * line, list->GetDesiredHeight());
    DibCanvas canvas(200, 200, 24);
    list->Paint(canvas.Dc(), nullptr, false);
    ExpectBulletText(*list, canvas, 0, L"1.", kInk);
    // Child index 2 carries "2.", as numbers count visible children and not positions in the child
    // list.
    ExpectBulletText(*list, canvas, 2, L"2.", kInk);
    // Two rows are left, so everything from 2 * line down must be blank.
    for (int y = 2 * line; y < 200; ++y) {
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(kWhite, canvas.Pixel(x, y)) << "no third bullet";
    }
}

TEST_F(BulletedListTest, RightToLeftPutsTheBulletsOnTheRightAndMirrorsTheChildren)
{
    auto list = MakeList(L"#)", 2);
    ASSERT_EQ(kErrorNone, list->SetProperty(L"LayoutDirection", L"RightToLeft"));
    Layout(*list);
    const int32_t column = list->GetBulletColumnWidth();
    const Rect& bounds = list->GetChild(0)->GetBounds();
    // The child ends where the bullet column begins: a column of 30 puts it at 130 to 170.
    EXPECT_EQ(200 - column, bounds.right);
    EXPECT_EQ(200 - column - 40, bounds.left);
    DibCanvas canvas(200, 200, 24);
    list->Paint(canvas.Dc(), nullptr, false);
    ExpectBulletText(*list, canvas, 0, L"1)", kInk, true);
    ExpectBulletText(*list, canvas, 1, L"2)", kInk, true);
    for (int y = 0; y < 200; ++y) {
        // The bound is the left edge of the bullet text, 179 for a column of 30. It takes in the
        // padding and the children, which draw nothing themselves.
        for (int x = 0; x < 200 - column + 9; ++x)
            ASSERT_EQ(kWhite, canvas.Pixel(x, y)) << "nothing left of the bullets";
    }
}

TEST_F(BulletedListTest, ASingleChildShowsItsBulletOnlyWhenAsked)
{
    auto list = MakeList(L"#.", 1);
    // More than the padding of 9, so the single child has a real bullet by default.
    EXPECT_GT(list->GetBulletColumnWidth(), 9);
    ASSERT_EQ(kErrorNone, list->SetProperty(L"ShowBulletForSingleChild", L"false"));
    Layout(*list);
    // The padding goes together with the bullet, so the column is 0 and not 9.
    EXPECT_EQ(0, list->GetBulletColumnWidth());
    EXPECT_EQ(0, list->GetChild(0)->GetBounds().left);
    // With no bullet to hold the row open, it shrinks to the item's own 10.
    EXPECT_EQ(10, list->GetChild(0)->GetBounds().Height());
    DibCanvas canvas(200, 200, 24);
    list->Paint(canvas.Dc(), nullptr, false);
    // Covers the 40 x 10 item and some space around it, where a leftover bullet would show.
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(kWhite, canvas.Pixel(x, y));
    }
    // The property is still false here: it applies to a lone child only, and a second child brings
    // the bullets back.
    list->AddChild(new Element);
    Layout(*list);
    EXPECT_GT(list->GetBulletColumnWidth(), 9) << "two children always have bullets";
}

TEST_F(BulletedListTest, TheDefaultBulletIsADotInSymbolUntilAFaceIsSet)
{
    // Item height 0, so that the row height can come from nothing but the bullet.
    auto list = MakeList(L"", 2, 0);
    FontSpec bulletFont;
    list->GetBulletFont(&bulletFont, kTextStyleWholeFont);
    // The reported face stays the default one while no bullet face is set. The painted comparison
    // takes its font from GetBulletFontRef, so it follows the font in use whatever face is
    // reported.
    EXPECT_STREQ(kDefaultFontFace, bulletFont.face) << "the list's own face";
    EXPECT_EQ(LineHeight(*list), list->GetChild(1)->GetBounds().Height()) << "an empty child gets the bullet's height";
    {
        DibCanvas canvas(200, 200, 24);
        list->Paint(canvas.Dc(), nullptr, false);
        ExpectBulletText(*list, canvas, 0, L"\x00B7", kInk);
        ExpectBulletText(*list, canvas, 1, L"\x00B7", kInk);
    }
    // An explicit face must read back as set, and the dot must still be painted with the font that
    // results.
    ASSERT_EQ(kErrorNone, list->SetProperty(L"BulletFontName", L"Arial"));
    Layout(*list);
    WideString face;
    ASSERT_TRUE(list->GetProperty(L"BulletFontName", face));
    EXPECT_STREQ(L"Arial", face.CStr());
    DibCanvas canvas(200, 200, 24);
    list->Paint(canvas.Dc(), nullptr, false);
    ExpectBulletText(*list, canvas, 1, L"\x00B7", kInk);
}

TEST_F(BulletedListTest, ABulletImageAloneSetsTheColumnToItsWidth)
{
    // Items of height 4 are lower than the 8 pixel image, so the row height shows which of the two
    // wins.
    auto list = MakeList(L"", 2, 4);
    ASSERT_EQ(kErrorNone, list->SetProperty(L"BulletImageId", L"dot"));
    Layout(*list);
    // Image width plus text padding, 21 in all; no text adds to it.
    EXPECT_EQ(12 + 9, list->GetBulletColumnWidth());
    EXPECT_EQ(8, list->GetBulletHeight());
    EXPECT_EQ(8, list->GetChild(0)->GetBounds().Height()) << "the row is never below the bullet";
    DibCanvas canvas(200, 200, 24);
    list->Paint(canvas.Dc(), nullptr, false);
    EXPECT_EQ(RGB(0, 128, 0), canvas.Pixel(0, 0));
    // Last pixel of the second bullet: its row covers y 8 to 15 and the image x 0 to 11.
    EXPECT_EQ(RGB(0, 128, 0), canvas.Pixel(11, 15));
    EXPECT_EQ(kWhite, canvas.Pixel(12, 4)) << "the text padding stays clear";
    // The two rows end at y 15, so 17 lies below the last bullet.
    EXPECT_EQ(kWhite, canvas.Pixel(5, 17));
}

TEST_F(BulletedListTest, BulletColoursFollowTheListUntilSetAndDisabledChildrenGetTheirOwn)
{
    // Built directly because MakeList sets BulletColor, which would hide the inheritance.
    BulletedList list;
    list.SetTextColor(ColorValue(static_cast<int32_t>(kGrey)));
    EXPECT_EQ(static_cast<int32_t>(kGrey), list.GetBulletColor().GetValue()) << "inherited from the list";

    auto painted = MakeList(L"#", 2);
    ASSERT_EQ(kErrorNone, painted->SetProperty(L"DisabledBulletColor", L"#808080"));
    // Paint follows without another Layout, as this change is checked for its colour and not for
    // sizes.
    painted->GetChild(1)->SetDisabled(true);
    DibCanvas canvas(200, 200, 24);
    painted->Paint(canvas.Dc(), nullptr, false);
    ExpectBulletText(*painted, canvas, 0, L"1", kInk);
    // Only the disabled child takes the other colour; its number goes on counting, unlike with a
    // collapsed child.
    ExpectBulletText(*painted, canvas, 1, L"2", kGrey);
}

TEST_F(BulletedListTest, PropertiesRoundTripAndBadValuesAreRefused)
{
    // Created through the registry by type name, which also checks that InstallControls registered
    // the type.
    ElementFactory create = GetElementFactory(L"BulletedList");
    ASSERT_NE(nullptr, create);
    std::unique_ptr<Element> element(create());
    ASSERT_NE(nullptr, element);
    EXPECT_STREQ(L"BulletedList", element->GetTypeName());
    EXPECT_EQ(BulletedList::GetClassTypeId(), element->GetTypeId());

    struct Case {
        const wchar_t* name;
        const wchar_t* defaultText;
        const wchar_t* newText;
        const wchar_t* badText;
    };
    // The order is checked against the enumeration, so a new property has to be added at its place
    // here. A null default leaves the default unchecked, and a null bad value skips the refusal
    // step. Values match exactly: "right" is refused where "Right" is valid, and "1" and "yes" are
    // no booleans.
    const Case cases[] = {
        {L"PaddingBetweenChildren", L"0", L"6", L"-1"},
        {L"BulletTextPadding", L"9", L"3", L"wide"},
        {L"BulletHorizontalAlignment", L"Left", L"Right", L"right"},
        {L"BulletImageId", L"", L"dot", nullptr},
        {L"BulletFormat", L"", L"#.", nullptr},
        {L"ShowBulletForSingleChild", L"true", L"false", L"no"},
        {L"BulletFontName", kDefaultFontFace, L"Tahoma", nullptr},
        {L"BulletFontSize", L"9", L"12", L"big"},
        {L"BulletFontWeight", L"Normal", L"Bold", L"Heavyish"},
        {L"BulletItalic", L"false", L"true", L"1"},
        {L"BulletUnderline", L"false", L"true", L"yes"},
        {L"BulletColor", nullptr, L"#102030", L"#12"},
        {L"DisabledBulletColor", nullptr, L"#405060", L"notacolour"},
        {L"HighlightedBulletColor", nullptr, L"#708090", L"#GGGGGG"},
    };
    PointerArray names;
    element->EnumPropertyNames(names);
    // More than the 14 own rows, as inherited ones follow; it also keeps names.At(i) in range
    // below.
    ASSERT_GT(names.GetCount(), 14);
    for (int32_t i = 0; i < 14; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << i);
        EXPECT_STREQ(c.name, static_cast<const wchar_t*>(names.At(i))) << "own rows first, in table order";
        WideString value;
        ASSERT_TRUE(element->GetProperty(c.name, value));
        if (c.defaultText) {
            EXPECT_STREQ(c.defaultText, value.CStr());
        }
        EXPECT_EQ(kErrorNone, element->SetProperty(c.name, c.newText));
        ASSERT_TRUE(element->GetProperty(c.name, value));
        EXPECT_STREQ(c.newText, value.CStr());
        if (c.badText) {
            // Tried after a valid value was set, so a refused text that still changed or reset the
            // property would be seen.
            EXPECT_EQ(kErrorInvalidValue, element->SetProperty(c.name, c.badText));
            ASSERT_TRUE(element->GetProperty(c.name, value));
            EXPECT_STREQ(c.newText, value.CStr()) << "the value stays";
        }
    }
    // Property names are case-sensitive.
    EXPECT_EQ(kErrorNoSuchProperty, element->SetProperty(L"bulletFormat", L"#"));
    // Whether a list is numbered follows from BulletFormat and cannot be set as a property.
    EXPECT_EQ(kErrorNoSuchProperty, element->SetProperty(L"Numbered", L"true"));
    EXPECT_EQ(kErrorNone, element->SetProperty(L"InnerPaddingLeft", L"2")) << "Panel's rows follow";
}

}  // namespace
}  // namespace tesk
