/*
 * Checks the two line elements without a window, by measuring, arranging and painting them
 * directly. A line asks for one pixel across and no length, takes its length from the rectangle
 * given to Arrange, and is painted through the middle of what the padding leaves. The tests paint
 * onto a small bitmap canvas and read pixels back, so Arrange has to come before Paint. The first
 * test installs the controls and looks the types up in the registry; the others construct the
 * elements themselves.
 */
#include "tesk/controls/ControlsInstall.h"
#include "tesk/controls/pictures/HorizontalLine.h"
#include "tesk/controls/pictures/VerticalLine.h"

#include "tesk/base/TeskApplication.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/DibCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tesk {
namespace {

using tesk_test::DibCanvas;

// Three clearly different colours, so that a pixel tells which of the text colour properties was
// used.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

TEST(Lines, RegisteredUnderTheirNamesWithTheirOwnTypeIds)
{
    InstallControls();
    ASSERT_TRUE(TeskApplication::Initialize(false));
    const struct {
        const wchar_t* name;
        int32_t typeId;
    } cases[] = {
        {L"HorizontalLine", HorizontalLine::GetClassTypeId()},
        {L"VerticalLine", VerticalLine::GetClassTypeId()},
    };
    // With equal ids the lookups below could not tell the two types apart.
    EXPECT_NE(HorizontalLine::GetClassTypeId(), VerticalLine::GetClassTypeId());
    for (const auto& c : cases) {
        EXPECT_EQ(c.typeId, GetElementTypeId(c.name));
        ElementFactory factory = GetElementFactory(c.name);
        ASSERT_NE(nullptr, factory);
        std::unique_ptr<Element> line(factory());
        ASSERT_NE(nullptr, line);
        EXPECT_STREQ(c.name, line->GetTypeName());
        EXPECT_EQ(c.typeId, line->GetTypeId());
        // A query for its own type and one for the base type both answer with the same object.
        EXPECT_EQ(line.get(), line->QueryType(c.typeId));
        EXPECT_EQ(line.get(), line->QueryType(Element::GetClassTypeId()));
    }
    // A line stretches along its length but not across it, so a panel can make it longer without
    // making it thicker.
    EXPECT_TRUE(HorizontalLine().GetFillHorizontal());
    EXPECT_FALSE(HorizontalLine().GetFillVertical());
    EXPECT_TRUE(VerticalLine().GetFillVertical());
    EXPECT_FALSE(VerticalLine().GetFillHorizontal());
}

TEST(Lines, HaveOnlyElementsProperties)
{
    HorizontalLine horizontal;
    VerticalLine vertical;
    Element plain;
    PointerArray expected;
    // The bare Element supplies the expected number of names, so the test keeps working when
    // Element gains a property. A property added to a line alone would break the equality.
    plain.EnumPropertyNames(expected);
    // The casts give both pointers one common type, which the braced list needs.
    for (Element* line : {static_cast<Element*>(&horizontal), static_cast<Element*>(&vertical)}) {
        PointerArray names;
        line->EnumPropertyNames(names);
        ASSERT_EQ(expected.GetCount(), names.GetCount());
        EXPECT_EQ(kErrorNoSuchProperty, line->SetProperty(L"LineColor", L"#FF0000"));
        // The bad value is tried before the good one, and the text read back at the end comes from
        // the accepted call.
        EXPECT_EQ(kErrorInvalidValue, line->SetProperty(L"TextColor", L"not a colour"));
        EXPECT_EQ(kErrorNone, line->SetProperty(L"TextColor", L"#123456"));
        WideString text;
        EXPECT_TRUE(line->GetProperty(L"TextColor", text));
        EXPECT_STREQ(L"#123456", text.CStr());
    }
}

// One setting applied to both kinds of line, with the size each should then ask for. A null
// property means that nothing is set.
struct MeasureCase {
    const char* what;
    const wchar_t* property;
    const wchar_t* value;
    Size horizontal;
    Size vertical;
};

TEST(Lines, MeasureOnePixelAcrossPlusPaddingAndLimits)
{
    // With PaddingTop 5 the horizontal line asks for 1 + 5 = 6 pixels of height, while the
    // vertical one, having no length of its own, asks for 5. MinWidth 20 raises widths of 0 and 1
    // alike. MaxHeight 0 takes away even the single pixel, and collapsing leaves nothing in either
    // direction.
    const MeasureCase cases[] = {
        {"plain", nullptr, nullptr, {0, 1}, {1, 0}},
        {"vertical padding", L"PaddingTop", L"5", {0, 6}, {1, 5}},
        {"horizontal padding", L"PaddingLeft", L"3", {3, 1}, {4, 0}},
        {"minimum width", L"MinWidth", L"20", {20, 1}, {20, 0}},
        {"maximum height", L"MaxHeight", L"0", {0, 0}, {1, 0}},
        {"collapsed", L"Collapsed", L"true", {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        HorizontalLine horizontal;
        VerticalLine vertical;
        if (c.property) {
            ASSERT_EQ(kErrorNone, horizontal.SetProperty(c.property, c.value));
            ASSERT_EQ(kErrorNone, vertical.SetProperty(c.property, c.value));
        }
        // There are 100 pixels on offer each way, yet the line claims none of them as length; that
        // comes later from Arrange.
        horizontal.Measure(Size {100, 100});
        vertical.Measure(Size {100, 100});
        EXPECT_EQ(c.horizontal.width, horizontal.GetDesiredWidth()) << c.what;
        EXPECT_EQ(c.horizontal.height, horizontal.GetDesiredHeight()) << c.what;
        EXPECT_EQ(c.vertical.width, vertical.GetDesiredWidth()) << c.what;
        EXPECT_EQ(c.vertical.height, vertical.GetDesiredHeight()) << c.what;
    }
    HorizontalLine padded;
    ASSERT_EQ(kErrorNone, padded.SetProperty(L"PaddingTop", L"5"));
    ASSERT_EQ(kErrorNone, padded.SetProperty(L"PaddingBottom", L"5"));
    padded.Measure(Size {100, 100});
    // One pixel for the line and 5 of padding on each side of it.
    EXPECT_EQ(11, padded.GetDesiredHeight());
}

// A 12 x 12 canvas; the line is arranged into (1, 1, 11, 11) with the
// property settings, and the rows (horizontal) or columns (vertical) that
// are drawn are returned as a picture of the canvas.
std::string Picture(const DibCanvas& canvas, COLORREF color)
{
    std::string picture;
    // The size is fixed at 12 by 12, so a caller must pass a canvas of at least that size.
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 12; ++x) {
            const COLORREF pixel = canvas.Pixel(x, y);
            // Any colour that is neither the wanted one nor white becomes a question mark, so a
            // blended or wrong pixel shows in the compared text.
            picture += pixel == color ? '#' : pixel == RGB(255, 255, 255) ? '.' : '?';
        }
        // The line break makes each row 13 characters long, which is what callers multiply by to
        // cut out a single row: row 5 starts at 65.
        picture += '\n';
    }
    return picture;
}

TEST(Lines, HorizontalLineRunsThroughTheMiddleOfTheContent)
{
    HorizontalLine line;
    ASSERT_EQ(kErrorNone, line.SetProperty(L"TextColor", L"#FF0000"));
    ASSERT_EQ(kErrorNone, line.SetProperty(L"PaddingTop", L"5"));
    ASSERT_EQ(kErrorNone, line.SetProperty(L"PaddingBottom", L"5"));
    ASSERT_EQ(kErrorNone, line.SetProperty(L"PaddingLeft", L"2"));
    // Padding takes 2 from the left, 5 from the top and 5 from the bottom. The right and bottom
    // edges are exclusive, so columns 3 to 10 of row 5 are painted, eight pixels.
    line.Arrange(Rect(1, 0, 11, 11));
    DibCanvas canvas(12, 12, 32);
    line.Paint(canvas.Dc(), nullptr, false);
    // Content (3, 5, 11, 6): one pixel tall, from the left padding to the right edge.
    EXPECT_EQ("............\n"
              "............\n"
              "............\n"
              "............\n"
              "............\n"
              "...########.\n"
              "............\n"
              "............\n"
              "............\n"
              "............\n"
              "............\n"
              "............\n",
        Picture(canvas, kRed));

    // A taller content rectangle: y = (top + bottom) / 2.
    canvas.Clear(RGB(255, 255, 255));
    ASSERT_EQ(kErrorNone, line.SetProperty(L"PaddingTop", L"0"));
    ASSERT_EQ(kErrorNone, line.SetProperty(L"PaddingBottom", L"0"));
    // The left padding of 2 is still set, so the content is (2, 2, 4, 9). The row is (2 + 9) / 2 =
    // 5 after rounding down, and columns 2 and 3 are painted.
    line.Arrange(Rect(0, 2, 4, 9));
    line.Paint(canvas.Dc(), nullptr, false);
    EXPECT_EQ(std::string("..##........"), Picture(canvas, kRed).substr(5 * 13, 12));
    EXPECT_EQ(std::string("............"), Picture(canvas, kRed).substr(4 * 13, 12));
}

TEST(Lines, VerticalLineRunsThroughTheMiddleOfTheContent)
{
    VerticalLine line;
    ASSERT_EQ(kErrorNone, line.SetProperty(L"TextColor", L"#0000FF"));
    ASSERT_EQ(kErrorNone, line.SetProperty(L"PaddingTop", L"2"));
    // The column is (2 + 9) / 2, rounded down to 5. Only the top padding is set, so the line runs
    // to the last row above the exclusive bottom edge of 10.
    line.Arrange(Rect(2, 1, 9, 10));
    DibCanvas canvas(12, 12, 32);
    line.Paint(canvas.Dc(), nullptr, false);
    // Content (2, 3, 9, 10): x = 5, rows 3 to 9.
    EXPECT_EQ("............\n"
              "............\n"
              "............\n"
              ".....#......\n"
              ".....#......\n"
              ".....#......\n"
              ".....#......\n"
              ".....#......\n"
              ".....#......\n"
              ".....#......\n"
              "............\n"
              "............\n",
        Picture(canvas, kBlue));
}

// One combination of parent colour and state, with the colour both lines should show for it.
struct ColorCase {
    const char* what;
    const wchar_t* textColor;
    bool disabled;
    bool highlighted;
    COLORREF expected;  // white: nothing drawn
};

TEST(Lines, ColourFollowsTheInheritedTextColours)
{
    const ColorCase cases[] = {
        {"text colour", L"#FF0000", false, false, kRed},
        {"disabled", L"#FF0000", true, false, kBlue},
        {"highlighted", L"#FF0000", false, true, kGreen},
        {"highlighted wins over disabled", L"#FF0000", true, true, kGreen},
        {"transparent text colour", L"Transparent", false, false, RGB(255, 255, 255)},
    };
    for (const auto& c : cases) {
        // The colours are set on the parent: the lines inherit them.
        VerticalPanel panel;
        ASSERT_EQ(kErrorNone, panel.SetProperty(L"TextColor", c.textColor));
        ASSERT_EQ(kErrorNone, panel.SetProperty(L"DisabledTextColor", L"#0000FF"));
        ASSERT_EQ(kErrorNone, panel.SetProperty(L"HighlightedTextColor", L"#00FF00"));
        // The panel takes over both lines when AddChild succeeds and frees them with itself.
        auto* horizontal = new HorizontalLine;
        auto* vertical = new VerticalLine;
        ASSERT_EQ(kErrorNone, panel.AddChild(horizontal));
        ASSERT_EQ(kErrorNone, panel.AddChild(vertical));
        if (c.disabled) {
            // Disabled is set on the panel as well and reaches the lines from there. Highlighting
            // is no element state here; it goes in as the last argument of Paint.
            ASSERT_EQ(kErrorNone, panel.SetProperty(L"Disabled", L"true"));
        }
        // The horizontal line falls on row (0 + 3) / 2 = 1, columns 0 to 5, and the vertical one
        // on column 1, rows 4 to 7. They do not touch, so one canvas serves both, and the checks
        // read each line's two ends and the pixels beside it.
        horizontal->Arrange(Rect(0, 0, 6, 3));
        vertical->Arrange(Rect(0, 4, 3, 8));
        DibCanvas canvas(8, 8, 24);
        horizontal->Paint(canvas.Dc(), nullptr, c.highlighted);
        vertical->Paint(canvas.Dc(), nullptr, c.highlighted);
        EXPECT_EQ(c.expected, canvas.Pixel(0, 1)) << c.what;
        EXPECT_EQ(c.expected, canvas.Pixel(5, 1)) << c.what;
        EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(0, 0)) << c.what << ": one pixel thick";
        EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(0, 2)) << c.what << ": one pixel thick";
        EXPECT_EQ(c.expected, canvas.Pixel(1, 4)) << c.what;
        EXPECT_EQ(c.expected, canvas.Pixel(1, 7)) << c.what;
        EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(0, 5)) << c.what << ": one pixel thick";
        EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(2, 5)) << c.what << ": one pixel thick";
    }
}

TEST(Lines, NothingWhenHiddenCollapsedEmptyOrOutsideTheClip)
{
    // One arrangement and clip for both kinds of line, and whether it should leave any red pixel.
    struct Case {
        const char* what;
        const wchar_t* property;
        const wchar_t* value;
        Rect bounds;
        Rect clip;
        bool drawn;
    };
    // In a 6 by 6 box both lines run through 3, so the clip (0, 0, 2, 2) misses them, while (3, 3,
    // 4, 4) holds the single pixel where they would cross. A left padding of 7 is more than the
    // width of 6 and leaves no content. A box with no extent in one direction stops both lines,
    // including the one that runs the other way.
    const Case cases[] = {
        {"drawn", nullptr, nullptr, Rect(0, 0, 6, 6), Rect(0, 0, 8, 8), true},
        {"hidden", L"Visible", L"false", Rect(0, 0, 6, 6), Rect(0, 0, 8, 8), false},
        {"collapsed", L"Collapsed", L"true", Rect(0, 0, 6, 6), Rect(0, 0, 8, 8), false},
        {"no width", nullptr, nullptr, Rect(3, 0, 3, 6), Rect(0, 0, 8, 8), false},
        {"no height", nullptr, nullptr, Rect(0, 3, 6, 3), Rect(0, 0, 8, 8), false},
        {"padding eats the content", L"PaddingLeft", L"7", Rect(0, 0, 6, 6), Rect(0, 0, 8, 8), false},
        {"clip misses the line", nullptr, nullptr, Rect(0, 0, 6, 6), Rect(0, 0, 2, 2), false},
        {"clip touches only the line", nullptr, nullptr, Rect(0, 0, 6, 6), Rect(3, 3, 4, 4), true},
    };
    for (const auto& c : cases) {
        HorizontalLine horizontal;
        VerticalLine vertical;
        for (Element* line : {static_cast<Element*>(&horizontal), static_cast<Element*>(&vertical)}) {
            ASSERT_EQ(kErrorNone, line->SetProperty(L"TextColor", L"#FF0000"));
            if (c.property) {
                ASSERT_EQ(kErrorNone, line->SetProperty(c.property, c.value));
            }
            line->Arrange(c.bounds);
            DibCanvas canvas(8, 8, 24);
            line->Paint(canvas.Dc(), &c.clip, false);
            // The whole canvas is searched, so a line painted in the wrong place counts as drawn
            // too.
            bool any = false;
            for (int32_t y = 0; y < 8; ++y) {
                for (int32_t x = 0; x < 8; ++x)
                    any = any || canvas.Pixel(x, y) == kRed;
            }
            EXPECT_EQ(c.drawn, any) << c.what << " " << (line == &horizontal ? "horizontal" : "vertical");
        }
    }
}

}  // namespace
}  // namespace tesk
