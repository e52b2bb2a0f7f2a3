// WindowBase: the window procedure and the dispatch of the window's messages
// into element events, layout, painting, focus and capture.
#include "tesk/base/TeskApplication.h"
#include "tesk/core/elements/ElementBubbling.h"
#include "tesk/core/elements/ElementEvents.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/graphics/GdiHolders.h"
#include "tesk/core/runtime/WindowUtilities.h"
#include "tesk/core/windows/WindowBase.h"
#include "win32/WindowDc.h"
#include "win32/WindowProcBoundary.h"

#include <oleacc.h>

namespace tesk {

namespace {

// Binds a native window to its object and turns its messages into calls on that object.
// WindowBaseWndProc stores the object at WM_CREATE and passes later messages to HandleMessage,
// whose handled flag decides whether its result counts or the default procedure runs too. Focus
// and capture changes from Windows are carried over to the element pointers here, unless
// focusGuard_ or captureGuard_ is raised. layoutPending_ puts layout before painting. This pointer
// is null until SetChildControlCommandHandler is called, and until then notifications from child
// controls stay unhandled.
ChildControlCommandHandler g_childControlCommandHandler = nullptr;

// The focus is read once, so each element on the way up gets the same original target even if a
// handler moves the focus.
template <class Handler>
void BubbleFromFocus(Handler handler)
{
    Element* focus = GetFocusElement();
    BubbleWhileTrue(focus, [&](Element* element) { return handler(element, focus); });
}

}  // namespace

LRESULT WindowBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // A case that returns 0 without setting this has done its work but still lets the default
    // procedure see the message.
    handled = false;
    switch (message) {
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_MOVE:
        OnMove();
        return 0;
    case WM_SIZE:
        OnSize();
        handled = true;
        return 0;
    case WM_ACTIVATE:
        OnActivate(LOWORD(wParam));
        return 0;
    case WM_SETFOCUS:
        OnSetFocus(this);
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus();
        return 0;
    case WM_PAINT:
        handled = true;
        // Elements are not painted with outdated positions. Nothing in this branch validates the
        // update region, so Windows keeps asking for a paint and a later WM_PAINT draws the
        // result.
        if (layoutPending_)
            PerformLayout();
        else
            OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased. Painting fills it through the back buffer, and erasing
        // first would only flicker.
        handled = true;
        return 1;
    case WM_SETCURSOR:
        // Over the frame the default procedure has to choose the cursor, such as the sizing
        // arrows.
        if (LOWORD(lParam) == HTCLIENT) {
            Point point;
            point.SetToMousePosition(true);
            handled = OnSetCursor(point);
            return handled ? TRUE : FALSE;
        }
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: {
        const UINT key = static_cast<UINT>(wParam);
        // Read once before bubbling, so all elements see the same modifiers.
        const LPARAM modifiers = GetModifierKeys();
        BubbleFromFocus([&](Element* element, Element* target) {
            switch (message) {
            case WM_KEYDOWN:
                return element->OnKeyDown(key, modifiers, target);
            case WM_KEYUP:
                return element->OnKeyUp(key, modifiers, target);
            case WM_SYSKEYDOWN:
                return element->OnSysKeyDown(key, modifiers, target);
            default:
                return element->OnSysKeyUp(key, modifiers, target);
            }
        });
        // Left unhandled on purpose of the system keys: the default procedure turns Alt+F4 into a
        // close command, for example.
        return 0;
    }
    case WM_CHAR:
    case WM_SYSCHAR: {
        const auto character = static_cast<wchar_t>(wParam);
        BubbleFromFocus([&](Element* element, Element* target) {
            return message == WM_CHAR ? element->OnChar(character, target) : element->OnSysChar(character, target);
        });
        return 0;
    }
    case WM_COMMAND:
        return OnCommand(HIWORD(wParam), LOWORD(wParam), lParam, handled);
    case WM_UPDATEUISTATE:
        // Access key underlines and focus rectangles may have to appear or vanish. The message
        // stays unhandled because the default procedure records the new state.
        Invalidate(nullptr);
        return 0;
    case WM_MOUSEMOVE: {
        Point point;
        point.SetToMousePosition(true);
        RouteMouseMove(point);
        return 0;
    }
    // The button values 1, 2 and 4 for left, right and middle are the bits that GetMouseButtons
    // uses.
    case WM_LBUTTONDOWN:
        RouteButtonDown(1);
        return 0;
    case WM_LBUTTONUP:
        RouteButtonUp(1);
        return 0;
    case WM_LBUTTONDBLCLK:
        RouteButtonDoubleClick(1);
        return 0;
    case WM_RBUTTONDOWN:
        RouteButtonDown(2);
        return 0;
    case WM_RBUTTONUP:
        RouteButtonUp(2);
        return 0;
    case WM_RBUTTONDBLCLK:
        RouteButtonDoubleClick(2);
        return 0;
    case WM_MBUTTONDOWN:
        RouteButtonDown(4);
        return 0;
    case WM_MBUTTONUP:
        RouteButtonUp(4);
        return 0;
    case WM_MBUTTONDBLCLK:
        RouteButtonDoubleClick(4);
        return 0;
    case WM_CAPTURECHANGED:
        OnCaptureChanged();
        return 0;
    case WM_MOUSELEAVE:
        RouteMouseLeave();
        return 0;
    case WM_GETOBJECT:
        // The object id arrives as a 32-bit value, also in a 64-bit process.
        if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT)
            return 0;
        handled = true;
        return HandleGetObject(wParam);
    case WM_QUERYNEWPALETTE:
        handled = true;
        if (!TeskApplication::GetPalette())
            return 0;
        PaintOnPalette();
        return 1;
    case WM_PALETTECHANGED:
        handled = true;
        // wParam is the window that caused the change. Reacting to its own change would make this
        // window realize its palette again without end.
        if (TeskApplication::GetPalette() && reinterpret_cast<HWND>(wParam) != window_.Get())
            PaintOnPalette();
        return 0;
    default:
        break;
    }
    // Keeps WM_NULL away from the comparisons below, where it would match a message id of 0.
    if (message == 0)
        return 0;
    // These ids come from function calls, so they cannot be case labels in the switch above.
    if (message == GetLayoutMessage()) {
        handled = true;
        // The layout may already have been done by a WM_PAINT that came first.
        if (layoutPending_)
            PerformLayout();
    } else if (message == GetDetectDragMessage()) {
        handled = true;
        // The element is named by its child id and not by a pointer, so a drag request for one
        // that can no longer be found is ignored.
        if (Element* element = FindByChildId(static_cast<int32_t>(lParam)))
            RunDragDetectLoop(static_cast<int32_t>(wParam), element);
    } else if (message == GetFakeMouseMoveMessage()) {
        handled = true;
        OnFakeMouseMove();
    } else if (message == GetAfterInitializedMessage()) {
        handled = true;
        // The message can arrive after OnDestroy has emptied the holder.
        if (window_.Get())
            OnAfterInitialized();
    }
    return 0;
}

void WindowBase::PaintOnPalette()
{
    // A null window gives the DC of the whole screen. The palette is selected through it, and the
    // pixels themselves follow with the WM_PAINT that Invalidate causes.
    const win32::WindowDc screen(nullptr);
    if (!screen)
        return;
    PaletteSaver palette(screen.get(), TeskApplication::GetPalette());
    Invalidate(nullptr);
}

void WindowBase::OnDestroy()
{
    // Revoked with the real handle, before the holder lets go of it.
    RevokeDropTarget();
    // Windows is already destroying the window, so the holder gives up the handle instead of
    // destroying it itself.
    window_.Detach();
    SetHostWindow(nullptr);
}

void WindowBase::OnMove()
{
    const RECT rect = GetWindowRectInParent(window_.Get());
    // Records the new bounds through the base class by name, which bypasses any Arrange of
    // WindowBase and so does not position the native window again.
    Element::Arrange(Rect(rect.left, rect.top, rect.right, rect.bottom));
}

void WindowBase::OnSize()
{
    // While arrangeDepth_ is raised, the layout is left to the code that raised it.
    if (arrangeDepth_ == 0)
        LayoutClient();
}

void WindowBase::OnActivate(WORD state)
{
    if (state != WA_INACTIVE)
        return;
    // Saved on deactivation because OnKillFocus clears the focus element afterwards. Starting from
    // 0 makes sure that a focus in another tree leaves no old id behind.
    savedFocusChildId_ = 0;
    Element* focus = GetFocusElement();
    if (focus && focus->GetRoot() == this)
        savedFocusChildId_ = focus->GetChildId();
}

void WindowBase::OnSetFocus(Element* element)
{
    if (focusGuard_ > 0)
        return;
    // An element other than the window is only recorded; the restoring below is for focus that
    // arrives at the window itself.
    if (element != this) {
        tesk::SetFocusElement(element);
        return;
    }
    const int32_t saved = savedFocusChildId_;
    // The saved id is used once. If its element is gone, hidden or disabled, the initial focus is
    // tried, and after that the window itself.
    savedFocusChildId_ = 0;
    Element* target = saved != 0 ? FindByChildId(saved) : nullptr;
    if (!target || !target->IsShownAndEnabled()) {
        target = FindInitialFocus();
        if (!target)
            target = this;
    }
    InitKeyboardCues();
    target->SetFocus();
}

void WindowBase::OnKillFocus()
{
    // The focus is coming to this window on purpose, and whoever brings it
    // sets the focus element.
    if (focusGuard_ > 0)
        return;
    tesk::SetFocusElement(nullptr);
}

LRESULT WindowBase::OnCommand(WORD code, WORD id, LPARAM control, bool& handled)
{
    // A nonzero control handle marks a notification from a child control. Its user data identifies
    // the receiver, and the handler decides whether the message counts as handled.
    if (control != 0) {
        handled = false;
        const LONG_PTR userData = GetWindowUserData(reinterpret_cast<HWND>(control));
        if (userData == 0 || !g_childControlCommandHandler)
            return 0;
        return g_childControlCommandHandler(userData, code, handled);
    }
    handled = true;
    // Code 0 is a menu choice and 1 an accelerator. Other codes without a control end here,
    // handled but without effect.
    if (code == 0)
        BubbleMenuCommand(id, this);
    else if (code == 1)
        BubbleAcceleratorCommand(id, this);
    return 0;
}

void WindowBase::OnCaptureChanged()
{
    // A raised guard marks a capture change that must not release the element. Otherwise the
    // native capture has moved, and keeping the element's capture would leave FindMouseTarget
    // without a target.
    if (captureGuard_ > 0)
        return;
    if (Element* capture = GetCaptureElement())
        capture->ReleaseCapture();
}

LRESULT CALLBACK WindowBaseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* object = static_cast<WindowBase*>(create->lpCreateParams);
        // Messages sent before WM_CREATE, such as WM_NCCREATE, find no object here and go to the
        // default procedure.
        SetWindowUserData(window, reinterpret_cast<LONG_PTR>(object));
        if (object)
            object->window_.Attach(window);
        return 0;
    }
    if (auto* object = reinterpret_cast<WindowBase*>(GetWindowUserData(window))) {
        // A message whose handling threw goes to the default procedure.
        bool handled = false;
        const LRESULT result = win32::MessageHandlerBoundary(
            [&](bool& answered) { return object->HandleMessage(message, wParam, lParam, answered); }, handled);
        if (handled)
            return result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void SetChildControlCommandHandler(ChildControlCommandHandler handler)
{
    // One slot for all windows: a later call replaces the handler, and null switches the
    // forwarding off.
    g_childControlCommandHandler = handler;
}

}  // namespace tesk
