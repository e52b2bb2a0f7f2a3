/*
 * Tests a list box and its items: registration, properties, ownership, measuring, selection,
 * scrolling and painting. MakeList builds the usual scene, a ListWatcher holding the list inside a
 * real window. Input goes to the window as messages or routed calls; the list reacts, and what
 * bubbles up reaches the watcher, whose journal the tests compare with the expected entries.
 * Painting tests draw the list onto a bitmap canvas and read pixels back. Layout follows messages,
 * so tests pump the queue after changing a size, and coordinates of items need the scroll position
 * taken off.
 */
#include "tesk/controls/lists/ListBox.h"
#include "tesk/controls/lists/ListBoxItem.h"
#include "tesk/controls/tests/ControlTestSupport.h"
#include "tesk/controls/tests/StripImages.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/OverlapPanel.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/GdiHolders.h"
#include "tesk/core/graphics/TextStyle.h"
#include "tesk/core/markup/ElementParser.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/DibCanvas.h"
#include "tesk/core/windows/WindowBase.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::ControlTest;
using tesk_test::DibCanvas;

// These colours all differ, so one pixel is enough to tell which part of the list was painted last
// at that spot.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBack = RGB(250, 250, 230);
constexpr COLORREF kHigh = RGB(20, 40, 200);
constexpr COLORREF kBorder = RGB(200, 30, 30);
constexpr COLORREF kDisabledBorder = RGB(120, 120, 120);
constexpr COLORREF kDisabledHigh = RGB(90, 90, 160);
constexpr COLORREF kSeparator = RGB(30, 160, 30);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kHighText = RGB(255, 255, 0);

// Turns a colour into the text that properties accept. The channels are read one by one because a
// COLORREF keeps red in its lowest byte: RGB(20, 40, 200) becomes "#1428C8". The buffer of 8 holds
// the sign, six digits and the terminator.
std::wstring Hex(COLORREF color)
{
    wchar_t text[8];
    swprintf(text, 8, L"#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

// An item from a short description: "!Text" is disabled, "~Text" collapsed, else enabled.
ListBoxItem* MakeItem(const wchar_t* description)
{
    // The caller owns the item until a list accepts it.
    auto* item = new ListBoxItem;
    std::wstring text = description;
    // An empty description has no mark and gives an enabled item without text.
    const wchar_t mark = text.empty() ? L'\0' : text[0];
    // The mark is cut off before the text is set, so "!Banana" becomes a disabled item reading
    // "Banana". A text that itself starts with one of the marks cannot be written this way.
    if (mark == L'!' || mark == L'~')
        text.erase(0, 1);
    item->SetText(text.c_str());
    if (mark == L'!')
        item->SetDisabled(true);
    if (mark == L'~')
        item->SetCollapsed(true);
    return item;
}

// Content of a fixed size for items that host a child.
class FixedElement : public Element {
public:
    FixedElement(int32_t width, int32_t height) : width_(width), height_(height) {}
    // The size on offer is ignored, so the expected sizes in the tests can be worked out by hand.
    void Measure(Size) override { SetDesiredSize(width_, height_); }

private:
    int32_t width_;
    int32_t height_;
};

// The list box's parent: records what bubbles up to it, and passes it on.
class ListWatcher : public OverlapPanel {
public:
    // The index is read while the event is being delivered, so the entry shows that the list had
    // already changed its selection. The -99 would mean that the source was no list box, and
    // cannot be mistaken for -1, no selection.
    bool OnListBoxSelectionChanged(Element* source) override
    {
        ListBox* list = source->AsListBox();
        journal.push_back("changed " + std::to_string(list ? list->GetSelectedIndex() : -99));
        return true;
    }
    bool OnListBoxItemActivated(Element* source) override
    {
        ListBox* list = source->AsListBox();
        journal.push_back("activated " + std::to_string(list ? list->GetSelectedIndex() : -99));
        return true;
    }
    // Records keys that come up from the list. The tests use an entry here as the sign that the
    // list did not handle the key itself.
    bool OnKeyDown(UINT key, LPARAM, Element*) override
    {
        journal.push_back("key " + std::to_string(key));
        return true;
    }
    bool OnChar(wchar_t, Element*) override
    {
        journal.push_back("char");
        return true;
    }
    // An entry here means that the list left the wheel to its parent.
    bool OnMouseWheel(int32_t, Point*, Element*) override
    {
        journal.push_back("wheel");
        return true;
    }
    std::vector<std::string> journal;
};

class ListBoxTest : public ControlTest {
protected:
    // The width of a vertical scroll bar is a system setting, so it is asked for at run time and
    // no expected size has it written in.
    static int32_t V() { return GetSystemMetrics(SM_CXVSCROLL); }

    // A list box of the items filling the client area of a window, inside a watcher.
    void MakeList(const std::vector<const wchar_t*>& items, int32_t width = 160, int32_t height = 200)
    {
        // The raw pointers pass to their parents: the items to the list, the list to the watcher,
        // and the watcher to MakeWindow. Calling this again replaces both members, so item
        // pointers must be fetched anew after each call.
        watcher_ = new ListWatcher;
        list_ = new ListBox;
        list_->SetFillHorizontal(true);
        list_->SetFillVertical(true);
        for (const wchar_t* description : items)
            ASSERT_TRUE(list_->InsertItem(MakeItem(description), -1));
        ASSERT_EQ(kErrorNone, watcher_->AddChild(list_));
        MakeWindow(watcher_, Rect(20, 20, 20 + width, 20 + height));
        // Shows that the list was laid out and fills the client area, which the client coordinates
        // used by the tests rely on. A fatal failure in this helper leaves the helper only, not
        // the calling test.
        ASSERT_EQ(width, list_->GetBounds().Width());
    }
    void Relayout(int32_t width, int32_t height)
    {
        // The request for a layout is followed by a pump so that bounds and scroll range are up to
        // date when this returns.
        window_->SetPlacement(Rect(20, 20, 20 + width, 20 + height));
        window_->RequestLayout();
        tesk_test::PumpMessages();
    }
    // A client point inside the item as it shows now (scroll position applied).
    Point ItemPoint(int32_t index)
    {
        // Item bounds do not move when the list scrolls, so the position is subtracted. A row from
        // 101 to 121 seen at scroll position 100 gives y = 111 - 100 = 11. A row scrolled out of
        // view gives a point outside the box.
        const Rect& bounds = list_->GetItem(index)->GetBounds();
        return Point(bounds.left + 10, (bounds.top + bounds.bottom) / 2 - list_->GetScrollBar().GetPosition());
    }
    // The item at the top edge of the rows' area, partly shown or not.
    int32_t FirstVisibleRow()
    {
        // The lookup is given a point with the client origin added, three pixels in from the left
        // and on the first line of the rows' area.
        Rect rows;
        list_->GetContentRect(rows);
        const Point origin = ClientOrigin();
        return list_->ItemIndexAtPoint(Point(origin.x + rows.left + 3, origin.y + rows.top));
    }
    // The message goes to the window, so the list has to hold the focus to receive the character.
    void Char(wchar_t character) { SendMessageW(Hwnd(), WM_CHAR, character, 1); }
    // DisabledHighlightedBackgroundColor is left at its default, which the painting test of the
    // disabled list depends on.
    void SetColors()
    {
        ASSERT_EQ(kErrorNone, list_->SetProperty(L"BackgroundColor", Hex(kBack).c_str()));
        ASSERT_EQ(kErrorNone, list_->SetProperty(L"BorderColor", Hex(kBorder).c_str()));
        ASSERT_EQ(kErrorNone, list_->SetProperty(L"DisabledBorderColor", Hex(kDisabledBorder).c_str()));
        ASSERT_EQ(kErrorNone, list_->SetProperty(L"HighlightedBackgroundColor", Hex(kHigh).c_str()));
        ASSERT_EQ(kErrorNone, list_->SetProperty(L"ItemSeparatorColor", Hex(kSeparator).c_str()));
        ASSERT_EQ(kErrorNone, list_->SetProperty(L"TextColor", Hex(kText).c_str()));
        ASSERT_EQ(kErrorNone, list_->SetProperty(L"HighlightedTextColor", Hex(kHighText).c_str()));
    }
    // Compares exact colours, so the blended edge pixels of smoothed text do not count; some pixel
    // must have the full colour. The right and bottom edges are excluded, and the rectangle has to
    // lie within the canvas.
    bool RowHasColor(const DibCanvas& canvas, const Rect& row, COLORREF color) const
    {
        for (LONG y = row.top; y < row.bottom; ++y) {
            for (LONG x = row.left; x < row.right; ++x) {
                if (canvas.Pixel(x, y) == color)
                    return true;
            }
        }
        return false;
    }

    // Neither pointer owns its element. Both are null until a test builds a list.
    ListWatcher* watcher_ = nullptr;
    ListBox* list_ = nullptr;
};

TEST_F(ListBoxTest, BothTypesAreRegisteredAndTheListIsATabStop)
{
    for (const wchar_t* name : {L"ListBox", L"ListBoxItem"}) {
        ElementFactory create = GetElementFactory(name);
        ASSERT_NE(nullptr, create);
        std::unique_ptr<Element> element(create());
        ASSERT_NE(nullptr, element);
        EXPECT_STREQ(name, element->GetTypeName());
        EXPECT_EQ(GetElementTypeId(name), element->GetTypeId());
    }
    ListBox list;
    ListBoxItem item;
    // Each conversion answers with the object for its own type and null for the other one.
    EXPECT_EQ(&list, list.AsListBox());
    EXPECT_EQ(nullptr, list.AsListBoxItem());
    EXPECT_EQ(&item, item.AsListBoxItem());
    EXPECT_EQ(nullptr, item.AsListBox());
    // The tab key stops at the list as a whole; the keyboard moves between items through the
    // selection.
    EXPECT_TRUE(list.GetIsTabStop());
    EXPECT_FALSE(item.GetIsTabStop());
    EXPECT_EQ(ListBox::kNoSelection, list.GetSelectedIndex());
    EXPECT_EQ(33, list.GetAccessibleRole());
    EXPECT_EQ(34, item.GetAccessibleRole());
    // Two pixels on each side, which is where the 4 in the expected widths and heights of the
    // measuring tests comes from.
    EXPECT_EQ(2, item.GetPaddingLeft().ToPixels());
    EXPECT_EQ(2, item.GetPaddingBottom().ToPixels());
}

TEST_F(ListBoxTest, PropertiesRoundTripAndRefuseBadValues)
{
    ListBox list;
    struct Case {
        const wchar_t* name;
        const wchar_t* defaultText;
        const wchar_t* value;
    };
    // The order of the rows matters: it is also the order in which the names are expected. A
    // maximum of 2147483647 is the largest 32-bit integer, so by default there is no practical
    // limit.
    const Case cases[] = {
        {L"MinItemsVisible", L"1", L"3"},
        {L"MaxItemsVisible", L"2147483647", L"5"},
        {L"BorderColor", L"ThemeEditActiveBorder", L"#102030"},
        {L"DisabledBorderColor", L"ThemeEditInactiveBorder", L"#405060"},
        {L"BackgroundColor", L"SysWindow", L"#FFEEDD"},
        {L"HighlightedBackgroundColor", L"SysHighlight", L"#0000FE"},
        {L"DisabledHighlightedBackgroundColor", L"Transparent", L"#818181"},
        {L"HighlightedBackgroundImageId", L"", L"*Selection"},
        {L"ItemSeparatorColor", L"Transparent", L"#00FE00"},
    };
    PointerArray names;
    list.EnumPropertyNames(names);
    // More than nine, because the names inherited from the base follow the list's own.
    ASSERT_GT(names.GetCount(), 9);
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_STREQ(cases[i].name, static_cast<const wchar_t*>(names.At(i))) << i;
    for (const Case& c : cases) {
        // The trace shows only the length of the name, and three of the names have 15 letters, so
        // a failing row is best recognised by its values.
        SCOPED_TRACE(std::wstring(c.name).size());
        WideString value;
        ASSERT_TRUE(list.GetProperty(c.name, value));
        EXPECT_STREQ(c.defaultText, value.CStr());
        EXPECT_EQ(kErrorNone, list.SetProperty(c.name, c.value));
        ASSERT_TRUE(list.GetProperty(c.name, value));
        EXPECT_STREQ(c.value, value.CStr());
    }

    // Here the second column is the value that must survive. It is what the loop above stored, so
    // these rows depend on that loop having run.
    const Case refused[] = {
        {L"MinItemsVisible", L"3", L"0"},
        {L"MinItemsVisible", L"3", L"-2"},
        {L"MaxItemsVisible", L"5", L"0"},
        {L"MaxItemsVisible", L"5", L"many"},
        {L"BorderColor", L"#102030", L"Transparent"},
        {L"DisabledBorderColor", L"#405060", L"Transparent"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(std::wstring(c.value).size());
        EXPECT_EQ(kErrorInvalidValue, list.SetProperty(c.name, c.value));
        WideString value;
        ASSERT_TRUE(list.GetProperty(c.name, value));
        EXPECT_STREQ(c.defaultText, value.CStr()) << "the old value stays";
    }
    // The setter refuses the value by itself, not just the route through the property text.
    EXPECT_EQ(kErrorInvalidValue, list.SetMinItemsVisible(0));
    EXPECT_EQ(kErrorNone, list.SetProperty(L"BackgroundColor", L"Transparent")) << "only the borders refuse it";
    // The selection is no property, so markup cannot set it.
    EXPECT_EQ(kErrorNoSuchProperty, list.SetProperty(L"SelectedIndex", L"1"));

    ListBoxItem item;
    const Case itemCases[] = {
        {L"Text", L"", L"Apple"},
        {L"IconImageId", L"", L"*Fruit"},
        {L"IconTextPadding", L"4", L"7"},
    };
    PointerArray itemNames;
    item.EnumPropertyNames(itemNames);
    // The item's three names come first as well, in the order of this table.
    ASSERT_GT(itemNames.GetCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_STREQ(itemCases[i].name, static_cast<const wchar_t*>(itemNames.At(i))) << i;
    for (const Case& c : itemCases) {
        WideString value;
        ASSERT_TRUE(item.GetProperty(c.name, value));
        EXPECT_STREQ(c.defaultText, value.CStr());
        EXPECT_EQ(kErrorNone, item.SetProperty(c.name, c.value));
        ASSERT_TRUE(item.GetProperty(c.name, value));
        EXPECT_STREQ(c.value, value.CStr());
    }
}

TEST_F(ListBoxTest, OnlyItemsGoIntoAListAndItemsOnlyIntoAList)
{
    ListBox list;
    // Held by a unique_ptr because the list refuses the element, and a refused child remains the
    // caller's to free.
    auto text = std::make_unique<VerticalPanel>();
    const int32_t notAnItem = list.AddChild(text.get());
    EXPECT_LT(notAnItem, 0);
    EXPECT_STREQ(L"'ListBox' elements can only have 'ListBoxItem' children.", GetErrorMessage(notAnItem));
    EXPECT_EQ(0, list.GetChildCount());
    EXPECT_EQ(kErrorNone, list.AddChild(nullptr));

    VerticalPanel panel;
    auto item = std::make_unique<ListBoxItem>();
    // The check works from the other side too: a panel that takes other children is told that an
    // item belongs in a list, and the item is left without a parent.
    const int32_t notAList = panel.AddChild(item.get());
    EXPECT_LT(notAList, 0);
    EXPECT_STREQ(L"'ListBoxItem' elements can only be children of 'ListBox' elements.", GetErrorMessage(notAList));
    EXPECT_EQ(nullptr, item->GetParent());
    EXPECT_EQ(0, panel.GetChildCount());

    ASSERT_EQ(kErrorNone, list.AddChild(item.get()));
    // Ownership is let go after the list has accepted the item. Releasing it earlier would leak
    // the item if the insertion failed.
    ListBoxItem* added = item.release();
    EXPECT_EQ(&list, added->GetListBox());
    EXPECT_EQ(added, list.GetItem(0));
    // Indexes outside the list give null, on either side.
    EXPECT_EQ(nullptr, list.GetItem(1));
    EXPECT_EQ(nullptr, list.GetItem(-1));
    // The item stays where it was and is not added a second time, as the count below shows.
    EXPECT_EQ(kErrorOutOfMemory, list.AddChild(added)) << "an item already in a list: a failed insertion";
    EXPECT_EQ(1, list.GetChildCount());

    // One content child at most; blank character data is no text.
    EXPECT_EQ(kErrorNone, added->AddChild(new FixedElement(10, 10)));
    auto second = std::make_unique<FixedElement>(5, 5);
    // The first child was accepted and belongs to the item; this one is refused and is freed by
    // its unique_ptr.
    EXPECT_EQ(kErrorOnlyOneChild, added->AddChild(second.get()));
    EXPECT_EQ(1, added->GetChildCount());
    EXPECT_EQ(kErrorNone, added->AddText(L"  \r\n\t"));
    EXPECT_STREQ(L"", added->GetText());
    EXPECT_EQ(kErrorNone, added->AddText(L"Plum"));
    EXPECT_STREQ(L"Plum", added->GetText());
    // Removing hands the child back, so the test has to own it from here on.
    std::unique_ptr<Element> child(added->RemoveChild(0));
    ASSERT_NE(nullptr, child);
    EXPECT_EQ(nullptr, child->GetParent());
    EXPECT_EQ(0, added->GetChildCount());
}

TEST_F(ListBoxTest, AnItemsContentChildTakesItsPlaceInTheWindow)
{
    // The scene is put together by hand, because the item must have its child before the list
    // enters a window.
    watcher_ = new ListWatcher;
    list_ = new ListBox;
    ListBoxItem* item = MakeItem(L"");
    auto* content = new FixedElement(40, 30);
    ASSERT_EQ(kErrorNone, item->AddChild(content));
    ASSERT_TRUE(list_->InsertItem(item, -1));
    ASSERT_TRUE(list_->InsertItem(MakeItem(L"Text"), -1));
    list_->SetFillHorizontal(true);
    list_->SetFillVertical(true);
    ASSERT_EQ(kErrorNone, watcher_->AddChild(list_));
    MakeWindow(watcher_, Rect(20, 20, 180, 220));

    EXPECT_EQ(Hwnd(), content->GetHostWindow()) << "the child follows its item into the window";
    // 30 for the child and 2 of padding above and below. Rows share one height, so the row with
    // plain text is 34 high as well.
    EXPECT_EQ(34, list_->GetItemHeight()) << "the child and the item's padding";
    Rect inside;
    item->GetContentRect(inside);
    // The child is given the whole content rectangle of its item, not just the 40 by 30 it asked
    // for.
    EXPECT_TRUE(EqualRect(&inside, &content->GetBounds()));
    // Hit testing goes down to the child where there is one, and stops at the item in a row with
    // plain text.
    EXPECT_EQ(content, list_->HitTest(ItemPoint(0)));
    EXPECT_EQ(list_->GetItem(1), list_->HitTest(ItemPoint(1)));
    Mouse(WM_LBUTTONDOWN, ItemPoint(0), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, ItemPoint(0));
    EXPECT_EQ(0, list_->GetSelectedIndex()) << "a press on the child selects its item";

    // Only the child leaves; its item stays in the list. Taking it out must clear both its window
    // and its parent.
    std::unique_ptr<Element> removed(item->RemoveChild(0));
    EXPECT_EQ(content, removed.get());
    EXPECT_EQ(nullptr, content->GetHostWindow());
    EXPECT_EQ(nullptr, content->GetParent());
}

TEST_F(ListBoxTest, MarkupBuildsItemsFromCharacterData)
{
    testsupport::TempFolder folder(L"listbox");
    ASSERT_TRUE(folder.Created());
    // The items show three ways to give content: character data, the Text attribute and a child
    // element.
    const std::wstring path = folder.Write(L"list.xml",
        "<ListBox MinItemsVisible='2' ItemSeparatorColor='#00FF00'>"
        "  <ListBoxItem>Apple</ListBoxItem>"
        "  <ListBoxItem Text='Banana' Disabled='true'/>"
        "  <ListBoxItem Id='boxed'><VerticalPanel/></ListBoxItem>"
        "</ListBox>");
    ElementParser parser;
    std::unique_ptr<Element> root(parser.Parse((L"file:" + path).c_str(), nullptr));
    // The error text may be null, and a wide string cannot be built from null, hence the choice.
    ASSERT_NE(nullptr, root) << std::wstring(parser.GetErrorText() ? parser.GetErrorText() : L"");
    ListBox* list = root->AsListBox();
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(2, list->GetMinItemsVisible());
    ASSERT_EQ(3, list->GetItemCount());
    EXPECT_STREQ(L"Apple", list->GetItem(0)->GetText());
    EXPECT_TRUE(list->GetItem(1)->GetDisabled());
    EXPECT_NE(nullptr, list->GetItem(2)->GetContentChild());
    // Finds the item by its Id and sets its text, even though that item already hosts a child.
    EXPECT_TRUE(root->SetDescendantText(L"boxed", L"Boxed"));
    EXPECT_STREQ(L"Boxed", list->GetItem(2)->GetText());

    const std::wstring wrong = folder.Write(L"wrong.xml", "<ListBox><Text>Not an item</Text></ListBox>");
    // One refused child fails the whole document: the result is null and not a list with the child
    // left out.
    ElementParser refusing;
    EXPECT_EQ(nullptr, refusing.Parse((L"file:" + wrong).c_str(), nullptr));
}

TEST_F(ListBoxTest, MeasuresRowsBetweenTheMinimumAndTheMaximum)
{
    // An empty list: one text line plus the item margin high, eight average characters plus the margin wide.
    ListBox empty;
    empty.Measure(Size {1000, 1000});
    ListBoxItem blank;
    blank.Measure(Size {1000, 1000});
    EXPECT_EQ(blank.GetDesiredHeight(), empty.GetItemHeight()) << "one line + 4, as an empty item with its padding";
    FontRef font;
    ASSERT_TRUE(empty.GetInheritedFontRef(font));
    // A memory device context is used to ask the font for its measurements, so no window is
    // needed.
    MemoryDc dc;
    dc.Create();
    TEXTMETRICW metrics {};
    {
        // The block ends the selection of the font, so the context has its previous object back
        // before either goes away.
        SelectObjectSaver selected(dc.Get(), font.GetHandle());
        ASSERT_TRUE(GetTextMetricsW(dc.Get(), &metrics));
    }
    // With an average character width of 6 the item is 8 * 6 + 4 = 52 wide. The list then adds the
    // scroll bar's width and 2 for its border, whether or not a bar will be shown.
    EXPECT_EQ(8 * metrics.tmAveCharWidth + 4, empty.GetItemWidth());
    EXPECT_EQ(8 * metrics.tmAveCharWidth + 4 + V() + 2, empty.GetDesiredWidth());
    EXPECT_EQ(empty.GetItemHeight() + 2, empty.GetDesiredHeight());

    ListBox list;
    ASSERT_TRUE(list.InsertItem(MakeItem(L"A rather wide item"), -1));
    list.Measure(Size {1000, 1000});
    // Row heights depend on the font of the machine, so the table below is expressed in multiples
    // of this one.
    const int32_t h = list.GetItemHeight();
    EXPECT_EQ(list.GetItem(0)->GetDesiredHeight(), h);
    EXPECT_EQ(list.GetItem(0)->GetDesiredWidth(), list.GetItemWidth());
    EXPECT_EQ(list.GetItemWidth() + V() + 2, list.GetDesiredWidth());

    struct Case {
        const char* what;
        int32_t items;
        int32_t minimum;
        int32_t maximum;
        int32_t availableHeight;
        int32_t rows;
    };
    // The rows wanted are the items, raised to the minimum, cut to what fits and to the maximum,
    // and never fewer than one. In "as many as fit" the border leaves 2 * h + 3 of the height,
    // enough for two rows of the three wanted. When minimum and maximum disagree, 5 against 2, the
    // maximum decides.
    const Case cases[] = {
        {"one item, one row", 1, 1, 100, 1000, 1},
        {"at least three rows", 1, 3, 100, 1000, 3},
        {"as many as fit", 1, 3, 100, 2 * h + 5, 2},
        {"one row however small", 1, 3, 100, 0, 1},
        {"at most two rows", 10, 1, 2, 1000, 2},
        {"the maximum wins", 1, 5, 2, 1000, 2},
        {"all ten", 10, 1, 100, 1000, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One list serves all rows of the table, growing or shrinking at its end. Removed items
        // come back to the caller and are deleted here.
        while (list.GetItemCount() < c.items)
            ASSERT_TRUE(list.InsertItem(MakeItem(L"x"), -1));
        while (list.GetItemCount() > c.items)
            delete list.RemoveChild(list.GetItemCount() - 1);
        // A minimum above the maximum is accepted by the setters; the conflict is settled when
        // measuring.
        ASSERT_EQ(kErrorNone, list.SetMaxItemsVisible(c.maximum));
        ASSERT_EQ(kErrorNone, list.SetMinItemsVisible(c.minimum));
        list.Measure(Size {1000, c.availableHeight});
        // The 2 is the border, one pixel at the top and one at the bottom.
        EXPECT_EQ(c.rows * h + 2, list.GetDesiredHeight());
    }

    // Collapsed items take no row; a collapsed list takes no space.
    ASSERT_EQ(kErrorNone, list.SetMinItemsVisible(1));
    ASSERT_EQ(kErrorNone, list.SetMaxItemsVisible(100));
    // The last row of the table left ten items, so two remain after eight are collapsed.
    for (int32_t i = 0; i < 8; ++i)
        list.GetItem(i)->SetCollapsed(true);
    list.Measure(Size {1000, 1000});
    EXPECT_EQ(2 * h + 2, list.GetDesiredHeight());
    // Collapsing the list removes even the border and the room for the bar.
    list.SetCollapsed(true);
    list.Measure(Size {1000, 1000});
    EXPECT_EQ(0, list.GetDesiredWidth());
    EXPECT_EQ(0, list.GetDesiredHeight());
}

TEST_F(ListBoxTest, ItemsWithoutHeightStillGiveARowHeightToDivideBy)
{
    ListBox list;
    for (int32_t i = 0; i < 3; ++i) {
        ListBoxItem* item = MakeItem(L"");
        // Without vertical padding and with a child of height 0 the row would have no height at
        // all. The list uses 1 instead, so that positions can still be turned into row numbers.
        item->SetPaddingTop(Dimension(0));
        item->SetPaddingBottom(Dimension(0));
        ASSERT_EQ(kErrorNone, item->AddChild(new FixedElement(30, 0)));
        ASSERT_TRUE(list.InsertItem(item, -1));
    }
    list.Measure(Size {200, 100});
    EXPECT_EQ(1, list.GetItemHeight());
    // The child's 30 plus the 2 of padding left on each side, as only top and bottom were cleared.
    EXPECT_EQ(34, list.GetItemWidth());
    EXPECT_EQ(3 * 1 + 2, list.GetDesiredHeight());
    list.Arrange(Rect(0, 0, 100, 50));
    EXPECT_EQ(1, list.GetItem(2)->GetBounds().Height());
    // One pixel of border and two rows of one pixel come before the third item.
    EXPECT_EQ(3, list.GetItem(2)->GetBounds().top);
    // Selecting brings the item into view, which works with the row height. Everything fits here,
    // so the position stays 0.
    list.SetSelectedIndex(2);
    EXPECT_EQ(2, list.GetSelectedIndex());
    EXPECT_EQ(0, list.GetScrollBar().GetPosition());
}

TEST_F(ListBoxTest, KeysAndCharactersMoveTheSelection)
{
    const std::vector<const wchar_t*> abc {L"Apple", L"Banana", L"Cherry"};
    // Two items per letter and mixed case, so that the search can be seen to go round and to
    // ignore case.
    const std::vector<const wchar_t*> fruit {L"Apple", L"Avocado", L"banana", L"Blueberry"};
    struct Case {
        const char* what;
        std::vector<const wchar_t*> items;
        UINT key;  // 0: the character instead
        wchar_t character;
        int32_t before;
        int32_t after;
    };
    // Arrows go to the nearest selectable item and stay put when there is none in that direction.
    // A letter searches from the item after the selected one and wraps: from Avocado at 1, 'a'
    // passes banana and Blueberry and returns to Apple at 0. If the selected item is the only
    // match, the search ends on it and nothing changes.
    const Case cases[] = {
        {"Down without a selection", abc, VK_DOWN, 0, -1, 0},
        {"Up without a selection", abc, VK_UP, 0, -1, 0},
        {"Down", abc, VK_DOWN, 0, 0, 1},
        {"Right", abc, VK_RIGHT, 0, 1, 2},
        {"Down at the end", abc, VK_DOWN, 0, 2, 2},
        {"Up", abc, VK_UP, 0, 2, 1},
        {"Left", abc, VK_LEFT, 0, 1, 0},
        {"Up at the start", abc, VK_UP, 0, 0, 0},
        {"Home", abc, VK_HOME, 0, 2, 0},
        {"End", abc, VK_END, 0, 0, 2},
        {"Down over a disabled item", {L"Apple", L"!Banana", L"Cherry"}, VK_DOWN, 0, 0, 2},
        {"Up over a collapsed item", {L"Apple", L"~Banana", L"Cherry"}, VK_UP, 0, 2, 0},
        {"Home to the first selectable", {L"!Apple", L"~Banana", L"Cherry"}, VK_HOME, 0, 2, 2},
        {"End to the last selectable", {L"Apple", L"Banana", L"!Cherry"}, VK_END, 0, 0, 1},
        {"Down with nothing after it selectable", {L"Apple", L"!Banana"}, VK_DOWN, 0, 0, 0},
        {"End with nothing selectable", {L"!Apple", L"~Banana"}, VK_END, 0, -1, -1},
        {"Down with nothing selectable", {L"!Apple", L"~Banana"}, VK_DOWN, 0, -1, -1},
        {"Down in an empty list", {}, VK_DOWN, 0, -1, -1},
        {"Page Down is not used", abc, VK_NEXT, 0, 1, 1},
        {"a letter without a selection", fruit, 0, L'a', -1, 0},
        {"the same letter again", fruit, 0, L'a', 0, 1},
        {"and again wraps to the first", fruit, 0, L'a', 1, 0},
        {"any case", fruit, 0, L'B', 0, 2},
        {"after the selected one", fruit, 0, L'b', 2, 3},
        {"wrapping past the end", fruit, 0, L'b', 3, 2},
        {"no item with that letter", fruit, 0, L'z', 1, 1},
        {"only the selected item has it", {L"Apple", L"Cherry"}, 0, L'a', 0, 0},
        {"disabled items are passed over", {L"Apple", L"!Avocado", L"Apricot"}, 0, L'a', 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a new list and window, so no focus or selection carries over.
        MakeList(c.items);
        list_->SetFocus();
        ASSERT_TRUE(list_->HasFocus());
        list_->SetSelectedIndex(c.before);
        // Confirms the starting point, and that a selection of -1 can be set. The journal is
        // cleared next, because setting up may have announced a change.
        ASSERT_EQ(c.before, list_->GetSelectedIndex());
        watcher_->journal.clear();
        if (c.key != 0)
            Key(c.key);
        else
            Char(c.character);
        EXPECT_EQ(c.after, list_->GetSelectedIndex());
        std::vector<std::string> expected;
        // A key that leaves the selection where it is announces nothing, yet is still used up:
        // Down on the last item leaves no key entry either.
        if (c.after != c.before)
            expected.push_back("changed " + std::to_string(c.after));
        if (c.key == VK_NEXT)
            expected.push_back("key " + std::to_string(VK_NEXT));
        EXPECT_EQ(expected, watcher_->journal) << "arrows, Home, End and characters are handled; other keys pass on";
    }
}

TEST_F(ListBoxTest, TheMouseSelectsTheItemUnderIt)
{
    const std::vector<const wchar_t*> items {L"Apple", L"!Banana", L"Cherry"};
    // Not the index of any item, so it can share the field with the real ones.
    constexpr int32_t kBelow = -1;
    struct Case {
        const char* what;
        UINT down;
        int32_t item;  // kBelow: the empty space under the last item
        bool listDisabled;
        int32_t before;
        int32_t after;
        bool focused;
    };
    // Pressing the left button on a disabled item or on empty space keeps the selection but still
    // gives the list the focus. The right button and a disabled list do neither.
    const Case cases[] = {
        {"an item", WM_LBUTTONDOWN, 2, false, -1, 2, true},
        {"another item", WM_LBUTTONDOWN, 0, false, 2, 0, true},
        {"the selected item", WM_LBUTTONDOWN, 0, false, 0, 0, true},
        {"a disabled item", WM_LBUTTONDOWN, 1, false, 0, 0, true},
        {"below the items", WM_LBUTTONDOWN, kBelow, false, 2, 2, true},
        {"the right button", WM_RBUTTONDOWN, 2, false, 0, 0, false},
        {"a disabled list", WM_LBUTTONDOWN, 2, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeList(items);
        list_->SetSelectedIndex(c.before);
        // Disabled after the selection was made, as the row tests that an existing selection is
        // kept.
        if (c.listDisabled)
            list_->SetDisabled(true);
        watcher_->journal.clear();
        const Rect& last = list_->GetItem(2)->GetBounds();
        // Ten pixels below the last item; the default window height leaves empty space there.
        const Point point = c.item == kBelow ? Point(last.left + 10, last.bottom + 10) : ItemPoint(c.item);
        Mouse(c.down, point, c.down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON);
        // For both buttons Windows numbers the release message one after the press, so adding 1
        // gives the matching one.
        Mouse(c.down + 1, point);
        EXPECT_EQ(c.after, list_->GetSelectedIndex());
        EXPECT_EQ(c.focused, list_->HasFocus());
        const std::vector<std::string> expected = c.after != c.before
            ? std::vector<std::string> {"changed " + std::to_string(c.after)}
            : std::vector<std::string> {};
        EXPECT_EQ(expected, watcher_->journal);
    }
}

TEST_F(ListBoxTest, EnterAndDoubleClicksActivateTheSelectedItem)
{
    MakeList({L"Apple", L"Banana", L"Cherry"});
    list_->SetFocus();
    // The list asks for Enter only while something is selected, so that otherwise the key can
    // serve the parent.
    EXPECT_FALSE(list_->WantsEnterKey());
    Key(VK_RETURN);
    EXPECT_EQ(std::vector<std::string> {"key 13"}, watcher_->journal) << "without a selection Enter passes on";

    list_->SetSelectedIndex(1);
    EXPECT_TRUE(list_->WantsEnterKey());
    watcher_->journal.clear();
    Key(VK_RETURN);
    EXPECT_EQ(std::vector<std::string> {"activated 1"}, watcher_->journal);

    // A double click: the press before it selects, the double click activates.
    watcher_->journal.clear();
    // Windows delivers a double click as press, release, double click, release. The journal must
    // show one change and one activation for all four.
    Mouse(WM_LBUTTONDOWN, ItemPoint(2), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, ItemPoint(2));
    Mouse(WM_LBUTTONDBLCLK, ItemPoint(2), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, ItemPoint(2));
    EXPECT_EQ((std::vector<std::string> {"changed 2", "activated 2"}), watcher_->journal);

    // Double-clicking empty space below the last item activates nothing.
    watcher_->journal.clear();
    const Rect& last = list_->GetItem(2)->GetBounds();
    // Item 2 is still selected here, so activation depends on what is under the pointer and not on
    // the selection alone.
    Mouse(WM_LBUTTONDBLCLK, Point(last.left + 10, last.bottom + 10), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, Point(last.left + 10, last.bottom + 10));
    EXPECT_TRUE(watcher_->journal.empty());
    EXPECT_EQ(2, list_->GetSelectedIndex());
}

TEST_F(ListBoxTest, InsertingAndRemovingKeepTheSelectionOnItsItem)
{
    MakeList({L"A", L"B", L"C", L"D"});
    list_->SetSelectedIndex(2);
    enum Op { kInsert, kRemove };
    // What to do at which index, and the selection expected afterwards. The last field says
    // whether the watcher should hear of it.
    struct Case {
        const char* what;
        Op op;
        int32_t index;
        int32_t selected;
        const wchar_t* selectedText;
        bool announced;
    };
    // The rows build on each other. Starting from A B C D with C at 2, the first insertion moves C
    // to 3, the second, at index 3 itself, moves it to 4, and the next two come after it. Removing
    // index 0 brings C back to 3, removing index 4 does not touch it, and removing index 3 takes C
    // itself away.
    const Case cases[] = {
        {"insert before", kInsert, 0, 3, L"C", false},
        {"insert at the selected index", kInsert, 3, 4, L"C", false},
        {"insert after", kInsert, 5, 4, L"C", false},
        {"append", kInsert, -1, 4, L"C", false},
        {"remove before", kRemove, 0, 3, L"C", false},
        {"remove after", kRemove, 4, 3, L"C", false},
        {"remove the selected item", kRemove, 3, -1, nullptr, true},
        {"remove with nothing selected", kRemove, 0, -1, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        watcher_->journal.clear();
        // Counted before the change, as this is also the index at which an appended item ends up.
        const int32_t count = list_->GetItemCount();
        if (c.op == kInsert) {
            ASSERT_TRUE(list_->InsertItem(MakeItem(L"new"), c.index));
            EXPECT_EQ(count + 1, list_->GetItemCount());
            EXPECT_EQ(Hwnd(), list_->GetItem(c.index < 0 ? count : c.index)->GetHostWindow());
        } else {
            // The removed item belongs to the test now and has lost both its parent and its
            // window.
            std::unique_ptr<Element> removed(list_->RemoveChild(c.index));
            ASSERT_NE(nullptr, removed);
            EXPECT_EQ(nullptr, removed->GetParent());
            EXPECT_EQ(nullptr, removed->GetHostWindow());
            EXPECT_EQ(count - 1, list_->GetItemCount());
        }
        EXPECT_EQ(c.selected, list_->GetSelectedIndex());
        ListBoxItem* selected = list_->GetSelectedItem();
        if (c.selectedText) {
            ASSERT_NE(nullptr, selected);
            EXPECT_STREQ(c.selectedText, selected->GetText());
        } else {
            EXPECT_EQ(nullptr, selected);
        }
        // A moved index is not announced, because the same item is still selected. Only the loss
        // of the selected item is.
        const std::vector<std::string> expected =
            c.announced ? std::vector<std::string> {"changed -1"} : std::vector<std::string> {};
        EXPECT_EQ(expected, watcher_->journal);
        // Lets the layout that follows a change run before the next row starts.
        tesk_test::PumpMessages();
    }
    // Removing outside the range gives null and leaves the list alone.
    EXPECT_EQ(nullptr, list_->RemoveChild(-1));
    EXPECT_EQ(nullptr, list_->RemoveChild(list_->GetItemCount()));
}

TEST_F(ListBoxTest, ItemsThatCannotBeSelectedLoseTheSelection)
{
    struct Case {
        const char* what;
        // The three setters share this signature, so one loop can call whichever the row names, on
        // the item held as an Element.
        int32_t (Element::*set)(bool);
        bool value;
    };
    // The value is the one that makes an item unselectable, which for visibility is false.
    const Case cases[] = {
        {"disabled", &Element::SetDisabled, true},
        {"collapsed", &Element::SetCollapsed, true},
        {"hidden", &Element::SetVisible, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeList({L"Apple", L"Banana"});
        list_->SetSelectedIndex(1);
        ListBoxItem* banana = list_->GetItem(1);
        EXPECT_EQ(STATE_SYSTEM_SELECTED, banana->GetAccessibleState() & STATE_SYSTEM_SELECTED);
        WideString value;
        // What the list reports as its accessible value is the text of the selected item, and an
        // empty text once nothing is selected.
        list_->GetAccessibleValue(value);
        EXPECT_STREQ(L"Banana", value.CStr());
        watcher_->journal.clear();
        EXPECT_EQ(kErrorNone, (banana->*c.set)(c.value));
        EXPECT_EQ(-1, list_->GetSelectedIndex());
        EXPECT_EQ(std::vector<std::string> {"changed -1"}, watcher_->journal);
        EXPECT_EQ(0u, banana->GetAccessibleState() & STATE_SYSTEM_SELECTED);
        list_->GetAccessibleValue(value);
        EXPECT_STREQ(L"", value.CStr());
        // The other item is untouched and a change of it does not matter.
        list_->SetSelectedIndex(0);
        watcher_->journal.clear();
        // The opposite value makes the item selectable again. It does not win the selection back,
        // and nothing is announced.
        EXPECT_EQ(kErrorNone, (banana->*c.set)(!c.value));
        EXPECT_EQ(0, list_->GetSelectedIndex());
        EXPECT_TRUE(watcher_->journal.empty());
    }
}

TEST_F(ListBoxTest, ALongListScrollsByWheelKeysAndBar)
{
    MakeList(
        {L"Item 0", L"Item 1", L"Item 2", L"Item 3", L"Item 4", L"Item 5", L"Item 6", L"Item 7", L"Item 8", L"Item 9"});
    const int32_t h = list_->GetItemHeight();
    ASSERT_GT(h, 4);
    // Three and a half rows inside the border.
    const int32_t inner = 3 * h + h / 2;
    Relayout(160, inner + 2);
    ScrollBarLogic& bar = list_->GetScrollBar();
    ASSERT_TRUE(bar.IsShown());
    EXPECT_EQ(inner, bar.GetPageSize());
    const int32_t end = 10 * h - inner;
    EXPECT_EQ(end, bar.GetMaximum());
    EXPECT_EQ(h, bar.GetLineSize());
    Rect rows;
    list_->GetContentRect(rows);
    // One pixel for the border and the bar's width come off the right; the items are narrowed to
    // the same edge.
    EXPECT_EQ(160 - 1 - V(), rows.right) << "the rows end at the bar";
    EXPECT_EQ(160 - 1 - V(), list_->GetItem(0)->GetBounds().right);
    list_->SetFocus();

    enum Action { kWheel, kKey, kChar, kArrowClick };
    struct Case {
        const char* what;
        Action action;
        int32_t value;
        int32_t selected;
        int32_t position;
        int32_t firstRow;
    };
    // Each row starts where the one before it ended. With rows of 20 and a box of 70, Down to item
    // 3 needs its bottom at 80, so the position becomes 10. End gives 130, where item 7, starting
    // at 140, is fully shown, while item 6 starts at 120 and moves the position there. The letter
    // then selects item 6 at position 100 without scrolling.
    const Case cases[] = {
        {"a notch down scrolls one row", kWheel, -120, -1, h, 1},
        {"two notches", kWheel, -240, -1, 3 * h, 3},
        {"half a notch does nothing", kWheel, 60, -1, 3 * h, 3},
        {"a notch up", kWheel, 120, -1, 2 * h, 2},
        {"far down stops at the end", kWheel, -12000, -1, end, 6},
        {"Home shows the first item", kKey, VK_HOME, 0, 0, 0},
        {"Down inside the box", kKey, VK_DOWN, 1, 0, 0},
        {"Down to the half-shown row", kKey, VK_DOWN, 2, 0, 0},
        {"Down past the box shows the item's bottom", kKey, VK_DOWN, 3, 4 * h - inner, 0},
        {"End", kKey, VK_END, 9, end, 6},
        {"Up inside the box", kKey, VK_UP, 8, end, 6},
        {"Up to the half-shown row shows its top", kKey, VK_UP, 7, end, 6},
        {"Up past the box", kKey, VK_UP, 6, 6 * h, 6},
        {"Up again", kKey, VK_UP, 5, 5 * h, 5},
        {"a letter selects the next item with it", kChar, L'i', 6, 5 * h, 5},
        {"the bar's up arrow scrolls a row", kArrowClick, 0, 6, 4 * h, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        switch (c.action) {
        case kWheel:
            // The wheel is routed by where the pointer is, so it must be over the list first.
            PointAt(Point(40, 20));
            window_->RouteMouseWheel(c.value);
            break;
        case kKey:
            Key(static_cast<UINT>(c.value));
            break;
        case kChar:
            Char(static_cast<wchar_t>(c.value));
            break;
        case kArrowClick: {
            // The middle of the square at the top of the bar, just inside the border. Clicking it
            // scrolls without touching the selection.
            const Point arrow(160 - 1 - V() / 2, 1 + V() / 2);
            Mouse(WM_LBUTTONDOWN, arrow, MK_LBUTTON);
            Mouse(WM_LBUTTONUP, arrow);
            break;
        }
        }
        EXPECT_EQ(c.selected, list_->GetSelectedIndex());
        EXPECT_EQ(c.position, bar.GetPosition());
        EXPECT_EQ(c.firstRow, FirstVisibleRow());
    }
    EXPECT_TRUE(list_->HasFocus());
    // The journal also holds the changes of selection from the keys, so it is searched for one
    // entry instead of being compared as a whole.
    EXPECT_EQ(watcher_->journal.end(), std::find(watcher_->journal.begin(), watcher_->journal.end(), "wheel"))
        << "no wheel passed on while the list could scroll";

    // Hit testing and the items' own points follow the scroll position.
    const Point inItem = ItemPoint(5);
    EXPECT_EQ(list_->GetItem(5), list_->HitTest(inItem));
    // The point is the top of row 5 counted from the first row. At the final position of 4 * h it
    // maps to h.
    Point mapped(0, 5 * h);
    list_->MapPointFromChild(&mapped);
    EXPECT_EQ(5 * h - bar.GetPosition(), mapped.y);

    // With every item shown the wheel is not the list's and goes on to its parent.
    Relayout(160, 10 * h + 2);
    // Growing the window has to reset the position as well as hide the bar, or the first rows
    // would stay out of reach.
    EXPECT_FALSE(bar.IsShown());
    EXPECT_EQ(0, bar.GetPosition());
    watcher_->journal.clear();
    PointAt(Point(40, 20));
    window_->RouteMouseWheel(-120);
    EXPECT_EQ(std::vector<std::string> {"wheel"}, watcher_->journal);
    EXPECT_EQ(0, FirstVisibleRow());
}

class ListBoxPaintTest : public ListBoxTest {
protected:
    void Paint(DibCanvas& canvas)
    {
        // Clearing first keeps one painting from showing through in the next. The null clip means
        // the whole list is painted.
        canvas.Clear(kWhite);
        list_->Paint(canvas.Dc(), nullptr, false);
    }
    // The item's bounds as painted (scroll position applied).
    Rect Shown(int32_t index)
    {
        // A copy is moved, so the item's own bounds are not changed.
        Rect bounds = list_->GetItem(index)->GetBounds();
        OffsetRect(&bounds, 0, -list_->GetScrollBar().GetPosition());
        return bounds;
    }
};

TEST_F(ListBoxPaintTest, TheSelectedRowIsFilledAndItsTextHighlighted)
{
    // The text is the same in all three rows, so any difference in colour comes from the
    // selection.
    MakeList({L"Illumination", L"Illumination", L"Illumination"}, 160, 120);
    SetColors();
    list_->SetSelectedIndex(1);
    DibCanvas canvas(160, 120, 24);
    Paint(canvas);

    // The box: the border around the background.
    for (const POINT p : {POINT {0, 0}, POINT {159, 0}, POINT {0, 119}, POINT {159, 119}, POINT {80, 0}, POINT {0, 60}})
        EXPECT_EQ(kBorder, canvas.Pixel(p.x, p.y)) << p.x << "," << p.y;
    // Also the place where a scroll bar would be if one were shown.
    EXPECT_EQ(kBack, canvas.Pixel(150, 110)) << "below the items, and no bar: everything fits";

    const Rect first = Shown(0);
    const Rect selected = Shown(1);
    const Rect last = Shown(2);
    EXPECT_EQ(1, first.left);
    EXPECT_EQ(1, first.top);
    EXPECT_EQ(159, first.right) << "the items span the box";
    EXPECT_EQ(kBack, canvas.Pixel(first.left, first.top));
    // One pixel below the top, because the separator of the item above falls on a row's first
    // line. The selected row covers that line with its fill; the row after it does not, so the
    // same offset is used there.
    EXPECT_EQ(kHigh, canvas.Pixel(selected.left, selected.top + 1));
    EXPECT_EQ(kHigh, canvas.Pixel(selected.right - 1, selected.bottom - 1));
    EXPECT_EQ(kBack, canvas.Pixel(last.left, last.top + 1));
    // The text: black on the background, the highlighted colour on the selection.
    EXPECT_TRUE(RowHasColor(canvas, first, kText));
    EXPECT_FALSE(RowHasColor(canvas, first, kHighText));
    EXPECT_TRUE(RowHasColor(canvas, selected, kHighText));
    EXPECT_FALSE(RowHasColor(canvas, selected, kText));
    // Separators lie on the row below each item; the selection's fill covers the one above it.
    EXPECT_EQ(kHigh, canvas.Pixel(20, first.bottom));
    EXPECT_EQ(kSeparator, canvas.Pixel(20, selected.bottom));
    EXPECT_EQ(kSeparator, canvas.Pixel(20, last.bottom));

    // With the focus the selected row gets a focus rectangle when the window shows them.
    list_->SetFocus();
    ASSERT_TRUE(list_->HasFocus());
    Paint(canvas);
    // Two neighbouring pixels are examined because a dotted outline leaves some pixels of the fill
    // as they were.
    const bool outlined =
        canvas.Pixel(selected.left, selected.top) != kHigh || canvas.Pixel(selected.left + 1, selected.top) != kHigh;
    // Whether focus rectangles show depends on the state of the window, so the test follows that
    // state and does not demand an outline.
    EXPECT_EQ(AreFocusRectsShown(Hwnd()), outlined);

    // Disabled: the disabled border; the fill stays until a disabled fill is given.
    window_->SetFocus();
    list_->SetDisabled(true);
    Paint(canvas);
    EXPECT_EQ(kDisabledBorder, canvas.Pixel(0, 0));
    EXPECT_EQ(kHigh, canvas.Pixel(selected.left + 3, selected.top + 1));
    ASSERT_EQ(kErrorNone, list_->SetProperty(L"DisabledHighlightedBackgroundColor", Hex(kDisabledHigh).c_str()));
    Paint(canvas);
    EXPECT_EQ(kDisabledHigh, canvas.Pixel(selected.left + 3, selected.top + 1));
}

TEST_F(ListBoxPaintTest, AScrolledListPaintsItsRowsInsideTheBoxBesideTheBar)
{
    for (const bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
        MakeList({L"Zero", L"One", L"Two", L"Three", L"Four", L"Five"}, 160, 60);
        if (rightToLeft) {
            ASSERT_EQ(kErrorNone, list_->SetProperty(L"LayoutDirection", L"RightToLeft"));
            // The direction decides on which side the bar goes, so the bounds have to be worked
            // out again before anything is read from them.
            Relayout(160, 60);
        }
        SetColors();
        const int32_t h = list_->GetItemHeight();
        list_->SetSelectedIndex(2);
        // Row 2 half scrolled off the top.
        list_->GetScrollBar().SetPosition(2 * h + h / 2);
        const Rect shown = Shown(2);
        // Makes sure that the row really is cut off at the top; the checks of the border below
        // would prove nothing otherwise.
        ASSERT_LT(shown.top, 0);
        DibCanvas canvas(160, 60, 24);
        Paint(canvas);

        // The bar on the trailing side, the rows on the other.
        const int32_t barX = rightToLeft ? 1 + V() / 2 : 158 - V() / 2;
        const int32_t rowX = rightToLeft ? 158 : 1;
        EXPECT_NE(kBack, canvas.Pixel(barX, 30));
        EXPECT_NE(kHigh, canvas.Pixel(barX, 1));
        // What is left of row 2 shows at the top: the selected fill right inside the border.
        EXPECT_EQ(kHigh, canvas.Pixel(rowX, 1));
        EXPECT_EQ(kHigh, canvas.Pixel(rowX, shown.bottom - 1));
        EXPECT_EQ(kSeparator, canvas.Pixel(rowX, shown.bottom));
        // Nothing of the items paints over the border.
        EXPECT_EQ(kBorder, canvas.Pixel(rowX, 0));
        EXPECT_EQ(kBorder, canvas.Pixel(rowX, 59));
        EXPECT_EQ(kBorder, canvas.Pixel(rightToLeft ? 159 : 0, 1));
        // A clip that holds only the bar paints the bar and no row.
        canvas.Clear(kWhite);
        const Rect barOnly = list_->GetScrollBar().GetBounds();
        list_->Paint(canvas.Dc(), &barOnly, false);
        EXPECT_NE(kBack, canvas.Pixel(barX, 30));
        // The selected fill was at this pixel before. Now it shows the background and not the
        // white of the cleared canvas: the box is filled beyond the clip, and just the rows are
        // left out.
        EXPECT_EQ(kBack, canvas.Pixel(rowX, 1));
    }
}

TEST_F(ListBoxPaintTest, AHighlightImageReplacesTheFillAndSetsTheRowHeight)
{
    testsupport::TempFolder folder(L"listbox");
    ASSERT_TRUE(folder.Created());
    constexpr COLORREF kImage = RGB(230, 120, 10);
    // A single block of 6 by 40 pixels in one colour. It is far narrower than a row, so finding
    // its colour at both ends shows that it is spread over the whole width.
    tesk_test::StripSpec strip;
    strip.colors = {kImage};
    strip.blockWidth = 6;
    strip.height = 40;
    const std::wstring id = tesk_test::WriteStripPng(folder, L"selection.png", strip);
    MakeList({L"Apple", L"Banana"}, 160, 120);
    SetColors();
    ASSERT_EQ(kErrorNone, list_->SetProperty(L"HighlightedBackgroundImageId", id.c_str()));
    tesk_test::PumpMessages();
    // The height follows from the image before anything is selected, so selecting an item does not
    // make the rows jump.
    EXPECT_EQ(40, list_->GetItemHeight());
    list_->SetSelectedIndex(0);
    DibCanvas canvas(160, 120, 24);
    Paint(canvas);
    const Rect selected = Shown(0);
    EXPECT_EQ(40, selected.Height());
    EXPECT_EQ(kImage, canvas.Pixel(selected.left, selected.top));
    EXPECT_EQ(kImage, canvas.Pixel(selected.right - 1, selected.bottom - 1));
    // The unselected row is as high but keeps the background.
    EXPECT_EQ(kBack, canvas.Pixel(20, Shown(1).top + 1));
}

TEST_F(ListBoxPaintTest, AnItemDrawsItsIconAtTheLeadingEdgeBeforeItsText)
{
    testsupport::TempFolder folder(L"listbox");
    ASSERT_TRUE(folder.Created());
    constexpr COLORREF kIcon = RGB(10, 130, 220);
    tesk_test::StripSpec strip;
    strip.colors = {kIcon};
    strip.blockWidth = 8;
    strip.height = 8;
    const std::wstring id = tesk_test::WriteStripPng(folder, L"icon.png", strip);

    ListBoxItem plain;
    ASSERT_EQ(kErrorNone, plain.SetText(L"Plum"));
    plain.Measure(Size {500, 500});
    ListBoxItem item;
    ASSERT_EQ(kErrorNone, item.SetText(L"Plum"));
    ASSERT_EQ(kErrorNone, item.SetProperty(L"IconImageId", id.c_str()));
    item.Measure(Size {500, 500});
    // The same text is measured with and without the icon, so the font drops out and what remains
    // is 8 for the icon and 4, the default padding between icon and text.
    EXPECT_EQ(plain.GetDesiredWidth() + 8 + 4, item.GetDesiredWidth()) << "the icon and its padding before the text";

    for (const bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
        MakeList({L"Plum"}, 160, 60);
        ListBoxItem* shown = list_->GetItem(0);
        ASSERT_EQ(kErrorNone, shown->SetProperty(L"IconImageId", id.c_str()));
        if (rightToLeft) {
            ASSERT_EQ(kErrorNone, list_->SetProperty(L"LayoutDirection", L"RightToLeft"));
        }
        // The icon came after the window was built, and the direction may have changed, so the
        // list is laid out again before it is painted.
        Relayout(160, 60);
        SetColors();
        DibCanvas canvas(160, 60, 24);
        Paint(canvas);
        Rect content;
        shown->GetContentRect(content);
        // Leading means left or right by direction. Vertically the icon is centred: a content
        // height of 13 leaves 5 spare pixels and puts it 2 below the top.
        const int32_t iconLeft = rightToLeft ? content.right - 8 : content.left;
        const int32_t iconTop = content.top + (content.Height() - 8) / 2;
        EXPECT_EQ(kIcon, canvas.Pixel(iconLeft, iconTop));
        EXPECT_EQ(kIcon, canvas.Pixel(iconLeft + 7, iconTop + 7));
        // The pixel just outside the icon on its leading side belongs to the item's padding and
        // must stay background.
        EXPECT_EQ(kBack, canvas.Pixel(rightToLeft ? iconLeft + 8 : iconLeft - 1, iconTop));
        // The text starts after the icon and the padding.
        const Rect beside = rightToLeft ? Rect(content.left, content.top, iconLeft - 4, content.bottom)
                                        : Rect(iconLeft + 12, content.top, content.right, content.bottom);
        EXPECT_TRUE(RowHasColor(canvas, beside, kText));
        // The gap between icon and text, four pixels wide, has to be free of text.
        const Rect padding = rightToLeft ? Rect(iconLeft - 4, content.top, iconLeft, content.bottom)
                                         : Rect(iconLeft + 8, content.top, iconLeft + 12, content.bottom);
        EXPECT_FALSE(RowHasColor(canvas, padding, kText));
        // A disabled item shows its icon faded.
        shown->SetDisabled(true);
        Paint(canvas);
        // A faded icon matches neither its own colour nor the background, which rules out both an
        // unchanged icon and a missing one.
        EXPECT_NE(kIcon, canvas.Pixel(iconLeft + 3, iconTop + 3));
        EXPECT_NE(kBack, canvas.Pixel(iconLeft + 3, iconTop + 3));
    }
}

}  // namespace
}  // namespace tesk
