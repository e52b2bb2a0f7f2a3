/*
 * Supplies the behaviour elements start from: property storage, padding and size limits, the
 * layout of a childless element, hit testing, and handlers that do nothing. Setters of layout
 * values store the value and ask for a new layout only if it changed. Measure then leaves a
 * desired size, and Arrange stores the bounds from which the content rectangle and hit testing
 * work. Invalidation, hit testing and focus read the effective state flags. This class has no
 * children itself, so its walks down the tree go through the virtual GetChildCount and GetChild.
 */
#include "tesk/core/elements/Element.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/elements/ResourceCollection.h"
#include "tesk/core/expressions/ExpressionNodeRef.h"
#include "tesk/core/expressions/ExpressionPropertyCollection.h"
#include "tesk/core/expressions/GlobalExpressionPropertyCollection.h"
#include "tesk/core/graphics/TextStyle.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <oleacc.h>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace tesk {

namespace {

using LayoutDirectionAdapter = EnumAdapter<kLayoutDirectionNames>;
using FontWeightAdapter = EnumAdapter<kFontWeightNames>;

// Ties each markup name to a typed setter and, except for ToolTipText, a getter; the adapter named
// first converts between the text and the setter's type.
const PropertyEntry kElementProperties[] = {
    MakeProperty<TextAdapter, &Element::SetId, &Element::GetId>(L"Id"),
    MakeProperty<BoolAdapter, &Element::SetHideContentsFromOutsideSearchers,
        &Element::GetHideContentsFromOutsideSearchers>(L"HideContentsFromOutsideSearchers"),
    MakeProperty<DimensionAdapter, &Element::SetPaddingLeft, &Element::GetPaddingLeft>(L"PaddingLeft"),
    MakeProperty<DimensionAdapter, &Element::SetPaddingTop, &Element::GetPaddingTop>(L"PaddingTop"),
    MakeProperty<DimensionAdapter, &Element::SetPaddingRight, &Element::GetPaddingRight>(L"PaddingRight"),
    MakeProperty<DimensionAdapter, &Element::SetPaddingBottom, &Element::GetPaddingBottom>(L"PaddingBottom"),
    MakeProperty<BoolAdapter, &Element::SetFillHorizontal, &Element::GetFillHorizontal>(L"FillHorizontal"),
    MakeProperty<BoolAdapter, &Element::SetFillVertical, &Element::GetFillVertical>(L"FillVertical"),
    MakeProperty<DimensionAdapter, &Element::SetMinWidth, &Element::GetMinWidth>(L"MinWidth"),
    MakeProperty<DimensionAdapter, &Element::SetMinHeight, &Element::GetMinHeight>(L"MinHeight"),
    MakeProperty<DimensionAdapter, &Element::SetMaxWidth, &Element::GetMaxWidth>(L"MaxWidth"),
    MakeProperty<DimensionAdapter, &Element::SetMaxHeight, &Element::GetMaxHeight>(L"MaxHeight"),
    MakeProperty<BoolAdapter, &Element::SetVisible, &Element::GetVisible>(L"Visible"),
    MakeProperty<BoolAdapter, &Element::SetDisabled, &Element::GetDisabled>(L"Disabled"),
    MakeProperty<BoolAdapter, &Element::SetCollapsed, &Element::GetCollapsed>(L"Collapsed"),
    MakeProperty<LayoutDirectionAdapter, &Element::SetLayoutDirection, &Element::GetLayoutDirection>(
        L"LayoutDirection"),
    MakeProperty<BoolAdapter, &Element::SetIsTabStop, &Element::GetIsTabStop>(L"IsTabStop"),
    MakeProperty<BoolAdapter, &Element::SetHasInitialFocus, &Element::GetHasInitialFocus>(L"HasInitialFocus"),
    MakeProperty<CursorAdapter, &Element::SetCursor, &Element::GetCursor>(L"Cursor"),
    MakeWriteOnlyProperty<TextAdapter, &Element::SetToolTipText>(L"ToolTipText"),
    MakeProperty<TextAdapter, &Element::SetFontName, &Element::GetFontName>(L"FontName"),
    MakeProperty<FloatAdapter, &Element::SetFontSize, &Element::GetFontSize>(L"FontSize"),
    MakeProperty<FontWeightAdapter, &Element::SetFontWeight, &Element::GetFontWeight>(L"FontWeight"),
    MakeProperty<BoolAdapter, &Element::SetItalic, &Element::GetItalic>(L"Italic"),
    MakeProperty<BoolAdapter, &Element::SetUnderline, &Element::GetUnderline>(L"Underline"),
    MakeProperty<ColorAdapter, &Element::SetTextColor, &Element::GetTextColor>(L"TextColor"),
    MakeProperty<ColorAdapter, &Element::SetDisabledTextColor, &Element::GetDisabledTextColor>(L"DisabledTextColor"),
    MakeProperty<ColorAdapter, &Element::SetHighlightedTextColor, &Element::GetHighlightedTextColor>(
        L"HighlightedTextColor"),
};
constexpr PropertyTable kElementPropertyTable = MakePropertyTable(kElementProperties);

}  // namespace

Element::Element() : childId_(AllocateChildId())
{
#if !defined(_WIN64)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    // On 32-bit builds the position of these members is fixed, so adding, moving or resizing one
    // stops the build here. The base takes 8 bytes and the second interface's vtable pointer 4,
    // which puts childId_ at 12; the proxy pointer at 116 takes the last 4 of the 120 bytes.
    static_assert(sizeof(ObjectWithProperties) == 8, "vtable and binding list");
    static_assert(offsetof(Element, childId_) == 12, "after the expression-context interface");
    static_assert(offsetof(Element, bounds_) == 32, "32-bit layout");
    static_assert(offsetof(Element, flags_) == 48, "32-bit layout");
    static_assert(offsetof(Element, maxHeight_) == 84, "32-bit layout");
    static_assert(offsetof(Element, toolTip_) == 96, "32-bit layout");
    static_assert(offsetof(Element, accessibilityProxy_) == 116, "32-bit layout");
    static_assert(sizeof(Element) == 120, "32-bit layout");
#pragma GCC diagnostic pop
#endif
    CountElementConstructed();
}

// By now the derived part is gone and virtual calls reach this class's versions, where
// GetChildCount gives 0. A class that owns children must therefore delete them in its own
// destructor.
Element::~Element()
{
    ClearGlobalReferences();
    SetToolTip(nullptr);
    DetachAccessibilityProxy();
    delete textStyle_;
    textStyle_ = nullptr;
    delete resources_;
    resources_ = nullptr;
    // Its properties stay alive, undefined or not, for expressions elsewhere
    // that still hold them.
    delete expressionProperties_;
    expressionProperties_ = nullptr;
    CountElementDestroyed();
}

int32_t Element::GetClassTypeId()
{
    // Passed by reference so that the id, once allocated, stays here and later calls return the
    // same number.
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

TESK_DEFINE_ELEMENT_PROPERTIES(Element, ObjectWithProperties, kElementPropertyTable);

const wchar_t* Element::GetTypeName() const
{
    return L"Element";
}

int32_t Element::GetTypeId() const
{
    return GetClassTypeId();
}

// Works as a checked cast without RTTI: an id this class doesn't know gives null.
Element* Element::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : nullptr;
}

void Element::OnLoadedFromMarkup() {}

// The available size is ignored because there is no content to fit, so the result is the minimum
// size plus padding. With MinWidth 50, a larger MaxWidth and 5 pixels of padding on either side,
// the desired width is 60.
void Element::Measure(Size)
{
    if (MeasureIfCollapsed())
        return;
    const Size desired = ContentToDesiredSize(Size {0, 0});
    SetDesiredSize(desired.width, desired.height);
}

void Element::Arrange(const Rect& rect)
{
    bounds_ = rect;
}

void Element::Paint(HDC, const Rect*, bool) {}

void Element::Invalidate(const Rect* rect)
{
    // Once the flag is cleared this does nothing, so code that hides an element has to invalidate
    // it while the flag is still set.
    if (HasFlag(kFlagEffectivelyVisible))
        InvalidateInParent(rect);
}

Element* Element::HitTest(Point point)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return nullptr;
    Rect content;
    // Padding isn't part of the target: a point inside the bounds but over the padding hits
    // nothing.
    GetContentRect(content);
    return content.Contains(point) ? this : nullptr;
}

void Element::MapPointFromChild(Point*) {}

void Element::GetContentRect(Rect& out)
{
    Rect padding;
    GetPaddingPixels(padding);
    // PaddingLeft belongs to the side where reading starts, so it moves to the right edge in a
    // right-to-left element. Bounds from 0 to 100 with PaddingLeft 10 and PaddingRight 20 give 10
    // to 80, or 20 to 90 when mirrored.
    if (IsEffectivelyRightToLeft())
        std::swap(padding.left, padding.right);
    out = Rect(SaturatingAdd(bounds_.left, padding.left), SaturatingAdd(bounds_.top, padding.top),
        SaturatingSubtract(bounds_.right, padding.right), SaturatingSubtract(bounds_.bottom, padding.bottom));
    // Padding wider than the bounds makes the edges cross: 0 to 20 with 15 on each side gives left
    // 15 and right 5. Callers get the rectangle only after Normalize has dealt with that.
    out.Normalize();
}

// Moves nothing itself and only passes the call down. An element with a window of its own has to
// move it in an override, and one with children as well must still reach them.
void Element::RepositionChildHwnds()
{
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        if (Element* child = GetChild(i))
            child->RepositionChildHwnds();
    }
}

int32_t Element::AddChild(Element* child)
{
    // Null counts as nothing to add. A real child is refused without being stored or deleted, so
    // it remains the caller's.
    return child ? kErrorNoChildrenAllowed : kErrorNone;
}

int32_t Element::AddText(const wchar_t* text)
{
    return StrIsEmpty(text) ? kErrorNone : kErrorNoTextAllowed;
}

void Element::OnHostWindowChanged() {}

HWND Element::GetOwnHwnd() const
{
    return nullptr;
}

bool Element::WantsTabKey() const
{
    return false;
}

bool Element::WantsEnterKey() const
{
    return false;
}

bool Element::WantsEscapeKey() const
{
    return false;
}

bool Element::WantsCharacters() const
{
    return false;
}

wchar_t Element::GetAccessKey() const
{
    return 0;
}

bool Element::PreTranslateMessage(MSG*)
{
    return false;
}

bool Element::IsAccessible() const
{
    return false;
}

void Element::GetAccessibleName(WideString& out)
{
    out.Clear();
}

void Element::GetAccessibleValue(WideString& out)
{
    out.Clear();
}

int32_t Element::GetAccessibleRole()
{
    return ROLE_SYSTEM_CLIENT;
}

uint32_t Element::GetAccessibleState()
{
    uint32_t state = 0;
    if (HasFlag(kFlagEffectivelyDisabled))
        state |= STATE_SYSTEM_UNAVAILABLE;
    if (CanTakeFocus())
        state |= STATE_SYSTEM_FOCUSABLE;
    // Focusable is set again because the focus element may fail CanTakeFocus, for instance when it
    // isn't a tab stop. Focused is thus never reported without focusable.
    if (GetFocusElement() == this)
        state |= STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED;
    return state;
}

bool Element::OnVisibleChanging(bool)
{
    return true;
}

bool Element::OnDisabledChanging(bool)
{
    return true;
}

bool Element::OnCollapsedChanging(bool)
{
    return true;
}

// Reaches the whole subtree, since each child's version calls its own children in turn. An
// override that refreshes its own font data must also call this one, or the elements below it hear
// nothing.
void Element::OnFontChanged()
{
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        if (Element* child = GetChild(i))
            child->OnFontChanged();
    }
}

void Element::OnTextColorChanged()
{
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        if (Element* child = GetChild(i))
            child->OnTextColorChanged();
    }
}

void Element::OnMouseEnter() {}

void Element::OnMouseLeave() {}

void Element::OnMouseMove(Point, Element*) {}

DWORD Element::GetDragData(DragData*, DWORD)
{
    return 0;
}

void Element::OnDragFinished(DWORD, DWORD) {}

void Element::OnDragEnter() {}

void Element::OnDragLeave() {}

int32_t Element::OnDragOver(IDataObject*, DWORD, int32_t, int32_t, DWORD*, Element*)
{
    return 0;
}

int32_t Element::OnDrop(IDataObject*, DWORD, int32_t, int32_t, DWORD*, Element*)
{
    return 0;
}

bool Element::OnMouseWheel(int32_t, Point*, Element*)
{
    return true;
}

bool Element::OnButtonDown(int32_t, Point*, Element*)
{
    return true;
}

bool Element::OnButtonUp(int32_t, Point*, Element*)
{
    return true;
}

bool Element::OnButtonDoubleClick(int32_t, Point*, Element*)
{
    return true;
}

void Element::OnCaptureLost() {}

void Element::OnGotFocus() {}

void Element::OnLostFocus() {}

bool Element::OnKeyDown(UINT, LPARAM, Element*)
{
    return true;
}

bool Element::OnKeyUp(UINT, LPARAM, Element*)
{
    return true;
}

bool Element::OnSysKeyDown(UINT, LPARAM, Element*)
{
    return true;
}

bool Element::OnSysKeyUp(UINT, LPARAM, Element*)
{
    return true;
}

bool Element::OnChar(wchar_t, Element*)
{
    return true;
}

bool Element::OnSysChar(wchar_t, Element*)
{
    return true;
}

void Element::OnAccessKey() {}

bool Element::OnMenuCommand(UINT)
{
    return true;
}

bool Element::OnAcceleratorCommand(UINT)
{
    return true;
}

bool Element::OnButtonClicked(Element*)
{
    return true;
}

bool Element::OnCheckedChanged(Element*)
{
    return true;
}

bool Element::OnRadioButtonSelected(Element*)
{
    return true;
}

bool Element::OnEditTextChanged(Element*)
{
    return true;
}

bool Element::OnEditTextUpdated(Element*)
{
    return true;
}

bool Element::OnListBoxSelectionChanged(Element*)
{
    return true;
}

bool Element::OnListBoxItemActivated(Element*)
{
    return true;
}

bool Element::OnDropDownSelectionChanged(Element*)
{
    return true;
}

bool Element::OnSliderPositionChanged(Element*)
{
    return true;
}

bool Element::OnTreeViewSelectionChanged(Element*)
{
    return true;
}

bool Element::OnTabPageDeactivated(Element*)
{
    return true;
}

bool Element::OnTabPageActivated(Element*)
{
    return true;
}

bool Element::OnImageAnimationFinished(Element*)
{
    return true;
}

bool Element::OnSlideShowSlideChanged(Element*)
{
    return true;
}

Element* Element::GetChild(int32_t) const
{
    return nullptr;
}

int32_t Element::GetChildCount() const
{
    return 0;
}

Element* Element::RemoveChild(int32_t)
{
    return nullptr;
}

void Element::DeleteAllChildren()
{
    // The count is read anew on each turn because deleting a child can run other code that changes
    // the list. Taking the last child first leaves the indexes of the others alone.
    for (int32_t count = GetChildCount(); count > 0; count = GetChildCount()) {
        Element* child = RemoveChild(count - 1);
        // The base RemoveChild returns null, so a class that reports children without overriding
        // it would otherwise loop here forever.
        if (!child)
            return;
        // The child is out of the list before it dies, so the list never holds a pointer to a
        // deleted element.
        delete child;
    }
}

// Searches from the inside out: this element's own properties, then each ancestor's by recursion,
// and the global collection last. The nearest definition of a name hides those further out.
void Element::LookupProperty(ExpressionNodeRef& out, const wchar_t* name)
{
    LookupOwnProperty(out, name);
    if (out)
        return;
    // Only the root asks the global collection. An element that has no parent yet goes straight
    // there, and so can't find names defined by the ancestors it will get later.
    if (parent_)
        parent_->LookupProperty(out, name);
    else
        GetGlobalExpressionPropertyCollection().LookupProperty(out, name);
}

int32_t Element::SetId(const wchar_t* id)
{
    // An empty id doesn't count as set, so assigning empty text leaves the one chance open.
    if (!id_.IsEmpty())
        return kErrorSetOnlyOnce;
    return id_.Assign(id) ? kErrorNone : kErrorOutOfMemory;
}

int32_t Element::SetHideContentsFromOutsideSearchers(bool hide)
{
    SetFlag(kFlagHideContentsFromOutsideSearchers, hide);
    return kErrorNone;
}

int32_t Element::SetPaddingLeft(Dimension value)
{
    return SetDimension(paddingLeft_, value);
}

int32_t Element::SetPaddingTop(Dimension value)
{
    return SetDimension(paddingTop_, value);
}

int32_t Element::SetPaddingRight(Dimension value)
{
    return SetDimension(paddingRight_, value);
}

int32_t Element::SetPaddingBottom(Dimension value)
{
    return SetDimension(paddingBottom_, value);
}

int32_t Element::SetFillHorizontal(bool fill)
{
    return SetLayoutFlag(kFlagFillHorizontal, fill);
}

int32_t Element::SetFillVertical(bool fill)
{
    return SetLayoutFlag(kFlagFillVertical, fill);
}

int32_t Element::SetMinWidth(Dimension value)
{
    return SetDimension(minWidth_, value);
}

int32_t Element::SetMinHeight(Dimension value)
{
    return SetDimension(minHeight_, value);
}

int32_t Element::SetMaxWidth(Dimension value)
{
    return SetDimension(maxWidth_, value);
}

int32_t Element::SetMaxHeight(Dimension value)
{
    return SetDimension(maxHeight_, value);
}

int32_t Element::SetIsTabStop(bool tabStop)
{
    SetFlag(kFlagIsTabStop, tabStop);
    return kErrorNone;
}

int32_t Element::SetHasInitialFocus(bool initialFocus)
{
    SetFlag(kFlagHasInitialFocus, initialFocus);
    return kErrorNone;
}

int32_t Element::SetCursor(int32_t cursor)
{
    if (cursor != cursor_) {
        cursor_ = cursor;
        // Windows asks for a cursor when the mouse moves, so the posted move lets a change show
        // under a mouse at rest.
        PostFakeMouseMove();
    }
    return kErrorNone;
}

// Shared by the padding and size-limit setters, which pass their own member by reference.
// Comparing first keeps a property that is set again to the same value, as a binding may do, from
// starting a layout.
int32_t Element::SetDimension(Dimension& member, Dimension value)
{
    if (member != value) {
        member = value;
        InvalidateLayout();
    }
    return kErrorNone;
}

int32_t Element::SetLayoutField(WideString& field, const wchar_t* text)
{
    if (StrEquals(field.CStr(), text))
        return kErrorNone;
    // A failed assignment returns before the layout request, so layout is asked for only when new
    // text has been stored.
    if (!field.Assign(text))
        return kErrorOutOfMemory;
    InvalidateLayout();
    return kErrorNone;
}

// For flags that affect size or placement. Others, such as the tab stop flag, go to SetFlag
// directly and cause no layout.
int32_t Element::SetLayoutFlag(uint32_t flag, bool set)
{
    if (HasFlag(flag) != set) {
        SetFlag(flag, set);
        InvalidateLayout();
    }
    return kErrorNone;
}

void Element::SetFlag(uint32_t flag, bool set)
{
    // Touches only the given bits: from 5, clearing 4 leaves 1 and setting 2 gives 7. Nothing is
    // repainted or laid out, which is left to the caller.
    flags_ = set ? (flags_ | flag) : (flags_ & ~flag);
}

// A collapsed element fails this test even while its visible flag is set.
bool Element::IsShownAndEnabled() const
{
    return HasFlag(kFlagEffectivelyVisible) && !HasFlag(kFlagEffectivelyDisabled) &&
        !HasFlag(kFlagEffectivelyCollapsed);
}

bool Element::CanTakeFocus() const
{
    return HasFlag(kFlagIsTabStop) && IsShownAndEnabled();
}

void Element::GetPaddingPixels(Rect& out) const
{
    // The rectangle carries four separate thicknesses, not an area, so its width and height mean
    // nothing. Left and right are as set, not mirrored; GetContentRect swaps them where needed.
    out = Rect(paddingLeft_.ToPixels(), paddingTop_.ToPixels(), paddingRight_.ToPixels(), paddingBottom_.ToPixels());
}

int32_t Element::GetHorizontalPaddingPixels() const
{
    return SaturatingAdd(paddingLeft_.ToPixels(), paddingRight_.ToPixels());
}

int32_t Element::GetVerticalPaddingPixels() const
{
    return SaturatingAdd(paddingTop_.ToPixels(), paddingBottom_.ToPixels());
}

// Turns the room offered to the element into room for its content. With 200 offered, 10 of padding
// on each side and MaxWidth 150, the content gets 150. The maximum applies without padding, so
// that element may be 170 wide in all. The minimum plays no part until ContentToDesiredSize.
Size Element::AvailableToContentSize(Size size) const
{
    int32_t width = SaturatingSubtract(size.width, GetHorizontalPaddingPixels());
    int32_t height = SaturatingSubtract(size.height, GetVerticalPaddingPixels());
    width = std::min(width, maxWidth_.ToPixels());
    height = std::min(height, maxHeight_.ToPixels());
    // Padding larger than the room offered goes below zero, such as 15 less 20, and content must
    // not be measured with a negative size.
    return Size {std::max(width, 0), std::max(height, 0)};
}

Size Element::ContentToDesiredSize(Size size) const
{
    // The maximum is applied last and so wins over a larger minimum: content 60 with minimum 80
    // and maximum 50 gives 50.
    int32_t width = std::min(std::max(size.width, minWidth_.ToPixels()), maxWidth_.ToPixels());
    int32_t height = std::min(std::max(size.height, minHeight_.ToPixels()), maxHeight_.ToPixels());
    // Padding is added after the limits, and the saturating sum keeps a huge size from wrapping
    // round to a negative one.
    return Size {SaturatingAdd(width, GetHorizontalPaddingPixels()), SaturatingAdd(height, GetVerticalPaddingPixels())};
}

// Measure calls this first and must stop when it returns true, or it would overwrite the zero size
// stored here.
bool Element::MeasureIfCollapsed()
{
    if (!HasFlag(kFlagEffectivelyCollapsed))
        return false;
    // Children are still measured, with no room, so that they don't go on with results from an
    // earlier pass.
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        if (Element* child = GetChild(i))
            child->Measure(Size {0, 0});
    }
    // Neither padding nor the minimum size is added, so a collapsed element takes no space. One
    // that is merely invisible is still measured in full.
    SetDesiredSize(0, 0);
    return true;
}

// Only records the result for the parent to read; it asks for no layout, since it runs during one.
void Element::SetDesiredSize(int32_t width, int32_t height)
{
    desiredWidth_ = width;
    desiredHeight_ = height;
}

}  // namespace tesk
