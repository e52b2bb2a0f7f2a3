/*
 * Checks a link element that behaves as a button but draws underlined text and an optional icon:
 * its properties, its clicks, the size it asks for and the pixels it paints. Icon strips are
 * written as solid-coloured PNG files into a temporary folder, and the link is painted into a
 * bitmap, where counting exact colours tells which frame and which text colour was used. The
 * measuring and the painting tests rest on the same sum of icon width, padding and text width, so
 * a change to that sum has to be made on both sides of the element.
 */
#include "tesk/controls/buttons/HyperLink.h"
#include "tesk/controls/tests/ButtonTestSupport.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/TextDrawing.h"
#include "tesk/core/graphics/TextStyle.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/DibCanvas.h"
#include "tesk/core/tests/TestImages.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::DibCanvas;
using tesk_test::kControlWindowPlacement;

// One colour for each state, in the order the frames lie in the strip: normal, mouse over,
// pressed, disabled. They differ from the text colours, so that counting one never picks up the
// other.
const COLORREF kIconFrames[4] = {RGB(200, 0, 200), RGB(0, 200, 200), RGB(100, 50, 0), RGB(50, 50, 50)};
// The three text colours have to match the values the state test sets as properties; RGB(0, 160,
// 0), for instance, is #00A000.
constexpr COLORREF kText = RGB(255, 0, 0);
constexpr COLORREF kHover = RGB(0, 160, 0);
constexpr COLORREF kDisabled = RGB(0, 0, 255);

class HyperLinkTest : public tesk_test::ControlsTest {
protected:
    HyperLink* AddLink(const wchar_t* id, const wchar_t* text)
    {
        Element* element = Add(L"HyperLink", id);
        // The element is asked for its link type instead of being cast blindly, so a factory that
        // made something else gives null and a failed check.
        auto* link = element ? static_cast<HyperLink*>(element->QueryType(HyperLink::GetClassTypeId())) : nullptr;
        EXPECT_NE(nullptr, link);
        if (link) {
            EXPECT_EQ(kErrorNone, link->SetProperty(L"Text", text));
        }
        return link;
    }
    // A strip 16 pixels high of four solid frames, 64 wide unless told.
    std::wstring WriteIconStrip(int width = 64)
    {
        tesk_test::PngSpec strip;
        strip.width = width;
        strip.height = 16;
        // PNG colour type 2 is plain RGB, which is why three samples are added for each pixel.
        strip.colorType = 2;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < width; ++x) {
                // Integer division spreads four frames over the width. At 64 pixels, columns 0 to
                // 15 give frame 0 and column 16 gives frame 1; at 3 pixels, columns 0, 1 and 2
                // give frames 0, 1 and 2, and the fourth colour does not appear.
                const COLORREF color = kIconFrames[x * 4 / width];
                strip.samples.insert(strip.samples.end(), {GetRValue(color), GetGValue(color), GetBValue(color)});
            }
        }
        // The width is part of the file name, so that strips of different widths can exist side by
        // side in one test.
        return L"file:" + folder_.Write(L"icon" + std::to_wstring(width) + L".png", tesk_test::WritePng(strip));
    }
    SIZE TextSize(Element* element, const wchar_t* text)
    {
        // Measures with the font the element inherits, so the expected sizes hold for whatever
        // font the machine provides.
        FontRef font;
        element->GetInheritedFontRef(font);
        return MeasureText(text, nullptr, font.GetHandle(), true, false);
    }
    static int Count(const DibCanvas& canvas, const Rect& r, COLORREF color)
    {
        // Right and bottom are exclusive, and only exact matches count, so smoothed edge pixels of
        // the text are left out.
        int count = 0;
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                count += canvas.Pixel(x, y) == color ? 1 : 0;
        return count;
    }

    testsupport::TempFolder folder_ {L"hyperlink"};
};

TEST_F(HyperLinkTest, PropertiesAndWhatALinkIs)
{
    HyperLink* link = AddLink(L"link", L"Visit");
    struct Case {
        const wchar_t* name;
        const wchar_t* value;
    };
    // The first four rows stand in the order in which the link lists its own property names, which
    // the loop below relies on. The last two are only set and read back.
    const Case cases[] = {
        {L"HoverTextColor", L"#123456"},
        {L"IconImageId", L"*Globe"},
        {L"IconTextPadding", L"9"},
        {L"HasIconStates", L"false"},
        {L"KnownButton", L"Ok"},
        {L"Target", L"http://example.invalid/help"},
    };
    PointerArray names;
    link->EnumPropertyNames(names);
    ASSERT_GT(names.GetCount(), 6);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_STREQ(cases[i].name, static_cast<const wchar_t*>(names.At(i)));
    EXPECT_STREQ(L"KnownButton", static_cast<const wchar_t*>(names.At(4))) << "then Button's rows";
    WideString text;
    ASSERT_TRUE(link->GetProperty(L"HoverTextColor", text));
    bool ok = false;
    // A COLORREF holds blue in its highest colour byte, so 0xFF0000 is blue here, although #FF0000
    // in markup is red.
    EXPECT_EQ(ColorValue(0xFF0000), ColorValue::Parse(text.CStr(), ok)) << "blue by default";
    ASSERT_TRUE(link->GetProperty(L"IconTextPadding", text));
    EXPECT_STREQ(L"4", text.CStr());
    ASSERT_TRUE(link->GetProperty(L"HasIconStates", text));
    EXPECT_STREQ(L"true", text.CStr());
    for (const Case& c : cases) {
        SCOPED_TRACE(tesk_test::Narrow(c.name));
        ASSERT_EQ(kErrorNone, link->SetProperty(c.name, c.value));
        ASSERT_TRUE(link->GetProperty(c.name, text));
        EXPECT_STREQ(c.value, text.CStr());
    }
    // Five digits are not a colour, and the value has to be refused as invalid.
    EXPECT_EQ(kErrorInvalidValue, link->SetProperty(L"HoverTextColor", L"#12345"));

    // 32649 is the number of the system's IDC_HAND cursor.
    EXPECT_EQ(32649, link->GetCursor()) << "the hand";
    EXPECT_TRUE(link->GetUnderline());
    EXPECT_EQ(ROLE_SYSTEM_LINK, link->GetAccessibleRole());
    EXPECT_EQ(link, link->AsButton()) << "a link is a button";
    auto* child = new VerticalPanel;
    // A refused child stays with the caller, which is why the test deletes it itself.
    EXPECT_EQ(kErrorNoChildrenAllowed, link->AddChild(child));
    delete child;
    EXPECT_EQ(0, link->GetChildCount());
}

TEST_F(HyperLinkTest, ClicksLikeAButtonAndTheTargetIsReadable)
{
    HyperLink* link = AddLink(L"link", L"&Help");
    ASSERT_EQ(kErrorNone, link->SetProperty(L"Target", L"help.html"));
    ShowWindow();
    Mouse(WM_LBUTTONDOWN, ScreenPoint(link, 2, 2));
    Mouse(WM_LBUTTONUP, ScreenPoint(link, 2, 2));
    // The ampersand in "&Help" makes H the access key, and the plain character clicks the link
    // without Alt. This is the second entry in the journal; the mouse press and release made the
    // first.
    PreTranslate(WM_CHAR, 'h');
    EXPECT_EQ(std::vector<std::string>({"Clicked link", "Clicked link"}), root_->journal);
    EXPECT_STREQ(L"help.html", link->GetTarget());
}

TEST_F(HyperLinkTest, MeasuresTextAndIcon)
{
    ASSERT_TRUE(folder_.Created());
    HyperLink* link = AddLink(L"link", L"Read more");
    // Without wrapping the text stays on one line, so its measured width can be compared directly.
    ASSERT_EQ(kErrorNone, link->SetProperty(L"WordWrap", L"false"));
    const SIZE text = TextSize(link, L"Read more");
    link->Measure(Size {500, 500});
    EXPECT_EQ(text.cx + 2, link->GetDesiredWidth()) << "the text and 2 pixels each way";
    EXPECT_EQ(text.cy + 2, link->GetDesiredHeight());

    ASSERT_EQ(kErrorNone, link->SetProperty(L"IconImageId", WriteIconStrip().c_str()));
    EXPECT_EQ(16, link->GetIconSize().cx) << "one of four frames";
    EXPECT_EQ(16, link->GetIconSize().cy);
    link->Measure(Size {500, 500});
    // The icon's 16 pixels, the default padding of 4, the text, and the 2 pixels that the text has
    // without an icon too.
    EXPECT_EQ(16 + 4 + text.cx + 2, link->GetDesiredWidth());
    // Icon and text stand side by side, so the height is that of the taller one and not their sum.
    EXPECT_EQ(std::max<int32_t>(16, text.cy + 2), link->GetDesiredHeight());
    ASSERT_EQ(kErrorNone, link->SetProperty(L"HasIconStates", L"false"));
    EXPECT_EQ(64, link->GetIconSize().cx) << "the whole strip is the icon";
    link->Measure(Size {500, 500});
    EXPECT_EQ(64 + 4 + text.cx + 2, link->GetDesiredWidth());
}

TEST_F(HyperLinkTest, TheTextMovesAsFarAsMeasuringMadeRoomForTheIcon)
{
    ASSERT_TRUE(folder_.Created());
    HyperLink* link = AddLink(L"link", L"Read more");
    ASSERT_EQ(kErrorNone, link->SetProperty(L"WordWrap", L"false"));
    ASSERT_EQ(kErrorNone, link->SetProperty(L"TextColor", L"#FF0000"));
    ShowWindow();
    const std::wstring strip = WriteIconStrip();
    // With states on, a strip 3 pixels wide gives frames of 3 / 4 = 0 pixels, the edge case in the
    // table below.
    const std::wstring narrow = WriteIconStrip(3);

    // Measures and paints the link at its desired size; answers the desired
    // width and the columns of the text's first and last red pixels.
    struct Drawn {
        int32_t width;
        int32_t left;
        int32_t right;
    };
    auto draw = [&]() {
        // Measured and arranged at exactly the size it asked for, so there is no spare room to
        // hide a difference between the measured and the painted offset.
        link->Measure(Size {500, 500});
        const int32_t width = link->GetDesiredWidth();
        const int32_t height = link->GetDesiredHeight();
        link->Arrange(Rect(0, 0, width, height));
        DibCanvas canvas(width, height, 24);
        canvas.Clear(RGB(255, 255, 255));
        link->Paint(canvas.Dc(), nullptr, false);
        // The -1 stays if no red pixel is found, and the check on the plain drawing stops the test
        // in that case.
        Drawn drawn {width, -1, -1};
        for (LONG x = 0; x < width; ++x) {
            for (LONG y = 0; y < height; ++y) {
                const COLORREF pixel = canvas.Pixel(x, y);
                // Accepts smoothed reds as well as the pure one, where both differences are 255.
                // No icon frame passes: the closest, (100, 50, 0), has a red to green difference
                // of exactly 50, which is not above the limit.
                if (GetRValue(pixel) - GetGValue(pixel) > 50 && GetRValue(pixel) - GetBValue(pixel) > 50) {
                    if (drawn.left < 0)
                        drawn.left = x;
                    drawn.right = x;
                }
            }
        }
        return drawn;
    };

    struct Case {
        const wchar_t* icon;
        bool states;
        int32_t room;  // the icon's width and its padding
    };
    const Case cases[] = {
        {L"", true, 0},
        {strip.c_str(), true, 16 + 4},
        {strip.c_str(), false, 64 + 4},
        // A frame narrower than a pixel: no icon to see, but its padding stays.
        {narrow.c_str(), true, 0 + 4},
        {narrow.c_str(), false, 3 + 4},
    };
    for (const bool rightToLeft : {false, true}) {
        ASSERT_EQ(kErrorNone, link->SetProperty(L"LayoutDirection", rightToLeft ? L"RightToLeft" : L"LeftToRight"));
        ASSERT_EQ(kErrorNone, link->SetProperty(L"IconImageId", L""));
        // The drawing without an icon is the reference for its direction; each case is compared
        // with it and not with a fixed column, which would depend on the font.
        const Drawn plain = draw();
        ASSERT_GE(plain.left, 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                << (rightToLeft ? "rtl " : "") << tesk_test::Narrow(c.icon) << (c.states ? " states" : ""));
            ASSERT_EQ(kErrorNone, link->SetProperty(L"HasIconStates", c.states ? L"true" : L"false"));
            ASSERT_EQ(kErrorNone, link->SetProperty(L"IconImageId", c.icon));
            const Drawn drawn = draw();
            EXPECT_EQ(plain.width + c.room, drawn.width);
            if (rightToLeft) {
                // Counts from the right edge, because the width grows as well. If the last red
                // column was 3 pixels from the edge without an icon, a room of 20 has to make it
                // 23.
                EXPECT_EQ(plain.width - plain.right + c.room, drawn.width - drawn.right)
                    << "the text moved away from the right edge by the room";
            } else {
                EXPECT_EQ(plain.left + c.room, drawn.left) << "the text moved away from the left edge by the room";
            }
        }
    }
}

TEST_F(HyperLinkTest, ColoursUnderlineAndIconFrameFollowTheState)
{
    ASSERT_TRUE(folder_.Created());
    HyperLink* link = AddLink(L"link", L"MMMM");
    // A second tab stop to hold the focus, so that the link is painted without it.
    Element* holder = Add(L"VerticalPanel", L"holder");
    ASSERT_EQ(kErrorNone, holder->SetIsTabStop(true));
    ASSERT_EQ(kErrorNone, holder->SetProperty(L"MinHeight", L"4"));
    ASSERT_EQ(kErrorNone, link->SetProperty(L"FontSize", L"16"));
    ASSERT_EQ(kErrorNone, link->SetProperty(L"TextColor", L"#FF0000"));
    ASSERT_EQ(kErrorNone, link->SetProperty(L"HoverTextColor", L"#00A000"));
    ASSERT_EQ(kErrorNone, link->SetProperty(L"DisabledTextColor", L"#0000FF"));
    ASSERT_EQ(kErrorNone, link->SetProperty(L"IconImageId", WriteIconStrip().c_str()));
    ASSERT_EQ(kErrorNone, link->SetProperty(L"HideFocusRect", L"true"));
    ShowWindow();
    holder->SetFocus();
    // Read after the window is shown, when layout has given the link its place. The link paints at
    // that place, which is why the canvas has the size of the whole window.
    const Rect r = link->GetBounds();
    DibCanvas canvas(kControlWindowPlacement.Width(), kControlWindowPlacement.Height(), 24);
    auto paint = [&] {
        canvas.Clear(RGB(255, 255, 255));
        link->Paint(canvas.Dc(), nullptr, false);
    };
    const Rect iconArea(r.left, r.top, r.left + 16, r.bottom);
    // The text starts after 16 pixels of icon and 4 of padding.
    const Rect textArea(r.left + 20, r.top, r.right, r.bottom);
    auto iconFrame = [&] {
        // A frame counts only if all 16 x 16 = 256 pixels have its colour; a shifted or mixed icon
        // answers -1.
        for (int i = 0; i < 4; ++i)
            if (Count(canvas, iconArea, kIconFrames[i]) == 256)
                return i;
        return -1;
    };
    // The longest run of one colour in a row of the text: the underline.
    auto underline = [&](COLORREF color) {
        int longest = 0;
        for (LONG y = textArea.top; y < textArea.bottom; ++y) {
            int run = 0;
            for (LONG x = textArea.left; x < textArea.right; ++x) {
                run = canvas.Pixel(x, y) == color ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        return longest;
    };
    // The underline runs beneath the whole word, while a row through the letters is broken by the
    // gaps between them. A run longer than three quarters of the text's width is therefore the
    // underline, with some slack for its ends.
    const int textWidth = TextSize(link, L"MMMM").cx;

    paint();
    EXPECT_EQ(0, iconFrame());
    EXPECT_GT(underline(kText), textWidth * 3 / 4) << "underlined text in the text colour";
    EXPECT_EQ(0, Count(canvas, textArea, kHover));

    Mouse(WM_MOUSEMOVE, ScreenPoint(link, 2, 2));
    paint();
    EXPECT_EQ(1, iconFrame());
    EXPECT_GT(underline(kHover), textWidth * 3 / 4) << "the hover colour while the mouse is over it";
    EXPECT_EQ(0, Count(canvas, textArea, kText));

    Mouse(WM_LBUTTONDOWN, ScreenPoint(link, 2, 2));
    paint();
    EXPECT_EQ(2, iconFrame());
    // Releasing outside ends the press, and the move that follows ends the hover, so the link has
    // to be back at frame 0.
    Mouse(WM_LBUTTONUP, OutsidePoint());
    Mouse(WM_MOUSEMOVE, OutsidePoint());
    paint();
    EXPECT_EQ(0, iconFrame());
    EXPECT_GT(underline(kText), textWidth * 3 / 4) << "back when it leaves";

    ASSERT_EQ(kErrorNone, link->SetDisabled(true));
    paint();
    EXPECT_EQ(3, iconFrame());
    EXPECT_GT(underline(kDisabled), textWidth * 3 / 4);
    // Enabled again, because the right-to-left checks below look for the normal frame and the
    // normal text colour.
    ASSERT_EQ(kErrorNone, link->SetDisabled(false));

    // Right to left: the icon at the right edge, the text to its left.
    ASSERT_EQ(kErrorNone, link->SetProperty(L"LayoutDirection", L"RightToLeft"));
    paint();
    EXPECT_EQ(256, Count(canvas, Rect(r.right - 16, r.top, r.right, r.bottom), kIconFrames[0]));
    EXPECT_EQ(0, Count(canvas, iconArea, kIconFrames[0]));
    EXPECT_GT(underline(kText), 0);
    // The 20 columns at the right edge belong to the icon and its padding, so no text pixel may
    // fall into them.
    EXPECT_EQ(0, Count(canvas, Rect(r.right - 20, r.top, r.right, r.bottom), kText));
}

}  // namespace
}  // namespace tesk
