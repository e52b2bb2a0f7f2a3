/*
 * Holds the content and the state of one list row and leaves its size, drawing and hit testing to
 * the shared icon-and-text functions, which use the content child when there is one. The row keeps
 * no selected flag: it finds its list box through its parent and asks that for the selected item.
 * When a selected row is about to be hidden, disabled or collapsed, it first has the list box
 * clear the selection. Setters that can change the row's size ask for a new layout, while a change
 * of colour or of the disabled state only repaints.
 */
#include "tesk/controls/lists/ListBoxItem.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/controls/lists/IconTextItem.h"
#include "tesk/controls/lists/ListBox.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/elements/SingleChildSlot.h"
#include "tesk/core/graphics/TextStyle.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <oleacc.h>

#include <cstdint>

namespace tesk {

namespace {

constexpr int32_t kAccessibleRoleListItem = 34;  // ROLE_SYSTEM_LISTITEM

const PropertyEntry kListBoxItemProperties[] = {
    MakeProperty<TextAdapter, &ListBoxItem::SetText, &ListBoxItem::GetText>(L"Text"),
    MakeProperty<TextAdapter, &ListBoxItem::SetIconImageId, &ListBoxItem::GetIconImageId>(L"IconImageId"),
    MakeProperty<DimensionAdapter, &ListBoxItem::SetIconTextPadding, &ListBoxItem::GetIconTextPadding>(
        L"IconTextPadding"),
};
constexpr PropertyTable kListBoxItemPropertyTable = MakePropertyTable(kListBoxItemProperties);

// The static keeps the code between calls, so the message is registered once and later refusals
// answer the same code.
int32_t GetOnlyInListBoxError()
{
    static int32_t code = 0;
    return KeptErrorMessageCode(code, L"'ListBoxItem' elements can only be children of 'ListBox' elements.");
}

}  // namespace

ListBoxItem* Element::AsListBoxItem()
{
    return static_cast<ListBoxItem*>(QueryType(ListBoxItem::GetClassTypeId()));
}

ListBoxItem::ListBoxItem()
{
    const Dimension padding(kDefaultPadding);
    SetPaddingLeft(padding);
    SetPaddingTop(padding);
    SetPaddingRight(padding);
    SetPaddingBottom(padding);
}

ListBoxItem::~ListBoxItem()
{
    delete child_;
    child_ = nullptr;
}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(ListBoxItem, Element);
TESK_DEFINE_ELEMENT_PROPERTIES(ListBoxItem, Element, kListBoxItemPropertyTable);

int32_t ListBoxItem::SetText(const wchar_t* text)
{
    return SetLayoutField(text_, text);
}

// The id already held returns early. A new icon may have another size, so the row has to be
// measured again.
int32_t ListBoxItem::SetIconImageId(const wchar_t* id)
{
    if (StrEquals(iconImageId_.CStr(), id))
        return kErrorNone;
    if (!iconImageId_.Assign(id) || !icon_.Set(id))
        return kErrorOutOfMemory;
    InvalidateLayout();
    return kErrorNone;
}

int32_t ListBoxItem::SetIconTextPadding(Dimension padding)
{
    if (iconTextPadding_ != padding) {
        iconTextPadding_ = padding;
        InvalidateLayout();
    }
    return kErrorNone;
}

ListBox* ListBoxItem::GetListBox() const
{
    Element* parent = GetParent();
    return parent ? parent->AsListBox() : nullptr;
}

// Compares pointers and not indices, so it stays right when rows are inserted or removed before
// this one. A detached item is never selected.
bool ListBoxItem::IsSelected() const
{
    const ListBox* listBox = GetListBox();
    return listBox && listBox->GetSelectedItem() == this;
}

void ListBoxItem::Measure(Size available)
{
    MeasureIconTextItem(*this, child_, icon_, iconTextPadding_.ToPixels(), text_.CStr(), available);
}

// The base call comes first because the child is placed in the content rectangle that follows from
// the new bounds.
void ListBoxItem::Arrange(const Rect& rect)
{
    Element::Arrange(rect);
    ArrangeIconTextItemChild(*this, child_);
}

void ListBoxItem::Paint(HDC dc, const Rect* clip, bool highlighted)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return;
    PaintIconTextItem(dc, *this, child_, icon_, iconTextPadding_.ToPixels(), text_.CStr(), clip, highlighted);
}

// The point arrives in unscrolled coordinates, because ListBox::HitTest has already added the
// scroll position.
Element* ListBoxItem::HitTest(Point point)
{
    return HitTestIconTextItem(*this, Element::HitTest(point), child_, point);
}

int32_t ListBoxItem::AddChild(Element* child)
{
    return AddSingleChild(*this, child_, child);
}

// Line breaks and indentation between tags would otherwise overwrite a text set through the
// property.
int32_t ListBoxItem::AddText(const wchar_t* text)
{
    if (StrIsBlank(text))
        return kErrorNone;
    return SetText(text);
}

// A wrong parent is refused before the base class changes anything, and ListBox::InsertItem stops
// on that error. Null has to pass, since the list box detaches its items with it.
int32_t ListBoxItem::SetParent(Element* parent)
{
    if (parent && !parent->AsListBox())
        return GetOnlyInListBoxError();
    return Element::SetParent(parent);
}

void ListBoxItem::OnHostWindowChanged()
{
    if (child_)
        child_->SetHostWindow(GetHostWindow());
}

Element* ListBoxItem::GetChild(int32_t index) const
{
    return index == 0 ? child_ : nullptr;
}

int32_t ListBoxItem::GetChildCount() const
{
    return child_ ? 1 : 0;
}

Element* ListBoxItem::RemoveChild(int32_t index)
{
    return RemoveSingleChild(*this, child_, index);
}

// The text serves as the name even when a content child is shown in its place.
void ListBoxItem::GetAccessibleName(WideString& out)
{
    out.Assign(text_);
}

int32_t ListBoxItem::GetAccessibleRole()
{
    return kAccessibleRoleListItem;
}

uint32_t ListBoxItem::GetAccessibleState()
{
    uint32_t state = Element::GetAccessibleState();
    if (IsSelected())
        state |= STATE_SYSTEM_SELECTED;
    return state;
}

// IsSelected is true only with a list box as parent, so GetListBox needs no null check here or in
// the two handlers below. Showing the item again does not bring the selection back.
bool ListBoxItem::OnVisibleChanging(bool visible)
{
    if (!visible && IsSelected())
        GetListBox()->SetSelectedIndex(ListBox::kNoSelection);
    InvalidateLayout();
    return true;
}

// A disabled row keeps its size, so a repaint is enough.
bool ListBoxItem::OnDisabledChanging(bool disabled)
{
    if (disabled && IsSelected())
        GetListBox()->SetSelectedIndex(ListBox::kNoSelection);
    Invalidate(nullptr);
    return true;
}

// ListBox::Arrange gives a collapsed row no height, so the rows after it move.
bool ListBoxItem::OnCollapsedChanging(bool collapsed)
{
    if (collapsed && IsSelected())
        GetListBox()->SetSelectedIndex(ListBox::kNoSelection);
    InvalidateLayout();
    return true;
}

void ListBoxItem::OnFontChanged()
{
    Element::OnFontChanged();
    InvalidateLayout();
}

void ListBoxItem::OnTextColorChanged()
{
    Element::OnTextColorChanged();
    Invalidate(nullptr);
}

}  // namespace tesk
