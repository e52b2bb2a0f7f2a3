/*
 * Selects one button of a group at a time and moves that selection by click or keyboard.
 * SetSelected clears the other members by walking the elements before and after this one; no
 * member list is kept, and membership is a comparison of group ids during the walk. Arrow keys
 * only move the focus: OnKeyDown focuses a neighbour, whose OnGotFocus calls OnClick, which
 * selects it and bubbles the event. leftButtonDown_ holds that step back during a mouse press.
 * TabButton builds on this and passes its index to a process-wide handler when its own event
 * arrives.
 */
#include "tesk/controls/buttons/RadioButton.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/core/elements/ElementBubbling.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <oleacc.h>
#include <vssym32.h>

namespace tesk {

namespace {

constexpr int32_t kLeftButton = 1;

const PropertyEntry kRadioButtonProperties[] = {
    MakeProperty<BoolAdapter, &RadioButton::SetSelected, &RadioButton::GetSelected>(L"Selected"),
    MakeProperty<TextAdapter, &RadioButton::SetRadioGroupId, &RadioButton::GetRadioGroupId>(L"RadioGroupId"),
    MakeProperty<BoolAdapter, &RadioButton::SetLooksLikeButton, &RadioButton::GetLooksLikeButton>(L"LooksLikeButton"),
    MakeProperty<TextAdapter, &RadioButton::SetRadioMarkImageId, &RadioButton::GetRadioMarkImageId>(
        L"RadioMarkImageId"),
    MakeProperty<DimensionAdapter, &RadioButton::SetRadioMarkTextPadding, &RadioButton::GetRadioMarkTextPadding>(
        L"RadioMarkTextPadding"),
};
constexpr PropertyTable kRadioButtonPropertyTable = MakePropertyTable(kRadioButtonProperties);

TabButton::TabSelectionHandler g_tabSelectionHandler = nullptr;

RadioButton* AsRadioButtonOrNull(Element* element)
{
    return element ? element->AsRadioButton() : nullptr;
}

// Hidden and disabled members are cleared too, unlike in the arrow-key search, so none of them can
// reappear still selected.
int VisitClearGroup(Element* element, void* data)
{
    auto* selected = static_cast<RadioButton*>(data);
    RadioButton* other = AsRadioButtonOrNull(element);
    if (other && other != selected && other->IsInGroupOf(*selected))
        other->SetSelected(false);
    return kVisitContinue;
}

struct GroupSearch {
    RadioButton* start;
    RadioButton* found;
    bool reachedStart;
};

int VisitGroupMember(Element* element, void* data)
{
    auto* search = static_cast<GroupSearch*>(data);
    // The start is tested before the group match, so a search that has come full circle ends with
    // found still null instead of returning the start.
    if (element == search->start) {
        search->reachedStart = true;
        return kVisitStop;
    }
    RadioButton* candidate = AsRadioButtonOrNull(element);
    if (candidate && candidate->IsShownAndEnabled() && candidate->IsInGroupOf(*search->start)) {
        search->found = candidate;
        return kVisitStop;
    }
    return kVisitContinue;
}

}  // namespace

RadioButton* Element::AsRadioButton()
{
    return static_cast<RadioButton*>(QueryType(RadioButton::GetClassTypeId()));
}

RadioButton::RadioButton()
{
    SetIsTabStop(false);
}

RadioButton::~RadioButton() = default;

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(RadioButton, ButtonBase);
TESK_DEFINE_ELEMENT_PROPERTIES(RadioButton, ButtonBase, kRadioButtonPropertyTable);

ButtonBase::GlyphLook RadioButton::MakeLook(const BitmapRef& strip) const
{
    // DFCS_TRANSPARENT leaves the area around the round mark unpainted when the classic frame
    // control is drawn, so the background shows there. The strip is kept by address and must
    // outlive the look.
    return GlyphLook {&strip, BP_RADIOBUTTON, DFCS_BUTTONRADIO | DFCS_TRANSPARENT, selected_};
}

SIZE RadioButton::GetGlyphSize()
{
    const BitmapRef strip = radioMarkImage_.Resolve(this);
    return ButtonBase::GetGlyphSize(MakeLook(strip));
}

void RadioButton::Measure(Size available)
{
    const BitmapRef strip = radioMarkImage_.Resolve(this);
    if (looksLikeButton_) {
        if (!MeasureIfCollapsed())
            MeasureToggleButton(available, MakeLook(strip));
        return;
    }
    MeasureGlyphAndCaption(available, ButtonBase::GetGlyphSize(MakeLook(strip)), radioMarkTextPadding_.ToPixels());
}

void RadioButton::Arrange(const Rect& rect)
{
    if (looksLikeButton_) {
        ArrangeButton(rect, false);
        return;
    }
    ArrangeGlyphAndCaption(rect, GetGlyphSize(), radioMarkTextPadding_.ToPixels());
}

void RadioButton::OnHostWindowChanged()
{
    ButtonBase::OnHostWindowChanged();
    // A press begun in the old window may get no release here, and a flag left set would block
    // selection by keyboard focus.
    leftButtonDown_ = false;
}

int32_t RadioButton::GetAccessibleRole()
{
    return ROLE_SYSTEM_RADIOBUTTON;
}

uint32_t RadioButton::GetAccessibleState()
{
    uint32_t state = ButtonBase::GetAccessibleState();
    if (IsPressed())
        state |= STATE_SYSTEM_PRESSED;
    if (selected_)
        state |= STATE_SYSTEM_CHECKED;
    return state;
}

bool RadioButton::OnButtonDown(int32_t button, Point* point, Element* target)
{
    // Set before the base call, since taking the press may move the focus here at once, and
    // OnGotFocus must then see that a mouse press is under way.
    if (button == kLeftButton)
        leftButtonDown_ = true;
    const bool unhandled = ButtonBase::OnButtonDown(button, point, target);
    // A press the button did not take (disabled) gets no release here; the
    // flag would otherwise stay set and stop a later keyboard focus from
    // selecting the button.
    if (unhandled && button == kLeftButton)
        leftButtonDown_ = false;
    return unhandled;
}

bool RadioButton::OnButtonUp(int32_t button, Point* point, Element* target)
{
    if (button == kLeftButton)
        leftButtonDown_ = false;
    return ButtonBase::OnButtonUp(button, point, target);
}

void RadioButton::OnCaptureLost()
{
    leftButtonDown_ = false;
    ButtonBase::OnCaptureLost();
}

void RadioButton::OnGotFocus()
{
    Invalidate(nullptr);
    // Focus that arrives during a left press does not select by itself, and a button already
    // selected raises no second event.
    if (!leftButtonDown_ && !selected_)
        OnClick();
}

bool RadioButton::OnKeyDown(UINT virtualKey, LPARAM keyData, Element* target)
{
    RadioButton* found = nullptr;
    switch (virtualKey) {
    case VK_LEFT:
    case VK_UP:
        found = FindPreviousInGroup();
        break;
    case VK_RIGHT:
    case VK_DOWN:
        found = FindNextInGroup();
        break;
    default:
        return ButtonBase::OnKeyDown(virtualKey, keyData, target);
    }
    if (found)
        found->SetFocus();
    // The arrow keys count as handled even when the group has no other member to go to.
    return false;
}

void RadioButton::OnClick()
{
    if (HasFlag(kFlagEffectivelyDisabled))
        return;
    // SetSelected returns early for a button already selected, but the event still bubbles, so a
    // repeated click is reported each time.
    SetSelected(true);
    BubbleWhileTrue(this, [this](Element* element) { return element->OnRadioButtonSelected(this); });
}

void RadioButton::PaintContent(HDC dc, const Rect& content, bool highlighted)
{
    const BitmapRef strip = radioMarkImage_.Resolve(this);
    if (looksLikeButton_)
        PaintToggleButton(dc, content, MakeLook(strip), false);
    else
        PaintGlyphAndCaption(dc, content, highlighted, MakeLook(strip), radioMarkTextPadding_.ToPixels());
}

int32_t RadioButton::SetSelected(bool selected)
{
    if (selected == selected_)
        return kErrorNone;
    selected_ = selected;
    // Clearing another member calls this method with false, which skips the walk, so the calls
    // nest only one level deep. If A is selected and B gets true, B walks the tree, A is cleared,
    // loses its tab stop and repaints, and then B becomes a tab stop.
    if (selected_) {
        VisitElementsBefore(this, VisitClearGroup, this);
        VisitElementsAfter(this, VisitClearGroup, this);
    }
    SetIsTabStop(selected_);
    Invalidate(nullptr);
    return kErrorNone;
}

int32_t RadioButton::SetRadioGroupId(const wchar_t* id)
{
    return radioGroupId_.Assign(id) ? kErrorNone : kErrorOutOfMemory;
}

int32_t RadioButton::SetLooksLikeButton(bool value)
{
    if (value != looksLikeButton_) {
        looksLikeButton_ = value;
        InvalidateLayout();
    }
    return kErrorNone;
}

int32_t RadioButton::SetRadioMarkImageId(const wchar_t* id)
{
    if (StrEquals(id, radioMarkImage_.GetImageId().CStr()))
        return kErrorNone;
    if (!radioMarkImage_.Set(id))
        return kErrorOutOfMemory;
    InvalidateLayout();
    return kErrorNone;
}

int32_t RadioButton::SetRadioMarkTextPadding(Dimension value)
{
    if (value != radioMarkTextPadding_) {
        radioMarkTextPadding_ = value;
        InvalidateLayout();
    }
    return kErrorNone;
}

bool RadioButton::IsInGroupOf(const RadioButton& other) const
{
    return StrEquals(radioGroupId_.CStr(), other.radioGroupId_.CStr());
}

RadioButton* RadioButton::FindNextInGroup()
{
    // With A, B and C in document order, the search from C finds nothing after it, tests the root,
    // then walks on from the root and finds A. The root is tested by itself because the walk
    // begins after it.
    GroupSearch search {this, nullptr, false};
    VisitElementsAfter(this, VisitGroupMember, &search);
    if (search.found)
        return search.found;
    Element* root = GetRoot();
    if (VisitGroupMember(root, &search) == kVisitStop)
        return search.found;
    VisitElementsAfter(root, VisitGroupMember, &search);
    return search.found;
}

RadioButton* RadioButton::FindPreviousInGroup()
{
    GroupSearch search {this, nullptr, false};
    VisitElementsBefore(this, VisitGroupMember, &search);
    if (search.found)
        return search.found;
    // Wrapping backwards starts at the last element of the tree, which needs a test of its own
    // because the walk covers only what comes before it.
    Element* last = GetRoot()->GetLastDescendant();
    if (VisitGroupMember(last, &search) == kVisitStop)
        return search.found;
    VisitElementsBefore(last, VisitGroupMember, &search);
    return search.found;
}

TabButton::TabButton()
{
    looksLikeButton_ = true;
    SetHideFocusRect(true);
    SetIsTabStop(false);
}

TESK_DEFINE_ELEMENT_TYPE(TabButton, RadioButton);
TESK_DEFINE_ELEMENT_FACTORY(TabButton);

void TabButton::SetTabSelectionHandler(TabSelectionHandler handler)
{
    g_tabSelectionHandler = handler;
}

bool TabButton::OnRadioButtonSelected(Element* source)
{
    if (source != this)
        return true;
    if (GetSelected() && g_tabSelectionHandler) {
        Element* parent = GetParent();
        // The index is the button's position among its parent's children, so the buttons must
        // stand in the order of the pages.
        if (Element* container = FindTabContainer(); container && parent)
            g_tabSelectionHandler(container, parent->IndexOfChild(this));
    }
    // Returning false ends the bubbling, so a tab button's own selection does not reach the
    // elements above it, with or without a handler.
    return false;
}

}  // namespace tesk
