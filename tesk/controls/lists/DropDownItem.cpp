/*
 * Implements one entry of a drop-down list: a text, an icon and at most one child element,
 * measured, arranged, painted and hit-tested by the shared IconTextItem functions. The item stores
 * no link to its drop-down but finds it through its parent each time. A new text, icon, padding,
 * font, text colour or reading direction of the selected item closes the owner's list, and hiding,
 * collapsing or disabling that item clears the selection.
 */
#include "tesk/controls/lists/DropDownItem.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/controls/lists/DropDown.h"
#include "tesk/controls/lists/IconTextItem.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/elements/SingleChildSlot.h"
#include "tesk/core/graphics/TextStyle.h"
#include "tesk/core/runtime/FrameworkErrors.h"

namespace tesk {

namespace {

constexpr int32_t kAccessibleRoleListItem = 34;   // ROLE_SYSTEM_LISTITEM
constexpr uint32_t kAccessibleStateSelected = 2;  // STATE_SYSTEM_SELECTED

const PropertyEntry kDropDownItemProperties[] = {
    MakeProperty<TextAdapter, &DropDownItem::SetText, &DropDownItem::GetText>(L"Text"),
    MakeProperty<TextAdapter, &DropDownItem::SetIconImageId, &DropDownItem::GetIconImageId>(L"IconImageId"),
    MakeProperty<DimensionAdapter, &DropDownItem::SetIconTextPadding, &DropDownItem::GetIconTextPadding>(
        L"IconTextPadding"),
};
constexpr PropertyTable kDropDownItemPropertyTable = MakePropertyTable(kDropDownItemProperties);

int32_t GetParentRefusedError()
{
    static int32_t code = 0;
    return KeptErrorMessageCode(code, L"'DropDownItem' elements can only be children of 'DropDown' elements.");
}

}  // namespace

// Null for an element of another type, which is how DropDown::AddChild tells which children to
// refuse.
DropDownItem* Element::AsDropDownItem()
{
    return static_cast<DropDownItem*>(QueryType(DropDownItem::GetClassTypeId()));
}

DropDownItem::~DropDownItem()
{
    // The item owns its child; with no child this deletes null, which does nothing.
    delete child_;
    child_ = nullptr;
}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(DropDownItem, Element);
TESK_DEFINE_ELEMENT_PROPERTIES(DropDownItem, Element, kDropDownItemPropertyTable);

DropDown* DropDownItem::GetOwner() const
{
    // Null while the item is detached, so callers have to allow for an item without an owner.
    Element* parent = GetParent();
    return parent ? parent->AsDropDown() : nullptr;
}

bool DropDownItem::IsSelectedItem() const
{
    const DropDown* owner = GetOwner();
    // Compares the element itself, not an index, so the answer stays right when items before it
    // are removed.
    return owner && owner->GetSelectedItem() == this;
}

void DropDownItem::CloseOwnerPopupIfSelected()
{
    // A selected item has an owner, so the result of GetOwner needs no test here.
    if (IsSelectedItem())
        GetOwner()->ClosePopup();
}

void DropDownItem::ClearSelectionIfSelected()
{
    // This goes through SelectIndex, so the cleared selection is announced like any other change.
    if (IsSelectedItem())
        GetOwner()->SelectIndex(-1);
}

int32_t DropDownItem::SetText(const wchar_t* text)
{
    // An equal text returns early and so neither closes an open list nor asks for a new layout.
    // The same holds for the icon and the padding below.
    if (StrEquals(text_.CStr(), text))
        return kErrorNone;
    if (!text_.Assign(text))
        return kErrorOutOfMemory;
    CloseOwnerPopupIfSelected();
    InvalidateLayout();
    return kErrorNone;
}

int32_t DropDownItem::SetIconImageId(const wchar_t* id)
{
    if (StrEquals(iconImage_.GetImageId().CStr(), id))
        return kErrorNone;
    if (!iconImage_.Set(id))
        return kErrorOutOfMemory;
    CloseOwnerPopupIfSelected();
    InvalidateLayout();
    return kErrorNone;
}

int32_t DropDownItem::SetIconTextPadding(Dimension value)
{
    if (iconTextPadding_ == value)
        return kErrorNone;
    iconTextPadding_ = value;
    CloseOwnerPopupIfSelected();
    InvalidateLayout();
    return kErrorNone;
}

int32_t DropDownItem::AddText(const wchar_t* text)
{
    // Blank text is accepted but ignored, so a run of spaces does not replace a text such as "Red"
    // that is already set.
    return StrIsBlank(text) ? kErrorNone : SetText(text);
}

int32_t DropDownItem::SetParent(Element* parent)
{
    // Null has to pass: DropDown detaches an item with it, both in RemoveItem and when InsertItem
    // fails.
    if (parent && !parent->AsDropDown())
        return GetParentRefusedError();
    return Element::SetParent(parent);
}

int32_t DropDownItem::AddChild(Element* child)
{
    return AddSingleChild(*this, child_, child);
}

Element* DropDownItem::GetChild(int32_t index) const
{
    // Zero is the only valid index, and it too gives null while there is no child.
    return index == 0 ? child_ : nullptr;
}

int32_t DropDownItem::GetChildCount() const
{
    return child_ ? 1 : 0;
}

Element* DropDownItem::RemoveChild(int32_t index)
{
    return RemoveSingleChild(*this, child_, index);
}

void DropDownItem::OnHostWindowChanged()
{
    // The drop-down hands its window to its items, and each item hands it on to its child here.
    if (child_)
        child_->SetHostWindow(GetHostWindow());
}

void DropDownItem::Measure(Size available)
{
    MeasureIconTextItem(*this, child_, iconImage_, iconTextPadding_.ToPixels(), text_.CStr(), available);
}

void DropDownItem::Arrange(const Rect& rect)
{
    // The item itself must be arranged first, since ArrangeIconTextItemChild gets no rectangle,
    // only the item and its child.
    Element::Arrange(rect);
    ArrangeIconTextItemChild(*this, child_);
}

void DropDownItem::Paint(HDC dc, const Rect* clip, bool highlighted)
{
    // A hidden or collapsed item draws nothing, even when its Paint is called directly.
    if (!DropDown::IsItemShown(this))
        return;
    PaintIconTextItem(dc, *this, child_, iconImage_, iconTextPadding_.ToPixels(), text_.CStr(), clip, highlighted);
}

Element* DropDownItem::HitTest(Point point)
{
    return HitTestIconTextItem(*this, Element::HitTest(point), child_, point);
}

bool DropDownItem::IsAccessible() const
{
    return true;
}

void DropDownItem::GetAccessibleName(WideString& out)
{
    out.Assign(text_);
}

int32_t DropDownItem::GetAccessibleRole()
{
    return kAccessibleRoleListItem;
}

uint32_t DropDownItem::GetAccessibleState()
{
    // The selected bit is added to the base state: a base state of 1 becomes 3 for the selected
    // item.
    return Element::GetAccessibleState() | (IsSelectedItem() ? kAccessibleStateSelected : 0);
}

bool DropDownItem::OnVisibleChanging(bool visible)
{
    // SelectIndex refuses an item that is not shown; this keeps the rule for one that is hidden
    // after it was selected. Becoming visible again does not bring the selection back.
    if (!visible)
        ClearSelectionIfSelected();
    InvalidateLayout();
    return true;
}

bool DropDownItem::OnCollapsedChanging(bool collapsed)
{
    if (collapsed)
        ClearSelectionIfSelected();
    InvalidateLayout();
    return true;
}

bool DropDownItem::OnDisabledChanging(bool disabled)
{
    if (disabled)
        ClearSelectionIfSelected();
    // A repaint is enough: a disabled item still counts as shown, so it keeps its row.
    Invalidate(nullptr);
    return true;
}

void DropDownItem::OnRightToLeftChanged(bool rightToLeft)
{
    Element::OnRightToLeftChanged(rightToLeft);
    CloseOwnerPopupIfSelected();
}

void DropDownItem::OnFontChanged()
{
    Element::OnFontChanged();
    // Another font can change the size of the text, so a new layout is needed; a new text colour
    // below only needs a repaint.
    InvalidateLayout();
    CloseOwnerPopupIfSelected();
}

void DropDownItem::OnTextColorChanged()
{
    Element::OnTextColorChanged();
    Invalidate(nullptr);
    CloseOwnerPopupIfSelected();
}

}  // namespace tesk
