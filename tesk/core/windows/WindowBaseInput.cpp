// WindowBase: mouse routing from the window's messages to the elements of its
// tree (hit testing, the mouse target, cursor, hover and buttons).
#include "tesk/core/elements/ElementEvents.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/elements/ToolTip.h"
#include "tesk/core/runtime/WindowUtilities.h"
#include "tesk/core/windows/WindowBase.h"

namespace tesk {

namespace {

// Turns screen positions of the mouse into client points and resolves each to one element through
// FindMouseTarget, which cursor, hover, button and wheel handling share. An element that holds the
// capture comes before hit testing there. Moves update the tooltip and the hot element, while
// buttons and the wheel bubble from the target with the screen point. mouseLeaveTracking_ links
// RouteMouseMove and RouteMouseLeave: the first move asks Windows for a leave message, and that
// message clears the flag so the next move asks again.
Point ScreenToClientPoint(HWND window, Point point)
{
    if (window)
        ScreenToClient(window, &point);
    return point;
}

// The first element from the target upward whose tooltip can show; none while
// an element holds the capture.
Element* FindToolTipElement(Element* target)
{
    if (GetCaptureElement())
        return nullptr;
    for (Element* element = target; element; element = element->GetParent()) {
        const ToolTip* toolTip = element->GetToolTip();
        if (toolTip && !toolTip->HasFlag(kFlagEffectivelyDisabled) && !toolTip->HasFlag(kFlagEffectivelyCollapsed))
            return element;
    }
    return nullptr;
}

// Moves within one element only track the point. The old tooltip is hidden before the new element
// is recorded, and a null target or a capture leaves no tooltip element at all.
void UpdateToolTipElement(Point point, Element* target)
{
    Element* next = target ? FindToolTipElement(target) : nullptr;
    Element* current = GetToolTipElement();
    if (current && current != next)
        current->HideToolTip(true);
    SetToolTipElement(next);
    if (next)
        next->TrackToolTip(point);
}

// Buttons and the wheel put the tooltip away but keep tracking its element.
void DismissToolTip()
{
    if (Element* current = GetToolTipElement())
        current->HideToolTip(false);
}

Rect ClientRect(HWND window)
{
    const SIZE size = GetClientSize(window);
    return Rect(0, 0, size.cx, size.cy);
}

}  // namespace

Element* WindowBase::HitTest(Point point)
{
    // The point and the bounds are both in the parent's coordinates here, so this test must come
    // before the mapping to client coordinates.
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed) || !GetBounds().Contains(point))
        return nullptr;
    const HWND window = GetWindow();
    if (window)
        MapWindowPoints(GetParentOfChild(window), window, &point, 1);
    Element* hit = HitTestClient(point);
    // Inside the bounds the window itself is the fallback, for example for a point on its frame,
    // which lies outside the client area.
    return hit ? hit : this;
}

Element* WindowBase::HitTestClient(Point point)
{
    // Null means the point is not for this client area; the window itself is returned further down
    // when the point is inside but no child claims it.
    if (GetIsInvisibleToMouse() || !ClientRect(GetWindow()).Contains(point))
        return nullptr;
    Element* child = GetSingleChild();
    Element* hit = child ? child->HitTest(point) : nullptr;
    return hit ? hit : this;
}

Element* WindowBase::FindMouseTarget(Point point)
{
    const HWND nativeCapture = GetCapture();
    // With an element capture the position no longer matters: the element gets the mouse as long
    // as this window also holds the native capture. If another window holds it, there is no
    // target.
    if (Element* capture = GetCaptureElement())
        return nativeCapture && nativeCapture == GetWindow() ? capture : nullptr;
    // Native capture without an element capture belongs to something outside the element tree, so
    // no element may react to the mouse.
    if (nativeCapture)
        return nullptr;
    return HitTestClient(point);
}

bool WindowBase::OnSetCursor(Point screenPoint)
{
    // A nonzero override wins without looking for a target. Returning false further down leaves
    // WM_SETCURSOR to the default procedure.
    int32_t cursor = GetOverrideCursor();
    if (cursor == 0) {
        Element* target = FindMouseTarget(ScreenToClientPoint(GetWindow(), screenPoint));
        if (!target)
            return false;
        // A disabled element's own cursor is skipped, but its ancestors are still asked, so the
        // nearest enabled one with a cursor decides.
        for (Element* element = target; element; element = element->GetParent()) {
            if (!element->HasFlag(kFlagEffectivelyDisabled) && element->GetCursor() != 0) {
                cursor = element->GetCursor();
                break;
            }
        }
        if (cursor == 0)
            return false;
    }
    ::SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(cursor)));
    return true;
}

void WindowBase::RouteMouseMove(Point screenPoint)
{
    const HWND window = GetWindow();
    // TME_LEAVE is good for one WM_MOUSELEAVE only, so it is requested once per stay and not on
    // each move.
    if (!mouseLeaveTracking_ && window) {
        mouseLeaveTracking_ = true;
        TRACKMOUSEEVENT track = {};
        track.cbSize = sizeof(track);
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = window;
        TrackMouseEvent(&track);
    }
    const Point clientPoint = ScreenToClientPoint(window, screenPoint);
    Element* target = FindMouseTarget(clientPoint);
    // The tooltip takes the client point, the hot element the screen point; the two are not
    // interchangeable.
    UpdateToolTipElement(clientPoint, target);
    UpdateHotElement(screenPoint, target);
}

void WindowBase::RouteMouseLeave()
{
    // Cleared even if the early return below is taken, because Windows has ended the tracking and
    // the next move must request it again.
    mouseLeaveTracking_ = false;
    Point cursor;
    cursor.SetToMousePosition(false);
    HWND under = WindowFromPoint(cursor);
    // WindowFromPoint also finds a window by its caption or border. Asking for the hit-test code
    // makes those count as having left the client area.
    if (under && SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(cursor.x, cursor.y)) != HTCLIENT)
        under = nullptr;
    // Still over the client area, or only moved onto a control hosted in it.
    if (under && GetWindowBaseOfHwnd(under) == this)
        return;
    UpdateToolTipElement(cursor, nullptr);
    UpdateHotElement(cursor, nullptr);
}

namespace {

using ButtonBubble = void (*)(int32_t button, Point* point, Element* target);

// Shared path of the three button events: the target is resolved at the moment of the event, and
// nothing bubbles when there is none.
void RouteButton(WindowBase& window, int32_t button, ButtonBubble bubble)
{
    Point screen;
    screen.SetToMousePosition(true);
    if (Element* target = window.FindMouseTarget(ScreenToClientPoint(window.GetWindow(), screen)))
        bubble(button, &screen, target);
}

}  // namespace

void WindowBase::RouteButtonDown(int32_t button)
{
    DismissToolTip();
    RouteButton(*this, button, &BubbleButtonDown);
}

void WindowBase::RouteButtonUp(int32_t button)
{
    RouteButton(*this, button, &BubbleButtonUp);
}

void WindowBase::RouteButtonDoubleClick(int32_t button)
{
    RouteButton(*this, button, &BubbleButtonDoubleClick);
}

void WindowBase::RouteMouseWheel(int32_t delta)
{
    // A handler that pumps messages can bring in another wheel message while the first still
    // bubbles; the nested one is dropped.
    if (wheelGuard_ > 0)
        return;
    Point screen;
    screen.SetToMousePosition(true);
    DismissToolTip();
    Element* target = FindMouseTarget(ScreenToClientPoint(GetWindow(), screen));
    if (!target)
        return;
    ++wheelGuard_;
    BubbleMouseWheel(delta, &screen, target);
    --wheelGuard_;
}

// Repeats the cursor and hover work at the current mouse position without a real move, so both can
// catch up when elements change under a resting pointer.
void WindowBase::OnFakeMouseMove()
{
    const HWND window = GetWindow();
    if (!window || !IsWindowEnabled(window) || !IsWindowVisible(window))
        return;
    const HWND capture = GetCapture();
    if (capture && capture != window)
        return;
    Point screen;
    screen.SetToMousePosition(true);
    // With its own capture the window may be covered at that point; without it, the window must be
    // the one directly under the mouse.
    if (capture != window && WindowFromPoint(screen) != window)
        return;
    if (!ClientRect(window).Contains(ScreenToClientPoint(window, screen)))
        return;
    // Same order as for a real move, where WM_SETCURSOR comes before WM_MOUSEMOVE.
    OnSetCursor(screen);
    RouteMouseMove(screen);
}

}  // namespace tesk
