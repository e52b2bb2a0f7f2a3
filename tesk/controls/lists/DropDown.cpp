/*
 * Keeps the items, the selection and the open list of a drop-down control, and turns mouse,
 * keyboard and focus events into changes of them. Two indexes are at work: selectedIndex_ is the
 * chosen item and highlightedIndex_ the row picked out in the open list, which
 * CommitPopupSelection turns into the selection. Keys, typed characters and clicks that choose an
 * item end in SelectIndex, which stores, announces and repaints. popup_ is non-null while the list
 * is open, and ClosePopup runs before the items or the host window change, because the list shows
 * those items.
 */
#include "tesk/controls/lists/DropDown.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/controls/lists/DropDownItem.h"
#include "tesk/controls/lists/DropDownPopupWindow.h"
#include "tesk/core/elements/ElementBubbling.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <new>

namespace tesk {

namespace {

constexpr int32_t kAccessibleRoleComboBox = 46;  // ROLE_SYSTEM_COMBOBOX
constexpr uint32_t kAccessibleStatePressed = 8;  // STATE_SYSTEM_PRESSED
constexpr ColorValue kThemeDropDownActiveBorder {-28};
constexpr ColorValue kSysWindow = ColorValue::System(COLOR_WINDOW);
constexpr ColorValue kSysHighlight = ColorValue::System(COLOR_HIGHLIGHT);
// Not an item index: SelectIndex then only drops the highlight.
constexpr int32_t kNoItem = -2;

// Each entry ties a markup name to a setter and its getter, and the adapter fixes the value type
// that both must use.
const PropertyEntry kDropDownProperties[] = {
    MakeProperty<ColorAdapter, &DropDown::SetBorderColor, &DropDown::GetBorderColor>(L"BorderColor"),
    MakeProperty<ColorAdapter, &DropDown::SetBackgroundColor, &DropDown::GetBackgroundColor>(L"BackgroundColor"),
    MakeProperty<ColorAdapter, &DropDown::SetHighlightedBackgroundColor, &DropDown::GetHighlightedBackgroundColor>(
        L"HighlightedBackgroundColor"),
    MakeProperty<TextAdapter, &DropDown::SetHighlightedBackgroundImageId, &DropDown::GetHighlightedBackgroundImageId>(
        L"HighlightedBackgroundImageId"),
    MakeProperty<TextAdapter, &DropDown::SetDropDownImageId, &DropDown::GetDropDownImageId>(L"DropDownImageId"),
    MakeProperty<TextAdapter, &DropDown::SetDropDownArrowImageId, &DropDown::GetDropDownArrowImageId>(
        L"DropDownArrowImageId"),
    MakeProperty<DimensionAdapter, &DropDown::SetInnerPaddingLeft, &DropDown::GetInnerPaddingLeft>(L"InnerPaddingLeft"),
    MakeProperty<DimensionAdapter, &DropDown::SetInnerPaddingTop, &DropDown::GetInnerPaddingTop>(L"InnerPaddingTop"),
    MakeProperty<DimensionAdapter, &DropDown::SetInnerPaddingRight, &DropDown::GetInnerPaddingRight>(
        L"InnerPaddingRight"),
    MakeProperty<DimensionAdapter, &DropDown::SetInnerPaddingBottom, &DropDown::GetInnerPaddingBottom>(
        L"InnerPaddingBottom"),
};
constexpr PropertyTable kDropDownPropertyTable = MakePropertyTable(kDropDownProperties);

int32_t GetChildRefusedError()
{
    // Static, so that KeptErrorMessageCode is handed the same variable at every refusal.
    static int32_t code = 0;
    return KeptErrorMessageCode(code, L"'DropDown' elements can only have 'DropDownItem' children.");
}

}  // namespace

// Null for an element of another type; DropDownItem::SetParent relies on this to refuse other
// parents.
DropDown* Element::AsDropDown()
{
    return static_cast<DropDown*>(QueryType(DropDown::GetClassTypeId()));
}

DropDown::DropDown()
    : borderColor_(kThemeDropDownActiveBorder), backgroundColor_(kSysWindow), highlightedBackgroundColor_(kSysHighlight)
{
    // The keyboard handlers below need the focus, so the Tab key must be able to reach the
    // control.
    SetIsTabStop(true);
}

DropDown::~DropDown()
{
    ClosePopup();
    // The items go with the drop-down: that is no change of the selection to announce.
    selectedIndex_ = -1;
    // Done here and not left to the base destructor: once this body has ended, virtual calls such
    // as GetChild and RemoveChild no longer reach the versions of DropDown.
    DeleteAllChildren();
    items_.FreeStorage();
}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(DropDown, Element);
TESK_DEFINE_ELEMENT_PROPERTIES(DropDown, Element, kDropDownPropertyTable);

// Property values.

int32_t DropDown::SetBorderColor(ColorValue color)
{
    if (color.IsTransparent())
        return kErrorInvalidValue;
    return SetRepaintField(borderColor_, color);
}

int32_t DropDown::SetBackgroundColor(ColorValue color)
{
    // A transparent background is accepted, unlike a transparent border.
    return SetRepaintField(backgroundColor_, color);
}

int32_t DropDown::SetHighlightedBackgroundColor(ColorValue color)
{
    return SetRepaintField(highlightedBackgroundColor_, color);
}

int32_t DropDown::SetLayoutImage(ImageSource& member, const wchar_t* id)
{
    // Setting the same id again costs no new layout. A failed Set returns before InvalidateLayout.
    if (StrEquals(member.GetImageId().CStr(), id))
        return kErrorNone;
    if (!member.Set(id))
        return kErrorOutOfMemory;
    InvalidateLayout();
    return kErrorNone;
}

const wchar_t* DropDown::GetHighlightedBackgroundImageId() const
{
    return highlightedBackgroundImage_.GetImageId().CStr();
}

int32_t DropDown::SetHighlightedBackgroundImageId(const wchar_t* id)
{
    return SetLayoutImage(highlightedBackgroundImage_, id);
}

const wchar_t* DropDown::GetDropDownImageId() const
{
    return dropDownImage_.GetImageId().CStr();
}

int32_t DropDown::SetDropDownImageId(const wchar_t* id)
{
    return SetLayoutImage(dropDownImage_, id);
}

const wchar_t* DropDown::GetDropDownArrowImageId() const
{
    return dropDownArrowImage_.GetImageId().CStr();
}

int32_t DropDown::SetDropDownArrowImageId(const wchar_t* id)
{
    return SetLayoutImage(dropDownArrowImage_, id);
}

BitmapRef DropDown::ResolveHighlightedBackgroundImage()
{
    return highlightedBackgroundImage_.Resolve(this);
}

int32_t DropDown::SetInnerPaddingLeft(Dimension value)
{
    return SetLayoutField(innerPaddingLeft_, value);
}

int32_t DropDown::SetInnerPaddingTop(Dimension value)
{
    return SetLayoutField(innerPaddingTop_, value);
}

int32_t DropDown::SetInnerPaddingRight(Dimension value)
{
    return SetLayoutField(innerPaddingRight_, value);
}

int32_t DropDown::SetInnerPaddingBottom(Dimension value)
{
    return SetLayoutField(innerPaddingBottom_, value);
}

void DropDown::GetInnerPaddingPixels(Rect& out) const
{
    // The result is four separate edge widths, not a rectangle with corners: right is the padding
    // at the right edge, not a position.
    out = Rect(innerPaddingLeft_.ToPixels(), innerPaddingTop_.ToPixels(), innerPaddingRight_.ToPixels(),
        innerPaddingBottom_.ToPixels());
}

// Items.

bool DropDown::IsItemShown(const Element* item)
{
    // Null counts as not shown, so callers can pass the result of GetItem untested, even for an
    // index out of range.
    return item && item->HasFlag(kFlagVisible) && !item->HasFlag(kFlagCollapsed);
}

bool DropDown::IsItemSelectable(const Element* item)
{
    return IsItemShown(item) && !item->HasFlag(kFlagDisabled);
}

DropDownItem* DropDown::GetItem(int32_t index) const
{
    if (index < 0 || index >= items_.GetCount())
        return nullptr;
    // The cast holds because InsertItem, which appends to items_, takes only DropDownItem
    // pointers.
    return static_cast<DropDownItem*>(items_.At(index));
}

DropDownItem* DropDown::GetSelectedItem() const
{
    // With nothing selected the index is -1, which GetItem answers with null.
    return GetItem(selectedIndex_);
}

int32_t DropDown::AddChild(Element* child)
{
    if (!child)
        return kErrorNone;
    DropDownItem* item = child->AsDropDownItem();
    if (!item)
        return GetChildRefusedError();
    // An item that belongs elsewhere stays there.
    if (item->GetParent())
        return kErrorCannotChangeNow;
    return InsertItem(item) ? kErrorNone : kErrorOutOfMemory;
}

bool DropDown::InsertItem(DropDownItem* item)
{
    if (!item)
        return false;
    ClosePopup();
    // The parent is set first because SetParent can refuse, and at this point there is nothing to
    // undo. If the append fails later, the host window and the parent are taken back in reverse
    // order. The new item goes to the end, so the selected index stays right.
    if (item->SetParent(this) != kErrorNone)
        return false;
    item->SetHostWindow(GetHostWindow());
    if (!items_.Append(item)) {
        item->SetHostWindow(nullptr);
        item->SetParent(nullptr);
        return false;
    }
    if (IsItemShown(item))
        InvalidateLayout();
    return true;
}

DropDownItem* DropDown::RemoveItem(int32_t index)
{
    DropDownItem* item = GetItem(index);
    if (!item)
        return nullptr;
    ClosePopup();
    // The selection is cleared while the item is still in the array and attached, so whoever hears
    // the announcement finds the indexes and items still in step.
    if (index == selectedIndex_)
        SelectIndex(-1);
    // Example: with item 3 selected, removing item 1 moves the selected item to place 2, and the
    // index follows without an announcement, since the chosen item is the same.
    items_.RemoveAt(index);
    // The selection stays with its item: the items after the removed one
    // move down by one.
    if (selectedIndex_ > index)
        --selectedIndex_;
    item->SetHostWindow(nullptr);
    item->SetParent(nullptr);
    InvalidateLayout();
    return item;
}

Element* DropDown::GetChild(int32_t index) const
{
    return GetItem(index);
}

int32_t DropDown::GetChildCount() const
{
    return items_.GetCount();
}

Element* DropDown::RemoveChild(int32_t index)
{
    return RemoveItem(index);
}

void DropDown::OnHostWindowChanged()
{
    // An open list was shown for the previous host window, so it goes before the items learn of
    // the new one.
    ClosePopup();
    for (int32_t i = 0; i < items_.GetCount(); ++i)
        GetItem(i)->SetHostWindow(GetHostWindow());
}

// Selection.

void DropDown::SelectIndex(int32_t index)
{
    // Remembered because the highlight is dropped in any case: if the selection stays as it was, a
    // repaint is still needed when a highlighted row has to lose its look.
    const bool hadHighlight = highlightedIndex_ != -1;
    highlightedIndex_ = -1;
    bool changed = false;
    // Example with 3 items and item 1 selected: 2 selects item 2 if it is selectable, -1 clears,
    // while 1, 3 and kNoItem leave the selection alone.
    if (index >= 0 && index < GetItemCount()) {
        if (index != selectedIndex_ && IsItemSelectable(GetItem(index))) {
            selectedIndex_ = index;
            changed = true;
        }
    } else if (index == -1 && selectedIndex_ != -1) {
        selectedIndex_ = -1;
        changed = true;
    }
    if (changed) {
        // The new index is already stored, so a handler that asks for the selected item gets the
        // new one.
        AnnounceSelectionChange();
        Invalidate(nullptr);
    } else if (hadHighlight) {
        Invalidate(nullptr);
    }
}

void DropDown::AnnounceSelectionChange()
{
    // The walk begins at the drop-down itself, and each element called is given the drop-down
    // whose selection changed. The accessible value is the selected item's text, so it is reported
    // as changed too.
    BubbleWhileTrue(this, [this](Element* element) { return element->OnDropDownSelectionChanged(this); });
    NotifyAccessibleValueChange();
}

void DropDown::SelectFirst()
{
    // If no item qualifies, found stays kNoItem and the selection is kept; -1 would clear it.
    int32_t found = kNoItem;
    for (int32_t i = 0; i < GetItemCount() && found == kNoItem; ++i) {
        if (IsItemSelectable(GetItem(i)))
            found = i;
    }
    SelectIndex(found);
}

void DropDown::SelectLast()
{
    int32_t found = kNoItem;
    for (int32_t i = GetItemCount() - 1; i >= 0 && found == kNoItem; --i) {
        if (IsItemSelectable(GetItem(i)))
            found = i;
    }
    SelectIndex(found);
}

void DropDown::SelectPrevious()
{
    // A highlighted row takes precedence: with item 0 selected and row 3 highlighted, this tries
    // row 2 first. If no earlier item is selectable, neither the selection nor the highlight
    // changes.
    const int32_t start = highlightedIndex_ != -1 ? highlightedIndex_ : selectedIndex_;
    if (start < 0 || start >= GetItemCount()) {
        SelectFirst();
        return;
    }
    for (int32_t i = start - 1; i >= 0; --i) {
        if (IsItemSelectable(GetItem(i))) {
            SelectIndex(i);
            return;
        }
    }
}

void DropDown::SelectNext()
{
    const int32_t start = highlightedIndex_ != -1 ? highlightedIndex_ : selectedIndex_;
    if (start < 0 || start >= GetItemCount()) {
        SelectFirst();
        return;
    }
    // Items that are hidden, collapsed or disabled are stepped over. At the end of the list
    // nothing happens, and the highlight stays too.
    for (int32_t i = start + 1; i < GetItemCount(); ++i) {
        if (IsItemSelectable(GetItem(i))) {
            SelectIndex(i);
            return;
        }
    }
}

void DropDown::SelectByPrefix(const wchar_t* text)
{
    const int32_t count = GetItemCount();
    // Starting at -1 lets the first step reach item 0 when nothing is selected.
    const int32_t start = selectedIndex_ >= 0 && selectedIndex_ < count ? selectedIndex_ : -1;
    // After the selection to the end, then from the start up to the selection.
    for (int32_t step = 1; step <= count; ++step) {
        // Example with 4 items and item 2 selected: the steps visit 3, 0 and 1, then reach 2 and
        // stop. With no items the loop does not run, so there is no division by zero.
        const int32_t i = (start + step) % count;
        if (start >= 0 && i == start)
            break;
        DropDownItem* item = GetItem(i);
        if (IsItemSelectable(item) && StrStartsWithNoCase(item->GetText(), text)) {
            SelectIndex(i);
            return;
        }
    }
}

void DropDown::SetHighlightedIndex(int32_t index)
{
    // GetItem gives null for an index out of range, which IsItemSelectable refuses, so a stored
    // highlight is -1 or was selectable when it was set. Nothing is announced until the highlight
    // is committed.
    if (index != -1 && !IsItemSelectable(GetItem(index)))
        return;
    highlightedIndex_ = index;
    RepaintPopup();
}

void DropDown::CommitPopupSelection()
{
    // Selecting must come before closing, because ClosePopup resets the highlight. With item 0
    // selected and row 2 highlighted, closing first would leave item 0 selected. Without a
    // highlight the selected index is passed again, which changes nothing.
    SelectIndex(highlightedIndex_ != -1 ? highlightedIndex_ : selectedIndex_);
    ClosePopup();
}

// Popup.

void DropDown::OpenPopup()
{
    // Disabled items count, since they have rows too: a list of only disabled items opens, though
    // nothing in it can be chosen. With no row to show, a list that is already open is closed.
    int32_t shown = 0;
    for (int32_t i = 0; i < GetItemCount(); ++i)
        shown += IsItemShown(GetItem(i)) ? 1 : 0;
    if (shown == 0) {
        ClosePopup();
        return;
    }
    // A list that is already open is used again. If the allocation fails, the method leaves before
    // taking the capture, so there is nothing to undo.
    if (!popup_) {
        popup_ = new (std::nothrow) DropDownPopupWindow(this);
        if (!popup_)
            return;
    }
    // With the capture, mouse events over the list come to the drop-down, which passes them to
    // TrackMouse.
    SetCapture();
    popup_->Show();
    // A list that got no window cannot be seen or used: the drop-down stays closed.
    if (popup_ && !popup_->GetWindow())
        ClosePopup();
}

void DropDown::ClosePopup()
{
    if (DropDownPopupWindow* popup = popup_) {
        highlightedIndex_ = -1;
        // Cleared before the delete, so a nested call to ClosePopup finds no popup and cannot
        // delete it twice.
        popup_ = nullptr;
        popupCovers_ = false;
        delete popup;
    }
    ReleaseCapture();
}

void DropDown::RepaintPopup()
{
    if (popup_)
        popup_->Invalidate(nullptr);
}

// Enter and Escape are claimed only while the list is open, in step with OnKeyDown, which leaves
// both alone when it is closed.
bool DropDown::WantsEnterKey() const
{
    return popup_ != nullptr;
}

bool DropDown::WantsEscapeKey() const
{
    return popup_ != nullptr;
}

// Accessibility.

bool DropDown::IsAccessible() const
{
    return true;
}

void DropDown::GetAccessibleValue(WideString& out)
{
    const DropDownItem* item = GetSelectedItem();
    out.Assign(item ? item->GetText() : L"");
}

int32_t DropDown::GetAccessibleRole()
{
    return kAccessibleRoleComboBox;
}

uint32_t DropDown::GetAccessibleState()
{
    return Element::GetAccessibleState() | (pressed_ ? kAccessibleStatePressed : 0);
}

// State changes close the list: it would no longer match what it drops from.

void DropDown::OnVisibleChanged(bool visible)
{
    ClosePopup();
    Element::OnVisibleChanged(visible);
}

void DropDown::OnDisabledChanged(bool disabled)
{
    ClosePopup();
    Element::OnDisabledChanged(disabled);
}

void DropDown::OnCollapsedChanged(bool collapsed)
{
    ClosePopup();
    Element::OnCollapsedChanged(collapsed);
}

void DropDown::OnRightToLeftChanged(bool rightToLeft)
{
    ClosePopup();
    Element::OnRightToLeftChanged(rightToLeft);
}

// Mouse.

void DropDown::UpdateHostWindow()
{
    if (const HWND window = GetHostWindow())
        UpdateWindow(window);
}

void DropDown::OnMouseEnter()
{
    if (HasFlag(kFlagEffectivelyDisabled))
        return;
    // Only entering tests for the disabled state. Leaving clears hot_ regardless, so a drop-down
    // disabled under the pointer does not stay hot.
    hot_ = true;
    Invalidate(nullptr);
}

void DropDown::OnMouseLeave()
{
    hot_ = false;
    Invalidate(nullptr);
}

void DropDown::OnMouseMove(Point point, Element*)
{
    if (popup_ && !HasFlag(kFlagEffectivelyDisabled))
        popup_->TrackMouse(point);
}

bool DropDown::OnButtonDown(int32_t button, Point* point, Element*)
{
    if (HasFlag(kFlagEffectivelyDisabled) || button != 1 || !point)
        return true;
    SetFocus();
    if (popup_) {
        // A new press ends the protection of the opening click, so the release that follows may
        // select a row even where the list covers the drop-down.
        popupCovers_ = false;
        if (!popup_->TrackMouse(*point))
            ClosePopup();
    } else {
        pressed_ = true;
        Invalidate(nullptr);
        // Paints the pressed look at once, before the list opens, instead of waiting for the next
        // paint message.
        UpdateHostWindow();
        OpenPopup();
    }
    return false;
}

bool DropDown::OnButtonDoubleClick(int32_t button, Point* point, Element* target)
{
    // Windows can report the second press of a quick pair as a double click in place of a button
    // down. Treating it as a press keeps fast clicking the same as slow clicking.
    return DropDown::OnButtonDown(button, point, target);
}

bool DropDown::OnButtonUp(int32_t button, Point* point, Element*)
{
    if (HasFlag(kFlagEffectivelyDisabled) || button != 1 || !point)
        return true;
    if (pressed_) {
        pressed_ = false;
        Invalidate(nullptr);
    }
    // The capture stays with the drop-down while the list is open, so a
    // release outside both leaves the list open; the release that ends the
    // opening click does not select through a list placed over the drop-down.
    if (popup_ && !popupCovers_ && popup_->TrackMouse(*point))
        CommitPopupSelection();
    return false;
}

// Losing the capture closes the list without taking the highlighted row, unlike losing the focus.
void DropDown::OnCaptureLost()
{
    pressed_ = false;
    ClosePopup();
    Invalidate(nullptr);
}

// Focus and keyboard.

void DropDown::OnGotFocus()
{
    Invalidate(nullptr);
}

void DropDown::OnLostFocus()
{
    // Moving the focus away accepts the highlighted row, as Enter does; Escape discards it.
    if (popup_)
        CommitPopupSelection();
    Invalidate(nullptr);
}

// Returns false for the keys it acts on and true for those it leaves alone. Arrows, Home and End
// change the selection directly, whether the list is open or not.
bool DropDown::OnKeyDown(UINT virtualKey, LPARAM, Element*)
{
    switch (virtualKey) {
    case VK_RETURN:
        if (!popup_)
            return true;
        CommitPopupSelection();
        return false;
    case VK_ESCAPE:
        if (!popup_)
            return true;
        ClosePopup();
        return false;
    case VK_HOME:
        SelectFirst();
        return false;
    case VK_END:
        SelectLast();
        return false;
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

bool DropDown::OnChar(wchar_t character, Element*)
{
    // Each character is a search of its own; earlier ones are not collected. With "Ant", "Bee" and
    // "Ape" and "Ant" selected, typing a selects "Ape", and typing it again wraps round to "Ant".
    const wchar_t text[2] = {character, L'\0'};
    SelectByPrefix(text);
    return false;
}

bool DropDown::OnSysKeyDown(UINT virtualKey, LPARAM, Element*)
{
    // Up or Down pressed together with Alt arrives here and toggles the list; closing it this way
    // drops the highlight without selecting.
    if (virtualKey == VK_UP || virtualKey == VK_DOWN) {
        if (popup_)
            ClosePopup();
        else
            OpenPopup();
    }
    return false;
}

}  // namespace tesk
