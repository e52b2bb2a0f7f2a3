// Element: the tree, the inherited state and its notifications, focus and
// capture, the walks and searches over the tree.
#include "tesk/base/TeskApplication.h"
#include "tesk/base/TextFunctions.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/elements/RootWindowHooks.h"
#include "tesk/core/elements/ToolTip.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"

namespace tesk {

namespace {

// Climbs to the topmost parent and answers it if it is a root window. Callers take null to mean
// that the element is in no window and skip the window call.
Element* RootWindowOf(Element* element)
{
    return AsRootWindowElement(element->GetRoot());
}

}  // namespace

int32_t Element::SetParent(Element* parent)
{
    // A second parent would make two owners of one element (and a parent that
    // lists a child whose parent is null); detach first.
    if (parent && parent_)
        return kErrorCannotChangeNow;
    // A null parent passes the check above and detaches. The parent must be stored before the
    // refresh, which reads the new ancestors.
    parent_ = parent;
    RefreshInheritedState();
    return kErrorNone;
}

// Moving to another window drops the shared pointers to this element silently: no OnLostFocus or
// OnCaptureLost is sent. The new window is stored first, so OnHostWindowChanged sees it.
void Element::SetHostWindow(HWND window)
{
    hostWindow_ = window;
    ClearGlobalReferences();
    OnHostWindowChanged();
}

void Element::ClearGlobalReferences()
{
    ClearElementPointers(this);
}

// Brings the effective flags in line with the current ancestors. The element goes before its
// children, because their flags are computed from its own. Changes are already passed down by the
// On...Changed handlers; the recursion also reaches children whose flags did not change, so that
// their bindings resolve again.
void Element::RefreshInheritedState()
{
    RecomputeEffectiveVisible();
    RecomputeEffectiveDisabled();
    RecomputeEffectiveCollapsed();
    RecomputeEffectiveRightToLeft();
    // Every name of this element's bindings resolves again from where the
    // element now is; the children do the same in their own refresh, but the
    // tooltip, which is no child, gets no refresh and is walked here.
    RebindAll(this, nullptr);
    if (Element* toolTip = toolTip_)
        toolTip->RebindSubtree(nullptr);
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        if (Element* child = GetChild(i))
            child->RefreshInheritedState();
    }
}

int32_t Element::SetVisible(bool visible)
{
    // The hook can refuse, and then no flag has changed. kFlagVisible holds the element's own
    // setting, the effective flag also its ancestors': showing an element under a hidden parent
    // sets the first, leaves the second false and sends no OnVisibleChanged.
    if (!OnVisibleChanging(visible))
        return kErrorCannotChangeNow;
    SetFlag(kFlagVisible, visible);
    RecomputeEffectiveVisible();
    return kErrorNone;
}

int32_t Element::SetDisabled(bool disabled)
{
    if (!OnDisabledChanging(disabled))
        return kErrorCannotChangeNow;
    SetFlag(kFlagDisabled, disabled);
    RecomputeEffectiveDisabled();
    return kErrorNone;
}

int32_t Element::SetCollapsed(bool collapsed)
{
    if (!OnCollapsedChanging(collapsed))
        return kErrorCannotChangeNow;
    SetFlag(kFlagCollapsed, collapsed);
    RecomputeEffectiveCollapsed();
    return kErrorNone;
}

int32_t Element::SetLayoutDirection(int32_t direction)
{
    if (direction != layoutDirection_) {
        layoutDirection_ = direction;
        RecomputeEffectiveRightToLeft();
    }
    return kErrorNone;
}

// The parent's effective flag already sums up its ancestors, so one level is enough, provided the
// parent was updated first.
void Element::RecomputeEffectiveVisible()
{
    const bool visible = HasFlag(kFlagVisible) && (!parent_ || parent_->HasFlag(kFlagEffectivelyVisible));
    if (visible != HasFlag(kFlagEffectivelyVisible))
        OnVisibleChanged(visible);
}

// Disabling combines the other way round from visibility: one disabled ancestor is enough, and
// enabling the element itself does not undo it.
void Element::RecomputeEffectiveDisabled()
{
    const bool disabled = HasFlag(kFlagDisabled) || (parent_ && parent_->HasFlag(kFlagEffectivelyDisabled));
    if (disabled != HasFlag(kFlagEffectivelyDisabled))
        OnDisabledChanged(disabled);
}

void Element::RecomputeEffectiveCollapsed()
{
    const bool collapsed = HasFlag(kFlagCollapsed) || (parent_ && parent_->HasFlag(kFlagEffectivelyCollapsed));
    if (collapsed != HasFlag(kFlagEffectivelyCollapsed))
        OnCollapsedChanged(collapsed);
}

// Unlike the other states, this climbs to the nearest explicit direction instead of reading the
// parent's flag. A left-to-right element inside a right-to-left parent stays left-to-right; if no
// element up the chain sets one, the application default decides.
void Element::RecomputeEffectiveRightToLeft()
{
    bool rightToLeft = TeskApplication::GetDefaultRightToLeft();
    for (const Element* element = this; element; element = element->parent_) {
        if (element->layoutDirection_ != kLayoutDirectionInherited) {
            rightToLeft = element->layoutDirection_ == kLayoutDirectionRightToLeft;
            break;
        }
    }
    if (rightToLeft != IsEffectivelyRightToLeft())
        OnRightToLeftChanged(rightToLeft);
}

void Element::OnVisibleChanged(bool visible)
{
    // The flag is set before focus is dropped and before the children are told, so both see the
    // new state.
    SetFlag(kFlagEffectivelyVisible, visible);
    if (!visible)
        DropFocusAndCapture();
    InvalidateInParent(nullptr);
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        Element* child = GetChild(i);
        // A child hidden by its own flag is effectively hidden before and after this change, so it
        // and its subtree are skipped.
        if (child && child->HasFlag(kFlagVisible))
            child->OnVisibleChanged(visible);
    }
}

void Element::OnDisabledChanged(bool disabled)
{
    SetFlag(kFlagEffectivelyDisabled, disabled);
    if (disabled)
        DropFocusAndCapture();
    Invalidate(nullptr);
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        Element* child = GetChild(i);
        // A child disabled by its own flag stays disabled whichever way the parent changes, so it
        // needs no call.
        if (child && !child->HasFlag(kFlagDisabled))
            child->OnDisabledChanged(disabled);
    }
    NotifyAccessibleStateChange();
}

void Element::OnCollapsedChanged(bool collapsed)
{
    SetFlag(kFlagEffectivelyCollapsed, collapsed);
    if (collapsed)
        DropFocusAndCapture();
    // InvalidateLayout would ignore a collapsed element: ask the window directly.
    if (Element* window = RootWindowOf(this)) {
        if (auto requestLayout = GetRootWindowHooks().requestLayout)
            requestLayout(*window);
    }
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        Element* child = GetChild(i);
        if (child && !child->HasFlag(kFlagCollapsed))
            child->OnCollapsedChanged(collapsed);
    }
}

void Element::OnRightToLeftChanged(bool rightToLeft)
{
    SetFlag(kFlagEffectivelyRightToLeft, rightToLeft);
    InvalidateLayout();
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        Element* child = GetChild(i);
        // An explicit direction shields a child and those below it from the change.
        if (child && child->layoutDirection_ == kLayoutDirectionInherited)
            child->OnRightToLeftChanged(rightToLeft);
    }
}

// Handles this element alone. The state handlers call it as they walk down, so a focused
// descendant gives up the focus in its own turn.
void Element::DropFocusAndCapture()
{
    if (GetFocusElement() == this) {
        Element* window = RootWindowOf(this);
        // Focus falls back to the root window element, unless that is this element or is itself
        // hidden or disabled; then nothing has the focus.
        SetFocusElement(window && window != this && window->IsShownAndEnabled() ? window : nullptr);
    }
    // This is the Element method, which hides the Win32 function of the same name; it also sends
    // OnCaptureLost.
    if (GetCaptureElement() == this)
        ReleaseCapture();
}

void Element::InvalidateLayout()
{
    // A collapsed element, or one without a host window, asks for no layout. Code that uncollapses
    // an element must therefore clear the effective flag before relying on this call.
    if (HasFlag(kFlagEffectivelyCollapsed) || !hostWindow_)
        return;
    if (Element* window = RootWindowOf(this)) {
        if (auto requestLayout = GetRootWindowHooks().requestLayout)
            requestLayout(*window);
    }
}

void Element::PostFakeMouseMove()
{
    if (Element* window = RootWindowOf(this)) {
        if (auto postFakeMouseMove = GetRootWindowHooks().postFakeMouseMove)
            postFakeMouseMove(*window);
    }
}

// A null rect stands for the element's whole bounds. Both corners are mapped through the parent,
// except when the parent is the root window, which gets the area as it is. An element with no
// parent invalidates nothing here.
void Element::InvalidateInParent(const Rect* rect)
{
    if (!hostWindow_ || !parent_)
        return;
    Rect area = rect ? *rect : bounds_;
    if (!AsRootWindowElement(parent_)) {
        Point topLeft(area.left, area.top);
        Point bottomRight(area.right, area.bottom);
        parent_->MapPointFromChild(&topLeft);
        parent_->MapPointFromChild(&bottomRight);
        area = Rect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    parent_->Invalidate(&area);
}

// Leaves the change of focus to the window's hook and does not touch the shared pointer itself.
// Without a root window or a hook nothing happens.
void Element::SetFocus()
{
    if (Element* window = RootWindowOf(this)) {
        if (auto setFocusElement = GetRootWindowHooks().setFocusElement)
            setFocusElement(*window, this);
    }
}

bool Element::HasFocus() const
{
    return hostWindow_ && GetFocusElement() == this;
}

bool Element::SetCapture()
{
    Element* previous = GetCaptureElement();
    if (previous != this) {
        // The new holder is stored before the window hook runs, and the old one is told last, so
        // neither call starts while the old element is still recorded.
        StoreCaptureElement(this);
        if (Element* window = RootWindowOf(this)) {
            if (auto setCapture = GetRootWindowHooks().setCapture)
                setCapture(*window);
        }
        if (previous)
            previous->OnCaptureLost();
    }
    // Asks again instead of answering true: the result is false without a host window, or if the
    // hook or the old element's handler moved the capture on.
    return HasCapture();
}

bool Element::HasCapture() const
{
    return hostWindow_ && GetCaptureElement() == this;
}

void Element::ReleaseCapture()
{
    // An element that does not hold the capture can't release another's.
    if (GetCaptureElement() != this)
        return;
    // Cleared before the hook and OnCaptureLost run, so a nested call for this element returns at
    // the check above and the loss is not announced twice.
    StoreCaptureElement(nullptr);
    if (Element* window = RootWindowOf(this)) {
        if (auto releaseCapture = GetRootWindowHooks().releaseCapture)
            releaseCapture(*window);
    }
    OnCaptureLost();
}

void Element::NotifyWinEventForElement(DWORD event)
{
    // The event carries the element's child id, the number that FindByChildId turns back into the
    // element.
    if (hostWindow_ && IsAccessible())
        NotifyWinEvent(event, hostWindow_, OBJID_CLIENT, childId_);
}

void Element::NotifyAccessibleFocus()
{
    NotifyWinEventForElement(EVENT_OBJECT_FOCUS);
}

void Element::NotifyAccessibleStateChange()
{
    NotifyWinEventForElement(EVENT_OBJECT_STATECHANGE);
}

void Element::NotifyAccessibleValueChange()
{
    NotifyWinEventForElement(EVENT_OBJECT_VALUECHANGE);
}

Element* Element::GetRoot()
{
    Element* element = this;
    while (element->parent_)
        element = element->parent_;
    return element;
}

// Follows the last child down to a leaf, the element VisitSubtree reaches last when no children
// are skipped. Without children, or at a null last child, it answers the element it has reached.
Element* Element::GetLastDescendant()
{
    Element* element = this;
    for (int32_t count = element->GetChildCount(); count > 0; count = element->GetChildCount()) {
        Element* last = element->GetChild(count - 1);
        if (!last)
            break;
        element = last;
    }
    return element;
}

int32_t Element::IndexOfChild(const Element* child) const
{
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        if (GetChild(i) == child)
            return i;
    }
    return -1;
}

// An element counts as its own ancestor here; null gives false.
bool Element::IsSelfOrAncestorOf(const Element* element) const
{
    for (; element; element = element->parent_) {
        if (element == this)
            return true;
    }
    return false;
}

// Visits the element first, then its children in order. False means that the visitor stopped the
// walk; skipping children still returns true, so the siblings are visited next.
bool Element::VisitSubtree(ElementVisitor visitor, void* data)
{
    const int result = visitor(this, data);
    if (result == kVisitStop)
        return false;
    if (result == kVisitSkipChildren)
        return true;
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        Element* child = GetChild(i);
        if (child && !child->VisitSubtree(visitor, data))
            return false;
    }
    return true;
}

// The mirror image of VisitSubtree: children from last to first, then the element. Since the
// children are done by then, kVisitSkipChildren acts here like kVisitContinue.
bool Element::VisitSubtreeReverse(ElementVisitor visitor, void* data)
{
    for (int32_t i = GetChildCount() - 1; i >= 0; --i) {
        Element* child = GetChild(i);
        if (child && !child->VisitSubtreeReverse(visitor, data))
            return false;
    }
    return visitor(this, data) != kVisitStop;
}

// Visits what follows start in VisitSubtree order: its descendants, then the later siblings of
// start and of each ancestor. In a root with A (children A1, A2) and B, starting at A1 gives A2,
// then B. Neither start nor its ancestors are visited.
bool Element::VisitElementsAfter(Element* start, ElementVisitor visitor, void* data)
{
    for (int32_t i = 0; i < start->GetChildCount(); ++i) {
        Element* child = start->GetChild(i);
        if (child && !child->VisitSubtree(visitor, data))
            return false;
    }
    for (Element* element = start; element->parent_; element = element->parent_) {
        Element* parent = element->parent_;
        for (int32_t i = parent->IndexOfChild(element) + 1; i < parent->GetChildCount(); ++i) {
            Element* sibling = parent->GetChild(i);
            if (sibling && !sibling->VisitSubtree(visitor, data))
                return false;
        }
    }
    return true;
}

// Goes backward from start: the earlier siblings' subtrees in reverse, then the parent, up to the
// root. In a root with A (children A1, A2) and B, starting at B gives A2, A1, A, root. Start's own
// descendants come after it and are left out.
bool Element::VisitElementsBefore(Element* start, ElementVisitor visitor, void* data)
{
    for (Element* element = start; element->parent_; element = element->parent_) {
        Element* parent = element->parent_;
        for (int32_t i = parent->IndexOfChild(element) - 1; i >= 0; --i) {
            Element* sibling = parent->GetChild(i);
            if (sibling && !sibling->VisitSubtreeReverse(visitor, data))
                return false;
        }
        if (visitor(parent, data) == kVisitStop)
            return false;
    }
    return true;
}

namespace {

struct TabStopSearch {
    Element* start;
    Element* found;
};

// Finds the first element that can take the focus; reaching the start again
// ends the search with nothing.
int VisitTabStop(Element* element, void* data)
{
    auto* search = static_cast<TabStopSearch*>(data);
    // Tested before CanTakeFocus, so the start is not found as its own next tab stop.
    if (element == search->start)
        return kVisitStop;
    if (element->CanTakeFocus()) {
        search->found = element;
        return kVisitStop;
    }
    return kVisitContinue;
}

}  // namespace

Element* Element::FindNextTabStop()
{
    TabStopSearch search {this, nullptr};
    // The walk does not visit the start, so a false result here means that a tab stop was found.
    // Otherwise the search wraps round: from the root forward until it meets the start, which
    // covers the ancestors and what comes before. With no other candidate the result is null.
    if (!VisitElementsAfter(this, VisitTabStop, &search))
        return search.found;
    GetRoot()->VisitSubtree(VisitTabStop, &search);
    return search.found;
}

Element* Element::FindPreviousTabStop()
{
    TabStopSearch search {this, nullptr};
    if (!VisitElementsBefore(this, VisitTabStop, &search))
        return search.found;
    // The wrap runs from the end of the tree back to the start. Start's own descendants are
    // reached here, just before it.
    GetRoot()->VisitSubtreeReverse(VisitTabStop, &search);
    return search.found;
}

namespace {

struct InitialFocusSearch {
    Element* initial;
    Element* firstFocusable;
};

int VisitInitialFocus(Element* element, void* data)
{
    auto* search = static_cast<InitialFocusSearch*>(data);
    // A marked element that is shown and enabled wins at once, without asking CanTakeFocus. Until
    // one turns up the walk goes on, keeping the first focusable element as a fallback.
    if (element->HasFlag(kFlagHasInitialFocus) && element->IsShownAndEnabled()) {
        search->initial = element;
        return kVisitStop;
    }
    if (!search->firstFocusable && element->CanTakeFocus())
        search->firstFocusable = element;
    return kVisitContinue;
}

struct ChildIdSearch {
    int32_t childId;
    Element* found;
};

int VisitChildId(Element* element, void* data)
{
    auto* search = static_cast<ChildIdSearch*>(data);
    if (element->GetChildId() != search->childId)
        return kVisitContinue;
    search->found = element;
    return kVisitStop;
}

struct IdSearch {
    const wchar_t* id;
    Element* found;
};

int VisitId(Element* element, void* data)
{
    auto* search = static_cast<IdSearch*>(data);
    // Compared before the flag is looked at, so an element that hides its contents can still be
    // found itself; just its descendants are skipped.
    if (StrEquals(element->GetId(), search->id)) {
        search->found = element;
        return kVisitStop;
    }
    return element->HasFlag(kFlagHideContentsFromOutsideSearchers) ? kVisitSkipChildren : kVisitContinue;
}

}  // namespace

// A marked element is preferred even when a focusable one precedes it in the tree. Null means that
// neither kind exists.
Element* Element::FindInitialFocus()
{
    InitialFocusSearch search {nullptr, nullptr};
    VisitSubtree(VisitInitialFocus, &search);
    return search.initial ? search.initial : search.firstFocusable;
}

// Tries this element before its descendants. An empty id finds nothing, so it can't match elements
// that have no id.
Element* Element::FindById(const wchar_t* id)
{
    if (StrIsEmpty(id))
        return nullptr;
    if (StrEquals(id_.CStr(), id))
        return this;
    return FindDescendantById(id);
}

Element* Element::FindDescendantById(const wchar_t* id)
{
    if (StrIsEmpty(id))
        return nullptr;
    // The start's own flag does not hide its children from its own search.
    IdSearch search {id, nullptr};
    for (int32_t i = 0; i < GetChildCount() && !search.found; ++i) {
        if (Element* child = GetChild(i))
            child->VisitSubtree(VisitId, &search);
    }
    return search.found;
}

Element* Element::FindByChildId(int32_t childId)
{
    // Child ids start at 1, so 0 stands for no element.
    if (childId == 0)
        return nullptr;
    ChildIdSearch search {childId, nullptr};
    VisitSubtree(VisitChildId, &search);
    return search.found;
}

void Element::MapPointToScreen(Point* point)
{
    Element* root = this;
    // Each parent converts the point from its child's coordinates to its own, one level per step
    // up to the root.
    for (; root->parent_; root = root->parent_)
        root->parent_->MapPointFromChild(point);
    Element* window = AsRootWindowElement(root);
    if (!window) {
        *point = Point(0, 0);
        return;
    }
    // A top-level window's own mapping already gave screen coordinates.
    HWND hwnd = window->GetOwnHwnd();
    // A WS_CHILD window's position is relative to its Win32 parent's client area, so that origin
    // is still to be added: with the parent's client area at (300, 200) on an unmirrored screen,
    // (10, 20) becomes (310, 220). The qualified call is the Win32 GetParent, not the element's.
    if (hwnd && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(::GetParent(hwnd), nullptr, point, 1);
}

void Element::GetScreenContentRect(Rect& out)
{
    GetContentRect(out);
    // Maps the element's origin alone and shifts the content rectangle by it, so its size is
    // unchanged. Without a root window the origin comes back as (0, 0) and the rectangle stays in
    // the element's own coordinates.
    Point origin(0, 0);
    MapPointToScreen(&origin);
    OffsetRect(&out, origin.x, origin.y);
}

}  // namespace tesk
