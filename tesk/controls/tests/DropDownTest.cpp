/*
 * Tests the drop-down and its items through their own interface: registration, properties, child
 * rules, markup, selection by key, letter and index, removal, layout, hit testing and
 * accessibility. Tests that need a host window, focus or input take their drop-down from
 * MakeDropDown; the others build elements on the stack or parse markup. The fixture's watcher_
 * collects selection announcements and the keys a drop-down leaves unhandled. Table tests
 * therefore set the starting selection first, clear the watcher next and act last, so that the
 * setup is not counted.
 */
#include "tesk/controls/tests/DropDownTestSupport.h"

#include "tesk/controls/text/Text.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/TextDrawing.h"
#include "tesk/core/graphics/TextStyle.h"
#include "tesk/core/markup/ElementParser.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::ItemSpec;
using tesk_test::PumpMessages;

// An unknown property fails the test but still yields empty text, so the caller carries on to its
// own comparison. A null string is also turned into empty text, because a std::wstring must not be
// built from null.
std::wstring Read(Element& element, const wchar_t* name)
{
    WideString out;
    EXPECT_TRUE(element.GetProperty(name, out)) << name;
    return out.CStr() ? out.CStr() : L"";
}

// The length -1 makes the first call count the terminating zero, so one is subtracted: "A4"
// reports 3 and gives a string of 2 bytes. A failed call (0) and empty text (1) both end as an
// empty string.
std::string Utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    // The second call writes the terminating zero as well. It lands on the zero that std::string
    // already keeps behind its characters.
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &bytes[0], size, nullptr, nullptr);
    return bytes;
}

// Apple, a disabled Banana, Cherry, a hidden Date, Elder and a collapsed Fig.
const std::vector<ItemSpec> kFruit = {
    {L"Apple"}, {L"Banana", 'd'}, {L"Cherry"}, {L"Date", 'h'}, {L"Elder"}, {L"Fig", 'c'}};

using DropDownTest = tesk_test::DropDownFixture;

TEST_F(DropDownTest, BothClassesAreRegisteredAndThePopupClassesAreNot)
{
    struct Case {
        const wchar_t* name;
        int32_t typeId;
        int32_t role;
    };
    const Case cases[] = {
        {L"DropDown", DropDown::GetClassTypeId(), 46}, {L"DropDownItem", DropDownItem::GetClassTypeId(), 34}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typeId);
        ElementFactory create = GetElementFactory(c.name);
        ASSERT_NE(nullptr, create);
        // The factory returns a new element that belongs to the caller, so the unique_ptr deletes
        // it at the end of each case.
        std::unique_ptr<Element> element(create());
        ASSERT_NE(nullptr, element);
        EXPECT_STREQ(c.name, element->GetTypeName());
        // The id found by name, the id of the class and the id reported by the instance must
        // agree, since lookups by type compare these numbers.
        EXPECT_EQ(c.typeId, GetElementTypeId(c.name));
        EXPECT_EQ(c.typeId, element->GetTypeId());
        EXPECT_TRUE(element->IsAccessible());
        EXPECT_EQ(c.role, element->GetAccessibleRole());
    }
    DropDown dropDown;
    DropDownItem item;
    EXPECT_EQ(&dropDown, dropDown.AsDropDown());
    // The As functions act as checked casts: they return the object itself for its own type and
    // null for another.
    EXPECT_EQ(nullptr, dropDown.AsDropDownItem());
    EXPECT_EQ(&item, item.AsDropDownItem());
    EXPECT_TRUE(dropDown.GetIsTabStop());
    EXPECT_FALSE(item.GetIsTabStop());
    // Popup window and row have no factory, so neither can be created by name. A row is built
    // directly from its drop-down and an item index, as below.
    EXPECT_EQ(nullptr, GetElementFactory(L"DropDownPopupWindow"));
    EXPECT_EQ(nullptr, GetElementFactory(L"DropDownPopupItem"));
    DropDownPopupItem row(&dropDown, 0);
    EXPECT_STREQ(L"DropDownPopupItem", row.GetTypeName());
}

TEST_F(DropDownTest, PropertiesRoundTripWithTheirDefaultsFirst)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* defaultText;
        const wchar_t* newText;
    };
    // The order of the rows matters: row i is compared with the i-th enumerated name, so a
    // property inserted in the class needs its row at the same place here.
    const Case dropDownCases[] = {
        {L"BorderColor", L"ThemeDropDownActiveBorder", L"#102030"},
        {L"BackgroundColor", L"SysWindow", L"#405060"},
        {L"HighlightedBackgroundColor", L"SysHighlight", L"#708090"},
        {L"HighlightedBackgroundImageId", L"", L"*Row"},
        {L"DropDownImageId", L"", L"*Box"},
        {L"DropDownArrowImageId", L"", L"*Arrow"},
        {L"InnerPaddingLeft", L"4", L"1"},
        {L"InnerPaddingTop", L"4", L"2"},
        {L"InnerPaddingRight", L"4", L"@3"},
        {L"InnerPaddingBottom", L"4", L"0"},
    };
    const Case itemCases[] = {
        {L"Text", L"", L"Apple"},
        {L"IconImageId", L"", L"*Icon"},
        {L"IconTextPadding", L"4", L"9"},
    };
    DropDown dropDown;
    DropDownItem item;
    struct Table {
        Element* element;
        const Case* cases;
        int32_t count;
    };
    // The counts 10 and 3 are written by hand and must follow the tables: a smaller number skips
    // rows silently, a larger one reads past the end.
    for (const Table& table : {Table {&dropDown, dropDownCases, 10}, Table {&item, itemCases, 3}}) {
        PointerArray names;
        table.element->EnumPropertyNames(names);
        ASSERT_GT(names.GetCount(), table.count) << "own rows first, then Element's";
        for (int32_t i = 0; i < table.count; ++i) {
            const Case& c = table.cases[i];
            SCOPED_TRACE(testing::Message() << i);
            EXPECT_STREQ(c.name, static_cast<const wchar_t*>(names.At(i)));
            EXPECT_EQ(c.defaultText, Read(*table.element, c.name));
            EXPECT_EQ(kErrorNone, table.element->SetProperty(c.name, c.newText));
            // The text comes back exactly as it was set, including the leading marks in values
            // such as "@3" and "*Row".
            EXPECT_EQ(c.newText, Read(*table.element, c.name));
        }
    }
    EXPECT_EQ(kErrorInvalidValue, dropDown.SetProperty(L"BorderColor", L"Transparent"));
    // A refused value leaves the old one in place; this is the colour the loop above has set.
    EXPECT_EQ(L"#102030", Read(dropDown, L"BorderColor")) << "a border is never transparent";
    // Empty text is a valid value for an image id, where it is the default, but not for a padding.
    EXPECT_EQ(kErrorInvalidValue, dropDown.SetProperty(L"InnerPaddingTop", L""));
    EXPECT_EQ(kErrorNoSuchProperty, dropDown.SetProperty(L"SelectedIndex", L"1")) << "no property selects";
}

TEST_F(DropDownTest, OnlyItemsGoIntoADropDownAndItemsOnlyIntoDropDowns)
{
    DropDown dropDown;
    Text text;
    // AddChild returns 0 on success and a negative code on refusal, which GetErrorMessage turns
    // into text. A refused child gets no parent and stays with the caller, so an element on the
    // stack can be used here.
    const int32_t refused = dropDown.AddChild(&text);
    EXPECT_LT(refused, 0);
    EXPECT_STREQ(L"'DropDown' elements can only have 'DropDownItem' children.", GetErrorMessage(refused));
    EXPECT_EQ(nullptr, text.GetParent());
    // Null counts as success and adds nothing.
    EXPECT_EQ(0, dropDown.AddChild(nullptr));
    EXPECT_EQ(0, dropDown.GetChildCount());

    VerticalPanel panel;
    // Created on the heap because the drop-down that finally accepts it also takes it over. The
    // refusal by the panel leaves it with the test, which can then offer the same pointer to the
    // drop-down.
    auto* item = new DropDownItem;
    const int32_t wrongParent = panel.AddChild(item);
    EXPECT_STREQ(L"'DropDownItem' elements can only be children of 'DropDown' elements.", GetErrorMessage(wrongParent));
    EXPECT_EQ(0, panel.GetChildCount());
    ASSERT_EQ(0, dropDown.AddChild(item));
    EXPECT_EQ(&dropDown, item->GetParent());
    EXPECT_EQ(item, dropDown.GetChild(0));
    EXPECT_EQ(nullptr, dropDown.GetChild(1));
    DropDown other;
    // The second parent is refused outright; the item is not moved over and stays with the first
    // drop-down.
    EXPECT_EQ(kErrorCannotChangeNow, other.AddChild(item)) << "an item has one drop-down";
    EXPECT_EQ(0, other.GetItemCount());

    // Character data sets the text, blank data does not; one child at most.
    EXPECT_EQ(0, item->AddText(L"Apple"));
    // Text made of blanks alone is accepted without an error but ignored, so "Apple" is not
    // overwritten. This keeps line breaks and indentation in markup from becoming item text.
    EXPECT_EQ(0, item->AddText(L" \r\n\t "));
    EXPECT_STREQ(L"Apple", item->GetText());
    auto* first = new Text;
    EXPECT_EQ(0, item->AddChild(first));
    Text second;
    EXPECT_EQ(kErrorOnlyOneChild, item->AddChild(&second));
    EXPECT_EQ(1, item->GetChildCount());
    // RemoveChild hands the child back without deleting it, which is why the test deletes it at
    // the end. With no child left, the same call returns null.
    EXPECT_EQ(first, item->RemoveChild(0));
    EXPECT_EQ(nullptr, first->GetParent());
    EXPECT_EQ(nullptr, item->RemoveChild(0));
    delete first;
}

TEST_F(DropDownTest, MarkupBuildsItemsInDocumentOrderAndReachesThemById)
{
    // The three items cover three ways to fill one: character data, the Text attribute, and a
    // child element with blanks around it.
    const std::string document = Utf8(L"<?xml version='1.0' encoding='utf-8'?><?Tesk Version='1'?>"
                                      L"<VerticalPanel><DropDown Id='paper' BackgroundColor='#FFFFFF'>"
                                      L"<DropDownItem>A4</DropDownItem><DropDownItem Id='letter' Text='Letter'/>"
                                      L"<DropDownItem>  <Text>Legal</Text>  </DropDownItem>"
                                      L"</DropDown></VerticalPanel>");
    ElementParser parser;
    std::unique_ptr<Element> root(parser.ParseBuffer(document.data(), document.size(), nullptr));
    ASSERT_NE(nullptr, root) << parser.GetErrorText();
    DropDown* dropDown = root->FindById(L"paper")->AsDropDown();
    ASSERT_NE(nullptr, dropDown);
    ASSERT_EQ(3, dropDown->GetItemCount());
    EXPECT_STREQ(L"A4", dropDown->GetItem(0)->GetText());
    EXPECT_STREQ(L"Letter", dropDown->GetItem(1)->GetText());
    EXPECT_STREQ(L"", dropDown->GetItem(2)->GetText()) << "the blank around the child is no text";
    EXPECT_EQ(1, dropDown->GetItem(2)->GetChildCount());
    EXPECT_EQ(-1, dropDown->GetSelectedIndex()) << "nothing selected after loading";
    // The item is reached by its id from the root, two levels above it, without going through the
    // drop-down.
    EXPECT_TRUE(root->SetDescendantText(L"letter", L"US Letter"));
    EXPECT_STREQ(L"US Letter", dropDown->GetItem(1)->GetText());

    const std::string wrong = Utf8(L"<?xml version='1.0' encoding='utf-8'?><?Tesk Version='1'?>"
                                   L"<DropDown><Text>No</Text></DropDown>");
    ElementParser failing;
    std::unique_ptr<Element> none(failing.ParseBuffer(wrong.data(), wrong.size(), nullptr));
    // One forbidden child makes the whole parse fail: there is no root at all, not a tree with the
    // child left out.
    EXPECT_EQ(nullptr, none);
    // Searched as a part of the text, so the parser may put more around the message.
    EXPECT_NE(std::wstring::npos,
        std::wstring(failing.GetErrorText()).find(L"'DropDown' elements can only have 'DropDownItem' children."))
        << failing.GetErrorText();
}

TEST_F(DropDownTest, KeysMoveTheSelectionOverSelectableItemsOnly)
{
    struct Case {
        UINT key;
        int32_t before;
        int32_t after;
        bool handled;
    };
    // Left and Right act like Up and Down. With nothing selected, Up and Down both go to the first
    // selectable item. End gives 4 and not 5, because the last item is collapsed.
    const Case cases[] = {
        {VK_DOWN, -1, 0, true},
        {VK_DOWN, 0, 2, true},  // past the disabled Banana
        {VK_DOWN, 2, 4, true},  // past the hidden Date
        {VK_DOWN, 4, 4, true},  // the collapsed Fig is no stop: no wrap-around
        {VK_RIGHT, 0, 2, true},
        {VK_UP, -1, 0, true},
        {VK_UP, 4, 2, true},
        {VK_UP, 0, 0, true},
        {VK_LEFT, 2, 0, true},
        {VK_HOME, 4, 0, true},
        {VK_HOME, -1, 0, true},
        {VK_END, 0, 4, true},
        {VK_END, -1, 4, true},
        {VK_RETURN, 2, 2, false},  // only while the list is open
        {VK_ESCAPE, 2, 2, false},
        {VK_SPACE, 2, 2, false},
        {VK_NEXT, 0, 0, false},
    };
    DropDown* dropDown = MakeDropDown(kFruit);
    dropDown->SetFocus();
    ASSERT_TRUE(dropDown->HasFocus());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " from " << c.before);
        dropDown->SelectIndex(c.before);
        // SelectIndex above may have announced the starting selection, so the record is emptied
        // just before the key is sent.
        watcher_->selections.clear();
        watcher_->keysReached.clear();
        Key(c.key);
        EXPECT_EQ(c.after, dropDown->GetSelectedIndex());
        const std::vector<int32_t> announced =
            c.after != c.before ? std::vector<int32_t> {c.after} : std::vector<int32_t> {};
        EXPECT_EQ(announced, watcher_->selections);
        // Handled does not mean changed: Down on item 4 moves nothing and yet must not reach the
        // watcher. Enter and Escape do reach it, because the list is closed.
        EXPECT_EQ(c.handled, watcher_->keysReached.empty());
        EXPECT_FALSE(dropDown->IsPopupOpen());
    }
}

TEST_F(DropDownTest, TypedCharactersSelectTheNextItemStartingWithThemInAnyCase)
{
    struct Case {
        wchar_t character;
        int32_t before;
        int32_t after;
    };
    // The search starts behind the selection and goes round once. For 'a' from 2 it passes 3, 4
    // and 5 and finds Apple at 0. Items that cannot be selected are passed over even if their
    // letter fits, so 'd' from 0 ends where it began.
    const Case cases[] = {
        {L'c', -1, 2},
        {L'E', 0, 4},
        {L'a', 2, 0},    // wraps round
        {L'b', -1, -1},  // Banana is disabled
        {L'd', 0, 0},    // Date is hidden
        {L'f', 0, 0},    // Fig is collapsed
        {L'z', 4, 4},
    };
    DropDown* dropDown = MakeDropDown(kFruit);
    dropDown->SetFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<char>(c.character) << " from " << c.before);
        dropDown->SelectIndex(c.before);
        Char(c.character);
        EXPECT_EQ(c.after, dropDown->GetSelectedIndex());
    }

    // B, a, B: b selects the first, b again the third, B the first again.
    DropDown letters;
    for (const wchar_t* text : {L"Blue", L"azure", L"Brown"}) {
        auto* item = new DropDownItem;
        item->SetText(text);
        ASSERT_EQ(0, letters.AddChild(item));
    }
    std::vector<int32_t> seen;
    for (const wchar_t* typed : {L"b", L"b", L"B"}) {
        letters.SelectByPrefix(typed);
        seen.push_back(letters.GetSelectedIndex());
    }
    EXPECT_EQ((std::vector<int32_t> {0, 2, 0}), seen);
}

TEST_F(DropDownTest, SelectIndexTakesOnlySelectableItemsAndAnnouncesOnlyChanges)
{
    struct Case {
        int32_t before;
        int32_t index;
        int32_t after;
    };
    // An index that is disabled (1), hidden (3), collapsed (5) or out of range (6 and -2) is
    // ignored and the selection stays. Of the values outside the list, -1 alone has an effect: it
    // clears the selection.
    const Case cases[] = {
        {-1, 0, 0},
        {0, 0, 0},
        {0, 1, 0},
        {0, 3, 0},
        {0, 5, 0},
        {0, 6, 0},
        {0, -2, 0},
        {0, -1, -1},
        {-1, -1, -1},
    };
    DropDown* dropDown = MakeDropDown(kFruit);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " -> " << c.index);
        dropDown->SelectIndex(c.before);
        watcher_->selections.clear();
        dropDown->SelectIndex(c.index);
        EXPECT_EQ(c.after, dropDown->GetSelectedIndex());
        EXPECT_EQ(c.after != c.before ? 1u : 0u, watcher_->selections.size());
    }
    // An empty drop-down: the steps find nothing.
    DropDown empty;
    // With no items, each of these calls must end without a match and leave -1 in place, which a
    // search that wraps round could get wrong.
    empty.SelectNext();
    empty.SelectLast();
    empty.SelectByPrefix(L"a");
    EXPECT_EQ(-1, empty.GetSelectedIndex());
}

TEST_F(DropDownTest, RemovingAroundTheSelectionKeepsItOnItsItem)
{
    struct Case {
        int32_t selected;
        int32_t removed;
        int32_t after;
        const wchar_t* selectedText;
        size_t announced;
    };
    // With C selected at 2, removing A leaves B, C, D and C at 1. The index changes but the item
    // does not, so nothing is announced. An announcement comes only when the selected item itself
    // goes.
    const Case cases[] = {
        {2, 0, 1, L"C", 0},  // an item before: the selection moves down with its item
        {2, 1, 1, L"C", 0},
        {2, 2, -1, nullptr, 1},  // the selected item: nothing is selected
        {2, 3, 2, L"C", 0},      // after: unchanged
        {0, 0, -1, nullptr, 1},
        {-1, 1, -1, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << " remove " << c.removed);
        DropDown* dropDown = MakeDropDown({{L"A"}, {L"B"}, {L"C"}, {L"D"}});
        dropDown->SelectIndex(c.selected);
        watcher_->selections.clear();
        // RemoveItem passes ownership to the caller, so the unique_ptr deletes the item when the
        // case ends. It is already detached from parent and host window by then.
        std::unique_ptr<DropDownItem> removed(dropDown->RemoveItem(c.removed));
        ASSERT_NE(nullptr, removed);
        EXPECT_EQ(nullptr, removed->GetParent());
        EXPECT_EQ(nullptr, removed->GetHostWindow());
        EXPECT_EQ(3, dropDown->GetItemCount());
        EXPECT_EQ(c.after, dropDown->GetSelectedIndex());
        if (c.selectedText) {
            EXPECT_STREQ(c.selectedText, dropDown->GetSelectedItem()->GetText());
        } else {
            EXPECT_EQ(nullptr, dropDown->GetSelectedItem());
        }
        EXPECT_EQ(c.announced, watcher_->selections.size());
        // Three items are left, so 3 is now the first index past the end. Bad indexes give null
        // and leave the list alone.
        EXPECT_EQ(nullptr, dropDown->RemoveItem(3));
        EXPECT_EQ(nullptr, dropDown->RemoveItem(-1));
    }

    // Inserting appends and leaves the selection; the open list closes.
    DropDown* dropDown = MakeDropDown({{L"A"}, {L"B"}});
    dropDown->SelectIndex(1);
    dropDown->OpenPopup();
    ASSERT_TRUE(dropDown->IsPopupOpen());
    auto* added = new DropDownItem;
    // The new item goes to the end, behind the selected one, so index 1 still means B. It also
    // gets the host window of its drop-down at once.
    ASSERT_TRUE(dropDown->InsertItem(added));
    EXPECT_FALSE(dropDown->IsPopupOpen());
    EXPECT_EQ(Hwnd(), added->GetHostWindow());
    EXPECT_EQ(3, dropDown->GetItemCount());
    EXPECT_EQ(1, dropDown->GetSelectedIndex());
    dropDown->OpenPopup();
    // Removing A moves the selected B from 1 to 0. The returned item belongs to the caller and is
    // deleted right here.
    delete dropDown->RemoveChild(0);
    EXPECT_FALSE(dropDown->IsPopupOpen()) << "a change of the list closes it";
    EXPECT_EQ(0, dropDown->GetSelectedIndex());
}

TEST_F(DropDownTest, HidingDisablingOrCollapsingTheSelectedItemClearsTheSelection)
{
    struct Case {
        const char* change;
        // The three setters share one signature, so a member pointer lets a single loop run them
        // all.
        int32_t (Element::*set)(bool);
    };
    const Case cases[] = {
        {"hidden", &Element::SetVisible}, {"disabled", &Element::SetDisabled}, {"collapsed", &Element::SetCollapsed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        DropDown* dropDown = MakeDropDown({{L"A"}, {L"B"}, {L"C"}});
        dropDown->SelectIndex(1);
        watcher_->selections.clear();
        // The setters point in opposite directions: SetVisible needs false to hide, while
        // SetDisabled and SetCollapsed need true.
        const bool value = c.set != &Element::SetVisible;
        // Item 2 is changed first, while 1 is selected, to show that a change elsewhere leaves the
        // selection alone. Only then is the selected item changed.
        EXPECT_EQ(kErrorNone, (dropDown->GetItem(2)->*c.set)(value));
        EXPECT_EQ(1, dropDown->GetSelectedIndex()) << "another item: no change";
        EXPECT_EQ(kErrorNone, (dropDown->GetItem(1)->*c.set)(value));
        EXPECT_EQ(-1, dropDown->GetSelectedIndex());
        // One announcement carrying -1; the selection does not move on to a neighbour.
        EXPECT_EQ(std::vector<int32_t> {-1}, watcher_->selections);
    }
}

TEST_F(DropDownTest, AChangeOfTheSelectedItemsLookClosesTheList)
{
    DropDown* dropDown = MakeDropDown({{L"A"}, {L"B"}});
    dropDown->SelectIndex(0);
    // The changes add up on the same two items, so each case sets a value the item does not have
    // yet. Setting an equal value might count as no change.
    struct Case {
        const char* change;
        void (*apply)(DropDownItem& item);
    };
    const Case cases[] = {
        {"text", [](DropDownItem& item) { item.SetText(L"Changed"); }},
        {"icon", [](DropDownItem& item) { item.SetIconImageId(L"*Icon"); }},
        {"padding", [](DropDownItem& item) { item.SetIconTextPadding(Dimension(7)); }},
        {"font", [](DropDownItem& item) { item.SetFontSize(20.0f); }},
        {"colour", [](DropDownItem& item) { item.SetTextColor(ColorValue::FromRgb(1, 2, 3)); }},
        {"direction", [](DropDownItem& item) { item.SetLayoutDirection(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // The previous case ended with the list closed, so it is opened again. Item 1 goes first
        // because its change has to leave the list open for the check on item 0.
        dropDown->OpenPopup();
        ASSERT_TRUE(dropDown->IsPopupOpen());
        c.apply(*dropDown->GetItem(1));
        EXPECT_TRUE(dropDown->IsPopupOpen()) << "not the selected item";
        c.apply(*dropDown->GetItem(0));
        EXPECT_FALSE(dropDown->IsPopupOpen());
    }
    // The drop-down's own state changes close it too.
    dropDown->OpenPopup();
    dropDown->SetDisabled(true);
    EXPECT_FALSE(dropDown->IsPopupOpen());
    // A disabled drop-down does not open, so it is enabled again before the next opening.
    dropDown->SetDisabled(false);
    dropDown->OpenPopup();
    dropDown->SetLayoutDirection(2);
    EXPECT_FALSE(dropDown->IsPopupOpen());
}

TEST_F(DropDownTest, AnEmptyDropDownMeasuresEightCharactersAndOpensNothing)
{
    DropDown* dropDown = MakeDropDown({});
    FontRef font;
    dropDown->GetInheritedFontRef(font);
    const HDC screen = GetDC(nullptr);
    // The average character width depends on the font selected into the device context. The
    // previous font is put back before the context is released.
    const HGDIOBJ previous = SelectObject(screen, font.GetHandle());
    TEXTMETRICW metrics = {};
    ASSERT_TRUE(GetTextMetricsW(screen, &metrics));
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    // Empty text has no width but still the height of one line, which sets the height of a
    // drop-down without items.
    const int32_t line = MeasureText(L"", nullptr, font.GetHandle(), false, false).cy;
    ASSERT_GT(line, 0);

    dropDown->Measure(Size {1000, 1000});
    // Item + 4 + inner paddings (4 each) + the classic arrow (17 + 2) wide;
    // item + 2 + paddings high, at least the arrow's 9 + 4.
    EXPECT_EQ(8 * metrics.tmAveCharWidth, dropDown->GetMeasuredItemWidth());
    EXPECT_EQ(line, dropDown->GetMeasuredItemHeight());
    // With an average character width of 7, the item is 56 wide and the whole box 56 + 4 + 8 + 19
    // = 87.
    EXPECT_EQ(8 * metrics.tmAveCharWidth + 4 + 8 + 19, dropDown->GetDesiredWidth());
    EXPECT_EQ(std::max(line + 2 + 8, 13), dropDown->GetDesiredHeight());

    // With nothing to list, the click must not leave the capture behind, as no list would ever end
    // it.
    Click(Center(*dropDown));
    EXPECT_FALSE(dropDown->IsPopupOpen());
    EXPECT_FALSE(dropDown->HasCapture());
    EXPECT_TRUE(dropDown->HasFocus()) << "the click still takes the focus";
}

TEST_F(DropDownTest, MeasuresTheWidestShownItemAndArrangesEveryItemInTheItemArea)
{
    DropDown* dropDown = MakeDropDown({{L"Short"}, {L"A much longer text"}, {L"A hidden, even longer text", 'h'}});
    dropDown->SetInnerPaddingLeft(Dimension(3));
    dropDown->Measure(Size {1000, 1000});
    const int32_t longest = dropDown->GetItem(1)->GetDesiredWidth();
    // The hidden item is measured too and is the widest, so the next check can tell that it was
    // left out and not just narrower.
    EXPECT_GT(dropDown->GetItem(2)->GetDesiredWidth(), longest);
    EXPECT_EQ(longest, dropDown->GetMeasuredItemWidth()) << "hidden items do not count";
    // Left padding 3 and right padding 4 differ, so a mix-up would show up in the positions below.
    // An item 100 wide gives 100 + 4 + 3 + 4 + 19 = 130.
    EXPECT_EQ(longest + 4 + 3 + 4 + 19, dropDown->GetDesiredWidth());

    dropDown->Arrange(Rect(0, 0, 300, 40));
    Rect area;
    dropDown->GetContentRect(area);
    // The margin of 4 around the item is split, 2 on each side, and the height margin of 2 gives 1
    // above and below. For the box of 300 by 40 the area runs from 5 to 275 across and from 5 to
    // 35 down.
    EXPECT_EQ(3 + 2, area.left);
    EXPECT_EQ(5, area.top);
    EXPECT_EQ(300 - 19 - 4 - 2, area.right);
    EXPECT_EQ(35, area.bottom);
    const int32_t rowHeight = dropDown->GetMeasuredItemHeight();
    for (int32_t i = 0; i < 3; ++i) {
        const Rect& bounds = dropDown->GetItem(i)->GetBounds();
        SCOPED_TRACE(i);
        EXPECT_EQ(area.left, bounds.left);
        EXPECT_EQ(area.left + dropDown->GetMeasuredItemWidth(), bounds.right) << "the row is the widest item";
        // Items lower than the row are centred in it, with the odd pixel left below: a row 16 high
        // puts an item of 13 one pixel down. The hidden item gets its place as well.
        EXPECT_EQ(area.top + (rowHeight - dropDown->GetItem(i)->GetDesiredHeight()) / 2, bounds.top);
    }

    // Right to left: the item area and its row move to the other side.
    dropDown->SetLayoutDirection(2);
    // The new direction takes effect on the rectangles through a fresh measure and arrange.
    dropDown->Measure(Size {1000, 1000});
    dropDown->Arrange(Rect(0, 0, 300, 40));
    dropDown->GetContentRect(area);
    // The arrow is now on the left, so the area starts at 25. The left padding of 3 has moved to
    // the right side, where the area ends at 295.
    EXPECT_EQ(19 + 4 + 2, area.left);
    EXPECT_EQ(300 - 3 - 2, area.right);
    EXPECT_EQ(area.right, dropDown->GetItem(0)->GetBounds().right);
}

TEST_F(DropDownTest, HitsTheWholeBoxAndTheSelectedItemsChildOverTheItemArea)
{
    DropDown* dropDown = MakeDropDown({{L"A"}, {L"B"}});
    auto* child = new Text;
    child->SetText(L"Child");
    ASSERT_EQ(0, dropDown->GetItem(1)->AddChild(child));
    dropDown->Measure(Size {1000, 1000});
    dropDown->Arrange(Rect(0, 0, 160, 26));
    // The arrow takes the last 19 of the 160 pixels, so x = 150 lies on it and outside the item
    // area.
    const Point onArrow(150, 13);
    const Point onItem = Center(*dropDown->GetItem(1));
    EXPECT_EQ(dropDown, dropDown->HitTest(onArrow)) << "the arrow answers too";
    // Items are arranged even while not selected, so this point lies inside item 1. Without a
    // selection the drop-down itself must answer.
    EXPECT_EQ(dropDown, dropDown->HitTest(onItem)) << "nothing selected";
    EXPECT_EQ(nullptr, dropDown->HitTest(Point(170, 13)));
    dropDown->SelectIndex(1);
    // Once item 1 is selected, the search goes into it and returns its child, the deepest element
    // at the point.
    EXPECT_EQ(child, dropDown->HitTest(Point(child->GetBounds().left + 1, onItem.y)));
    dropDown->SelectIndex(0);
    // Both items share the same area, so the selection decides which of them answers. Item 0 has
    // no child and is returned itself.
    EXPECT_EQ(dropDown->GetItem(0), dropDown->HitTest(Point(dropDown->GetItem(0)->GetBounds().left, onItem.y)));
}

TEST_F(DropDownTest, AccessibilityTellsTheSelectedTextAndThePressedAndSelectedStates)
{
    DropDown* dropDown = MakeDropDown({{L"A4"}, {L"Letter"}});
    WideString value;
    dropDown->GetAccessibleValue(value);
    // No selection gives an empty text, not a null one.
    EXPECT_STREQ(L"", value.CStr());
    dropDown->SelectIndex(1);
    dropDown->GetAccessibleValue(value);
    EXPECT_STREQ(L"Letter", value.CStr());
    WideString name;
    dropDown->GetItem(1)->GetAccessibleName(name);
    EXPECT_STREQ(L"Letter", name.CStr());
    // Bit 2 marks the selected item and bit 8, further down, the pressed drop-down. The masks keep
    // other state bits from affecting the checks.
    EXPECT_EQ(2u, dropDown->GetItem(1)->GetAccessibleState() & 2u);
    EXPECT_EQ(0u, dropDown->GetItem(0)->GetAccessibleState() & 2u);
    EXPECT_EQ(0u, dropDown->GetAccessibleState() & 8u);
    Mouse(WM_LBUTTONDOWN, Center(*dropDown), MK_LBUTTON);
    EXPECT_TRUE(dropDown->IsPressed());
    EXPECT_EQ(8u, dropDown->GetAccessibleState() & 8u);
    // The release ends the pressed state although the list that the press opened stays open.
    Mouse(WM_LBUTTONUP, Center(*dropDown));
    EXPECT_FALSE(dropDown->IsPressed());
}

}  // namespace
}  // namespace tesk
