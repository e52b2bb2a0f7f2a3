/*
 * Drives radio buttons and tab buttons through a test window with simulated keys, mouse messages
 * and direct calls, and checks selection, focus, notifications and painted pixels. The tests build
 * small element trees, give buttons a group id and read back which of them are selected.
 * Notifications that reach the root are recorded in its journal, so an empty journal proves
 * silence and its entries prove order. The painting tests draw one button on a memory canvas and
 * compare single pixels, or a whole glyph with a drawing by the theme. The last test swaps
 * process-wide handlers and has to put them back before it ends.
 */
#include "tesk/controls/buttons/RadioButton.h"
#include "tesk/controls/tests/ButtonTestSupport.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/TextDrawing.h"
#include "tesk/core/graphics/TextStyle.h"
#include "tesk/core/graphics/ThemeHandle.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/DibCanvas.h"
#include "tesk/core/windows/NavigationControls.h"

#include <gtest/gtest.h>
#include <oleacc.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::DibCanvas;
using tesk_test::kControlWindowPlacement;

class RadioButtonTest : public tesk_test::ControlsTest {
protected:
    // The id doubles as the caption, so a button is recognised by the same word in the journal, in
    // Selected and on screen. An empty group is passed on like any other value.
    RadioButton* AddRadio(const wchar_t* id, const wchar_t* group, Element* parent = nullptr)
    {
        Element* element = Add(L"RadioButton", id, parent);
        RadioButton* radio = element ? element->AsRadioButton() : nullptr;
        EXPECT_NE(nullptr, radio);
        if (radio) {
            EXPECT_EQ(kErrorNone, radio->SetProperty(L"RadioGroupId", group));
            EXPECT_EQ(kErrorNone, radio->SetProperty(L"Text", id));
        }
        return radio;
    }
    Element* AddPanel(const wchar_t* id, Element* parent = nullptr) { return Add(L"VerticalPanel", id, parent); }
    // Joins the ids of the selected buttons in the order of the argument list, not of the tree:
    // with a3 and n1 selected the result is "a3n1". Each call also checks that every listed button
    // is a tab stop exactly when it is selected, so comparing the string tests both rules.
    std::string Selected(std::initializer_list<RadioButton*> radios)
    {
        std::string names;
        for (RadioButton* radio : radios) {
            if (radio->GetSelected())
                names += tesk_test::Narrow(radio->GetId());
            EXPECT_EQ(radio->GetSelected(), radio->GetIsTabStop()) << "only the selected button is a tab stop";
        }
        return names;
    }
};

TEST_F(RadioButtonTest, PropertiesRoundTrip)
{
    RadioButton* radio = AddRadio(L"r", L"");
    EXPECT_FALSE(radio->GetIsTabStop());
    struct Case {
        const wchar_t* name;
        const wchar_t* defaultText;
        const wchar_t* value;
    };
    const Case cases[] = {
        {L"Selected", L"false", L"true"},
        {L"RadioGroupId", L"", L"Colours"},
        {L"LooksLikeButton", L"false", L"true"},
        {L"RadioMarkImageId", L"", L"*Marks"},
        {L"RadioMarkTextPadding", L"6", L"0"},
    };
    // The button's own five properties come first, in the order of the table, and the inherited
    // ones follow from Text on. A new own property placed before Text shifts these indexes.
    PointerArray names;
    radio->EnumPropertyNames(names);
    // The loop and the line after it read the entries 0 to 5, so at least six names must exist
    // before they are read.
    ASSERT_GT(names.GetCount(), 5);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_STREQ(cases[i].name, static_cast<const wchar_t*>(names.At(i)));
    EXPECT_STREQ(L"Text", static_cast<const wchar_t*>(names.At(5)));
    // The values set here stay set, so after the loop the button is selected. The tab stop and the
    // accessible state below rely on that.
    for (const Case& c : cases) {
        SCOPED_TRACE(tesk_test::Narrow(c.name));
        WideString text;
        ASSERT_TRUE(radio->GetProperty(c.name, text));
        EXPECT_STREQ(c.defaultText, text.CStr());
        ASSERT_EQ(kErrorNone, radio->SetProperty(c.name, c.value));
        ASSERT_TRUE(radio->GetProperty(c.name, text));
        EXPECT_STREQ(c.value, text.CStr());
    }
    EXPECT_TRUE(radio->GetIsTabStop());
    EXPECT_EQ(ROLE_SYSTEM_RADIOBUTTON, radio->GetAccessibleRole());
    EXPECT_TRUE(radio->GetAccessibleState() & STATE_SYSTEM_CHECKED);
    // A value that is not a number is refused with an error code.
    EXPECT_EQ(kErrorInvalidValue, radio->SetProperty(L"RadioMarkTextPadding", L"x"));
}

TEST_F(RadioButtonTest, GroupsSpanNestedPanelsOfOneTree)
{
    // Members of group A sit at three places: a1 in outer, a2 one panel deeper and a3 outside
    // both. The buttons with an empty group id are spread in the same way, so a search among
    // siblings alone would fail here.
    Element* outer = AddPanel(L"outer");
    RadioButton* a1 = AddRadio(L"a1", L"A", outer);
    Element* inner = AddPanel(L"inner", outer);
    RadioButton* a2 = AddRadio(L"a2", L"A", inner);
    RadioButton* a3 = AddRadio(L"a3", L"A");
    RadioButton* n1 = AddRadio(L"n1", L"");
    RadioButton* n2 = AddRadio(L"n2", L"", inner);

    ASSERT_EQ(kErrorNone, a1->SetProperty(L"Selected", L"true"));
    ASSERT_EQ(kErrorNone, n1->SetProperty(L"Selected", L"true"));
    EXPECT_EQ("a1n1", Selected({a1, a2, a3, n1, n2}));
    ASSERT_EQ(kErrorNone, a3->SetProperty(L"Selected", L"true"));
    EXPECT_EQ("a3n1", Selected({a1, a2, a3, n1, n2})) << "a3 clears a1 across panels, not n1";
    ASSERT_EQ(kErrorNone, n2->SetSelected(true));
    EXPECT_EQ("a3n2", Selected({a1, a2, a3, n1, n2})) << "buttons without a group id form one group";
    EXPECT_TRUE(root_->journal.empty()) << "setting Selected raises no notification";

    // A click raises the notification, also on a button already selected.
    a3->OnClick();
    // The second click changes no selection, yet it has to add a second journal entry.
    a3->OnClick();
    EXPECT_EQ(std::vector<std::string>({"RadioSelected a3", "RadioSelected a3"}), root_->journal);

    // Changing the group of a selected button leaves both groups as they are.
    ASSERT_EQ(kErrorNone, a3->SetProperty(L"RadioGroupId", L""));
    // Now a3 and n2 are both selected within one group, the one state in which a group shows two
    // selected buttons. Selecting n1 afterwards has to clear both and not just the first one
    // found.
    EXPECT_EQ("a3n2", Selected({a1, a2, a3, n1, n2}));
    ASSERT_EQ(kErrorNone, n1->SetSelected(true));
    EXPECT_EQ("n1", Selected({a1, a2, a3, n1, n2})) << "until the next selection in the new group";

    // Another tree is another world.
    VerticalPanel elsewhere;
    // Ownership goes to the panel once AddChild succeeds, so the button is not deleted here.
    auto* stranger = new RadioButton;
    ASSERT_EQ(kErrorNone, elsewhere.AddChild(stranger));
    ASSERT_EQ(kErrorNone, stranger->SetSelected(true));
    EXPECT_TRUE(n1->GetSelected());
    // n1 is already selected, so it is cleared first to make the next call a real change. Its
    // sweep over the group with the empty id must not reach the stranger, which has the same group
    // id in another tree.
    ASSERT_EQ(kErrorNone, n1->SetSelected(false));
    ASSERT_EQ(kErrorNone, n1->SetSelected(true));
    EXPECT_TRUE(stranger->GetSelected());
}

TEST_F(RadioButtonTest, ArrowKeysMoveTheSelectionWithinTheGroup)
{
    Element* first = AddPanel(L"first");
    ASSERT_EQ(kErrorNone, first->SetIsTabStop(true));
    // The panel has no content, so the minimum height gives it an area in the layout.
    ASSERT_EQ(kErrorNone, first->SetProperty(L"MinHeight", L"4"));
    Element* outer = AddPanel(L"outer");
    RadioButton* a1 = AddRadio(L"a1", L"A", outer);
    RadioButton* b1 = AddRadio(L"b1", L"B", outer);
    Element* inner = AddPanel(L"inner", outer);
    RadioButton* a2 = AddRadio(L"a2", L"A", inner);
    RadioButton* a3 = AddRadio(L"a3", L"A");
    RadioButton* a4 = AddRadio(L"a4", L"A");
    RadioButton* alone = AddRadio(L"alone", L"C");
    ShowWindow();
    ASSERT_EQ(kErrorNone, a2->SetSelected(true));

    // Tab goes to the selected member: the group's only tab stop.
    first->SetFocus();
    EXPECT_TRUE(PreTranslate(WM_KEYDOWN, VK_TAB));
    ASSERT_EQ(a2, GetFocusElement());
    // Disabled only after the Tab check. From here on the arrows have to step over a3 in both
    // directions.
    ASSERT_EQ(kErrorNone, a3->SetDisabled(true));

    struct Case {
        WPARAM key;
        const char* focusAfter;
    };
    // The rows form one walk: each starts where the previous one ended, beginning at a2. The
    // document order of the group is a1, a2, a3, a4, so the last row goes from a4 up past the
    // disabled a3 to a2.
    const Case cases[] = {
        {VK_DOWN, "a4"},   // a3 is disabled
        {VK_RIGHT, "a1"},  // wraps to the first member in document order
        {VK_DOWN, "a2"},   // into the nested panel, past b1 of another group
        {VK_UP, "a1"},
        {VK_LEFT, "a4"},  // wraps backwards
        {VK_UP, "a2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focusAfter);
        // Emptied for each key, so that the comparison below proves exactly one notification per
        // arrow and none from the key's release.
        root_->journal.clear();
        Key(WM_KEYDOWN, c.key);
        Key(WM_KEYUP, c.key);
        Element* focus = GetFocusElement();
        ASSERT_NE(nullptr, focus);
        EXPECT_EQ(c.focusAfter, tesk_test::Narrow(focus->GetId()));
        EXPECT_EQ(std::string(c.focusAfter), Selected({a1, a2, a3, a4}));
        EXPECT_EQ(std::vector<std::string>({std::string("RadioSelected ") + c.focusAfter}), root_->journal);
    }
    // The walk passed b1 in the tree several times, and a member of another group must stay
    // untouched.
    EXPECT_FALSE(b1->GetSelected());

    // A group of one: the arrow is handled and nothing moves.
    alone->SetFocus();
    EXPECT_TRUE(alone->GetSelected()) << "focus from outside a click selects";
    // False means that the key was handled, true that it was not. A lone member still handles the
    // arrow.
    EXPECT_FALSE(alone->OnKeyDown(VK_DOWN, 0, alone));
    EXPECT_EQ(alone, GetFocusElement());
    EXPECT_TRUE(alone->OnKeyDown('X', 0, alone)) << "other keys are not handled";
}

TEST_F(RadioButtonTest, AMousePressSelectsOnlyWhenReleasedOverTheButton)
{
    RadioButton* one = AddRadio(L"one", L"");
    RadioButton* two = AddRadio(L"two", L"");
    ShowWindow();
    ASSERT_EQ(kErrorNone, one->SetSelected(true));
    // Focus that comes from a press leaves the selection alone, unlike focus set by the keyboard
    // or by code. The release decides, which lets the user move away and cancel.
    Mouse(WM_LBUTTONDOWN, ScreenPoint(two));
    EXPECT_EQ(two, GetFocusElement());
    EXPECT_FALSE(two->GetSelected()) << "the press focuses but does not select";
    Mouse(WM_MOUSEMOVE, OutsidePoint());
    Mouse(WM_LBUTTONUP, OutsidePoint());
    EXPECT_FALSE(two->GetSelected());
    EXPECT_TRUE(one->GetSelected());
    EXPECT_TRUE(root_->journal.empty());

    Mouse(WM_LBUTTONDOWN, ScreenPoint(two));
    Mouse(WM_LBUTTONUP, ScreenPoint(two));
    EXPECT_TRUE(two->GetSelected());
    EXPECT_FALSE(one->GetSelected());
    EXPECT_EQ(std::vector<std::string>({"RadioSelected two"}), root_->journal);

    // A disabled button's press is not its own and leaves no trace: enabled
    // again, the keyboard focus selects it.
    ASSERT_EQ(kErrorNone, one->SetDisabled(true));
    Mouse(WM_LBUTTONDOWN, ScreenPoint(one));
    Mouse(WM_LBUTTONUP, ScreenPoint(one));
    ASSERT_EQ(kErrorNone, one->SetDisabled(false));
    // The click on the other button deselected this one, so its selection can only come from this
    // change of focus.
    one->SetFocus();
    EXPECT_TRUE(one->GetSelected());
}

TEST_F(RadioButtonTest, ClassicAndThemedGlyphs)
{
    RadioButton* radio = AddRadio(L"radio", L"");
    // A second element holds the focus, because a radio button that receives it becomes selected
    // and the first drawing needs an empty circle.
    Element* holder = AddPanel(L"holder");
    ASSERT_EQ(kErrorNone, holder->SetIsTabStop(true));
    ASSERT_EQ(kErrorNone, holder->SetProperty(L"MinHeight", L"4"));
    ShowWindow();
    holder->SetFocus();
    const Rect r = radio->GetBounds();
    // The canvas is as large as the window placement, so the element's bounds serve directly as
    // pixel coordinates.
    DibCanvas canvas(kControlWindowPlacement.Width(), kControlWindowPlacement.Height(), 32);
    FontRef font;
    radio->GetInheritedFontRef(font);
    // The glyph is centred in the first text line, taken here as the font's height plus 2. With a
    // font 13 high the line is 15, and a classic glyph of 13 starts (15 - 13) / 2 = 1 pixel below
    // the top. A glyph taller than the line starts at the top, which is what the max with 0 stands
    // for.
    const int32_t line = MeasureText(L"", nullptr, font.GetHandle(), false, false).cy + 2;
    auto paint = [&] {
        canvas.Clear(RGB(255, 255, 255));
        radio->Paint(canvas.Dc(), nullptr, false);
    };
    {
        tesk_test::ThemeScope classic(false);
        const int32_t top = r.top + std::max(0, (line - 13) / 2);
        EXPECT_EQ(13, radio->GetGlyphSize().cx);
        paint();
        // Offset 6 is the middle of 13 pixels counted from 0, where the dot appears once the
        // button is selected.
        EXPECT_EQ(GetSysColor(COLOR_WINDOW), canvas.Pixel(r.left + 6, top + 6)) << "an empty circle";
        EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(r.left, top)) << "transparent corners";
        ASSERT_EQ(kErrorNone, radio->SetSelected(true));
        paint();
        EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), canvas.Pixel(r.left + 6, top + 6)) << "the dot";
        ASSERT_EQ(kErrorNone, radio->SetSelected(false));
    }
    tesk_test::ThemeScope themed(true);
    // Without active theming there is no theme drawing to compare with, and the test ends after
    // its classic half.
    if (!IsThemingActive())
        return;
    const SIZE glyph = radio->GetGlyphSize();
    // The type is named because glyph.cy is a LONG, and std::max cannot deduce one type from an
    // int and a long.
    const int32_t top = r.top + std::max<int32_t>(0, (line - glyph.cy) / 2);
    const Rect glyphRect(r.left, top, r.left + glyph.cx, top + glyph.cy);
    ThemeHandle theme;
    ASSERT_TRUE(theme.Open(Hwnd(), L"Button"));
    DibCanvas reference(kControlWindowPlacement.Width(), kControlWindowPlacement.Height(), 32);
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        ASSERT_EQ(kErrorNone, radio->SetSelected(selected));
        paint();
        reference.Clear(RGB(255, 255, 255));
        theme.DrawBackground(
            reference.Dc(), BP_RADIOBUTTON, selected ? RBS_CHECKEDNORMAL : RBS_UNCHECKEDNORMAL, glyphRect, nullptr);
        // Differing pixels are counted, so a wrong glyph gives one failure per state and not one
        // per pixel.
        int differences = 0;
        for (LONG y = glyphRect.top; y < glyphRect.bottom; ++y)
            for (LONG x = glyphRect.left; x < glyphRect.right; ++x)
                differences += canvas.Pixel(x, y) != reference.Pixel(x, y) ? 1 : 0;
        EXPECT_EQ(0, differences);
    }
}

TEST_F(RadioButtonTest, ButtonLookKeepsTheSelectedCaptionStill)
{
    tesk_test::ThemeScope classic(false);
    RadioButton* radio = AddRadio(L"radio", L"");
    ASSERT_EQ(kErrorNone, radio->SetProperty(L"Text", L"WWW"));
    ASSERT_EQ(kErrorNone, radio->SetProperty(L"TextColor", L"#FF0000"));
    ASSERT_EQ(kErrorNone, radio->SetProperty(L"LooksLikeButton", L"true"));
    // A focus rectangle would add pixels once the press has moved the focus here.
    ASSERT_EQ(kErrorNone, radio->SetProperty(L"HideFocusRect", L"true"));
    ShowWindow();
    const Rect r = radio->GetBounds();
    DibCanvas canvas(kControlWindowPlacement.Width(), kControlWindowPlacement.Height(), 24);
    // Paints afresh and returns the first column, from the left, that holds a pixel of the exact
    // caption colour, or -1 if there is none. The canvas keeps that painting, so the Pixel checks
    // that follow a call look at the same state.
    auto captionLeft = [&] {
        canvas.Clear(RGB(255, 255, 255));
        radio->Paint(canvas.Dc(), nullptr, false);
        for (LONG x = r.left; x < r.right; ++x)
            for (LONG y = r.top; y < r.bottom; ++y)
                if (canvas.Pixel(x, y) == RGB(255, 0, 0))
                    return x;
        return -1L;
    };
    const LONG normal = captionLeft();
    ASSERT_GE(normal, 0);
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), canvas.Pixel(r.left, r.top));
    Mouse(WM_LBUTTONDOWN, ScreenPoint(radio));
    EXPECT_EQ(normal + 1, captionLeft()) << "pushed and not selected: the caption moves";
    Mouse(WM_LBUTTONUP, ScreenPoint(radio));
    ASSERT_TRUE(radio->GetSelected());
    EXPECT_EQ(normal, captionLeft());
    EXPECT_NE(GetSysColor(COLOR_BTNHIGHLIGHT), canvas.Pixel(r.left, r.top)) << "selected: pushed in";
    Mouse(WM_LBUTTONDOWN, ScreenPoint(radio));
    EXPECT_EQ(normal, captionLeft()) << "a selected button's caption does not move";
    Mouse(WM_LBUTTONUP, ScreenPoint(radio));
}

// A fake container: the tab buttons' parent plays the tab container.
Element* g_container = nullptr;
// The handlers below capture nothing, so they reach the test's state through globals. Each entry
// is the container and the index it was told to select.
std::vector<std::pair<Element*, int32_t>> g_tabSelections;

TEST_F(RadioButtonTest, TabButtonsSelectTheirPageAndDoNotBubble)
{
    EXPECT_EQ(nullptr, GetElementFactory(L"TabButton")) << "not an element type of markup";
    Element* strip = AddPanel(L"strip");
    std::vector<TabButton*> tabs;
    for (const wchar_t* id : {L"t0", L"t1", L"t2"}) {
        // Markup has no factory for this type, so the buttons are made directly and given their
        // group before they join the strip.
        auto* tab = static_cast<TabButton*>(TabButton::Create());
        ASSERT_NE(nullptr, tab);
        ASSERT_EQ(kErrorNone, tab->SetId(id));
        ASSERT_EQ(kErrorNone, tab->SetRadioGroupId(L"__Tab_1"));
        ASSERT_EQ(kErrorNone, strip->AddChild(tab));
        tabs.push_back(tab);
    }
    EXPECT_STREQ(L"TabButton", tabs[0]->GetTypeName());
    EXPECT_EQ(tabs[0], tabs[0]->AsRadioButton());
    EXPECT_TRUE(tabs[0]->GetLooksLikeButton());
    EXPECT_TRUE(tabs[0]->GetHideFocusRect());
    EXPECT_FALSE(tabs[0]->GetIsTabStop());

    g_container = strip;
    g_tabSelections.clear();
    NavigationControlHandlers handlers = GetNavigationControlHandlers();
    // A full copy taken before the change. Only the container test is replaced, and the other
    // handlers stay in force meanwhile.
    const NavigationControlHandlers saved = handlers;
    handlers.isTabContainer = [](Element* element) { return element == g_container; };
    SetNavigationControlHandlers(handlers);
    TabButton::SetTabSelectionHandler([](Element* container, int32_t index) {
        g_tabSelections.push_back({container, index});
    });
    ShowWindow();

    tabs[2]->OnClick();
    EXPECT_TRUE(tabs[2]->GetSelected());
    EXPECT_TRUE(root_->journal.empty()) << "a tab button's selection stops at itself";
    ASSERT_EQ(1u, g_tabSelections.size());
    EXPECT_EQ(strip, g_tabSelections[0].first);
    // The index is the button's position in the strip, so the third button reports 2.
    EXPECT_EQ(2, g_tabSelections[0].second);
    tabs[0]->OnClick();
    EXPECT_FALSE(tabs[2]->GetSelected());
    ASSERT_EQ(2u, g_tabSelections.size());
    EXPECT_EQ(0, g_tabSelections[1].second);
    // Called directly with a different button as the source. The result is true, as OnKeyDown
    // gives for a key it does not handle.
    EXPECT_TRUE(tabs[1]->OnRadioButtonSelected(tabs[0])) << "another button's selection is not its business";

    // The handlers outlive this test but the strip does not, so both are put back and the pointer
    // is cleared.
    TabButton::SetTabSelectionHandler(nullptr);
    SetNavigationControlHandlers(saved);
    g_container = nullptr;
}

}  // namespace
}  // namespace tesk
