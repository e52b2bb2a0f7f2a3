// ListBox: the class, its properties, its items, the selection and the input
// that changes it. Layout, painting and scrolling are in ListBoxLayout.cpp.
#include "tesk/controls/lists/ListBox.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/controls/lists/ListBoxItem.h"
#include "tesk/core/elements/ElementBubbling.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <cstdint>

namespace tesk {

namespace {

constexpr int32_t kLeftButton = 1;
constexpr int32_t kAccessibleRoleList = 33;  // ROLE_SYSTEM_LIST
constexpr ColorValue kThemeEditActiveBorder {ColorValue::kFirstThemeColor};
constexpr ColorValue kThemeEditInactiveBorder {ColorValue::kFirstThemeColor - 1};

// Each entry ties a property name to the public setter and getter, so the limits the setters keep,
// such as the refusal of a count of 0 or of a transparent border, hold for values set by name too.
const PropertyEntry kListBoxProperties[] = {
    MakeProperty<PositiveIntAdapter, &ListBox::SetMinItemsVisible, &ListBox::GetMinItemsVisible>(L"MinItemsVisible"),
    MakeProperty<PositiveIntAdapter, &ListBox::SetMaxItemsVisible, &ListBox::GetMaxItemsVisible>(L"MaxItemsVisible"),
    MakeProperty<ColorAdapter, &ListBox::SetBorderColor, &ListBox::GetBorderColor>(L"BorderColor"),
    MakeProperty<ColorAdapter, &ListBox::SetDisabledBorderColor, &ListBox::GetDisabledBorderColor>(
        L"DisabledBorderColor"),
    MakeProperty<ColorAdapter, &ListBox::SetBackgroundColor, &ListBox::GetBackgroundColor>(L"BackgroundColor"),
    MakeProperty<ColorAdapter, &ListBox::SetHighlightedBackgroundColor, &ListBox::GetHighlightedBackgroundColor>(
        L"HighlightedBackgroundColor"),
    MakeProperty<ColorAdapter, &ListBox::SetDisabledHighlightedBackgroundColor,
        &ListBox::GetDisabledHighlightedBackgroundColor>(L"DisabledHighlightedBackgroundColor"),
    MakeProperty<TextAdapter, &ListBox::SetHighlightedBackgroundImageId, &ListBox::GetHighlightedBackgroundImageId>(
        L"HighlightedBackgroundImageId"),
    MakeProperty<ColorAdapter, &ListBox::SetItemSeparatorColor, &ListBox::GetItemSeparatorColor>(L"ItemSeparatorColor"),
};
constexpr PropertyTable kListBoxPropertyTable = MakePropertyTable(kListBoxProperties);

// Registered once, on first use, so every refusal answers the same code.
int32_t GetOnlyItemChildrenError()
{
    static int32_t code = 0;
    return KeptErrorMessageCode(code, L"'ListBox' elements can only have 'ListBoxItem' children.");
}

}  // namespace

// Answers null for an element of another type; ListBoxItem relies on that both to refuse a wrong
// parent and to find its list.
ListBox* Element::AsListBox()
{
    return static_cast<ListBox*>(QueryType(ListBox::GetClassTypeId()));
}

// The disabled highlight starts transparent, which GetSelectionColor takes to mean the enabled
// one. The scroll bar gets this list box as its host and reports movement through
// OnScrollPositionChanged.
ListBox::ListBox()
    : borderColor_(kThemeEditActiveBorder),
      disabledBorderColor_(kThemeEditInactiveBorder),
      backgroundColor_(ColorValue::System(COLOR_WINDOW)),
      highlightedBackgroundColor_(ColorValue::System(COLOR_HIGHLIGHT)),
      disabledHighlightedBackgroundColor_(ColorValue::Transparent()),
      itemSeparatorColor_(ColorValue::Transparent()),
      scrollBar_(this, false)
{
    SetIsTabStop(true);
}

// The array does not know the type of what it holds, so each pointer is cast back to ListBoxItem*
// for the right destructor to run. FreeStorage comes last because the loop still reads the array.
ListBox::~ListBox()
{
    for (int32_t i = 0; i < items_.GetCount(); ++i)
        delete static_cast<ListBoxItem*>(items_.At(i));
    items_.FreeStorage();
}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(ListBox, Element);
TESK_DEFINE_ELEMENT_PROPERTIES(ListBox, Element, kListBoxPropertyTable);

// A count of zero or less is refused before anything changes. The minimum is not compared with the
// maximum here; Measure settles a conflict in favour of the maximum.
int32_t ListBox::SetMinItemsVisible(int32_t count)
{
    if (count <= 0)
        return kErrorInvalidValue;
    if (minItemsVisible_ != count) {
        minItemsVisible_ = count;
        InvalidateLayout();
    }
    return kErrorNone;
}

int32_t ListBox::SetMaxItemsVisible(int32_t count)
{
    if (count <= 0)
        return kErrorInvalidValue;
    if (maxItemsVisible_ != count) {
        maxItemsVisible_ = count;
        InvalidateLayout();
    }
    return kErrorNone;
}

// Transparent is refused; the layout keeps a pixel free for the border on every side whatever its
// colour.
int32_t ListBox::SetBorderColor(ColorValue color)
{
    if (color == ColorValue::Transparent())
        return kErrorInvalidValue;
    return SetRepaintField(borderColor_, color);
}

int32_t ListBox::SetDisabledBorderColor(ColorValue color)
{
    if (color == ColorValue::Transparent())
        return kErrorInvalidValue;
    return SetRepaintField(disabledBorderColor_, color);
}

int32_t ListBox::SetBackgroundColor(ColorValue color)
{
    return SetRepaintField(backgroundColor_, color);
}

int32_t ListBox::SetHighlightedBackgroundColor(ColorValue color)
{
    return SetRepaintField(highlightedBackgroundColor_, color);
}

int32_t ListBox::SetDisabledHighlightedBackgroundColor(ColorValue color)
{
    return SetRepaintField(disabledHighlightedBackgroundColor_, color);
}

int32_t ListBox::SetItemSeparatorColor(ColorValue color)
{
    return SetRepaintField(itemSeparatorColor_, color);
}

// The image does more than fill the selected row: Measure makes every row at least as wide and as
// high as it, so a new id needs a layout and not just a repaint.
int32_t ListBox::SetHighlightedBackgroundImageId(const wchar_t* id)
{
    if (StrEquals(highlightedBackgroundImageId_.CStr(), id))
        return kErrorNone;
    if (!highlightedBackgroundImageId_.Assign(id) || !highlightedBackgroundImage_.Set(id))
        return kErrorOutOfMemory;
    InvalidateLayout();
    return kErrorNone;
}

ColorValue ListBox::GetSelectionColor() const
{
    if (HasFlag(kFlagEffectivelyDisabled) && disabledHighlightedBackgroundColor_ != ColorValue::Transparent())
        return disabledHighlightedBackgroundColor_;
    return highlightedBackgroundColor_;
}

// Items

ListBoxItem* ListBox::GetItem(int32_t index) const
{
    return static_cast<ListBoxItem*>(items_.At(index));
}

Element* ListBox::GetChild(int32_t index) const
{
    return GetItem(index);
}

int32_t ListBox::GetChildCount() const
{
    return items_.GetCount();
}

// Null counts as success and does nothing. On an error the child is not in items_, so the
// destructor will not delete it and it stays with the caller.
int32_t ListBox::AddChild(Element* child)
{
    if (!child)
        return kErrorNone;
    ListBoxItem* item = child->AsListBoxItem();
    if (!item)
        return GetOnlyItemChildrenError();
    return InsertItem(item, -1) ? kErrorNone : kErrorOutOfMemory;
}

// Attaching comes first because SetParent can refuse, and nothing else has been touched by then.
// The host window and the parent are both set before the item enters the array, so a failed
// insertion has to undo both.
bool ListBox::InsertItem(ListBoxItem* item, int32_t index)
{
    if (!item || item->SetParent(this) != kErrorNone)
        return false;
    item->SetHostWindow(GetHostWindow());
    const int32_t count = items_.GetCount();
    // With 3 items, -1 and 7 both become 3, the end. After an insertion at 1 a selected index of 2
    // becomes 3, while kNoSelection, being below every position, stays as it is.
    const int32_t position = index < 0 || index > count ? count : index;
    if (!items_.Insert(item, position)) {
        item->SetHostWindow(nullptr);
        item->SetParent(nullptr);
        return false;
    }
    // The selection stays on the same item.
    if (selectedIndex_ >= position)
        ++selectedIndex_;
    if (!item->GetCollapsed())
        InvalidateLayout();
    return true;
}

Element* ListBox::RemoveChild(int32_t index)
{
    if (index < 0 || index >= items_.GetCount())
        return nullptr;
    // Cleared while the item is still in the array, so that InvalidateItem and the handlers find
    // it at its old index.
    if (index == selectedIndex_)
        SetSelectedIndex(kNoSelection);
    // A selection handler may have changed the items.
    auto* item = static_cast<ListBoxItem*>(items_.RemoveAt(index));
    if (!item)
        return nullptr;
    if (selectedIndex_ > index)
        --selectedIndex_;
    // From here the item is the caller's to delete or to insert elsewhere.
    item->SetHostWindow(nullptr);
    item->SetParent(nullptr);
    InvalidateLayout();
    Invalidate(nullptr);
    return item;
}

void ListBox::OnHostWindowChanged()
{
    for (int32_t i = 0; i < items_.GetCount(); ++i)
        GetItem(i)->SetHostWindow(GetHostWindow());
}

// Selection

bool ListBox::IsSelectable(int32_t index) const
{
    const ListBoxItem* item = GetItem(index);
    return item && !item->GetDisabled() && !item->GetCollapsed();
}

ListBoxItem* ListBox::GetSelectedItem() const
{
    return GetItem(selectedIndex_);
}

// The Select methods, the mouse and the items' own state changes all come through here, and an
// index that is already selected ends early without telling anyone. InsertItem and RemoveChild
// shift selectedIndex_ directly, because the selected item itself stays the same.
void ListBox::SetSelectedIndex(int32_t index)
{
    if (index != kNoSelection && !IsSelectable(index))
        return;
    if (index == selectedIndex_)
        return;
    // The new index is stored before the ancestors are told, so a handler that asks for the
    // selection sees it. Either index may be kNoSelection; InvalidateItem and EnsureVisible then
    // find no item and do nothing.
    const int32_t previous = selectedIndex_;
    selectedIndex_ = index;
    InvalidateItem(previous);
    EnsureVisible(index);
    BubbleWhileTrue(this, [this](Element* element) { return element->OnListBoxSelectionChanged(this); });
    // The accessible value is the selected item's text, so a new selection is a new value.
    NotifyAccessibleValueChange();
    // The handlers may have moved the selection on: repaint what it is now.
    InvalidateItem(selectedIndex_);
}

void ListBox::SelectFirst()
{
    for (int32_t i = 0; i < items_.GetCount(); ++i) {
        if (IsSelectable(i)) {
            SetSelectedIndex(i);
            return;
        }
    }
}

void ListBox::SelectLast()
{
    for (int32_t i = items_.GetCount() - 1; i >= 0; --i) {
        if (IsSelectable(i)) {
            SetSelectedIndex(i);
            return;
        }
    }
    SetSelectedIndex(kNoSelection);
}

// Unselectable rows are stepped over: with 3 selected and 2 disabled the result is 1. When none is
// left before the selected item, the selection stays.
void ListBox::SelectPrevious()
{
    if (!GetSelectedItem()) {
        SelectFirst();
        return;
    }
    for (int32_t i = selectedIndex_ - 1; i >= 0; --i) {
        if (IsSelectable(i)) {
            SetSelectedIndex(i);
            return;
        }
    }
}

void ListBox::SelectNext()
{
    if (!GetSelectedItem()) {
        SelectFirst();
        return;
    }
    for (int32_t i = selectedIndex_ + 1; i < items_.GetCount(); ++i) {
        if (IsSelectable(i)) {
            SetSelectedIndex(i);
            return;
        }
    }
}

void ListBox::SelectByPrefix(const wchar_t* text)
{
    const int32_t count = items_.GetCount();
    const int32_t start = selectedIndex_ >= 0 && selectedIndex_ < count ? selectedIndex_ + 1 : 0;
    // After the selected item to the end, then from the first up to it.
    for (int32_t step = 0; step < count; ++step) {
        // With 5 items and 3 selected, start is 4 and the order is 4, 0, 1, 2, then 3, which is
        // skipped. With the last item selected start equals count, and the remainder turns it into
        // 0. An empty list never enters the loop, so nothing is divided by zero.
        const int32_t i = (start + step) % count;
        if (i == selectedIndex_)
            continue;
        if (IsSelectable(i) && StrStartsWithNoCase(GetItem(i)->GetText(), text)) {
            SetSelectedIndex(i);
            return;
        }
    }
}

// Input

bool ListBox::WantsEnterKey() const
{
    return GetSelectedItem() != nullptr;
}

// False means the key was used, true that it was not. Enter without a selected item is passed on,
// in step with WantsEnterKey.
bool ListBox::OnKeyDown(UINT virtualKey, LPARAM, Element*)
{
    switch (virtualKey) {
    case VK_RETURN:
        if (!GetSelectedItem())
            return true;
        BubbleWhileTrue(this, [this](Element* element) { return element->OnListBoxItemActivated(this); });
        return false;
    case VK_END:
        SelectLast();
        return false;
    case VK_HOME:
        SelectFirst();
        return false;
    // Left and Right follow the order of the items and are not mirrored for right-to-left.
    case VK_LEFT:
    case VK_UP:
        SelectPrevious();
        return false;
    case VK_RIGHT:
    case VK_DOWN:
        SelectNext();
        return false;
    default:
        return true;
    }
}

// Each key is a search of its own; nothing is gathered from earlier keys. With the items Bear, Ant
// and Bee and Bear selected, b selects Bee and a second b wraps round to Bear.
bool ListBox::OnChar(wchar_t character, Element*)
{
    const wchar_t prefix[2] = {character, L'\0'};
    SelectByPrefix(prefix);
    return false;
}

bool ListBox::OnButtonDown(int32_t button, Point* point, Element*)
{
    // The order matters: a null point has to be caught before it is read, and a disabled list box
    // must not hand the press to the bar. A press that the bar takes leaves the focus and the
    // selection alone.
    if (!point || HasFlag(kFlagEffectivelyDisabled) || scrollBar_.OnMouseDown(button, *point) || button != kLeftButton)
        return true;
    SetFocus();
    // A press below the last row gives -1, so the list box takes the focus but keeps its
    // selection.
    const int32_t index = ItemIndexAtPoint(*point);
    if (index >= 0)
        SetSelectedIndex(index);
    return false;
}

// The bar is offered this press too, because Windows sends a double-click message in place of the
// second button-down; otherwise fast clicking on the bar would lose every other press.
bool ListBox::OnButtonDoubleClick(int32_t button, Point* point, Element*)
{
    if (!point || HasFlag(kFlagEffectivelyDisabled) || scrollBar_.OnMouseDown(button, *point) || button != kLeftButton)
        return true;
    SetFocus();
    if (ItemIndexAtPoint(*point) >= 0 && GetSelectedItem())
        BubbleWhileTrue(this, [this](Element* element) { return element->OnListBoxItemActivated(this); });
    return false;
}

// The disabled state is not tested, so a release still reaches the bar when the list box was
// disabled during the press.
bool ListBox::OnButtonUp(int32_t button, Point* point, Element*)
{
    if (!point)
        return true;
    return !scrollBar_.OnMouseUp(button, *point);
}

void ListBox::OnMouseMove(Point point, Element*)
{
    scrollBar_.OnMouseMove(point);
}

void ListBox::OnMouseLeave()
{
    scrollBar_.OnMouseLeave();
}

// With the capture gone the release may never arrive here, so a press on the bar is ended now.
void ListBox::OnCaptureLost()
{
    scrollBar_.CancelPress();
}

// PaintItems draws the focus rectangle only while the list box has the focus, so gaining and
// losing it both need a repaint.
void ListBox::OnGotFocus()
{
    Invalidate(nullptr);
}

void ListBox::OnLostFocus()
{
    Invalidate(nullptr);
}

// The bar is a member and not one of the elements GetChild returns, so this state and the disabled
// and collapsed ones below are passed on to it by hand.
void ListBox::OnVisibleChanged(bool visible)
{
    Element::OnVisibleChanged(visible);
    scrollBar_.SetVisible(visible);
}

void ListBox::OnDisabledChanged(bool disabled)
{
    Element::OnDisabledChanged(disabled);
    scrollBar_.SetDisabled(disabled);
}

void ListBox::OnCollapsedChanged(bool collapsed)
{
    Element::OnCollapsedChanged(collapsed);
    scrollBar_.SetCollapsed(collapsed);
}

// Accessibility

void ListBox::GetAccessibleValue(WideString& out)
{
    if (const ListBoxItem* item = GetSelectedItem())
        out.Assign(item->GetText());
    else
        out.Clear();
}

int32_t ListBox::GetAccessibleRole()
{
    return kAccessibleRoleList;
}

}  // namespace tesk
