/*
 * Drives RichText and its range elements (RichTextRange, Bold, Italic, Underline) through their
 * public interface: registration, properties, parent and child rules, text, measuring, painting,
 * access keys and clean-up. The fixture installs the controls and starts the application before a
 * test body, then puts the replaced hooks and the text services creation function back afterwards.
 * Painting tests draw into an off-screen canvas and compare it with a direct GDI drawing, or look
 * for the bounds of the ink in a given colour. A recurring theme is which path RichText takes: a
 * single range is drawn and measured as plain text, while several ranges go through a formatter
 * that changes release and painting builds again.
 */
#include "tesk/controls/text/RichText.h"
#include "tesk/base/FrameworkHooks.h"
#include "tesk/base/TeskApplication.h"
#include "tesk/controls/ControlsInstall.h"
#include "tesk/controls/tests/InkBounds.h"
#include "tesk/controls/text/Bold.h"
#include "tesk/controls/text/Italic.h"
#include "tesk/controls/text/RichEditLibrary.h"
#include "tesk/controls/text/RichTextFormatter.h"
#include "tesk/controls/text/RichTextFormatterHelper.h"
#include "tesk/controls/text/RichTextRange.h"
#include "tesk/controls/text/Text.h"
#include "tesk/controls/text/Underline.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/TextDrawing.h"
#include "tesk/core/graphics/TextStyle.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/testsupport/DibCanvas.h"
#include "tesk/testsupport/GdiObjectCount.h"
#include "tesk/testsupport/TestFrameWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace tesk {
namespace {

using tesk_test::DibCanvas;
using tesk_test::HasInk;
using tesk_test::InkBounds;
using tesk_test::ProbeElement;
using tesk_test::PumpMessages;
using tesk_test::TestFrameWindow;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);
// The canvas size, also the area that SamePixels walks and that the InkBounds calls search. A
// canvas handed to SamePixels must be at least this large.
constexpr int32_t kWidth = 260;
constexpr int32_t kHeight = 60;
// Long enough to need more than two lines at the widths of 120 and 140 that the wrapping tests
// use.
constexpr const wchar_t* kLongText =
    L"A printer that sits behind the router is shared with every computer of the house";

// A COLORREF keeps its colours in the low three bytes, so the cast to int32_t loses nothing and
// cannot turn negative for an RGB value.
ColorValue ToColorValue(COLORREF color)
{
    return ColorValue(static_cast<int32_t>(color));
}

// The caller owns the new range until an AddChild call accepts it. The colour is set on the range
// itself, black by default, so a range made here does not inherit its parent's colour. A test of
// inheritance has to create the range directly.
template <class Range>
Range* MakeRange(const wchar_t* text, COLORREF color = RGB(0, 0, 0))
{
    Range* range = new Range;
    range->SetText(text);
    range->SetTextColor(ToColorValue(color));
    return range;
}

// A font as the element tree gives it, for the GDI reference drawings.
struct FontHolder {
    // Asks the element for its font through the inherited lookup, so a Bold range gives its bold
    // font and a RichText gives the font of the element itself. The handle comes from the
    // reference held here, so keep the holder alive for as long as the handle is in use.
    explicit FontHolder(const Element& element) { element.GetInheritedFontRef(font); }
    HFONT Get() const { return font.GetHandle(); }
    FontRef font;
};

// Demands an exact match with no tolerance, which works because both pictures are expected to come
// from the same GDI text drawing with the same font, colour and rectangle. Runs laid out by the
// formatter are compared by ink bounds instead.
bool SamePixels(const DibCanvas& a, const DibCanvas& b)
{
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return false;
        }
    }
    return true;
}

// Stands in for the function that creates the windowless text services and reports failure, with
// the out pointer cleared as COM expects. It lets a test reach the drawing path used when no text
// services can be had.
HRESULT WINAPI CreateFailing(IUnknown*, ITextHost*, IUnknown** services)
{
    *services = nullptr;
    return E_FAIL;
}

// Each test runs inside its own application with the controls registered.
class RichTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hooks have to be read before InstallControls and Initialize run, or TearDown would
        // put back the hooks of this test instead of the earlier ones.
        savedHooks_ = GetFrameworkHooks();
        InstallControls();
        // A failure here skips the test body, but googletest still calls TearDown, which is why
        // savedCreate_ has a null initial value.
        ASSERT_TRUE(TeskApplication::Initialize(false));
        // The call returns the function that was set before. Keeping it lets TearDown undo
        // whatever a test installs, such as CreateFailing, even if the test stops early at an
        // ASSERT.
        savedCreate_ = SetCreateTextServicesForTesting(nullptr);
    }
    void TearDown() override
    {
        // The window and the elements in it go first, while the application is still running, and
        // the pump then handles messages that the destruction left in the queue.
        window_.reset();
        PumpMessages();
        SetCreateTextServicesForTesting(savedCreate_);
        // The focus element outlives a single test because it is not part of the fixture, so it is
        // cleared to let the next test start without one.
        SetFocusElement(nullptr);
        TeskApplication::Shutdown();
        InstallFrameworkHooks(savedHooks_);
    }

    // An empty string has no width but still measures one full line high, so this gives the line
    // height of the element's font without depending on any glyph.
    static int32_t LineHeight(const Element& element)
    {
        FontHolder font(element);
        return MeasureText(L"", nullptr, font.Get(), false, false).cy;
    }

    // Held by the fixture and not by the test body, so that TearDown decides when the window is
    // destroyed relative to the application's shutdown.
    std::unique_ptr<TestFrameWindow> window_;

private:
    FrameworkHooks savedHooks_;
    CreateTextServicesFunction savedCreate_ = nullptr;
};

TEST_F(RichTextTest, TheFiveTypesAreRegisteredWithTheirOwnIdsAndFormats)
{
    struct Case {
        const wchar_t* name;
        int32_t typeId;
    };
    const Case cases[] = {
        {L"RichText", RichText::GetClassTypeId()},
        {L"RichTextRange", RichTextRange::GetClassTypeId()},
        {L"Bold", Bold::GetClassTypeId()},
        {L"Italic", Italic::GetClassTypeId()},
        {L"Underline", Underline::GetClassTypeId()},
    };
    // Checks that the name, the id in the registry and the id reported by a created element agree,
    // so that markup names and type queries lead to the same class.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementFactory create = GetElementFactory(c.name);
        ASSERT_NE(nullptr, create);
        std::unique_ptr<Element> element(create());
        ASSERT_NE(nullptr, element);
        EXPECT_STREQ(c.name, element->GetTypeName());
        EXPECT_EQ(c.typeId, GetElementTypeId(c.name));
        EXPECT_EQ(c.typeId, element->GetTypeId());
        EXPECT_EQ(element.get(), element->QueryType(Element::GetClassTypeId()));
        // Splits the five rows into one RichText and four range kinds. For example, Bold must
        // answer AsRichTextRange with itself and AsRichText with null, and RichText the other way
        // round.
        const bool isRichText = c.typeId == RichText::GetClassTypeId();
        EXPECT_EQ(isRichText ? element.get() : nullptr, element->AsRichText());
        EXPECT_EQ(isRichText ? nullptr : element.get(), element->AsRichTextRange()) << "every range kind is a range";
        EXPECT_EQ(nullptr, element->AsText());
    }

    Bold bold;
    Italic italic;
    Underline underline;
    RichTextRange plain;
    // The formatting comes from constructing the type, with no property set by the test. Bold
    // touches only the weight and Italic only the slant, so italic keeps the regular weight of
    // 400.
    EXPECT_EQ(700, bold.GetFontWeight());
    EXPECT_TRUE(bold.GetTextStyle()->HasAll(kTextStyleWeight)) << "on the range's own style";
    EXPECT_FALSE(bold.GetItalic());
    EXPECT_TRUE(italic.GetItalic());
    EXPECT_EQ(400, italic.GetFontWeight());
    EXPECT_TRUE(underline.GetUnderline());
    EXPECT_EQ(nullptr, plain.GetTextStyle()) << "a plain range sets nothing";
    // Bold and Italic are siblings below RichTextRange, so a query from one to the other fails
    // although both are ranges.
    EXPECT_EQ(nullptr, bold.QueryType(Italic::GetClassTypeId()));
}

TEST_F(RichTextTest, PropertiesRoundTripWithTheirDefaultsFirst)
{
    RichText rich;
    struct Case {
        const wchar_t* name;
        const wchar_t* defaultText;
        const wchar_t* newText;
    };
    // The texts are the exact strings that GetProperty returns, so they also fix the spelling and
    // case of enumeration names. 2147483647 is the largest int32_t, which makes the default
    // MaxLines no limit in practice.
    const Case cases[] = {
        {L"Text", L"", L"Printer & router"},
        {L"TextClipping", L"None", L"WordEllipsis"},
        {L"WordWrap", L"true", L"false"},
        {L"HorizontalAlignment", L"Left", L"Right"},
        {L"VerticalAlignment", L"Top", L"Bottom"},
        {L"MinLines", L"1", L"3"},
        {L"MaxLines", L"2147483647", L"2"},
        {L"ShowAccelerator", L"false", L"true"},
    };
    // All rows share one RichText, which works because a row changes only its own property. In the
    // end MinLines is 3 and MaxLines is 2, so the two values are stored as given and not checked
    // against each other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WideString value;
        ASSERT_TRUE(rich.GetProperty(c.name, value));
        EXPECT_STREQ(c.defaultText, value.CStr());
        ASSERT_EQ(kErrorNone, rich.SetProperty(c.name, c.newText));
        ASSERT_TRUE(rich.GetProperty(c.name, value));
        EXPECT_STREQ(c.newText, value.CStr());
    }
    PointerArray names;
    rich.EnumPropertyNames(names);
    // At least eight and not exactly eight, because names from the base class may follow. The
    // positions 0 and 7 show that RichText's own properties come first, in the order of the table
    // above.
    ASSERT_GE(names.GetCount(), 8);
    EXPECT_STREQ(L"Text", static_cast<const wchar_t*>(names.At(0)));
    EXPECT_STREQ(L"ShowAccelerator", static_cast<const wchar_t*>(names.At(7)));
    // The array does not release its storage by itself here, so it is freed by hand. The strings
    // belong to the element class and are not freed.
    names.FreeStorage();

    // The cast gives both list entries the same pointer type, which the braced list needs to
    // deduce its element type. The unique_ptr then owns the range, since it is not handed to a
    // parent.
    for (RichTextRange* range : {new RichTextRange, static_cast<RichTextRange*>(new Italic)}) {
        std::unique_ptr<RichTextRange> owner(range);
        SCOPED_TRACE(range->GetTypeName());
        WideString value;
        ASSERT_TRUE(range->GetProperty(L"Text", value));
        EXPECT_STREQ(L"", value.CStr());
        ASSERT_EQ(kErrorNone, range->SetProperty(L"Text", L"&Jerry"));
        ASSERT_TRUE(range->GetProperty(L"Text", value));
        // The ampersand stays in the stored text. It is a mark for the access key, not an escape
        // that the property removes.
        EXPECT_STREQ(L"&Jerry", value.CStr());
        ASSERT_EQ(kErrorNone, range->SetProperty(L"Italic", L"true")) << "Element's properties come next";
        EXPECT_EQ(kErrorNoSuchProperty, range->SetProperty(L"WordWrap", L"true"));
        EXPECT_EQ(kErrorNoSuchProperty, range->SetProperty(L"text", L"x")) << "names are case-sensitive";
    }
}

TEST_F(RichTextTest, UnknownNamesAndBadValuesAreRefusedAndTheOldValueStays)
{
    RichText rich;
    // Differs from WordWrap only in the case of one letter, so this shows that lookup is
    // case-sensitive. Unknown names and bad values have different error codes, and callers can
    // tell them apart.
    EXPECT_EQ(kErrorNoSuchProperty, rich.SetProperty(L"Wordwrap", L"true"));
    EXPECT_EQ(kErrorNoSuchProperty, rich.SetProperty(L"Bold", L"true"));
    WideString value;
    EXPECT_FALSE(rich.GetProperty(L"Nothing", value));

    struct Case {
        const wchar_t* name;
        const wchar_t* bad;
        const wchar_t* kept;
    };
    // The kept column holds the defaults, because no row succeeds in changing anything. Booleans
    // must be true or false, so yes and 1 are refused, and enumeration names must match in case,
    // so top is refused while Top is valid.
    const Case cases[] = {
        {L"MinLines", L"0", L"1"},
        {L"MinLines", L"-2", L"1"},
        {L"MaxLines", L"0", L"2147483647"},
        {L"MaxLines", L"many", L"2147483647"},
        {L"WordWrap", L"yes", L"true"},
        {L"ShowAccelerator", L"1", L"false"},
        {L"HorizontalAlignment", L"Middle", L"Left"},
        {L"VerticalAlignment", L"top", L"Top"},
        {L"TextClipping", L"Ellipsis", L"None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << "=" << c.bad);
        EXPECT_EQ(kErrorInvalidValue, rich.SetProperty(c.name, c.bad));
        ASSERT_TRUE(rich.GetProperty(c.name, value));
        EXPECT_STREQ(c.kept, value.CStr());
    }
    // The typed setters check the range themselves, so code that bypasses SetProperty and its
    // parsing cannot store a line count below one either.
    EXPECT_EQ(kErrorInvalidValue, rich.SetMinLines(0));
    EXPECT_EQ(kErrorInvalidValue, rich.SetMaxLines(-1));
    EXPECT_EQ(1, rich.GetMinLines());
}

TEST_F(RichTextTest, OnlyRangesGoUnderARichTextAndRangesOnlyThere)
{
    RichText rich;
    // Adding null counts as success and adds nothing.
    EXPECT_EQ(kErrorNone, rich.AddChild(nullptr));

    // The text, panel and stray range live on the stack, which works only because the calls refuse
    // them. An accepted child would belong to its parent and be deleted by it.
    Text text;
    // A refusal that has its own message returns a negative number, and GetErrorMessage turns that
    // number back into the text.
    const int32_t childRefused = rich.AddChild(&text);
    EXPECT_LT(childRefused, 0) << "a registered message";
    EXPECT_STREQ(L"'RichText' elements can only have 'RichTextRange' children.", GetErrorMessage(childRefused));
    EXPECT_EQ(nullptr, text.GetParent());
    EXPECT_EQ(0, rich.GetChildCount());

    VerticalPanel panel;
    RichTextRange stray;
    // The rule is kept from both sides: RichText refuses foreign children in AddChild, and a range
    // refuses a foreign parent in SetParent. The second check is what stops a range from entering
    // a panel, which has no rule of its own about ranges.
    const int32_t parentRefused = stray.SetParent(&panel);
    EXPECT_LT(parentRefused, 0);
    EXPECT_STREQ(
        L"'RichTextRange' elements can only be children of 'RichText' elements.", GetErrorMessage(parentRefused));
    EXPECT_EQ(nullptr, stray.GetParent());
    // Equal codes also show that the message keeps its number when the same refusal happens again.
    EXPECT_EQ(parentRefused, panel.AddChild(&stray)) << "the panel passes the range's refusal on";
    EXPECT_EQ(0, panel.GetChildCount());

    Bold* bold = MakeRange<Bold>(L"Bold ");
    ASSERT_EQ(kErrorNone, rich.AddChild(bold));
    EXPECT_EQ(&rich, bold->GetParent());
    EXPECT_EQ(kErrorNoChildrenAllowed, bold->AddChild(MakeRange<RichTextRange>(L"x"))) << "a range has no children";
    EXPECT_EQ(0, bold->GetChildCount());

    RichText other;
    // The code reads kErrorOutOfMemory although memory is not the matter; it is what AddChild
    // returns for a child that already has a parent. The first parent keeps the range.
    EXPECT_EQ(kErrorOutOfMemory, other.AddChild(bold)) << "a range has one parent";
    EXPECT_EQ(&rich, bold->GetParent());
    EXPECT_EQ(0, other.GetChildCount());

    ASSERT_EQ(kErrorNone, rich.AddChild(MakeRange<Italic>(L"italic")));
    EXPECT_EQ(2, rich.GetChildCount());
    EXPECT_EQ(bold, rich.GetChild(0));
    // With two children the valid indices are 0 and 1. An index past the end or below zero gives
    // null and leaves the children as they are.
    EXPECT_EQ(nullptr, rich.GetChild(2));
    EXPECT_EQ(nullptr, rich.RemoveChild(2));
    EXPECT_EQ(nullptr, rich.RemoveChild(-1));
    // RemoveChild passes ownership to the caller, so the result goes into a unique_ptr. The text
    // of the element then comes from the italic range alone.
    std::unique_ptr<Element> removed(rich.RemoveChild(0));
    EXPECT_EQ(bold, removed.get());
    EXPECT_EQ(nullptr, removed->GetParent()) << "the removed range is the caller's";
    EXPECT_STREQ(L"italic", rich.GetText());
}

TEST_F(RichTextTest, TextReplacesTheRangesUnlessTheOnlyOneHoldsItAlready)
{
    RichText rich;
    ASSERT_EQ(kErrorNone, rich.SetText(L"Printer router"));
    ASSERT_EQ(1, rich.GetRangeCount());
    // The pointer is kept to tell an untouched range from a new one with equal text, which
    // comparing the strings could not show.
    RichTextRange* only = rich.GetRange(0);
    ASSERT_EQ(kErrorNone, rich.SetProperty(L"Text", L"Printer router"));
    EXPECT_EQ(only, rich.GetRange(0)) << "the same text changes nothing";

    RichText split;
    split.AddChild(MakeRange<RichTextRange>(L"Printer "));
    split.AddChild(MakeRange<Bold>(L"router"));
    EXPECT_STREQ(L"Printer router", split.GetText());
    // The joined text already matches, but the shortcut also requires a single range. Without that
    // condition the bold part would survive a request for plain text.
    ASSERT_EQ(kErrorNone, split.SetText(L"Printer router"));
    ASSERT_EQ(1, split.GetRangeCount()) << "two ranges become one even when their texts match";
    EXPECT_EQ(RichTextRange::GetClassTypeId(), split.GetRange(0)->GetTypeId()) << "a plain range";
    EXPECT_STREQ(L"Printer router", split.GetRange(0)->GetText());

    RichText added;
    EXPECT_EQ(kErrorNone, added.AddText(L""));
    EXPECT_EQ(kErrorNone, added.AddText(nullptr));
    EXPECT_EQ(0, added.GetRangeCount()) << "empty character data adds nothing";
    EXPECT_EQ(kErrorNone, added.AddText(L"one "));
    EXPECT_EQ(kErrorNone, added.AddText(L"two"));
    EXPECT_EQ(2, added.GetRangeCount()) << "character data appends plain ranges";
    EXPECT_STREQ(L"one two", added.GetText());

    // Setting an empty text differs from adding one: AddText with nothing creates no range, while
    // this replaces both ranges by a single empty one.
    ASSERT_EQ(kErrorNone, added.SetProperty(L"Text", L""));
    ASSERT_EQ(1, added.GetRangeCount()) << "an empty text leaves one empty range";
    EXPECT_STREQ(L"", added.GetRange(0)->GetText());

    RichTextRange* range = added.GetRange(0);
    EXPECT_EQ(kErrorNone, range->AddText(L"again"));
    EXPECT_STREQ(L"again", added.GetText()) << "a range's character data replaces its text";
}

TEST_F(RichTextTest, CollapsedRangesLeaveTheTextButNotTheAccessKeySearch)
{
    RichText rich;
    RichTextRange* first = MakeRange<RichTextRange>(L"Printer ");
    // The first range has no mark, the second marks r and the third marks s. That makes it visible
    // which range the access key came from.
    Bold* second = MakeRange<Bold>(L"&router ");
    Italic* third = MakeRange<Italic>(L"&settings");
    rich.AddChild(first);
    rich.AddChild(second);
    rich.AddChild(third);
    EXPECT_STREQ(L"Printer &router &settings", rich.GetText());
    EXPECT_EQ(0, rich.GetAccessKey()) << "ShowAccelerator is off";

    ASSERT_EQ(kErrorNone, second->SetCollapsed(true));
    // GetText joins only the ranges that are not collapsed, and the Text property and the
    // accessible name follow it.
    EXPECT_STREQ(L"Printer &settings", rich.GetText());
    WideString value;
    ASSERT_TRUE(rich.GetProperty(L"Text", value));
    EXPECT_STREQ(L"Printer &settings", value.CStr());
    WideString name;
    rich.GetAccessibleName(name);
    EXPECT_STREQ(L"Printer &settings", name.CStr());

    ASSERT_EQ(kErrorNone, rich.SetShowAccelerator(true));
    // The search takes the first mark in range order and returns it in upper case. The collapsed
    // range comes first with &router, hence R; once its text has no mark the search goes on to
    // &settings and gives S.
    EXPECT_EQ(L'R', rich.GetAccessKey()) << "collapsed ranges are searched too";
    ASSERT_EQ(kErrorNone, second->SetText(L"router "));
    EXPECT_EQ(L'S', rich.GetAccessKey());
    ASSERT_EQ(kErrorNone, second->SetCollapsed(false));
    EXPECT_STREQ(L"Printer router &settings", rich.GetText());

    EXPECT_TRUE(rich.IsAccessible());
    EXPECT_EQ(41, rich.GetAccessibleRole());
    // A range is not offered to assistive tools on its own. Its words reach them through the
    // accessible name of the RichText.
    EXPECT_FALSE(first->IsAccessible());
}

TEST_F(RichTextTest, MeasuresOneRangeAsPlainTextAndLimitsTheLines)
{
    RichText rich;
    rich.AddChild(MakeRange<Bold>(L"Word"));
    // This height comes from the bold range, yet it is also used below for texts in the regular
    // font. Those checks rely on both weights having the same line height.
    const int32_t line = LineHeight(*rich.GetRange(0));
    FontHolder bold(*rich.GetRange(0));
    rich.Measure(Size {300, 300});
    EXPECT_EQ(MeasureText(L"Word", nullptr, bold.Get(), false, false).cx, rich.GetDesiredWidth())
        << "in the range's bold font";
    EXPECT_EQ(line, rich.GetDesiredHeight());

    ASSERT_EQ(kErrorNone, rich.SetMinLines(3));
    rich.Measure(Size {300, 300});
    EXPECT_EQ(3 * line, rich.GetDesiredHeight()) << "MinLines 3 with one word";

    RichText wrapped;
    wrapped.SetText(kLongText);
    wrapped.Measure(Size {120, 1000});
    // Taller than two lines means that the text wrapped into at least three, so the limit of one
    // line set next really cuts something off.
    EXPECT_GT(wrapped.GetDesiredHeight(), 2 * line);
    EXPECT_LE(wrapped.GetDesiredWidth(), 120);
    ASSERT_EQ(kErrorNone, wrapped.SetMaxLines(1));
    wrapped.Measure(Size {120, 1000});
    EXPECT_EQ(line, wrapped.GetDesiredHeight()) << "MaxLines 1 cuts the wrapped text to one line";

    RichText empty;
    empty.Measure(Size {120, 100});
    EXPECT_EQ(0, empty.GetDesiredWidth());
    EXPECT_EQ(line, empty.GetDesiredHeight()) << "no range: one empty line of the element's font";

    // Collapsing wins over MinLines, which is still 3 on this element: the desired size becomes 0
    // by 0, not three lines high.
    ASSERT_EQ(kErrorNone, rich.SetCollapsed(true));
    rich.Measure(Size {300, 300});
    EXPECT_EQ(0, rich.GetDesiredWidth());
    EXPECT_EQ(0, rich.GetDesiredHeight());
}

TEST_F(RichTextTest, MeasuresSeveralRangesThroughTheFormatter)
{
    RichText rich;
    rich.AddChild(MakeRange<RichTextRange>(L"Printer "));
    rich.AddChild(MakeRange<Bold>(L"router"));
    FontHolder regular(rich);
    FontHolder bold(*rich.GetRange(1));
    const int32_t line = LineHeight(rich);
    // The width of 1000 leaves room for both runs on one line, so the result can be compared with
    // the sum of the two separate measurements.
    rich.Measure(Size {1000, 1000});
    ASSERT_NE(nullptr, rich.GetExistingFormatter());
    ASSERT_NE(nullptr, rich.GetExistingFormatter()->GetHelper());
    EXPECT_TRUE(rich.GetExistingFormatter()->GetHelper()->HasTextServices());
    const int32_t expected = MeasureText(L"Printer ", nullptr, regular.Get(), false, false).cx +
        MeasureText(L"router", nullptr, bold.Get(), false, false).cx;
    // Two pixels of slack, because the formatter lays out both runs as one text while the expected
    // value adds two independent GDI measurements.
    EXPECT_NEAR(expected, rich.GetDesiredWidth(), 2);
    EXPECT_EQ(line, rich.GetDesiredHeight());

    ASSERT_EQ(kErrorNone, rich.SetMinLines(3));
    rich.Measure(Size {1000, 1000});
    EXPECT_EQ(3 * line, rich.GetDesiredHeight());

    RichText wrapped;
    wrapped.AddChild(MakeRange<RichTextRange>(kLongText));
    wrapped.AddChild(MakeRange<Italic>(L" and more"));
    // With 10 on both sides the text has 120 of the 140 to wrap in, and the padding is added back
    // to the result. No padding is set above or below, so the heights stay whole lines.
    wrapped.SetPaddingLeft(Dimension(10));
    wrapped.SetPaddingRight(Dimension(10));
    wrapped.Measure(Size {140, 1000});
    EXPECT_LE(wrapped.GetDesiredWidth(), 140) << "wrapped at 140 less the padding, then padded";
    EXPECT_GT(wrapped.GetDesiredHeight(), 2 * line);
    ASSERT_EQ(kErrorNone, wrapped.SetMaxLines(1));
    wrapped.Measure(Size {140, 1000});
    EXPECT_EQ(line, wrapped.GetDesiredHeight());
}

TEST_F(RichTextTest, OneRangeIsDrawnAsPlainTextInTheRangeFormat)
{
    // The second case adds italic as a property on a Bold range, to show that the type's own
    // format and a property set later combine in one font.
    struct Case {
        const char* name;
        bool bold;
        bool italic;
    };
    const Case cases[] = {{"bold", true, false}, {"bold italic", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichText rich;
        Bold* range = MakeRange<Bold>(L"Ready to print", kBlue);
        if (c.italic) {
            ASSERT_EQ(kErrorNone, range->SetProperty(L"Italic", L"true"));
        }
        rich.AddChild(range);
        rich.SetPaddingLeft(Dimension(4));
        // Paint is called after Arrange alone. The drawing takes its rectangle from the
        // arrangement, so no Measure is needed first.
        rich.Arrange(Rect(0, 0, kWidth, kHeight));
        DibCanvas canvas(kWidth, kHeight, 32);
        rich.Paint(canvas.Dc(), nullptr, false);
        EXPECT_EQ(nullptr, rich.GetExistingFormatter()) << "one range needs no formatter";

        FontRef font;
        // Built from the default face and size and not taken from the range, so the comparison
        // also checks the font that the range resolves to.
        ASSERT_TRUE(font.Assign(kDefaultFontFace, kDefaultFontSize, c.italic, 700, false));
        DibCanvas reference(kWidth, kHeight, 32);
        // The left edge is 4 because of the padding set above; the rest of the rectangle is the
        // full canvas.
        DrawTextInRect(reference.Dc(), L"Ready to print", font.GetHandle(), 0, ToColorValue(kBlue), 0, 0, 0, false,
            true, RECT {4, 0, kWidth, kHeight});
        // Guards the comparison after it, since two blank canvases would match too.
        ASSERT_TRUE(HasInk(InkBounds(reference, kWidth, kHeight)));
        EXPECT_TRUE(SamePixels(reference, canvas)) << "the range's font and colour in the content rectangle";

        // A second range switches to the formatter.
        rich.AddChild(MakeRange<RichTextRange>(L" now", kRed));
        canvas.Clear(kWhite);
        rich.Paint(canvas.Dc(), nullptr, false);
        EXPECT_NE(nullptr, rich.GetExistingFormatter());
        // With a colour given, the bounds cover only pixels of that colour, which separates the
        // blue first run from the red second one.
        const Rect blue = InkBounds(canvas, kWidth, kHeight, true, kBlue);
        const Rect red = InkBounds(canvas, kWidth, kHeight, true, kRed);
        ASSERT_TRUE(HasInk(blue));
        ASSERT_TRUE(HasInk(red));
        EXPECT_LT(blue.right, red.left);
        const Rect firstInk = InkBounds(reference, kWidth, kHeight);
        EXPECT_NEAR(firstInk.left, blue.left, 1) << "the first run where plain text put it";
        EXPECT_NEAR(firstInk.top, InkBounds(canvas, kWidth, kHeight).top, 1);
    }
}

TEST_F(RichTextTest, ATreeOfFormattedRangesPaintsEachRunInItsFormat)
{
    // RichText (blue by inheritance) > plain "Ready ", Bold red "to ", Italic "print", Underline " now".
    VerticalPanel panel;
    // The panel owns the RichText after AddChild, and the RichText owns its ranges, so deleting
    // the panel at the end of the test frees the whole tree.
    RichText* rich = new RichText;
    ASSERT_EQ(kErrorNone, panel.AddChild(rich));
    rich->SetTextColor(ToColorValue(kBlue));
    rich->AddChild(MakeRange<RichTextRange>(L"Ready ", kBlue));
    Bold* bold = new Bold;
    bold->SetText(L"to ");
    bold->SetTextColor(ToColorValue(kRed));
    rich->AddChild(bold);
    // Created without MakeRange, which would set black on the range and hide the colour inherited
    // from the RichText. The underlined range is made the same way for the same reason.
    Italic* italic = new Italic;
    italic->SetText(L"print");
    rich->AddChild(italic);
    Underline* underline = new Underline;
    underline->SetText(L" now");
    rich->AddChild(underline);
    EXPECT_STREQ(L"Ready to print now", rich->GetText());
    // The mask drops the top byte, so that only the three colour bytes of the COLORREF are
    // compared.
    EXPECT_EQ(kBlue, italic->GetEffectiveTextColor(false).ToColorRef() & 0xFFFFFF) << "inherited from the RichText";

    panel.Measure(Size {kWidth, kHeight});
    panel.Arrange(Rect(0, 0, kWidth, kHeight));
    EXPECT_GT(rich->GetDesiredWidth(), 0);
    DibCanvas canvas(kWidth, kHeight, 32);
    panel.Paint(canvas.Dc(), nullptr, false);
    const Rect all = InkBounds(canvas, kWidth, kHeight);
    const Rect red = InkBounds(canvas, kWidth, kHeight, true, kRed);
    ASSERT_TRUE(HasInk(red));
    EXPECT_GT(red.left, all.left) << "the bold run after the first";
    EXPECT_LT(red.right, all.right);
    EXPECT_NEAR(rich->GetDesiredWidth(), all.right - all.left, 3);

    // The underlined run has a line below the baseline (the bold run's ink
    // ends there) across most of its width; no other glyph of " now" reaches it.
    FontHolder font(*rich);
    // Counts back from the right end of the ink by the width of the last run, then moves 4 pixels
    // inwards to stay clear of the italic run, whose p also reaches below the baseline.
    const int32_t nowStart = all.right - MeasureText(L" now", nullptr, font.Get(), false, false).cx + 4;
    int32_t longestLine = 0;
    // Looks for the row with the most blue pixels below the bold ink. A single row is what
    // identifies a line, so the counts are not added up across rows.
    for (int32_t y = red.bottom; y < kHeight; ++y) {
        int32_t blue = 0;
        for (int32_t x = nowStart; x < all.right; ++x)
            blue += canvas.Pixel(x, y) == kBlue ? 1 : 0;
        longestLine = std::max(longestLine, blue);
    }
    // Eighty per cent in whole numbers: with 26 columns the right side is 208, so the longest row
    // needs at least 21 blue pixels.
    EXPECT_GE(longestLine * 10, (all.right - nowStart) * 8) << "an underline below the last run";
    int32_t redBelowBaseline = 0;
    for (int32_t x = red.left; x < red.right; ++x)
        redBelowBaseline += canvas.Pixel(x, red.bottom) == kRed ? 1 : 0;
    EXPECT_EQ(0, redBelowBaseline) << "the bold run is not underlined";

    // Collapsing the bold run removes it from the drawing.
    ASSERT_EQ(kErrorNone, bold->SetCollapsed(true));
    EXPECT_STREQ(L"Ready print now", rich->GetText());
    // The old arrangement still has room for the bold run, so the panel is measured and arranged
    // again before painting. The canvas is cleared too, or the earlier red pixels would remain.
    panel.Measure(Size {kWidth, kHeight});
    panel.Arrange(Rect(0, 0, kWidth, kHeight));
    canvas.Clear(kWhite);
    panel.Paint(canvas.Dc(), nullptr, false);
    EXPECT_FALSE(HasInk(InkBounds(canvas, kWidth, kHeight, true, kRed)));
    EXPECT_TRUE(HasInk(InkBounds(canvas, kWidth, kHeight, true, kBlue)));
}

TEST_F(RichTextTest, ChangesReleaseTheFormatterAndTheNextPaintBuildsItAgain)
{
    RichText rich;
    Bold* bold = MakeRange<Bold>(L"Printer ");
    rich.AddChild(bold);
    rich.AddChild(MakeRange<RichTextRange>(L"router"));
    rich.Arrange(Rect(0, 0, kWidth, kHeight));
    DibCanvas canvas(kWidth, kHeight, 32);

    // The lambdas capture nothing and so convert to plain function pointers. They receive both the
    // element and its bold range, because a change to either one must release the formatter held
    // by the element.
    struct Case {
        const char* name;
        void (*change)(RichText& rich, Bold& bold);
    };
    // The changes pile up on one element in this order, so a new row must set a value that differs
    // from what the rows above have left.
    const Case cases[] = {
        {"WordWrap", [](RichText& r, Bold&) { r.SetWordWrap(false); }},
        {"HorizontalAlignment", [](RichText& r, Bold&) { r.SetProperty(L"HorizontalAlignment", L"Center"); }},
        {"VerticalAlignment", [](RichText& r, Bold&) { r.SetProperty(L"VerticalAlignment", L"Bottom"); }},
        {"ShowAccelerator", [](RichText& r, Bold&) { r.SetShowAccelerator(true); }},
        {"the element's font", [](RichText& r, Bold&) { r.SetFontSize(12.0f); }},
        {"the element's colour", [](RichText& r, Bold&) { r.SetTextColor(ToColorValue(kRed)); }},
        {"disabling", [](RichText& r, Bold&) { r.SetDisabled(true); }},
        {"right to left", [](RichText& r, Bold&) { r.SetProperty(L"LayoutDirection", L"RightToLeft"); }},
        {"a range's text", [](RichText&, Bold& b) { b.SetText(L"Print "); }},
        {"a range's font", [](RichText&, Bold& b) { b.SetFontWeight(400); }},
        {"a range's colour", [](RichText&, Bold& b) { b.SetTextColor(ToColorValue(kBlue)); }},
        {"a new range", [](RichText& r, Bold&) { r.AddText(L" now"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Painting is what builds the formatter. GetExistingFormatter only reports it, so asking
        // after the change does not bring it back.
        rich.Paint(canvas.Dc(), nullptr, false);
        ASSERT_NE(nullptr, rich.GetExistingFormatter());
        c.change(rich, *bold);
        EXPECT_EQ(nullptr, rich.GetExistingFormatter());
    }
    rich.Paint(canvas.Dc(), nullptr, false);
    EXPECT_NE(nullptr, rich.GetExistingFormatter());
    rich.SetTextClipping(DT_END_ELLIPSIS);
    EXPECT_NE(nullptr, rich.GetExistingFormatter()) << "clipping only repaints";
}

TEST_F(RichTextTest, EachLayoutPropertyLaysOutAgainOrRepaintsAndReleasesOnlyAFormatterBuiltFromIt)
{
    // The element needs a real window here, because the pending layout is a state of the window.
    // The test above covers the formatter without one.
    window_ = std::make_unique<TestFrameWindow>(Rect(10, 10, 10 + kWidth, 10 + kHeight));
    auto* rich = new RichText;
    rich->AddChild(MakeRange<Bold>(L"Printer "));
    rich->AddChild(MakeRange<RichTextRange>(L"router"));
    ASSERT_EQ(kErrorNone, window_->AddChild(rich));
    ASSERT_TRUE(window_->Create());
    PumpMessages();
    DibCanvas canvas(kWidth, kHeight, 32);

    // The two flags are independent. The line limits lay out again but keep the formatter, the
    // alignments release it but only repaint, and TextClipping does neither.
    struct Case {
        const wchar_t* name;
        const wchar_t* value;
        bool laysOut;
        bool releasesFormatter;
    };
    const Case cases[] = {
        {L"TextClipping", L"WordEllipsis", false, false},
        {L"WordWrap", L"false", true, true},
        {L"HorizontalAlignment", L"Right", false, true},
        {L"VerticalAlignment", L"Center", false, true},
        {L"MinLines", L"2", true, false},
        {L"MaxLines", L"3", true, false},
        {L"ShowAccelerator", L"true", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name);
        rich->Paint(canvas.Dc(), nullptr, false);
        ASSERT_NE(nullptr, rich->GetExistingFormatter());
        // Confirms that the previous row has settled; otherwise a layout left over from it would
        // be credited to this property.
        ASSERT_FALSE(window_->IsLayoutPending());
        EXPECT_EQ(kErrorNone, rich->SetProperty(c.name, c.value));
        // Both flags must be read before the pump below, which carries out the pending layout and
        // may repaint, and a paint builds the formatter again.
        EXPECT_EQ(c.laysOut, window_->IsLayoutPending());
        EXPECT_EQ(c.releasesFormatter, rich->GetExistingFormatter() == nullptr);
        PumpMessages();
    }
}

TEST_F(RichTextTest, WithoutTextServicesSeveralRangesDrawAsOnePlainText)
{
    // Must be installed before the first paint, since that is when the formatter is built and asks
    // for the text services. TearDown restores the earlier function.
    SetCreateTextServicesForTesting(&CreateFailing);
    RichText rich;
    rich.SetTextColor(ToColorValue(kBlue));
    rich.AddChild(MakeRange<RichTextRange>(L"Printer ", kBlue));
    rich.AddChild(MakeRange<Bold>(L"router", kRed));
    rich.Arrange(Rect(0, 0, kWidth, kHeight));
    DibCanvas canvas(kWidth, kHeight, 32);
    rich.Paint(canvas.Dc(), nullptr, false);
    // The formatter and its helper still exist after the failure. HasTextServices is what tells
    // the usable case from the fallback.
    ASSERT_NE(nullptr, rich.GetExistingFormatter());
    EXPECT_FALSE(rich.GetExistingFormatter()->GetHelper()->HasTextServices());

    FontHolder font(rich);
    DibCanvas reference(kWidth, kHeight, 32);
    // The fallback drops the format of the ranges: the texts are joined and drawn in the element's
    // blue and regular font, so neither the bold weight nor the red of the second range appears.
    DrawTextInRect(reference.Dc(), L"Printer router", font.Get(), 0, ToColorValue(kBlue), 0, 0, 0, false, true,
        RECT {0, 0, kWidth, kHeight});
    EXPECT_TRUE(SamePixels(reference, canvas)) << "the element's own font and colour";
    rich.Measure(Size {kWidth, kHeight});
    // Measuring falls back in the same way, and the width is exact because it comes from one plain
    // measurement of the joined text.
    EXPECT_EQ(MeasureText(L"Printer router", nullptr, font.Get(), false, false).cx, rich.GetDesiredWidth());
}

TEST_F(RichTextTest, NothingPaintsWhenHiddenCollapsedEmptyOrClippedAway)
{
    RichText rich;
    rich.Arrange(Rect(0, 0, kWidth, kHeight));
    DibCanvas canvas(kWidth, kHeight, 32);
    rich.Paint(canvas.Dc(), nullptr, false);
    EXPECT_FALSE(HasInk(InkBounds(canvas, kWidth, kHeight))) << "no range";

    rich.AddChild(MakeRange<RichTextRange>(L"Ready "));
    rich.AddChild(MakeRange<Bold>(L"now"));
    rich.Paint(canvas.Dc(), nullptr, false);
    // Shows that this element does paint under normal conditions, so the blank results below have
    // a cause other than a broken setup.
    ASSERT_TRUE(HasInk(InkBounds(canvas, kWidth, kHeight)));

    // Lies wholly outside the 260 by 60 area of the element, so the clip and the content do not
    // meet.
    const Rect away(300, 300, 310, 310);
    canvas.Clear(kWhite);
    rich.Paint(canvas.Dc(), &away, false);
    EXPECT_FALSE(HasInk(InkBounds(canvas, kWidth, kHeight))) << "a clip that misses the content";

    // The canvas is not cleared again from here on. It is still blank after the clipped paint, so
    // any ink found would come from the paint just made.
    ASSERT_EQ(kErrorNone, rich.SetVisible(false));
    rich.Paint(canvas.Dc(), nullptr, false);
    EXPECT_FALSE(HasInk(InkBounds(canvas, kWidth, kHeight))) << "invisible";
    // Made visible again first, so that the last check depends on the collapsed state alone.
    ASSERT_EQ(kErrorNone, rich.SetVisible(true));
    ASSERT_EQ(kErrorNone, rich.SetCollapsed(true));
    rich.Paint(canvas.Dc(), nullptr, false);
    EXPECT_FALSE(HasInk(InkBounds(canvas, kWidth, kHeight))) << "collapsed";
}

TEST_F(RichTextTest, TheAccessKeyFocusesTheNextTabStopAndRangesFollowTheWindow)
{
    window_ = std::make_unique<TestFrameWindow>();
    auto* root = new VerticalPanel;
    auto* label = new RichText;
    auto* field = new ProbeElement;
    auto* other = new ProbeElement;
    label->AddChild(MakeRange<Bold>(L"Printer "));
    label->AddChild(MakeRange<RichTextRange>(L"&name"));
    ASSERT_EQ(kErrorNone, window_->AddChild(root));
    // The order is other, label, field. With a tab stop on both sides, the test can tell moving on
    // from the label apart from starting again at the first tab stop.
    ASSERT_EQ(kErrorNone, root->AddChild(other));
    ASSERT_EQ(kErrorNone, root->AddChild(label));
    ASSERT_EQ(kErrorNone, root->AddChild(field));
    other->SetIsTabStop(true);
    field->SetIsTabStop(true);
    ASSERT_TRUE(window_->Create());
    PumpMessages();
    ASSERT_NE(nullptr, label->GetHostWindow());
    // A range has no window of its own and reports the one that hosts its RichText, for both
    // ranges in the tree.
    EXPECT_EQ(label->GetHostWindow(), label->GetRange(0)->GetHostWindow());
    EXPECT_EQ(label->GetHostWindow(), label->GetRange(1)->GetHostWindow());

    other->SetFocus();
    ASSERT_EQ(other, GetFocusElement());
    label->OnAccessKey();
    EXPECT_EQ(other, GetFocusElement()) << "without ShowAccelerator the key does nothing";

    label->SetShowAccelerator(true);
    // The first range has no mark, so the key comes from the second one, &name, in upper case.
    EXPECT_EQ(L'N', label->GetAccessKey());
    label->SetDisabled(true);
    label->OnAccessKey();
    EXPECT_EQ(other, GetFocusElement()) << "a disabled label does nothing";
    label->SetDisabled(false);
    label->OnAccessKey();
    EXPECT_EQ(field, GetFocusElement()) << "the control after the label";

    // Index 1 is the label, between other and field. The unique_ptr takes it over, so label stays
    // valid for the check that follows.
    std::unique_ptr<Element> removed(root->RemoveChild(1));
    EXPECT_EQ(nullptr, label->GetRange(0)->GetHostWindow()) << "out of the window with the element";
}

TEST_F(RichTextTest, DeletingATreeDeletesEveryRangeAndGivesTheGdiObjectsBack)
{
    DibCanvas canvas(kWidth, kHeight, 32);
    // Runs the whole life of one element: create by name, fill, measure, arrange, paint and
    // delete. Odd numbers use Bold and even ones Underline, and multiples of three turn on the
    // accelerator, so 1, 2, 3 and 6 cover the four combinations.
    auto cycle = [&canvas](int i) {
        auto* rich = static_cast<RichText*>(GetElementFactory(L"RichText")());
        rich->AddText(L"&Printer ");
        // The factory gives an empty range, which takes index 1 after the one that AddText made.
        // Its text is set through GetRange without knowing which kind it is.
        rich->AddChild(GetElementFactory(i % 2 ? L"Bold" : L"Underline")());
        rich->GetRange(1)->SetText(L"router");
        rich->SetShowAccelerator(i % 3 == 0);
        rich->Measure(Size {kWidth, kHeight});
        rich->Arrange(Rect(0, 0, kWidth, kHeight));
        rich->Paint(canvas.Dc(), nullptr, false);
        // Only the RichText is deleted; the live element count then proves that it deleted both
        // ranges with it.
        delete rich;
    };
    const int32_t liveBefore = GetLiveElementCount();
    cycle(0);  // the first realised fonts and the text services' own caches
    EXPECT_EQ(liveBefore, GetLiveElementCount());
    const DWORD before = tesk_test::CountGdiObjects();
    // Repeating the cycle makes a small leak visible: one object lost per pass would raise the
    // count by 20. The comparison is exact, so nothing may be left behind.
    for (int i = 1; i <= 20; ++i)
        cycle(i);
    EXPECT_EQ(before, tesk_test::CountGdiObjects());
    EXPECT_EQ(liveBefore, GetLiveElementCount());
}

}  // namespace
}  // namespace tesk
