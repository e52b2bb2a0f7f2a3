/*
 * Builds, places and tears down the wrapper and control windows, and routes their messages.
 * CreateWindows sets up the wrapper, the control, its property, the subclass procedure and the
 * drop target in that order; ForgetWindows undoes them, whether reached from DestroyWindows or
 * from the WM_DESTROY of either window. A control message finds its object through the property,
 * is shown to the host window by ObserveControlMessage, then goes to FilterControlMessage and, if
 * unanswered, to the control's previous procedure. The wrapper finds its object through its user
 * data instead. Clearing these two links is what stops messages from reaching an object that has
 * let go.
 */
#include "tesk/controls/hosted/ChildHwnd.h"

#include "tesk/controls/hosted/ChildHwndDropTargetProxy.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/graphics/TextStyle.h"
#include "tesk/core/runtime/FrameworkWindowClass.h"
#include "tesk/core/runtime/WindowUtilities.h"
#include "tesk/core/windows/WindowBase.h"
#include "win32/WindowProcBoundary.h"

#include <ole2.h>

#include <algorithm>
#include <new>

namespace tesk {

namespace {

// Where a control keeps the ChildHwnd that hosts it.
const wchar_t kChildHwndProperty[] = L"__Tesk_ChildHwnd";
// Moves made with these flags leave the stacking order and the activation alone.
constexpr UINT kPlaceFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
// Stands for no limit to the right or below. It is about half the LONG maximum, which leaves room
// to add ancestor offsets without overflow.
constexpr LONG kUnclipped = 0x3FFFFFFF;

FrameworkWindowClass g_wrapperClass(
    L"__Tesk_WndClass_ChildHwndWrapperWndClass", &ChildHwnd::WrapperProcedure, CS_PARENTDC);

// Asks a wrapper whose control went away to destroy itself.
FrameworkWindowMessage g_destroyWrapperMessage(L"__Tesk_WindowMessage_DestroyChildHwndWrapper");

UINT GetDestroyWrapperMessage()
{
    return g_destroyWrapperMessage.Get();
}

Rect ToRect(const RECT& rect)
{
    return Rect(rect.left, rect.top, rect.right, rect.bottom);
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

ChildHwnd::ChildHwnd(const wchar_t* controlClassName) : controlId_(NextChildHwndId())
{
    controlClassName_.Assign(controlClassName);
}

// By now the subclass part of the object is gone, so DestroyControlWindow runs in this class's
// version. A subclass whose override matters has to call DestroyWindows from its own destructor.
ChildHwnd::~ChildHwnd()
{
    DestroyWindows();
}

ChildHwnd* ChildHwnd::FromControl(HWND window)
{
    return window ? static_cast<ChildHwnd*>(GetPropW(window, kChildHwndProperty)) : nullptr;
}

LRESULT ChildHwnd::OnCommand(WORD, bool& handled)
{
    handled = false;
    return 0;
}

LRESULT ChildHwnd::OnNotify(NMHDR*, bool& handled)
{
    handled = false;
    return 0;
}

LRESULT ChildHwnd::FilterControlMessage(UINT, WPARAM, LPARAM, bool& handled)
{
    handled = false;
    return 0;
}

uint32_t ChildHwnd::GetControlStyle() const
{
    return 0;
}

// The control starts visible but with no size; the hidden wrapper around it decides when it shows,
// and SetBounds gives it its size.
HWND ChildHwnd::CreateControlWindow(HWND wrapper)
{
    return CreateWindowExW(0, controlClassName_.CStr(), nullptr, GetControlStyle() | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
        wrapper, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1)), GetProgramModule(), nullptr);
}

void ChildHwnd::DestroyControlWindow(HWND control)
{
    if (IsWindow(control))
        DestroyWindow(control);
}

// Returning false for an unchanged rectangle spares the control a needless move and lets SetBounds
// skip the repaint.
bool ChildHwnd::SetControlBounds(HWND control, const Rect& rect)
{
    if (SameRect(GetWindowRectInParent(control), rect))
        return false;
    SetWindowPos(control, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), kPlaceFlags);
    return true;
}

WindowBase* ChildHwnd::GetHostWindow() const
{
    Element* owner = GetOwnerElement();
    return owner ? owner->GetRoot()->AsWindowBase() : nullptr;
}

void ChildHwnd::CreateWindows()
{
    // The old windows go first and completely, so that nothing of them is
    // left to reach this object while the new ones are made.
    DestroyWindows();
    Element* owner = GetOwnerElement();
    const HWND host = owner ? owner->GetHostWindow() : nullptr;
    if (!host || !CanHostChildHwnds(host))
        return;
    const ATOM atom = g_wrapperClass.Get();
    // The wrapper is created without WS_VISIBLE, so nothing appears until SyncState at the end has
    // matched it to the element. The last argument reaches WrapperProcedure in WM_CREATE as the
    // link to this object.
    if (atom == 0 ||
        !wrapper_.CreateWithAtom(
            atom, nullptr, host, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(controlId_)), WS_CHILD, 0, this)) {
        DestroyWindows();
        return;
    }
    const HWND control = CreateControlWindow(wrapper_.Get());
    if (!control) {
        DestroyWindows();
        return;
    }
    control_.Attach(control);

    // The property must be in place before the procedure is swapped: ControlProcedure finds its
    // object through it, and without it would send messages to DefWindowProcW instead of the
    // control.
    if (!SetPropW(control, kChildHwndProperty, this)) {
        DestroyWindows();
        return;
    }
    previousProcedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ChildHwnd::ControlProcedure)));
    SetOwningElement(control, owner);

    // Drag and drop is optional here: if the allocation or the registration fails, the control
    // goes on without a drop target. The AddRef is this object's own reference, since the proxy
    // starts at zero.
    dropTarget_ = new (std::nothrow) ChildHwndDropTargetProxy(this);
    if (dropTarget_) {
        dropTarget_->AddRef();
        if (FAILED(RegisterDragDrop(control, dropTarget_)))
            ReleaseDropTarget();
    }
    SyncState();
}

void ChildHwnd::ReleaseDropTarget()
{
    if (!dropTarget_)
        return;
    // OLE or a running drag may hold the proxy longer than this object lives, so its way back is
    // cut before the reference is given up.
    dropTarget_->ClearOwner();
    dropTarget_->Release();
    dropTarget_ = nullptr;
}

void ChildHwnd::DestroyWindows()
{
    ForgetWindows(nullptr);
}

// Tears down both windows from any state, including half-built ones. With null both are destroyed
// here. When the wrapper is being destroyed, Windows takes the control along as its child, so
// neither is destroyed here. When the control is being destroyed by itself, only the wrapper is
// left over, and it is removed later by a posted message.
void ChildHwnd::ForgetWindows(HWND beingDestroyed)
{
    // Both handles leave their holders first: a WM_DESTROY that the steps
    // below cause finds nothing left to do.
    const HWND control = control_.Detach();
    const HWND wrapper = wrapper_.Detach();
    mouseLeaveTracking_ = false;
    // Revoking comes before ReleaseDropTarget because it needs the window still registered and
    // makes OLE drop its own reference.
    if (control && dropTarget_ && IsWindow(control))
        RevokeDragDrop(control);
    ReleaseDropTarget();
    if (control) {
        SetOwningElement(control, nullptr);
        RemovePropW(control, kChildHwndProperty);
        // The control's own procedure must see its WM_DESTROY and WM_NCDESTROY.
        if (previousProcedure_ && IsWindow(control))
            SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProcedure_));
        previousProcedure_ = nullptr;
        if (control != beingDestroyed && wrapper != beingDestroyed)
            DestroyControlWindow(control);
    }
    if (wrapper) {
        // From here WrapperProcedure no longer finds this object, so the messages sent during
        // destruction go to the default procedure. The zero also marks the wrapper as free for the
        // posted destroy message.
        SetWindowUserData(wrapper, 0);
        if (wrapper == beingDestroyed || !IsWindow(wrapper)) {
        } else if (control && control == beingDestroyed) {
            // Destroying the parent now would destroy the control a second
            // time from inside its own WM_DESTROY: the wrapper hides now and
            // goes once the control is gone.
            ShowWindowNoActivate(wrapper, false);
            PostMessageW(wrapper, GetDestroyWrapperMessage(), 0, 0);
        } else {
            DestroyWindow(wrapper);
        }
    }
}

// Places the wrapper over the visible part of the target and the control at full size inside it.
// Does nothing without a wrapper, an owner or a host window.
void ChildHwnd::SetBounds(const Rect& target)
{
    Element* owner = GetOwnerElement();
    const HWND wrapper = wrapper_.Get();
    if (!wrapper || !owner || !owner->GetHostWindow())
        return;
    Point offset;
    Rect clip(0, 0, kUnclipped, kUnclipped);
    Element* below = owner;
    // Climbs from the owner while the ancestors share its host window, stopping before the window
    // element itself. Each step moves the offset and the clip into the ancestor's coordinates and
    // cuts the clip to that ancestor's content, so at the end both are relative to the host
    // window.
    for (Element* ancestor = owner->GetParent();
         ancestor && ancestor->GetHostWindow() == below->GetHostWindow() && !ancestor->AsWindowBase();
         below = ancestor, ancestor = ancestor->GetParent()) {
        Point shift;
        ancestor->MapPointFromChild(&shift);
        offset.x += shift.x;
        offset.y += shift.y;
        OffsetRect(&clip, shift.x, shift.y);
        Rect content;
        ancestor->GetContentRect(content);
        RECT meet;
        // Without overlap the clip becomes empty and stays so through the outer ancestors, as an
        // empty rectangle intersects nothing.
        if (!IntersectRect(&meet, &clip, &content))
            SetRectEmpty(&meet);
        clip = ToRect(meet);
    }
    // For example, a target of (0, 0, 100, 40) with an offset of (-10, 5) and one ancestor whose
    // content is (0, 0, 200, 100) gives placed (-10, 5, 90, 45) and visible (0, 5, 90, 45). The
    // wrapper is then 90 wide, and the control sits in it at (-10, 0, 90, 40), still 100 wide with
    // its left 10 pixels cut off.
    Rect placed = target;
    OffsetRect(&placed, offset.x, offset.y);
    RECT visible;
    if (!IntersectRect(&visible, &placed, &clip))
        SetRectEmpty(&visible);

    bool changed = false;
    if (!SameRect(GetWindowRectInParent(wrapper), visible)) {
        SetWindowPos(wrapper, nullptr, visible.left, visible.top, visible.right - visible.left,
            visible.bottom - visible.top, kPlaceFlags);
        changed = true;
    }
    // The control keeps its full size, shifted by what is cut away on the
    // left and at the top.
    const LONG x = std::min<LONG>(0, placed.left - visible.left);
    const LONG y = std::min<LONG>(0, placed.top - visible.top);
    const Rect inside(x, y, x + placed.Width(), y + placed.Height());
    if (const HWND control = control_.Get(); control && SetControlBounds(control, inside))
        changed = true;
    if (changed)
        InvalidateControl();
}

void ChildHwnd::SyncState()
{
    if (!control_)
        return;
    SyncEnabled();
    SyncVisibility();
    SyncFont();
}

void ChildHwnd::SyncEnabled()
{
    const Element* owner = GetOwnerElement();
    // Only the visible and disabled flags count here, not the collapsed one. A missing owner
    // counts as disabled.
    const bool enabled = owner && owner->HasFlag(kFlagEffectivelyVisible) && !owner->HasFlag(kFlagEffectivelyDisabled);
    SetWindowDisabled(wrapper_.Get(), !enabled);
    if (!enabled)
        GiveUpNativeFocus();
}

void ChildHwnd::SyncVisibility()
{
    const Element* owner = GetOwnerElement();
    // The order differs by direction: the wrapper gets its enabled state before it is shown, and
    // is hidden before that state changes, so the change itself is not seen on screen.
    if (owner && owner->HasFlag(kFlagEffectivelyVisible) && !owner->HasFlag(kFlagEffectivelyCollapsed)) {
        SyncEnabled();
        ShowWindowNoActivate(wrapper_.Get(), true);
    } else {
        ShowWindowNoActivate(wrapper_.Get(), false);
        SyncEnabled();
        // A collapsed element keeps its wrapper enabled, only hidden.
        GiveUpNativeFocus();
    }
}

void ChildHwnd::GiveUpNativeFocus()
{
    // Wine takes the focus from a disabled or hidden window only when that
    // window itself has it, never from its focused child: the control would
    // go on taking typed text while the framework's focus is elsewhere.
    const HWND wrapper = wrapper_.Get();
    const HWND focus = GetFocus();
    // Focus outside the wrapper and its children belongs to someone else and is left alone.
    if (!wrapper || !focus || (focus != wrapper && !IsChild(wrapper, focus)))
        return;
    // The focus element stays where the element's own handling put it.
    if (WindowBase* host = GetHostWindow())
        host->TakeNativeFocus();
    // A host that cannot take the focus (hidden or disabled) leaves it nowhere.
    if (GetFocus() == focus)
        SetFocus(nullptr);
}

void ChildHwnd::SyncFont()
{
    font_.Release();
    const Element* owner = GetOwnerElement();
    const HWND control = control_.Get();
    if (!control || !owner)
        return;
    owner->GetInheritedFontRef(font_);
    // WM_SETFONT does not hand over ownership of the font, so font_ must go on holding it while
    // the control draws with it. The zero asks for no redraw; InvalidateControl does that.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.GetHandle()), 0);
    InvalidateControl();
}

void ChildHwnd::InvalidateControl()
{
    if (const HWND control = control_.Get())
        InvalidateRect(control, nullptr, TRUE);
}

// Only passes the message on to the host window; it never answers it, so the filter and the
// control still get their turn.
void ChildHwnd::ObserveControlMessage(UINT message)
{
    if (message == WM_DESTROY) {
        // The control is going without a call from this object, for instance along with some outer
        // window, so both holders are emptied here. No host window is needed for that, hence the
        // test before the lookup.
        ForgetWindows(control_.Get());
        return;
    }
    WindowBase* host = GetHostWindow();
    if (!host)
        return;
    switch (message) {
    case WM_SETFOCUS:
        host->OnSetFocus(GetOwnerElement());
        break;
    case WM_KILLFOCUS:
        host->OnKillFocus();
        break;
    case WM_MOUSEMOVE: {
        // TrackMouseEvent reports a single leave and then stops, so the flag requests it once per
        // stay and WM_MOUSELEAVE clears it for the next one.
        if (!mouseLeaveTracking_) {
            mouseLeaveTracking_ = true;
            TRACKMOUSEEVENT track = {};
            track.cbSize = sizeof(track);
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = control_.Get();
            TrackMouseEvent(&track);
        }
        Point screen;
        screen.SetToMousePosition(true);
        host->RouteMouseMove(screen);
        break;
    }
    case WM_MOUSELEAVE:
        mouseLeaveTracking_ = false;
        host->RouteMouseLeave();
        break;
    case WM_LBUTTONDOWN:
        // Buttons travel as bits: 1 for left, 2 for right, 4 for middle.
        host->RouteButtonDown(1);
        break;
    case WM_RBUTTONDOWN:
        host->RouteButtonDown(2);
        break;
    case WM_MBUTTONDOWN:
        host->RouteButtonDown(4);
        break;
    case WM_LBUTTONUP:
        host->RouteButtonUp(1);
        break;
    case WM_RBUTTONUP:
        host->RouteButtonUp(2);
        break;
    case WM_MBUTTONUP:
        host->RouteButtonUp(4);
        break;
    case WM_LBUTTONDBLCLK:
        host->RouteButtonDoubleClick(1);
        break;
    case WM_RBUTTONDBLCLK:
        host->RouteButtonDoubleClick(2);
        break;
    case WM_MBUTTONDBLCLK:
        host->RouteButtonDoubleClick(4);
        break;
    case WM_CAPTURECHANGED:
        host->OnCaptureChanged();
        break;
    default:
        break;
    }
}

LRESULT CALLBACK ChildHwnd::ControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ChildHwnd* self = FromControl(window);
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    // Taken now: a WM_DESTROY puts the control's own procedure back and
    // forgets it, and the control must still see the message.
    const WNDPROC previous = self->previousProcedure_;
    // A message whose filter threw still reaches the control.
    bool handled = false;
    const LRESULT result = win32::MessageHandlerBoundary(
        [&](bool& answered) {
            self->ObserveControlMessage(message);
            // ObserveControlMessage has let go of the windows by now, so the filter is skipped and
            // the message goes on to the control's own procedure.
            if (message == WM_DESTROY || message == WM_NCDESTROY)
                return LRESULT(0);
            return self->FilterControlMessage(message, wParam, lParam, answered);
        },
        handled);
    if (handled)
        return result;
    // Only locals are used after the boundary, since the handling may have cut the link between
    // the window and the object.
    return previous ? CallWindowProcW(previous, window, message, wParam, lParam)
                    : DefWindowProcW(window, message, wParam, lParam);
}

// Leaving handled false sends the message on to DefWindowProcW, whatever value is returned.
LRESULT ChildHwnd::HandleWrapperMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    handled = false;
    switch (message) {
    case WM_DESTROY:
        ForgetWindows(wrapper_.Get());
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // The wrapper draws nothing of its own, but the Begin and End pair must run to validate
        // the area; otherwise Windows would keep sending WM_PAINT.
        if (BeginPaint(wrapper_.Get(), &paint))
            EndPaint(wrapper_.Get(), &paint);
        handled = true;
        return 0;
    }
    case WM_ERASEBKGND:
        handled = true;
        // A nonzero answer tells Windows the background is done, which avoids a flash behind the
        // control.
        return 1;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header && header->hwndFrom && header->hwndFrom == control_.Get() && FromControl(header->hwndFrom) == this)
            return OnNotify(header, handled);
        return 0;
    }
    case WM_COMMAND:
        // A nonzero lParam is the window of a sending control; menu and accelerator commands carry
        // zero and are not passed to OnCommand.
        if (lParam != 0)
            return OnCommand(HIWORD(wParam), handled);
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
        Element* owner = GetOwnerElement();
        if (!owner || !owner->AsEdit())
            return 0;
        SetTextColor(reinterpret_cast<HDC>(wParam), owner->GetEffectiveTextColor(false).ToColorRef());
        handled = true;
        // The returned brush paints the control's background. A system color brush is owned by
        // Windows and must not be deleted.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    default:
        return 0;
    }
}

LRESULT CALLBACK ChildHwnd::WrapperProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (create->lpCreateParams)
            SetWindowUserData(window, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return 0;
    }
    // The test against zero keeps WM_NULL from matching if the message id itself is zero.
    if (message != 0 && message == GetDestroyWrapperMessage()) {
        // Only a wrapper that no ChildHwnd holds any more.
        if (GetWindowUserData(window) == 0)
            DestroyWindow(window);
        return 0;
    }
    if (auto* self = reinterpret_cast<ChildHwnd*>(GetWindowUserData(window))) {
        // A message whose handling threw goes to the default procedure.
        bool handled = false;
        const LRESULT result = win32::MessageHandlerBoundary(
            [&](bool& answered) { return self->HandleWrapperMessage(message, wParam, lParam, answered); }, handled);
        if (handled)
            return result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace tesk
