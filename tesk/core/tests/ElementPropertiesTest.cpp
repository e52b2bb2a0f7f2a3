/*
 * Feeds property text into an Element through SetProperty and compares what comes out: the text
 * from GetProperty, the typed getters, the flag word, and the sizes and rectangles of layout. The
 * tests share no elements, so their order does not matter. The first ones pin the text formats,
 * the defaults and the error codes. The last two carry parsed paddings and limits on into Measure,
 * Arrange and GetContentRect.
 */
#include "tesk/core/elements/Element.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/TestElements.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace tesk {
namespace {

// A failed read is reported with the property's name but does not stop the test. The returned
// string is a copy, because the local WideString dies with the call.
std::wstring Read(Element& element, const wchar_t* name)
{
    WideString out;
    EXPECT_TRUE(element.GetProperty(name, out)) << name;
    return out.CStr();
}

TEST(ElementProperties, TableRoundTrips)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* text;
        int32_t code;
        const wchar_t* readBack;
    };
    // A row with code 4 was refused, so its last column is the default: "True" reads back as true
    // only because elements start visible. Accepted numbers read back in decimal (0x20 is 2 * 16 =
    // 32), while the @ prefix is kept.
    const Case cases[] = {
        {L"Id", L"okButton", 0, L"okButton"},
        {L"HideContentsFromOutsideSearchers", L"true", 0, L"true"},
        {L"PaddingLeft", L"@5", 0, L"@5"},
        {L"PaddingTop", L"7", 0, L"7"},
        {L"PaddingRight", L"0x20", 0, L"32"},
        {L"PaddingBottom", L"-1", 4, L"0"},
        {L"PaddingLeft", L"", 4, L"0"},
        {L"FillHorizontal", L"true", 0, L"true"},
        {L"FillVertical", L"false", 0, L"false"},
        {L"MinWidth", L"10", 0, L"10"},
        {L"MinHeight", L"@3", 0, L"@3"},
        {L"MaxWidth", L"2147483647", 0, L"2147483647"},
        {L"MaxHeight", L"100", 0, L"100"},
        {L"Visible", L"  true", 0, L"true"},
        {L"Visible", L"True", 4, L"true"},
        {L"Visible", L"false", 0, L"false"},
        {L"Disabled", L"true", 0, L"true"},
        {L"Collapsed", L"true", 0, L"true"},
        {L"LayoutDirection", L"RightToLeft", 0, L"RightToLeft"},
        {L"LayoutDirection", L"Sideways", 4, L"Inherited"},
        {L"IsTabStop", L"true", 0, L"true"},
        {L"HasInitialFocus", L"true", 0, L"true"},
        {L"Cursor", L"Hand", 0, L"Hand"},
        {L"Cursor", L"hand", 4, L"Default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.name) + L" = \"" + c.text + L"\"");
        // A new element for each row, since PaddingLeft, Visible, LayoutDirection and Cursor occur
        // more than once and an earlier value would hide the default that a refused row must show.
        Element element;
        EXPECT_EQ(c.code, element.SetProperty(c.name, c.text));
        EXPECT_EQ(c.readBack, Read(element, c.name));
    }
}

TEST(ElementProperties, DefaultsReadBack)
{
    Element element;
    EXPECT_EQ(L"", Read(element, L"Id"));
    EXPECT_EQ(L"true", Read(element, L"Visible"));
    EXPECT_EQ(L"false", Read(element, L"Disabled"));
    EXPECT_EQ(L"2147483647", Read(element, L"MaxWidth"));
    EXPECT_EQ(L"0", Read(element, L"MinHeight"));
    EXPECT_EQ(L"Inherited", Read(element, L"LayoutDirection"));
    EXPECT_EQ(L"Default", Read(element, L"Cursor"));
    // An element without a parent counts as effectively visible.
    EXPECT_EQ(kFlagVisible | kFlagEffectivelyVisible, element.GetFlags());
}

TEST(ElementProperties, TypedValues)
{
    Element element;
    ASSERT_EQ(0, element.SetProperty(L"PaddingLeft", L"@5"));
    // The @ form is stored as a negative number, so @5 becomes -5. The pixel sum turns it back
    // into 5, the right padding being 0.
    EXPECT_EQ(-5, element.GetPaddingLeft().GetValue());
    EXPECT_EQ(5, element.GetHorizontalPaddingPixels());
    ASSERT_EQ(0, element.SetProperty(L"MaxWidth", L"2147483647"));
    // The largest 32-bit value means "no limit", which is why MaxWidth also reads back as
    // 2147483647 by default.
    EXPECT_EQ(Dimension(Dimension::kUnbounded), element.GetMaxWidth());
    ASSERT_EQ(0, element.SetProperty(L"Cursor", L"Hand"));
    EXPECT_EQ(32649, element.GetCursor());
    ASSERT_EQ(0, element.SetProperty(L"FillHorizontal", L"true"));
    ASSERT_EQ(0, element.SetProperty(L"IsTabStop", L"true"));
    ASSERT_EQ(0, element.SetProperty(L"HideContentsFromOutsideSearchers", L"true"));
    // Compares the whole flag word, so a setter that touched one bit too many would fail here as
    // well.
    EXPECT_EQ(kFlagVisible | kFlagEffectivelyVisible | kFlagFillHorizontal | kFlagIsTabStop |
            kFlagHideContentsFromOutsideSearchers,
        element.GetFlags());
}

TEST(ElementProperties, IdIsSetOnce)
{
    Element element;
    EXPECT_EQ(0, element.SetProperty(L"Id", L"first"));
    EXPECT_EQ(kErrorSetOnlyOnce, element.SetProperty(L"Id", L"second"));
    EXPECT_STREQ(L"first", element.GetId());
    // Names are matched by case: "id" is an unknown property, not a second attempt at Id.
    EXPECT_EQ(kErrorNoSuchProperty, element.SetProperty(L"id", L"third"));
}

TEST(ElementProperties, VisibleReadsTheOwnFlagNotTheEffectiveOne)
{
    // Declared before the panel, so that it outlives the elements holding it.
    tesk_test::Journal journal;
    tesk_test::TestPanel parent("parent", journal);
    auto* child = new tesk_test::RecordingElement("child", journal);
    ASSERT_EQ(0, parent.AddChild(child));
    ASSERT_EQ(0, parent.SetProperty(L"Visible", L"false"));
    // Hiding the parent clears only the child's effective flag. The child's own flag stays set,
    // and that is the one the property reports.
    EXPECT_FALSE(child->HasFlag(kFlagEffectivelyVisible));
    EXPECT_EQ(L"true", Read(*child, L"Visible"));
    EXPECT_EQ(L"false", Read(parent, L"Visible"));
}

TEST(ElementProperties, UnknownAndWriteOnlyNames)
{
    Element element;
    WideString out(L"untouched");
    // ToolTipText is a listed property that cannot be read, and "visible" differs from a real name
    // only by case. A failed read must leave the caller's string as it was.
    for (const wchar_t* name : {L"ToolTipText", L"NoSuchProperty", L"visible", L""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(element.GetProperty(name, out));
        EXPECT_STREQ(L"untouched", out.CStr());
    }
    EXPECT_EQ(kErrorNoSuchProperty, element.SetProperty(L"NoSuchProperty", L"1"));
}

TEST(ElementProperties, EnumeratesTheTableInOrder)
{
    const wchar_t* const expected[] = {L"Id", L"HideContentsFromOutsideSearchers", L"PaddingLeft", L"PaddingTop",
        L"PaddingRight", L"PaddingBottom", L"FillHorizontal", L"FillVertical", L"MinWidth", L"MinHeight", L"MaxWidth",
        L"MaxHeight", L"Visible", L"Disabled", L"Collapsed", L"LayoutDirection", L"IsTabStop", L"HasInitialFocus",
        L"Cursor", L"ToolTipText", L"FontName", L"FontSize", L"FontWeight", L"Italic", L"Underline", L"TextColor",
        L"DisabledTextColor", L"HighlightedTextColor"};
    Element element;
    PointerArray names;
    element.EnumPropertyNames(names);
    // Must stop the test on a mismatch: the loop below indexes expected by the returned count and
    // would run past its end.
    ASSERT_EQ(static_cast<int32_t>(sizeof(expected) / sizeof(expected[0])), names.GetCount());
    for (int32_t i = 0; i < names.GetCount(); ++i)
        EXPECT_STREQ(expected[i], static_cast<const wchar_t*>(names.At(i)));
    names.FreeStorage();
}

TEST(ElementProperties, SizesFromMarkupSaturateInsteadOfWrapping)
{
    Element element;
    // 0x7FFFFFF0 is 2147483632. Two of them add up to 4294967264, which would wrap to -32 in 32
    // bits, so the sum has to stop at INT_MAX.
    ASSERT_EQ(0, element.SetProperty(L"PaddingLeft", L"0x7FFFFFF0"));
    ASSERT_EQ(0, element.SetProperty(L"PaddingRight", L"@0x7FFFFFF0"));
    ASSERT_EQ(0, element.SetProperty(L"PaddingTop", L"2147483646"));
    ASSERT_EQ(0, element.SetProperty(L"PaddingBottom", L"2147483646"));
    ASSERT_EQ(0, element.SetProperty(L"MinWidth", L"2147483647"));
    EXPECT_EQ(INT_MAX, element.GetHorizontalPaddingPixels());
    EXPECT_EQ(INT_MAX, element.GetVerticalPaddingPixels());

    const Size desired = element.ContentToDesiredSize(Size {0, 0});
    EXPECT_EQ(INT_MAX, desired.width);
    EXPECT_EQ(INT_MAX, desired.height);
    // Padding larger than the space leaves a content size of 0, not a negative one.
    const Size content = element.AvailableToContentSize(Size {100, 100});
    EXPECT_EQ(0, content.width);
    EXPECT_EQ(0, content.height);

    element.Arrange(Rect(100, 100, 200, 200));
    Rect rect;
    element.GetContentRect(rect);
    EXPECT_EQ(INT_MAX, rect.left) << "no wrap to a negative edge";
    EXPECT_EQ(INT_MAX, rect.top);
    EXPECT_TRUE(rect.IsEmpty());
}

TEST(ElementProperties, LayoutOfPaddingAndLimits)
{
    Element element;
    ASSERT_EQ(0, element.SetProperty(L"PaddingLeft", L"@5"));
    ASSERT_EQ(0, element.SetProperty(L"PaddingTop", L"2"));
    ASSERT_EQ(0, element.SetProperty(L"PaddingRight", L"3"));
    ASSERT_EQ(0, element.SetProperty(L"MinWidth", L"50"));
    ASSERT_EQ(0, element.SetProperty(L"MaxWidth", L"30"));
    element.Measure(Size {200, 200});
    // Empty content is raised to the minimum 50, cut to the maximum 30, and only then gets the
    // padding 5 + 3. The limits thus apply to the content without its padding.
    EXPECT_EQ(30 + 8, element.GetDesiredWidth()) << "a maximum below the minimum wins";
    EXPECT_EQ(2, element.GetDesiredHeight());

    element.Arrange(Rect(10, 10, 110, 60));
    Rect content;
    element.GetContentRect(content);
    // Left is 10 + 5, top 10 + 2, right 110 - 3, and bottom stays 60. The maximum width of 30 does
    // not narrow the arranged rectangle.
    EXPECT_EQ(15, content.left);
    EXPECT_EQ(12, content.top);
    EXPECT_EQ(107, content.right);
    EXPECT_EQ(60, content.bottom);

    ASSERT_EQ(0, element.SetProperty(L"LayoutDirection", L"RightToLeft"));
    element.GetContentRect(content);
    // Left is now 10 + 3 and right 110 - 5. No second Arrange is needed for the new direction to
    // show.
    EXPECT_EQ(13, content.left) << "mirrored: the left padding is taken from the right edge";
    EXPECT_EQ(105, content.right);

    ASSERT_EQ(0, element.SetProperty(L"Collapsed", L"true"));
    element.Measure(Size {200, 200});
    // Collapsing drops the padding too, not just the content.
    EXPECT_EQ(0, element.GetDesiredWidth());
    EXPECT_EQ(0, element.GetDesiredHeight());
}

}  // namespace
}  // namespace tesk
