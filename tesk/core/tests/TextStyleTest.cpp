/*
 * Checks how font and text colour settings travel through a tree of elements. A fixture builds a
 * chain of three panels, and each test sets properties at one level and reads them at a lower one.
 * A lookup takes each member from the nearest element that has set it, and from built-in defaults
 * if none has. One journal shared by the three panels shows who was notified and in what order, so
 * tests clear it before a step whose notifications they compare.
 */
#include "tesk/core/graphics/TextStyle.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/ApplicationScope.h"
#include "tesk/core/tests/TestElements.h"

#include <gtest/gtest.h>

#include <string>

namespace tesk {
namespace {

using tesk_test::Journal;
using tesk_test::TestPanel;

// Reads through the textual property interface, so the conversion from stored value to text is
// tested along with the inheritance. A failed lookup marks the test as failed, with the property
// name, but does not stop it.
std::wstring Read(Element& element, const wchar_t* name)
{
    WideString out;
    EXPECT_TRUE(element.GetProperty(name, out)) << name;
    return out.CStr();
}

// Records the font and colour notifications on top of the tree ones.
class StyledPanel : public TestPanel {
public:
    using TestPanel::TestPanel;
    void OnFontChanged() override
    {
        // Recorded before the base call, so an element's own entry comes ahead of whatever that
        // call goes on to record. The expected journals rely on this ancestor-first order.
        Record("FontChanged");
        TestPanel::OnFontChanged();
    }
    void OnTextColorChanged() override
    {
        Record("TextColorChanged");
        TestPanel::OnTextColorChanged();
    }
};

class TextStyleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(application_.IsInitialized());
        grandparent_ = new StyledPanel("grandparent", journal_);
        parent_ = new StyledPanel("parent", journal_);
        child_ = new StyledPanel("child", journal_);
        ASSERT_EQ(0, grandparent_->AddChild(parent_));
        ASSERT_EQ(0, parent_->AddChild(child_));
        // Building the tree leaves entries of its own; dropping them lets each test compare the
        // journal with exactly what it caused.
        journal_.clear();
    }
    // Deleting the root is enough, because parent_ and child_ were handed over through AddChild.
    // It happens here, before the members are destroyed, so the panels go while the journal and
    // the application still exist.
    void TearDown() override { delete grandparent_; }

    // Colour names the styles resolve build a list that the clean-up frees.
    tesk_test::ApplicationScope application_;
    Journal journal_;
    StyledPanel* grandparent_ = nullptr;
    StyledPanel* parent_ = nullptr;
    StyledPanel* child_ = nullptr;
};

TEST_F(TextStyleTest, UnsetMembersComeFromTheNearestAncestorOrTheDefaults)
{
    EXPECT_STREQ(L"MS Shell Dlg", child_->GetFontName());
    EXPECT_EQ(9.0f, child_->GetFontSize());
    EXPECT_EQ(ColorValue::System(COLOR_WINDOWTEXT), child_->GetTextColor());
    EXPECT_EQ(ColorValue::System(COLOR_GRAYTEXT), child_->GetDisabledTextColor());
    EXPECT_EQ(ColorValue::System(COLOR_HIGHLIGHTTEXT), child_->GetHighlightedTextColor());
    EXPECT_EQ(nullptr, child_->GetTextStyle()) << "no block until something is set";

    // Face and size are set at different levels on purpose: the child has to combine them member
    // by member, taking the face from two levels up, the size from one level up and the weight,
    // 400, from the defaults.
    ASSERT_EQ(0, grandparent_->SetProperty(L"FontName", L"Verdana"));
    ASSERT_EQ(0, parent_->SetProperty(L"FontSize", L"12"));
    EXPECT_STREQ(L"Verdana", child_->GetFontName());
    EXPECT_EQ(12.0f, child_->GetFontSize());
    EXPECT_EQ(400, child_->GetFontWeight());
    EXPECT_EQ(L"Verdana", Read(*child_, L"FontName"));
    EXPECT_EQ(L"12", Read(*child_, L"FontSize"));
    EXPECT_EQ(L"Normal", Read(*child_, L"FontWeight"));
    // Reading inherited values must not give the child a block of its own, or it would stop being
    // a plain pass-through.
    EXPECT_EQ(nullptr, child_->GetTextStyle());
    // Notifications reach the element and everything below it.
    EXPECT_EQ((Journal {"grandparent.FontChanged", "parent.FontChanged", "child.FontChanged", "parent.FontChanged",
                  "child.FontChanged"}),
        journal_);

    journal_.clear();
    // A colour change raises only the colour notification. The grandparent is absent from the
    // journal because notifications go down from the changed element, not up.
    ASSERT_EQ(0, parent_->SetProperty(L"TextColor", L"#102030"));
    EXPECT_EQ(L"#102030", Read(*child_, L"TextColor"));
    EXPECT_EQ((Journal {"parent.TextColorChanged", "child.TextColorChanged"}), journal_);
}

TEST_F(TextStyleTest, ThePresenceBitDecidesNotTheValue)
{
    ASSERT_EQ(0, parent_->SetProperty(L"Italic", L"true"));
    EXPECT_TRUE(child_->GetItalic());
    // An explicit false has to hide the parent's true. If the lookup treated false as unset, the
    // child would read true here.
    ASSERT_EQ(0, child_->SetProperty(L"Italic", L"false"));
    EXPECT_FALSE(child_->GetItalic());
    EXPECT_EQ(L"false", Read(*child_, L"Italic"));

    ASSERT_EQ(0, parent_->SetProperty(L"FontName", L""));
    EXPECT_STREQ(L"", child_->GetFontName()) << "an empty face is present and inherited";
    // HasAll asks for every bit in the mask. The parent has set face and italic but no size, so
    // the first mask passes and the second fails although its face bit is there.
    EXPECT_TRUE(parent_->GetTextStyle()->HasAll(kTextStyleFace | kTextStyleItalic));
    EXPECT_FALSE(parent_->GetTextStyle()->HasAll(kTextStyleFace | kTextStyleSize));
}

TEST_F(TextStyleTest, PropertySettersRefuseBadValues)
{
    EXPECT_EQ(kErrorInvalidValue, child_->SetProperty(L"FontSize", L"0"));
    EXPECT_EQ(kErrorInvalidValue, child_->SetProperty(L"FontSize", L"-3"));
    EXPECT_EQ(kErrorInvalidValue, child_->SetProperty(L"FontSize", L"big"));
    EXPECT_EQ(nullptr, child_->GetTextStyle()) << "refused before the block is made";
    // Names are matched with their case: "bold" and "red" are refused, while "Bold" below and
    // "Red" in a later test are accepted.
    EXPECT_EQ(kErrorInvalidValue, child_->SetProperty(L"FontWeight", L"bold"));
    EXPECT_EQ(kErrorInvalidValue, child_->SetProperty(L"TextColor", L"red"));
    EXPECT_EQ(kErrorInvalidValue, child_->SetProperty(L"Underline", L"yes"));
    EXPECT_EQ(nullptr, child_->GetTextStyle());
    // A refused value changes nothing, so nobody may be notified either.
    EXPECT_TRUE(journal_.empty());

    EXPECT_EQ(0, child_->SetProperty(L"FontWeight", L"Bold"));
    EXPECT_EQ(L"Bold", Read(*child_, L"FontWeight"));
    EXPECT_EQ(0, child_->SetProperty(L"Underline", L"true"));
    EXPECT_TRUE(child_->GetUnderline());
    EXPECT_EQ(0, child_->SetProperty(L"HighlightedTextColor", L"Transparent"));
    EXPECT_EQ(L"Transparent", Read(*child_, L"HighlightedTextColor"));
    EXPECT_EQ(0, child_->SetProperty(L"DisabledTextColor", L"SysGrayText"));
    EXPECT_EQ(L"SysGrayText", Read(*child_, L"DisabledTextColor"));
    // TextColor was never set on the chain, so the text form of the default system colour comes
    // back.
    EXPECT_EQ(L"SysWindowText", Read(*child_, L"TextColor"));
    // The direct setter has no error code to return. It keeps any positive size as given, however
    // large.
    child_->SetFontSize(1e30f);
    EXPECT_EQ(1e30f, child_->GetFontSize()) << "stored; the font height is limited when the font is made";
}

TEST_F(TextStyleTest, InheritedFontFillsOnlyTheRequestedMembers)
{
    ASSERT_EQ(0, grandparent_->SetProperty(L"FontName", L"Verdana"));
    ASSERT_EQ(0, parent_->SetProperty(L"FontSize", L"14"));
    ASSERT_EQ(0, child_->SetProperty(L"FontWeight", L"Light"));

    // The request starts with marker values found nowhere in the tree, so a member that is
    // overwritten without being asked for shows up at once.
    FontSpec request;
    request.face = L"Mine";
    request.size = 3.0f;
    request.weight = 1;
    child_->GetInheritedFont(&request, kTextStyleSize);
    EXPECT_STREQ(L"Mine", request.face);
    EXPECT_EQ(14.0f, request.size);
    EXPECT_EQ(1, request.weight);

    // The wider mask now replaces the markers: the face comes from the grandparent, and the
    // child's own "Light" reads as 300.
    child_->GetInheritedFont(&request, 0x1F);
    EXPECT_STREQ(L"Verdana", request.face);
    EXPECT_EQ(300, request.weight);
    EXPECT_FALSE(request.italic);

    FontSpec defaults;
    defaults.weight = 5;
    defaults.italic = true;
    // The grandparent has set only a face and has no parent, so both requested members fall
    // through to the defaults, which must overwrite the 5 and the true.
    grandparent_->GetInheritedFont(&defaults, kTextStyleWeight | kTextStyleItalic);
    EXPECT_EQ(400, defaults.weight);
    EXPECT_FALSE(defaults.italic);
    // A null request has to be tolerated; the check is simply that the call returns.
    child_->GetInheritedFont(nullptr, 0x1F);
}

TEST_F(TextStyleTest, EffectiveTextColourFollowsHighlightThenDisabled)
{
    ASSERT_EQ(0, grandparent_->SetProperty(L"TextColor", L"Red"));
    ASSERT_EQ(0, grandparent_->SetProperty(L"DisabledTextColor", L"Gray"));
    ASSERT_EQ(0, grandparent_->SetProperty(L"HighlightedTextColor", L"Blue"));
    // The numbers are COLORREF values with red in the lowest byte, so Red is 0xFF and Blue is
    // 0xFF0000.
    EXPECT_EQ(ColorValue(0xFF), child_->GetEffectiveTextColor(false));
    EXPECT_EQ(ColorValue(0xFF0000), child_->GetEffectiveTextColor(true));
    // Only the parent is disabled. The child still switches to the disabled colour, so the state
    // counts for everything below the disabled element.
    ASSERT_EQ(0, parent_->SetDisabled(true));
    EXPECT_EQ(ColorValue(0x808080), child_->GetEffectiveTextColor(false));
    EXPECT_EQ(ColorValue(0xFF0000), child_->GetEffectiveTextColor(true)) << "highlight wins over disabled";
}

// Unlike the property path, which refuses "0" and "-3", the direct setter replaces such sizes with
// 9 and still marks the size as present. HasAll(0) holds because an empty mask asks for nothing.
TEST(TextStyle, SizesOfZeroOrLessAreStoredAsNine)
{
    TextStyle style;
    style.SetFontSize(0.0f);
    EXPECT_EQ(9.0f, style.GetFontSize());
    style.SetFontSize(-2.0f);
    EXPECT_EQ(9.0f, style.GetFontSize());
    EXPECT_TRUE(style.HasAll(kTextStyleSize));
    EXPECT_TRUE(style.HasAll(0));
}

}  // namespace
}  // namespace tesk
