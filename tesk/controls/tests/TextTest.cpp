/*
 * Drives the Text element through its public interface and checks its properties, measuring,
 * painting, accessibility and access key, as well as its use by tooltips and by id lookup. The
 * fixture starts the application around each test and puts the framework hooks back afterwards.
 * Layout tests call Measure and compare the desired size with the line height of the element's own
 * font. Painting tests call Arrange, paint into an in-memory canvas and judge the result from the
 * box around its non-white pixels. Tests of focus and pending layout put the element in a real
 * window and pump messages so that queued work is done before they check.
 */
#include "tesk/controls/text/Text.h"
#include "tesk/base/FrameworkHooks.h"
#include "tesk/base/TeskApplication.h"
#include "tesk/controls/ControlsInstall.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/Panel.h"
#include "tesk/core/elements/ToolTip.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/TextDrawing.h"
#include "tesk/core/graphics/TextStyle.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/DibCanvas.h"
#include "tesk/core/tests/GdiObjectCount.h"
#include "tesk/core/tests/TestFrameWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace tesk {
namespace {

using tesk_test::DibCanvas;
using tesk_test::ProbeElement;
using tesk_test::PumpMessages;
using tesk_test::TestFrameWindow;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 200);
// Far wider than the 120 to 140 units the tests offer, so it must wrap, or overflow when wrapping
// is off.
constexpr const wchar_t* kLongText =
    L"A printer that sits behind the router is shared with every computer of the house";

// The inked area of everything not white; empty (left >= right) when nothing was drawn.
Rect InkBounds(const DibCanvas& canvas, int32_t width, int32_t height)
{
    // The box starts inside out, so the first inked pixel replaces all four edges and a blank
    // canvas leaves left at width and right at -1. Right and bottom are exclusive: a single pixel
    // at (5, 7) gives (5, 7, 6, 8).
    Rect ink(width, height, -1, -1);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (canvas.Pixel(x, y) != kWhite) {
                // The explicit LONG is needed because std::min can't deduce one type from a LONG
                // and an int32_t.
                ink.left = std::min<LONG>(ink.left, x);
                ink.top = std::min<LONG>(ink.top, y);
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
        }
    }
    return ink;
}

// Checking one axis is enough, because InkBounds updates all four edges together.
bool HasInk(const Rect& ink)
{
    return ink.left < ink.right;
}

// Each test runs inside its own application with the controls registered.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before InstallControls, so that TearDown restores the hooks that were in force
        // before the test.
        savedHooks_ = GetFrameworkHooks();
        InstallControls();
        ASSERT_TRUE(TeskApplication::Initialize(false));
    }
    void TearDown() override
    {
        // The window goes first, while the application is still running, and the messages its
        // destruction leaves behind are pumped before Shutdown. The hooks are restored last, so
        // the whole teardown runs with the same hooks as the test.
        window_.reset();
        PumpMessages();
        SetFocusElement(nullptr);
        TeskApplication::Shutdown();
        InstallFrameworkHooks(savedHooks_);
    }

    // The height of one line in the element's inherited font.
    static int32_t LineHeight(const Text& text)
    {
        FontRef font;
        text.GetInheritedFontRef(font);
        return MeasureText(L"", nullptr, font.GetHandle(), false, false).cy;
    }

    // Held by the fixture and not by the test body: a failed ASSERT returns from the body at once,
    // and TearDown still destroys the window before the application shuts down.
    std::unique_ptr<TestFrameWindow> window_;

private:
    FrameworkHooks savedHooks_;
};

TEST_F(TextTest, IsRegisteredUnderItsNameWithItsOwnTypeId)
{
    ElementFactory create = GetElementFactory(L"Text");
    ASSERT_NE(nullptr, create);
    // The factory hands over a new element that the caller must delete.
    std::unique_ptr<Element> element(create());
    ASSERT_NE(nullptr, element);
    EXPECT_STREQ(L"Text", element->GetTypeName());
    EXPECT_EQ(Text::GetClassTypeId(), GetElementTypeId(L"Text"));
    EXPECT_EQ(Text::GetClassTypeId(), element->GetTypeId());
    EXPECT_EQ(element.get(), element->AsText());
    // QueryType answers for a base type as well as for the exact one, and gives null for a type
    // the element does not derive from, such as VerticalPanel.
    EXPECT_EQ(element.get(), element->QueryType(Element::GetClassTypeId()));
    EXPECT_EQ(nullptr, element->QueryType(VerticalPanel::GetClassTypeId()));
    Panel panel;
    EXPECT_EQ(nullptr, panel.AsText());
}

TEST_F(TextTest, PropertiesRoundTripWithTheirDefaultsFirst)
{
    Text text;
    struct Case {
        const wchar_t* name;
        const wchar_t* defaultText;
        const wchar_t* newText;
    };
    // The order matters: row i is compared with the i-th enumerated name. Each new value differs
    // from its default, so a setter that did nothing would be caught.
    const Case cases[] = {
        {L"Text", L"", L"Printer & router"},
        {L"TextClipping", L"None", L"WordEllipsis"},
        {L"WordWrap", L"true", L"false"},
        {L"HorizontalAlignment", L"Left", L"Center"},
        {L"VerticalAlignment", L"Top", L"Bottom"},
        {L"MinLines", L"1", L"3"},
        {L"MaxLines", L"2147483647", L"7"},
        {L"ShowAccelerator", L"false", L"true"},
    };
    PointerArray names;
    text.EnumPropertyNames(names);
    // Strictly more than 8, because the rows inherited from Element come after the eight listed
    // here. It is an ASSERT because the loop indexes the array up to 7.
    ASSERT_GT(names.GetCount(), 8);
    for (int32_t i = 0; i < 8; ++i) {
        const Case& c = cases[i];
        // Traces the length of the name and the row index, which keeps wide characters out of the
        // narrow message stream.
        SCOPED_TRACE(testing::Message() << std::wstring(c.name).size() << " " << i);
        EXPECT_STREQ(c.name, static_cast<const wchar_t*>(names.At(i))) << "own rows first, in table order";
        WideString value;
        // The default has to be read before the row is set, as the same element serves all the
        // rows.
        ASSERT_TRUE(text.GetProperty(c.name, value));
        EXPECT_STREQ(c.defaultText, value.CStr());
        EXPECT_EQ(kErrorNone, text.SetProperty(c.name, c.newText));
        ASSERT_TRUE(text.GetProperty(c.name, value));
        EXPECT_STREQ(c.newText, value.CStr());
    }
    // The loop left TextClipping at WordEllipsis, so the getter must now return the matching
    // DrawText flag. The cases below end with None, which maps to 0, meaning no flag.
    EXPECT_EQ(DT_WORD_ELLIPSIS, text.GetTextClipping());
    for (auto [name, clipping] : {std::pair<const wchar_t*, int32_t> {L"CharacterEllipsis", DT_END_ELLIPSIS},
             {L"PathEllipsis", DT_PATH_ELLIPSIS}, {L"None", 0}}) {
        EXPECT_EQ(kErrorNone, text.SetProperty(L"TextClipping", name));
        EXPECT_EQ(clipping, text.GetTextClipping());
    }
    EXPECT_EQ(kErrorNone, text.SetProperty(L"Id", L"label")) << "Element's rows follow";
    EXPECT_STREQ(L"label", text.GetId());
}

TEST_F(TextTest, UnknownNamesAndBadValuesAreRefusedAndTheOldValueStays)
{
    Text text;
    // Values other than the defaults of 1 and 2147483647, so that a refused value which reset the
    // property would show up as a change.
    ASSERT_EQ(kErrorNone, text.SetProperty(L"MinLines", L"2"));
    ASSERT_EQ(kErrorNone, text.SetProperty(L"MaxLines", L"5"));
    EXPECT_EQ(kErrorNoSuchProperty, text.SetProperty(L"text", L"x")) << "names are case-sensitive";
    EXPECT_EQ(kErrorNoSuchProperty, text.SetProperty(L"Lines", L"2"));
    struct Case {
        const wchar_t* name;
        const wchar_t* value;
        const wchar_t* kept;
    };
    // Covers zero, negative and non-numeric line counts, and enumeration names that are unknown or
    // in the wrong case. Booleans accept neither "yes" nor "1". An unknown name gives
    // kErrorNoSuchProperty, whereas a bad value for a known name gives kErrorInvalidValue.
    const Case cases[] = {
        {L"MinLines", L"0", L"2"},
        {L"MinLines", L"-3", L"2"},
        {L"MinLines", L"two", L"2"},
        {L"MaxLines", L"0", L"5"},
        {L"MaxLines", L"-1", L"5"},
        {L"TextClipping", L"none", L"None"},
        {L"TextClipping", L"Ellipsis", L"None"},
        {L"WordWrap", L"yes", L"true"},
        {L"HorizontalAlignment", L"Middle", L"Left"},
        {L"VerticalAlignment", L"center", L"Top"},
        {L"ShowAccelerator", L"1", L"false"},
    };
    for (const Case& c : cases) {
        // Subtracting the array start gives the row index. This works only while c is a reference
        // into cases; a copy would have an unrelated address.
        SCOPED_TRACE(testing::Message() << static_cast<int>(&c - cases));
        EXPECT_EQ(kErrorInvalidValue, text.SetProperty(c.name, c.value));
        WideString value;
        ASSERT_TRUE(text.GetProperty(c.name, value));
        EXPECT_STREQ(c.kept, value.CStr());
    }
    // The setters refuse on their own too, for callers that skip the adapter.
    EXPECT_EQ(kErrorInvalidValue, text.SetMinLines(0));
    EXPECT_EQ(kErrorInvalidValue, text.SetMaxLines(-7));
    // Still the 2 and 5 set at the top, after the refusals through SetProperty and through the
    // setters.
    EXPECT_EQ(2, text.GetMinLines());
    EXPECT_EQ(5, text.GetMaxLines());
}

TEST_F(TextTest, CharacterDataSetsTheTextAsTheAttributeDoes)
{
    Text fromAttribute;
    Text fromContent;
    EXPECT_EQ(kErrorNone, fromAttribute.SetProperty(L"Text", L"Online"));
    EXPECT_EQ(kErrorNone, fromContent.AddText(L"Online"));
    EXPECT_STREQ(fromAttribute.GetText(), fromContent.GetText());
}

TEST_F(TextTest, MeasuresLinesBetweenMinimumAndMaximum)
{
    Text text;
    const int32_t line = LineHeight(text);
    ASSERT_GT(line, 0);

    text.SetText(L"Word");
    text.Measure(Size {300, 300});
    EXPECT_EQ(line, text.GetDesiredHeight()) << "one line by default";
    const int32_t wordWidth = text.GetDesiredWidth();
    EXPECT_GT(wordWidth, 0);

    ASSERT_EQ(kErrorNone, text.SetMinLines(3));
    text.Measure(Size {300, 300});
    EXPECT_EQ(3 * line, text.GetDesiredHeight()) << "MinLines 3 with one word";
    // Extra minimum lines add height only; the width still comes from the word.
    EXPECT_EQ(wordWidth, text.GetDesiredWidth());

    Text wrapped;
    wrapped.SetText(kLongText);
    wrapped.Measure(Size {120, 1000});
    // More than two lines are needed here, so that the limits of 1 and 2 below really cut
    // something off.
    EXPECT_GT(wrapped.GetDesiredHeight(), 2 * line) << "wraps at the available width";
    EXPECT_LE(wrapped.GetDesiredWidth(), 120);
    ASSERT_EQ(kErrorNone, wrapped.SetMaxLines(1));
    // Measured again after each change of limit, because the desired size is the result of the
    // last Measure.
    wrapped.Measure(Size {120, 1000});
    EXPECT_EQ(line, wrapped.GetDesiredHeight()) << "MaxLines 1 with word wrap on";
    ASSERT_EQ(kErrorNone, wrapped.SetMaxLines(2));
    wrapped.Measure(Size {120, 1000});
    EXPECT_EQ(2 * line, wrapped.GetDesiredHeight());

    Text single;
    single.SetText(kLongText);
    // With wrapping off the available width no longer bounds the result, so the desired width may
    // exceed the 120 offered.
    ASSERT_EQ(kErrorNone, single.SetWordWrap(false));
    single.Measure(Size {120, 1000});
    EXPECT_EQ(line, single.GetDesiredHeight()) << "no wrapping: one line";
    EXPECT_GT(single.GetDesiredWidth(), 120) << "as wide as the text";

    // The padding is taken from the wrap width and added to the result; MaxWidth
    // limits the wrap width.
    Text padded;
    padded.SetText(kLongText);
    padded.SetPaddingLeft(Dimension(10));
    padded.SetPaddingRight(Dimension(10));
    padded.SetPaddingTop(Dimension(3));
    padded.Measure(Size {140, 1000});
    EXPECT_LE(padded.GetDesiredWidth(), 140);
    // The text wraps at 140 - 10 - 10 = 120, and the 20 is then added back. At this point wrapped
    // is limited to two lines while padded has no limit, so the equality also requires that
    // MaxLines caps the height without changing the width.
    EXPECT_EQ(wrapped.GetDesiredWidth() + 20, padded.GetDesiredWidth()) << "140 less 20 of padding wraps as 120 does";
    Text limited;
    limited.SetText(kLongText);
    // The available width is 1000, so only MaxWidth can cause the wrapping seen below.
    limited.SetMaxWidth(Dimension(120));
    limited.Measure(Size {1000, 1000});
    EXPECT_LE(limited.GetDesiredWidth(), 120);
    EXPECT_GT(limited.GetDesiredHeight(), 2 * line);
}

TEST_F(TextTest, CollapsedMeasuresNothingAndNeitherItNorAHiddenOnePaints)
{
    DibCanvas canvas(120, 40, 32);
    Text text;
    text.SetText(L"Ready");
    // COLORREF is unsigned and ColorValue is given an int32_t. The cast keeps the value, since a
    // COLORREF made by RGB leaves the top byte zero.
    text.SetTextColor(ColorValue(static_cast<int32_t>(kInk)));
    text.Arrange(Rect(0, 0, 120, 40));
    text.Paint(canvas.Dc(), nullptr, false);
    // Proves that this text, colour and rectangle do leave ink, without which the blank results
    // below would mean nothing.
    ASSERT_TRUE(HasInk(InkBounds(canvas, 120, 40))) << "the shown text paints";

    canvas.Clear(kWhite);
    // Lies wholly outside the 120 by 40 area the text was arranged in, so the clip and the content
    // do not intersect.
    const Rect away(200, 200, 210, 210);
    text.Paint(canvas.Dc(), &away, false);
    EXPECT_FALSE(HasInk(InkBounds(canvas, 120, 40))) << "a clip that misses the content";

    ASSERT_EQ(kErrorNone, text.SetCollapsed(true));
    text.Measure(Size {300, 300});
    EXPECT_EQ(0, text.GetDesiredWidth());
    EXPECT_EQ(0, text.GetDesiredHeight());
    text.Paint(canvas.Dc(), nullptr, false);
    EXPECT_FALSE(HasInk(InkBounds(canvas, 120, 40))) << "collapsed";

    // Collapsing is undone first, so that being invisible is the only thing left to stop the
    // painting.
    ASSERT_EQ(kErrorNone, text.SetCollapsed(false));
    ASSERT_EQ(kErrorNone, text.SetVisible(false));
    text.Paint(canvas.Dc(), nullptr, false);
    EXPECT_FALSE(HasInk(InkBounds(canvas, 120, 40))) << "invisible";
}

TEST_F(TextTest, PaintsInsideTheContentRectangleWhereTheAlignmentsPutIt)
{
    constexpr int32_t kWidth = 200;
    constexpr int32_t kHeight = 80;
    const Rect bounds(20, 10, 180, 70);
    // The bounds less the padding: 20 + 10 = 30, 10 + 5 = 15, 180 - 10 = 170 and 70 - 5 = 65.
    // Change it together with the bounds or the paddings.
    const Rect content(30, 15, 170, 65);
    DibCanvas canvas(kWidth, kHeight, 32);
    Text text;
    text.SetText(L"Wm");
    text.SetTextColor(ColorValue(static_cast<int32_t>(kInk)));
    text.SetPaddingLeft(Dimension(10));
    text.SetPaddingRight(Dimension(10));
    text.SetPaddingTop(Dimension(5));
    text.SetPaddingBottom(Dimension(5));
    text.Arrange(bounds);

    struct Case {
        const wchar_t* horizontal;
        const wchar_t* vertical;
    };
    const Case cases[] = {
        {L"Left", L"Top"},
        {L"Center", L"Center"},
        {L"Right", L"Bottom"},
    };
    // Kept for all three cases, because the position checks after the loop compare each one with a
    // different edge or centre.
    Rect inks[3];
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(kErrorNone, text.SetProperty(L"HorizontalAlignment", cases[i].horizontal));
        ASSERT_EQ(kErrorNone, text.SetProperty(L"VerticalAlignment", cases[i].vertical));
        canvas.Clear(kWhite);
        text.Paint(canvas.Dc(), nullptr, false);
        const Rect ink = InkBounds(canvas, kWidth, kHeight);
        ASSERT_TRUE(HasInk(ink));
        EXPECT_GE(ink.left, content.left);
        EXPECT_GE(ink.top, content.top);
        EXPECT_LE(ink.right, content.right);
        EXPECT_LE(ink.bottom, content.bottom);
        // One pixel of the exact colour is enough, since font smoothing may blend the edges of the
        // glyphs into other shades.
        bool inked = false;
        for (int32_t x = ink.left; x < ink.right && !inked; ++x) {
            for (int32_t y = ink.top; y < ink.bottom && !inked; ++y)
                inked = canvas.Pixel(x, y) == kInk;
        }
        EXPECT_TRUE(inked) << "in the text colour";
        inks[i] = ink;
    }
    // The tolerances here and below allow for the blank space a font leaves around its glyphs.
    // Left ink must start before 30 + 5 = 35, and centred ink must lie near (30 + 170) / 2 = 100
    // across and (15 + 65) / 2 = 40 down.
    EXPECT_LT(inks[0].left, content.left + 5) << "left";
    EXPECT_LT(inks[0].top, content.top + 5) << "top";
    const int32_t centreX = (inks[1].left + inks[1].right) / 2;
    const int32_t centreY = (inks[1].top + inks[1].bottom) / 2;
    EXPECT_NEAR((content.left + content.right) / 2, centreX, 3) << "centred";
    EXPECT_NEAR((content.top + content.bottom) / 2, centreY, 4) << "centred";
    EXPECT_GT(inks[2].right, content.right - 5) << "right";
    // Looser than the right edge, because "Wm" has no descenders and the line keeps empty space
    // below its baseline. The ink must reach past 65 - 8 = 57.
    EXPECT_GT(inks[2].bottom, content.bottom - 8) << "bottom";

    // Right-to-left mirrors Left to the right edge.
    ASSERT_EQ(kErrorNone, text.SetProperty(L"HorizontalAlignment", L"Left"));
    // The loop ended with Right, so the alignment had to go back to Left first; otherwise ink near
    // the right edge would prove nothing about mirroring.
    ASSERT_EQ(kErrorNone, text.SetProperty(L"LayoutDirection", L"RightToLeft"));
    canvas.Clear(kWhite);
    text.Paint(canvas.Dc(), nullptr, false);
    EXPECT_GT(InkBounds(canvas, kWidth, kHeight).right, content.right - 5);
}

TEST_F(TextTest, PaintsInTheInheritedColourOrTheHighlightedOne)
{
    constexpr COLORREF kParentInk = RGB(0, 150, 0);
    constexpr COLORREF kHighlight = RGB(200, 0, 0);
    DibCanvas canvas(120, 40, 32);
    VerticalPanel parent;
    // Gets no colour of its own, so whatever it paints with must come from the parent. Once added,
    // it is left to the panel and not deleted here.
    auto* text = new Text;
    ASSERT_EQ(kErrorNone, parent.AddChild(text));
    parent.SetTextColor(ColorValue(static_cast<int32_t>(kParentInk)));
    parent.SetHighlightedTextColor(ColorValue(static_cast<int32_t>(kHighlight)));
    text->SetText(L"Wm");
    text->Arrange(Rect(0, 0, 120, 40));
    for (bool highlighted : {false, true}) {
        SCOPED_TRACE(highlighted);
        canvas.Clear(kWhite);
        text->Paint(canvas.Dc(), nullptr, highlighted);
        const COLORREF wanted = highlighted ? kHighlight : kParentInk;
        int wantedPixels = 0;
        int otherColoured = 0;
        for (int32_t y = 0; y < 40; ++y) {
            for (int32_t x = 0; x < 120; ++x) {
                const COLORREF pixel = canvas.Pixel(x, y);
                // A comparison adds 1 or 0. Blended edge pixels match neither colour and so count
                // on neither side.
                wantedPixels += pixel == wanted;
                otherColoured += pixel == (highlighted ? kParentInk : kHighlight);
            }
        }
        EXPECT_GT(wantedPixels, 0);
        EXPECT_EQ(0, otherColoured);
    }
}

TEST_F(TextTest, ALongTextHeldToOneLineIsCutAtTheContentRectangle)
{
    constexpr int32_t kWidth = 160;
    constexpr int32_t kHeight = 120;
    DibCanvas canvas(kWidth, kHeight, 32);
    Text text;
    text.SetText(kLongText);
    text.SetTextColor(ColorValue(static_cast<int32_t>(kInk)));
    // Word wrap stays on, so the text still breaks into several lines and the limit has to hold
    // back all but the first.
    ASSERT_EQ(kErrorNone, text.SetMaxLines(1));
    text.Measure(Size {140, 100});
    const int32_t line = LineHeight(text);
    ASSERT_EQ(line, text.GetDesiredHeight());
    // Exactly one line high from y = 10. The canvas is 120 high, which leaves room below where a
    // second line would be seen if it were drawn.
    text.Arrange(Rect(10, 10, 150, 10 + text.GetDesiredHeight()));
    text.Paint(canvas.Dc(), nullptr, false);
    const Rect ink = InkBounds(canvas, kWidth, kHeight);
    ASSERT_TRUE(HasInk(ink));
    EXPECT_LE(ink.bottom, 10 + line) << "the lines below are not drawn";
    EXPECT_GE(ink.top, 10);
}

TEST_F(TextTest, AmpersandsAreDrawnUnlessTheyMarkTheAccessKey)
{
    constexpr int32_t kWidth = 160;
    constexpr int32_t kHeight = 40;
    DibCanvas canvas(kWidth, kHeight, 32);
    Text text;
    text.SetText(L"&Print");
    text.SetTextColor(ColorValue(static_cast<int32_t>(kInk)));
    text.Arrange(Rect(0, 0, kWidth, kHeight));
    text.Paint(canvas.Dc(), nullptr, false);
    const Rect plain = InkBounds(canvas, kWidth, kHeight);
    text.Measure(Size {kWidth, kHeight});
    // Saved now, because the Measure after the switch overwrites the desired width.
    const int32_t plainWidth = text.GetDesiredWidth();

    // The text and the rectangle stay the same, so any difference in width comes from this switch
    // alone.
    ASSERT_EQ(kErrorNone, text.SetShowAccelerator(true));
    canvas.Clear(kWhite);
    text.Paint(canvas.Dc(), nullptr, false);
    const Rect marked = InkBounds(canvas, kWidth, kHeight);
    text.Measure(Size {kWidth, kHeight});
    ASSERT_TRUE(HasInk(plain));
    ASSERT_TRUE(HasInk(marked));
    EXPECT_LT(marked.right - marked.left, plain.right - plain.left) << "the \"&\" is not drawn";
    EXPECT_LT(text.GetDesiredWidth(), plainWidth) << "nor measured";
}

TEST_F(TextTest, AccessibleNameAndAccessKeyFollowShowAccelerator)
{
    struct Case {
        const wchar_t* text;
        bool showAccelerator;
        const wchar_t* name;
        wchar_t accessKey;
    };
    // With the switch off the text is the name as it stands and there is no key. With it on, "&&"
    // becomes one "&" and marks nothing, while a single "&" stays in the name and makes the next
    // character the key, in upper case. In "&&&x" the first two form a pair and the third marks x,
    // giving the name "&&x" and the key X.
    const Case cases[] = {
        {L"Save && &print", false, L"Save && &print", 0},
        {L"Save && &print", true, L"Save & &print", L'P'},
        {L"R&&D", true, L"R&D", 0},
        {L"&&&x", true, L"&&x", L'X'},
        {L"Plain", true, L"Plain", 0},
        {L"", true, L"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(&c - cases));
        Text text;
        text.SetText(c.text);
        text.SetShowAccelerator(c.showAccelerator);
        EXPECT_TRUE(text.IsAccessible());
        EXPECT_EQ(41, text.GetAccessibleRole());
        WideString name;
        text.GetAccessibleName(name);
        EXPECT_STREQ(c.name, name.CStr());
        EXPECT_EQ(c.accessKey, text.GetAccessKey());
    }
}

TEST_F(TextTest, TheAccessKeyFocusesTheNextTabStop)
{
    window_ = std::make_unique<TestFrameWindow>();
    auto* root = new VerticalPanel;
    auto* label = new Text;
    auto* field = new ProbeElement;
    auto* other = new ProbeElement;
    ASSERT_EQ(kErrorNone, window_->AddChild(root));
    // The child order is other, label, field, so "next" must mean the tab stop after the label and
    // not the first one in the window.
    ASSERT_EQ(kErrorNone, root->AddChild(other));
    ASSERT_EQ(kErrorNone, root->AddChild(label));
    ASSERT_EQ(kErrorNone, root->AddChild(field));
    other->SetIsTabStop(true);
    field->SetIsTabStop(true);
    label->SetText(L"&Name");
    ASSERT_TRUE(window_->Create());
    PumpMessages();

    // Focus starts on the element before the label, so that both a wrong move and no move at all
    // can be told from the right one.
    other->SetFocus();
    ASSERT_EQ(other, GetFocusElement());
    label->OnAccessKey();
    EXPECT_EQ(other, GetFocusElement()) << "without ShowAccelerator the key does nothing";

    label->SetShowAccelerator(true);
    EXPECT_EQ(L'N', label->GetAccessKey());
    // ShowAccelerator is on by now, so only the disabled state can keep the focus where it is.
    label->SetDisabled(true);
    label->OnAccessKey();
    EXPECT_EQ(other, GetFocusElement()) << "a disabled label does nothing";

    label->SetDisabled(false);
    label->OnAccessKey();
    EXPECT_EQ(field, GetFocusElement()) << "the control after the label";
}

TEST_F(TextTest, ChangesRequestLayoutOnlyWhenTheTextReallyChanges)
{
    window_ = std::make_unique<TestFrameWindow>();
    auto* text = new Text;
    ASSERT_EQ(kErrorNone, window_->AddChild(text));
    ASSERT_TRUE(window_->Create());
    // Creating the window asks for a first layout. Pumping completes it, so that a pending layout
    // seen later comes from the change under test.
    PumpMessages();
    ASSERT_FALSE(window_->IsLayoutPending());

    EXPECT_EQ(kErrorNone, text->SetText(L"Connected"));
    EXPECT_TRUE(window_->IsLayoutPending());
    PumpMessages();
    ASSERT_FALSE(window_->IsLayoutPending());

    EXPECT_EQ(kErrorNone, text->SetText(L"Connected"));
    EXPECT_EQ(kErrorNone, text->SetProperty(L"Text", L"Connected"));
    // 1 is the default for MinLines, so this too changes nothing.
    EXPECT_EQ(kErrorNone, text->SetMinLines(1));
    EXPECT_FALSE(window_->IsLayoutPending()) << "the same values again";

    EXPECT_EQ(kErrorNone, text->SetProperty(L"HorizontalAlignment", L"Right"));
    EXPECT_FALSE(window_->IsLayoutPending()) << "alignment only repaints";

    struct Case {
        const wchar_t* name;
        const wchar_t* value;
    };
    // Each value differs from the current one, and FontSize shows that a property outside Text's
    // own rows can request layout as well.
    for (const Case& c : {Case {L"MinLines", L"2"}, Case {L"MaxLines", L"4"}, Case {L"WordWrap", L"false"},
             Case {L"ShowAccelerator", L"true"}, Case {L"FontSize", L"14"}}) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.name).size());
        EXPECT_EQ(kErrorNone, text->SetProperty(c.name, c.value));
        EXPECT_TRUE(window_->IsLayoutPending());
        // Carries out the pending layout, so that the next row has to raise the request by itself.
        PumpMessages();
    }
}

TEST_F(TextTest, ToolTipTextBuildsATooltipHoldingAText)
{
    // Counts are taken relative to this value, so elements that are already alive do not matter.
    const int32_t before = GetLiveElementCount();
    {
        Panel owner;
        EXPECT_EQ(kErrorNone, owner.SetProperty(L"ToolTipText", L"Print a test page"));
        ToolTip* toolTip = owner.GetToolTip();
        ASSERT_NE(nullptr, toolTip);
        ASSERT_EQ(1, toolTip->GetChildCount());
        Text* content = toolTip->GetChild(0)->AsText();
        ASSERT_NE(nullptr, content);
        EXPECT_STREQ(L"Print a test page", content->GetText());
        EXPECT_EQ(toolTip, content->GetParent());
        EXPECT_STREQ(L"", toolTip->GetText()) << "the Text holds it now";
        // The three are the owner, the tooltip and the Text inside it.
        EXPECT_EQ(before + 3, GetLiveElementCount());

        toolTip->Measure(Size {400, 400});
        content->Measure(Size {400, 400});
        // The tooltip comes out 4 wider than its content; the number has to follow any change to
        // the tooltip's own frame or spacing.
        EXPECT_EQ(content->GetDesiredWidth() + 4, toolTip->GetDesiredWidth()) << "sized by its text";

        // Setting the property again replaces the whole tooltip. The toolTip and content pointers
        // from above are dangling after this, which is why the checks go through the owner again.
        EXPECT_EQ(kErrorNone, owner.SetProperty(L"ToolTipText", L"Another text"));
        ASSERT_NE(nullptr, owner.GetToolTip());
        EXPECT_STREQ(L"Another text", owner.GetToolTip()->GetChild(0)->AsText()->GetText());
        EXPECT_EQ(before + 3, GetLiveElementCount()) << "the old tooltip and its text went";

        EXPECT_EQ(kErrorNone, owner.SetProperty(L"ToolTipText", L""));
        EXPECT_EQ(nullptr, owner.GetToolTip());
        // Only the owner is left, so the tooltip and its text are both gone.
        EXPECT_EQ(before + 1, GetLiveElementCount());
        // Gives the owner a tooltip once more, so that the end of the block tests whether its
        // destructor deletes both elements.
        owner.SetProperty(L"ToolTipText", L"deleted with the owner");
    }
    EXPECT_EQ(before, GetLiveElementCount());
}

TEST_F(TextTest, SetDescendantTextReachesTextsById)
{
    VerticalPanel root;
    auto* title = new Text;
    auto* box = new Panel;
    ASSERT_EQ(kErrorNone, root.AddChild(title));
    ASSERT_EQ(kErrorNone, root.AddChild(box));
    title->SetId(L"DialogTitle");
    box->SetId(L"Box");
    EXPECT_TRUE(root.SetDescendantText(L"DialogTitle", L"Add a printer"));
    EXPECT_STREQ(L"Add a printer", title->GetText());
    // The id is found here, yet the call fails because the element can't take a text. An id that
    // matches nothing gives the same false, so callers can't tell the two apart.
    EXPECT_FALSE(root.SetDescendantText(L"Box", L"x")) << "a panel shows no text";
    EXPECT_FALSE(root.SetDescendantText(L"Missing", L"x"));
    EXPECT_FALSE(root.SetDescendantText(L"", L"x"));
}

TEST_F(TextTest, CreatingPaintingAndDeletingGivesEveryGdiObjectBack)
{
    DibCanvas canvas(120, 40, 32);
    auto cycle = [&canvas](int i) {
        // The cast relies on the name "Text" being registered to this class, which the fixture
        // arranges through InstallControls.
        auto* text = static_cast<Text*>(GetElementFactory(L"Text")());
        text->SetText(L"&Online");
        // Accelerator and highlighting follow i modulo 2, clipping follows i modulo 3, so any six
        // cycles in a row go through every combination of the two.
        text->SetShowAccelerator(i % 2 == 0);
        text->SetTextClipping(i % 3 == 0 ? DT_END_ELLIPSIS : 0);
        text->Measure(Size {120, 40});
        text->Arrange(Rect(0, 0, 120, 40));
        text->Paint(canvas.Dc(), nullptr, i % 2 == 1);
        delete text;
    };
    // Runs before the count, so that objects which are created once and then kept are not mistaken
    // for leaks.
    cycle(0);  // the first realised font and the cache's entry
    const DWORD before = tesk_test::CountGdiObjects();
    // Thirty cycles run each combination five times, so even one object lost per cycle would raise
    // the count by 30. The canvas exists before the first count and so is part of both.
    for (int i = 1; i <= 30; ++i)
        cycle(i);
    EXPECT_EQ(before, tesk_test::CountGdiObjects());
}

}  // namespace
}  // namespace tesk
