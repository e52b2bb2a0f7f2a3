/*
 * Checks the command line parser, the text dump and the painted picture by calling them directly,
 * not through RunRenderTool. The dump and picture tests build a small element tree in code, give
 * it a size with LayOutDocument and only then dump or paint it, because the rectangles they expect
 * come from that layout. Expected positions and colours follow from the paddings and heights set
 * on the tree, so a change there changes the expected text and pixels too. The PNG test writes
 * into a temporary folder and decodes the file again with ReadPngPicture.
 */
#include "tesk/controls/panels/ScrollPanel.h"
#include "tesk/core/elements/Container.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tools/DocumentPicture.h"
#include "tools/RenderArguments.h"
#include "tools/TreeDump.h"
#include "tools/tests/PngPicture.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using teskrender::ParseRenderArguments;
using teskrender::RenderArguments;

// valid is both the expected return value and whether the error text must stay empty.
struct ArgumentCase {
    std::vector<std::wstring> arguments;
    bool valid;
};

TEST(RenderArguments, AcceptsTheDocumentedFormsAndRefusesTheRest)
{
    // 16384 is kMaxRenderSide, so 16384x1 is just accepted and 16385x10 is one too wide.
    // 99999999999 does not fit a 32-bit int and must be refused, not wrapped into some size within
    // range.
    const ArgumentCase cases[] = {
        {{L"a.xml", L"--size", L"20x10"}, true},
        {{L"--size", L"20X10", L"a.xml", L"--dump", L"--prop", L"Id", L"--png", L"o.png"}, true},
        {{L"a.xml", L"--size", L"16384x1"}, true},
        {{L"a.xml"}, false},
        {{L"--size", L"20x10"}, false},
        {{L"a.xml", L"b.xml", L"--size", L"20x10"}, false},
        {{L"a.xml", L"--size"}, false},
        {{L"a.xml", L"--size", L"0x10"}, false},
        {{L"a.xml", L"--size", L"16385x10"}, false},
        {{L"a.xml", L"--size", L"20x"}, false},
        {{L"a.xml", L"--size", L"-2x10"}, false},
        {{L"a.xml", L"--size", L"20*10"}, false},
        {{L"a.xml", L"--size", L"99999999999x10"}, false},
        {{L"a.xml", L"--size", L"20x10", L"--png"}, false},
        {{L"a.xml", L"--size", L"20x10", L"--prop"}, false},
        {{L"a.xml", L"--size", L"20x10", L"--verbose"}, false},
    };
    for (const ArgumentCase& c : cases) {
        // Fresh for each row, so the error text of a refused row cannot fail the valid one after
        // it.
        RenderArguments parsed;
        std::string error;
        std::wstring joined;
        for (const auto& a : c.arguments)
            joined += a + L' ';
        SCOPED_TRACE(std::string(joined.begin(), joined.end()));
        EXPECT_EQ(c.valid, ParseRenderArguments(c.arguments, parsed, error));
        EXPECT_EQ(c.valid, error.empty());
    }
    RenderArguments parsed;
    std::string error;
    EXPECT_FALSE(ParseRenderArguments({L"a.xml", L"--size", L"20x10", L"--verbose"}, parsed, error));
    EXPECT_EQ("unknown option --verbose", error);
    // Each U+00E9 comes back as the two bytes C3 A9, because the error text is UTF-8.
    EXPECT_FALSE(ParseRenderArguments({L"a.xml", L"--size", L"20x10", L"--\x00E9t\x00E9"}, parsed, error));
    EXPECT_EQ("unknown option --\xC3\xA9t\xC3\xA9", error);
    // A repeated --prop adds a name, and the names keep the order given.
    ASSERT_TRUE(ParseRenderArguments(
        {L"--size", L"20x10", L"a.xml", L"--prop", L"Id", L"--prop", L"Text", L"--png", L"o.png"}, parsed, error));
    EXPECT_EQ(L"a.xml", parsed.file);
    EXPECT_EQ(20, parsed.width);
    EXPECT_EQ(10, parsed.height);
    EXPECT_EQ(L"o.png", parsed.pngPath);
    EXPECT_FALSE(parsed.dump);
    EXPECT_EQ((std::vector<std::wstring> {L"Id", L"Text"}), parsed.properties);
}

// --help and -h wherever an option may stand ask for the usage, whatever else
// is there, wrong arguments included; as the value of an option they are
// that value.
TEST(RenderArguments, HelpWinsOverEverythingElse)
{
    const std::vector<std::vector<std::wstring>> asking = {
        {L"--help"},
        {L"-h"},
        {L"a.xml", L"--size", L"20x10", L"--help"},
        {L"--list", L"-h"},
        {L"-h", L"a.xml", L"b.xml", L"--size", L"0x0", L"--verbose"},
    };
    for (const auto& arguments : asking) {
        SCOPED_TRACE(arguments.size());
        RenderArguments parsed;
        std::string error;
        EXPECT_TRUE(ParseRenderArguments(arguments, parsed, error));
        EXPECT_TRUE(parsed.help);
        EXPECT_EQ("", error);
    }

    RenderArguments parsed;
    std::string error;
    ASSERT_TRUE(
        ParseRenderArguments({L"a.xml", L"--size", L"20x10", L"--png", L"-h", L"--prop", L"--help"}, parsed, error))
        << error;
    EXPECT_FALSE(parsed.help);
    EXPECT_EQ(L"-h", parsed.pngPath);
    EXPECT_EQ(std::vector<std::wstring> {L"--help"}, parsed.properties);
    // --size takes --help as its value, which is no WIDTHxHEIGHT, so this fails with the size
    // message instead of asking for the usage.
    EXPECT_FALSE(ParseRenderArguments({L"a.xml", L"--size", L"--help"}, parsed, error));
    EXPECT_EQ("--size needs WIDTHxHEIGHT, each from 1 to " + std::to_string(teskrender::kMaxRenderSide), error);
}

TEST(TreeDump, EscapesTheFiveSpecialCharacters)
{
    // The nine characters become fourteen, one more for each special one. The backslash needs
    // escaping too, or a backslash followed by n in a value would look like a line feed.
    EXPECT_EQ(L"a\\\\b\\\"c\\r\\n\\td", teskrender::EscapeDumpValue(L"a\\b\"c\r\n\td"));
    EXPECT_EQ(L"plain", teskrender::EscapeDumpValue(L"plain"));
}

// A vertical stack of two fixed-height coloured containers inside a padded panel.
std::unique_ptr<tesk::Element> MakeTwoBandTree()
{
    auto root = std::make_unique<tesk::VerticalPanel>();
    EXPECT_EQ(0, root->SetProperty(L"Id", L"root"));
    // The left and top paddings differ so that swapped axes would show: the bands start at 2,3 and
    // 2,8.
    EXPECT_EQ(0, root->SetProperty(L"PaddingLeft", L"2"));
    EXPECT_EQ(0, root->SetProperty(L"PaddingTop", L"3"));
    EXPECT_EQ(0, root->SetProperty(L"BackgroundColor", L"#0000FF"));
    const wchar_t* const colors[] = {L"#FF0000", L"#00FF00"};
    for (int i = 0; i < 2; ++i) {
        auto* band = new tesk::Container;
        EXPECT_EQ(0, band->SetProperty(L"MinHeight", L"5"));
        EXPECT_EQ(0, band->SetProperty(L"FillHorizontal", L"true"));
        EXPECT_EQ(0, band->SetProperty(L"BackgroundColor", colors[i]));
        // Only one band gets an Id, so the dump is checked with and without the '#' part.
        if (i == 1) {
            EXPECT_EQ(0, band->SetProperty(L"Id", L"second"));
        }
        EXPECT_EQ(0, root->AddChild(band));
    }
    return root;
}

TEST(TreeDump, OneLinePerElementWithRectanglesAndAnsweredProperties)
{
    auto root = MakeTwoBandTree();
    teskrender::LayOutDocument(root.get(), 30, 20);
    const std::string dump = teskrender::DumpElementTree(root.get(), {L"MinHeight", L"Id", L"NoSuchProperty"});
    // The bands are 30 - 2 = 28 wide, and the second starts at 3 + 5 = 8. NoSuchProperty is
    // answered by no element and leaves no trace, while an empty Id is answered and printed as
    // Id="" without a '#'.
    EXPECT_EQ("VerticalPanel#root 0,0,30,20 MinHeight=\"0\" Id=\"root\"\n"
              "  Container 2,3,28,5 MinHeight=\"5\" Id=\"\"\n"
              "  Container#second 2,8,28,5 MinHeight=\"5\" Id=\"second\"\n",
        dump);
}

// Scrolled content is dumped where it shows: moved up by the scroll position.
TEST(TreeDump, ScrolledContentIsDumpedAtItsScrolledPlace)
{
    auto root = std::make_unique<tesk::VerticalPanel>();
    auto* top = new tesk::Container;
    EXPECT_EQ(0, top->SetProperty(L"MinHeight", L"10"));
    EXPECT_EQ(0, root->AddChild(top));
    auto* panel = new tesk::ScrollPanel;
    EXPECT_EQ(0, panel->SetProperty(L"ScrollBars", L"Vertical"));
    // 20 visible rows for a page of 50 leave 30 to scroll, so the scroll by 7 below is not cut
    // short.
    EXPECT_EQ(0, panel->SetProperty(L"MaxHeight", L"20"));
    EXPECT_EQ(0, panel->SetProperty(L"MinWidth", L"30"));
    EXPECT_EQ(0, root->AddChild(panel));
    auto* page = new tesk::VerticalPanel;
    EXPECT_EQ(0, page->SetProperty(L"MinHeight", L"50"));
    EXPECT_EQ(0, panel->AddChild(page));
    auto* band = new tesk::Container;
    EXPECT_EQ(0, band->SetProperty(L"MinHeight", L"5"));
    EXPECT_EQ(0, band->SetProperty(L"MinWidth", L"8"));
    EXPECT_EQ(0, page->AddChild(band));

    teskrender::LayOutDocument(root.get(), 60, 40);
    panel->ScrollBy(panel->GetVerticalBar(), 7);
    ASSERT_EQ(7, panel->GetVerticalBar().GetPosition());
    const std::string dump = teskrender::DumpElementTree(root.get(), {});
    // The scroll bar takes its width from the panel's 30, and that width is a system setting, so
    // the page's width cannot be a fixed number.
    const int pageWidth = 30 - GetSystemMetrics(SM_CXVSCROLL);
    // The panel itself stays at 10; its page shows at 10 - 7 = 3, and so does the band at the
    // page's top. The first container has no width of its own and does not fill, hence 0.
    EXPECT_EQ("VerticalPanel 0,0,60,40\n"
              "  Container 0,0,0,10\n"
              "  ScrollPanel 0,10,30,20\n"
              "    VerticalPanel 0,3," +
            std::to_string(pageWidth) +
            ",50\n"
            "      Container 0,3,8,5\n",
        dump);
}

TEST(DocumentPicture, PaintsTheTreeOverWhite)
{
    auto root = MakeTwoBandTree();
    // The root is still expected to reach the last row: blue is checked at row 19.
    EXPECT_EQ(0, root->SetProperty(L"FillVertical", L"false"));
    teskrender::LayOutDocument(root.get(), 30, 20);
    teskrender::DocumentPicture picture;
    ASSERT_TRUE(picture.Paint(root.get(), 30, 20));
    // The padding lies outside the panel's background.
    EXPECT_EQ(RGB(255, 255, 255), picture.Pixel(0, 0));
    EXPECT_EQ(RGB(255, 255, 255), picture.Pixel(1, 19));
    // The bands cover columns 2 to 29 in rows 3 to 7 and 8 to 12, so row 13 is the first where the
    // root's own blue shows. The checks sit on the corners to catch a shift by one pixel.
    EXPECT_EQ(RGB(0, 0, 255), picture.Pixel(2, 13));
    EXPECT_EQ(RGB(0, 0, 255), picture.Pixel(29, 19));
    EXPECT_EQ(RGB(255, 0, 0), picture.Pixel(2, 3));
    EXPECT_EQ(RGB(255, 0, 0), picture.Pixel(29, 7));
    EXPECT_EQ(RGB(0, 255, 0), picture.Pixel(2, 8));
    EXPECT_EQ(RGB(0, 255, 0), picture.Pixel(29, 12));
    // Column 30 is one past the right edge and must not yield a pixel of the next row.
    EXPECT_EQ(CLR_INVALID, picture.Pixel(30, 0));
}

TEST(DocumentPicture, WritesThePixelsAsAnRgbPng)
{
    auto root = MakeTwoBandTree();
    teskrender::LayOutDocument(root.get(), 30, 20);
    teskrender::DocumentPicture picture;
    ASSERT_TRUE(picture.Paint(root.get(), 30, 20));
    testsupport::TempFolder folder;
    const std::wstring path = folder.Path() + L"\\picture.png";
    ASSERT_TRUE(picture.WritePng(path));

    const teskrender_test::PngPicture read = teskrender_test::ReadPngPicture(path);
    // Must stop the test on failure: the Pixel of the picture read back does not check its range
    // and would index an empty buffer.
    ASSERT_TRUE(read.HasSize(30, 20));
    // Red, green and blue areas at different heights make swapped channels or upside-down rows
    // show up as a mismatch.
    for (uint32_t y = 0; y < read.height; ++y) {
        for (uint32_t x = 0; x < read.width; ++x)
            ASSERT_EQ(picture.Pixel(x, y), read.Pixel(x, y)) << x << "," << y;
    }
    // A folder that does not exist: refused, nothing left behind.
    EXPECT_FALSE(picture.WritePng(folder.Path() + L"\\missing\\picture.png"));
}

}  // namespace
