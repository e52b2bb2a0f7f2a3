/*
 * Turns the stored property values of a top-level window element into Win32 state and runs that
 * window from creation to close. Setters store a value and then call an Update method, which
 * returns at once while there is no window; OnHostWindowChanged calls those same methods when a
 * window arrives, so properties may be set before or after creation. ShowModeless and ShowModal
 * both create the window hidden, lay it out and only then show it. Closing requests meet in Close,
 * which asks the hooks, saves the placement and either ends the modal loop through endModal_ or
 * destroys the window. The flag laidOut_ separates the first layout, which chooses a position,
 * from later ones, which keep it.
 */
#include "tesk/controls/windows/Window.h"

#include "tesk/base/FrameworkHooks.h"
#include "tesk/base/TextFunctions.h"
#include "tesk/controls/windows/MenuHolder.h"
#include "tesk/controls/windows/WindowPlacement.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/graphics/BitmapRef.h"
#include "tesk/core/graphics/LayeredWindowFunctions.h"
#include "tesk/core/graphics/ScreenMetrics.h"
#include "tesk/core/graphics/ThemeHandle.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/FrameworkWindowClass.h"
#include "tesk/core/runtime/WindowUtilities.h"

#include <algorithm>
#include <new>

namespace tesk {

namespace {

constexpr int32_t kAccessibleRoleDialog = 18;  // ROLE_SYSTEM_DIALOG
constexpr int kStatusGripperPart = 3;          // SP_GRIPPER of the "Status" theme class
// These four equal the Win32 dialog results IDOK, IDCANCEL, IDYES and IDNO, and they are the codes
// that EndWithCode accepts.
constexpr int32_t kCodeOk = 1;
constexpr int32_t kCodeCancel = 2;
constexpr int32_t kCodeYes = 6;
constexpr int32_t kCodeNo = 7;

// 0 to 255.
struct ByteAdapter {
    using Value = int32_t;
    // Text such as "255" is accepted and "256" is refused. On refusal the caller's value stays
    // untouched, because the number is first parsed into a local.
    static bool Parse(const wchar_t* text, Value& value)
    {
        int32_t parsed = 0;
        if (!NonNegativeIntAdapter::Parse(text, parsed) || parsed > 255)
            return false;
        value = parsed;
        return true;
    }
    static bool Format(Value value, WideString& out) { return NonNegativeIntAdapter::Format(value, out); }
};

using TitleBarStyleAdapter = EnumAdapter<kTitleBarStyleNames>;

// Ties each markup attribute name to a setter and getter pair; the adapter converts between the
// attribute's text and the type the pair uses. Errors returned by a setter, such as the one from
// SetTitleBarStyle, are the reason the setters return a code even where they cannot fail.
const PropertyEntry kWindowProperties[] = {
    MakeProperty<BoolAdapter, &Window::SetCanResize, &Window::GetCanResize>(L"CanResize"),
    MakeProperty<BoolAdapter, &Window::SetCanMinimize, &Window::GetCanMinimize>(L"CanMinimize"),
    MakeProperty<BoolAdapter, &Window::SetCanMaximize, &Window::GetCanMaximize>(L"CanMaximize"),
    MakeProperty<BoolAdapter, &Window::SetCanClose, &Window::GetCanClose>(L"CanClose"),
    MakeProperty<BoolAdapter, &Window::SetHasSystemMenu, &Window::GetHasSystemMenu>(L"HasSystemMenu"),
    MakeProperty<BoolAdapter, &Window::SetHasResizeGripper, &Window::GetHasResizeGripper>(L"HasResizeGripper"),
    MakeProperty<BoolAdapter, &Window::SetAlwaysOnTop, &Window::GetAlwaysOnTop>(L"AlwaysOnTop"),
    MakeProperty<TextAdapter, &Window::SetTitleBarIconId, &Window::GetTitleBarIconId>(L"TitleBarIconId"),
    MakeProperty<TextAdapter, &Window::SetAltTabIconId, &Window::GetAltTabIconId>(L"AltTabIconId"),
    MakeProperty<TextAdapter, &Window::SetTitle, &Window::GetTitle>(L"Title"),
    MakeProperty<TextAdapter, &Window::SetMenuId, &Window::GetMenuId>(L"MenuId"),
    MakeProperty<TextAdapter, &Window::SetResizeGripperImage, &Window::GetResizeGripperImageId>(
        L"ResizeGripperImageId"),
    MakeProperty<TextAdapter, &Window::SetInitialPositionRegKey, &Window::GetInitialPositionRegKey>(
        L"InitialPositionRegKey"),
    MakeProperty<TitleBarStyleAdapter, &Window::SetTitleBarStyle, &Window::GetTitleBarStyle>(L"TitleBarStyle"),
    MakeProperty<DimensionAdapter, &Window::SetPreferredWidth, &Window::GetPreferredWidth>(L"PreferredWidth"),
    MakeProperty<DimensionAdapter, &Window::SetPreferredHeight, &Window::GetPreferredHeight>(L"PreferredHeight"),
    MakeProperty<ByteAdapter, &Window::SetOpacity, &Window::GetOpacity>(L"Opacity"),
};
constexpr PropertyTable kWindowPropertyTable = MakePropertyTable(kWindowProperties);

// CS_DBLCLKS is needed for the window to receive double-click messages; without it Windows
// delivers two plain clicks.
FrameworkWindowClass g_windowClass(L"__Tesk_WndClass_Window", WindowBaseWndProc, CS_DBLCLKS);
FrameworkWindowMessage g_activateAsyncMessage(L"__Tesk_WindowMessage_ActivateAsyncWindowMessage");

// Turns a failed string assignment into the framework's error code, so that setters can return it
// directly.
int32_t AssignText(WideString& member, const wchar_t* text)
{
    return member.Assign(text) ? kErrorNone : kErrorOutOfMemory;
}

}  // namespace

Window::~Window() = default;

TESK_DEFINE_REGISTERED_WINDOW_TYPE(Window, WindowBase);
TESK_DEFINE_ELEMENT_PROPERTIES(Window, WindowBase, kWindowPropertyTable);

// Properties.

int32_t Window::SetCanResize(bool value)
{
    // Only the sizing border follows at once, and a window already laid out is laid out again,
    // since the size rules in PerformLayout depend on this flag.
    canResize_ = value;
    UpdateResizable();
    return kErrorNone;
}

int32_t Window::SetCanMinimize(bool value)
{
    canMinimize_ = value;
    UpdateFrame();
    return kErrorNone;
}

int32_t Window::SetCanMaximize(bool value)
{
    canMaximize_ = value;
    UpdateFrame();
    return kErrorNone;
}

int32_t Window::SetCanClose(bool value)
{
    canClose_ = value;
    UpdateFrame();
    return kErrorNone;
}

int32_t Window::SetHasSystemMenu(bool value)
{
    hasSystemMenu_ = value;
    UpdateFrame();
    return kErrorNone;
}

int32_t Window::SetHasResizeGripper(bool value)
{
    // The gripper is drawn by Paint and is no window of its own, so repainting is all that is
    // needed.
    hasResizeGripper_ = value;
    Invalidate(nullptr);
    return kErrorNone;
}

int32_t Window::SetAlwaysOnTop(bool value)
{
    alwaysOnTop_ = value;
    UpdateTopmost();
    return kErrorNone;
}

int32_t Window::SetTitleBarIconId(const wchar_t* id)
{
    // An unchanged id returns early, which spares destroying and reloading the icon and redrawing
    // the frame.
    if (StrEquals(titleBarIconId_.CStr(), id))
        return kErrorNone;
    if (const int32_t error = AssignText(titleBarIconId_, id))
        return error;
    UpdateFrame();
    return kErrorNone;
}

int32_t Window::SetAltTabIconId(const wchar_t* id)
{
    if (StrEquals(altTabIconId_.CStr(), id))
        return kErrorNone;
    if (const int32_t error = AssignText(altTabIconId_, id))
        return error;
    UpdateAltTabIcon();
    return kErrorNone;
}

int32_t Window::SetTitle(const wchar_t* title)
{
    if (const int32_t error = AssignText(title_, title))
        return error;
    UpdateFrame();
    return kErrorNone;
}

int32_t Window::SetMenuId(const wchar_t* id)
{
    if (const int32_t error = AssignText(menuId_, id))
        return error;
    UpdateMenu();
    return kErrorNone;
}

int32_t Window::SetResizeGripperImage(const wchar_t* id)
{
    if (StrEquals(resizeGripperImageId_.CStr(), id))
        return kErrorNone;
    if (const int32_t error = AssignText(resizeGripperImageId_, id))
        return error;
    if (!resizeGripperImage_.Set(id))
        return kErrorOutOfMemory;
    Invalidate(nullptr);
    return kErrorNone;
}

int32_t Window::SetInitialPositionRegKey(const wchar_t* key)
{
    // Nothing is applied here: the key is read during the first layout and again when the
    // placement is saved on closing.
    return AssignText(initialPositionRegKey_, key);
}

int32_t Window::SetTitleBarStyle(int32_t style)
{
    // The style decides how the window is created.
    if (GetWindow() && style != titleBarStyle_)
        return kErrorSetOnlyOnce;
    titleBarStyle_ = style;
    return kErrorNone;
}

int32_t Window::SetPreferredWidth(Dimension value)
{
    // Takes part in the first layout only, so a change made after that does not resize the window.
    preferredWidth_ = value;
    return kErrorNone;
}

int32_t Window::SetPreferredHeight(Dimension value)
{
    preferredHeight_ = value;
    return kErrorNone;
}

int32_t Window::SetOpacity(int32_t opacity)
{
    // Out of range numbers are clamped here, while markup text is refused by ByteAdapter: a call
    // with 300 stores 255 and one with -5 stores 0.
    opacity_ = static_cast<uint8_t>(std::clamp(opacity, 0, 255));
    UpdateOpacity();
    return kErrorNone;
}

// Applying the properties to the window.

void Window::OnHostWindowChanged()
{
    // Must come before the updates. UpdateResizable lays the window out when this is still true,
    // and a new window would then be treated as already positioned.
    laidOut_ = false;
    UpdateFrame();
    UpdateAltTabIcon();
    UpdateResizable();
    UpdateTopmost();
    UpdateMenu();
    UpdateOpacity();
    WindowBase::OnHostWindowChanged();
}

// Brings title, caption buttons, small icon and system menu in line with the properties in one
// pass. The setters for any of these call it, so it must stay repeatable.
void Window::UpdateFrame()
{
    const HWND window = GetWindow();
    if (!window)
        return;
    SetWindowTextW(window, title_.CStr());
    SetWindowStyleBits(window, WS_MINIMIZEBOX, canMinimize_);
    // A window that cannot be resized gets no maximize box even if CanMaximize is set;
    // RefuseMaximize applies the same pair of conditions to the command.
    SetWindowStyleBits(window, WS_MAXIMIZEBOX, canMaximize_ && canResize_);
    SetWindowStyleBits(window, WS_SYSMENU, hasSystemMenu_);
    titleBarIcon_.Destroy();
    if (!titleBarIconId_.IsEmpty())
        titleBarIcon_.LoadSmall(titleBarIconId_.CStr());
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(titleBarIcon_.Get()));
    // Reverting brings the standard menu, and with it the close item, back.
    const HMENU systemMenu = GetSystemMenu(window, canClose_);
    // Without reverting, GetSystemMenu returns a copy that belongs to this window, so deleting the
    // item affects no other window. It returns null when reverting, which is why the handle is
    // tested as well.
    if (!canClose_ && systemMenu) {
        DeleteMenu(systemMenu, SC_CLOSE, MF_BYCOMMAND);
        RemoveRedundantSeparators(systemMenu);
    }
    DrawMenuBar(window);
    // RDW_FRAME makes the caption and borders repaint too, and it has effect only together with
    // RDW_INVALIDATE. Child windows are left out because nothing in them changed.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_FRAME);
}

void Window::UpdateAltTabIcon()
{
    const HWND window = GetWindow();
    if (!window)
        return;
    altTabIcon_.Destroy();
    if (!altTabIconId_.IsEmpty())
        altTabIcon_.Load(altTabIconId_.CStr());
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(altTabIcon_.Get()));
}

void Window::UpdateResizable()
{
    const HWND window = GetWindow();
    if (!window)
        return;
    SetWindowStyleBits(window, WS_THICKFRAME, canResize_);
    // While a new window is receiving its properties this is false, so the first layout is left to
    // the Show methods, which run it after creation.
    if (laidOut_)
        PerformLayout();
}

void Window::UpdateTopmost()
{
    const HWND window = GetWindow();
    if (!window)
        return;
    // Compares with the real state of the window, so the z-order is touched only when it has to
    // change.
    const bool topmost = (GetWindowExStyle(window) & WS_EX_TOPMOST) != 0;
    if (topmost != alwaysOnTop_) {
        SetWindowPos(window, alwaysOnTop_ ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
            SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
}

// Loads a fresh menu, swaps it in and sees that exactly one of the two menus is destroyed. SetMenu
// does not destroy the menu it replaces, so each handle sits in a holder until its owner is known.
void Window::UpdateMenu()
{
    const HWND window = GetWindow();
    if (!window)
        return;
    MenuHolder menu;
    menu.Load(menuId_.CStr());
    MenuHolder previous;
    previous.Attach(GetMenu(window));
    if (SetMenu(window, menu.Get())) {
        OnMenuSet(menu.Get());
        // The window owns the new menu now; the previous one goes with the holder.
        menu.Release();
    } else {
        // The swap failed and the window still uses its old menu, so the holder must let go of it.
        // The newly loaded menu stays in its own holder and is freed there.
        previous.Release();
    }
    // A menu bar takes its height from the client area, so the content must be arranged again.
    InvalidateLayout();
    DrawMenuBar(window);
}

void Window::UpdateOpacity()
{
    const HWND window = GetWindow();
    if (!window)
        return;
    if (opacity_ == 255) {
        // Fully opaque needs no layering, so the style is dropped instead of setting an alpha of
        // 255.
        RemoveWindowExStyle(window, WS_EX_LAYERED);
    } else if (CanUseLayeredWindows()) {
        // The style has to be present before the alpha is set, because SetLayeredWindowAttributes
        // fails on a window that is not layered.
        AddWindowExStyle(window, WS_EX_LAYERED);
        CallSetLayeredWindowAttributes(window, 0, opacity_, LWA_ALPHA);
    }
}

// Creating and showing.

bool Window::CreateHiddenWindow(HWND owner)
{
    // An existing window is kept as it is, and the owner passed in this call is then ignored;
    // owner_ still holds the one from creation.
    if (GetWindow())
        return true;
    const ATOM atom = g_windowClass.Get();
    if (atom == 0)
        return false;
    // No WS_VISIBLE, so the window stays hidden until a Show method has laid it out. Sizing
    // border, system menu and caption buttons are not chosen here: the Update methods add them
    // from the properties.
    DWORD style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    DWORD extendedStyle = 0;
    switch (titleBarStyle_) {
    case kTitleBarNone:
        style |= WS_POPUP;
        break;
    case kTitleBarTool:
        style |= WS_CAPTION;
        // A tool window has a small caption and appears neither in the taskbar nor in the Alt+Tab
        // list.
        extendedStyle |= WS_EX_TOOLWINDOW;
        break;
    default:
        style |= WS_CAPTION;
        break;
    }
    // The owner is known before the window applies its properties: the
    // first layout centres on the owner's monitor.
    owner_ = owner;
    endModal_ = false;
    if (!CreateFrameworkWindow(atom, owner, style, extendedStyle)) {
        owner_ = nullptr;
        return false;
    }
    return true;
}

bool Window::ShowModeless(HWND owner)
{
    if (!CreateHiddenWindow(owner))
        return false;
    // Laying out while hidden gives the window its final size and place before it is first seen.
    PerformLayout();
    showMode_ = kShowModeModeless;
    ShowWindow(GetWindow(), SW_SHOW);
    return true;
}

int32_t Window::ShowModal(HWND owner)
{
    if (!CreateHiddenWindow(owner))
        return kCodeCancel;
    PerformLayout();
    showMode_ = kShowModeModal;
    endModal_ = false;
    // Taken from owner_ and not from the parameter, since a window created earlier may have
    // another owner. The local copy also makes sure that the same window is enabled again after
    // the loop.
    const HWND ownerWindow = owner_;
    // Remembers whether this call disabled the owner. An owner that was already disabled, for
    // example by another dialog, stays disabled afterwards.
    const bool disabledOwner = ownerWindow && IsWindowEnabled(ownerWindow);
    if (disabledOwner)
        EnableWindow(ownerWindow, FALSE);
    ShowWindow(GetWindow(), SW_SHOW);
    // Close ends the loop by setting endModal_. The second test ends it when the window was
    // destroyed without Close, and the answer is then Cancel.
    while (!endModal_ && GetWindow()) {
        MSG message;
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // The outer loop must see the quit message too.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        // GetMessageW reports an error with -1, which a plain truth test would take for a message.
        if (got == -1)
            break;
        // Messages consumed here, with the active window as context, must not be translated or
        // dispatched a second time.
        if (!PreTranslateWindowMessage(GetActiveWindow(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // Read before the flag is cleared: resultCode_ counts only if Close set it during this run,
    // otherwise it may be left from earlier.
    const int32_t result = endModal_ ? resultCode_ : kCodeCancel;
    endModal_ = false;
    showMode_ = kShowModeNotShown;
    // The owner is enabled before the dialog goes, so activation returns to it.
    if (disabledOwner)
        EnableWindow(ownerWindow, TRUE);
    DestroyHwnd();
    return result;
}

// First size and position.

RECT Window::GetInitialWorkArea() const
{
    return owner_ ? GetWindowWorkArea(owner_) : GetDefaultWorkArea();
}

void Window::MeasureDesiredSize()
{
    if (!GetWindow()) {
        desiredWidth_ = 0;
        desiredHeight_ = 0;
        return;
    }
    const RECT work = GetDefaultWorkArea();
    // The measured size is limited by the default work area, and the clamp keeps a negative extent
    // out of Measure. The results serve as the smallest tracking size and in the maximize test,
    // besides the layout itself.
    Measure(Size {std::max<LONG>(0, work.right - work.left), std::max<LONG>(0, work.bottom - work.top)});
    desiredWidth_ = GetDesiredWidth();
    desiredHeight_ = GetDesiredHeight();
}

// Computes the window rectangle from the content's size and arranges the element to it. The
// measured size is a lower bound in both branches, and work areas differ: the first layout uses
// the owner's, later ones that of the monitor the window is on.
void Window::PerformLayout()
{
    const HWND window = GetWindow();
    if (!window)
        return;
    MeasureDesiredSize();
    int32_t width = desiredWidth_;
    int32_t height = desiredHeight_;
    // A resizable window keeps at least the size it has, so a later layout does not undo the
    // user's enlarging. A fixed one follows its content, and can shrink with it.
    if (canResize_) {
        const SIZE current = GetWindowSize(window);
        width = std::max<int32_t>(width, current.cx);
        height = std::max<int32_t>(height, current.cy);
    }
    const RECT work = laidOut_ ? GetWindowWorkArea(window) : GetInitialWorkArea();
    RECT rect;
    if (!laidOut_) {
        // The preferred size can only enlarge: with 400 measured, a preferred width of 300 gives
        // 400 and one of 600 gives 600.
        const int32_t preferredWidth = std::max(width, preferredWidth_.ToPixels());
        const int32_t preferredHeight = std::max(height, preferredHeight_.ToPixels());
        rect = CenterInWorkArea(preferredWidth, preferredHeight, work);
        // The order matters: the saved rectangle replaces the centred one, and the hook then sees
        // the result and may change it.
        RestorePlacement(rect);
        AdjustInitialRect(rect, work);
        // Neither a saved rectangle nor the hook may cut the content. With a width of 400, a
        // rectangle from 100 to 300 is extended to end at 500, while its left edge stays.
        rect.right = std::max<LONG>(rect.right, rect.left + width);
        rect.bottom = std::max<LONG>(rect.bottom, rect.top + height);
    } else {
        rect = ResizeWithinWorkArea(GetWindowScreenRect(window), width, height, work);
    }
    Arrange(Rect(rect.left, rect.top, rect.right, rect.bottom));
    laidOut_ = true;
}

// Takes the centred rectangle in and replaces it only if a key is set and a placement can be read;
// otherwise the rectangle stays as it was.
void Window::RestorePlacement(RECT& rect)
{
    if (initialPositionRegKey_.IsEmpty())
        return;
    RECT saved;
    if (!ReadSavedPlacement(initialPositionRegKey_.CStr(), saved))
        return;
    // The work area comes from the point where the window was saved, not from the owner, so a
    // window can return to another monitor.
    const POINT corner = {saved.left, saved.top};
    rect =
        FitSavedPlacement(saved, canResize_, rect.right - rect.left, rect.bottom - rect.top, GetPointWorkArea(corner));
}

void Window::SavePlacement()
{
    const HWND window = GetWindow();
    if (!window || initialPositionRegKey_.IsEmpty())
        return;
    WriteSavedPlacement(initialPositionRegKey_.CStr(), GetRestoredWindowRect(window));
}

// Closing.

void Window::Close(int32_t code, bool userInitiated)
{
    // This refuses calls from code as well, not only the user's: with CanClose false neither
    // EndWithCode nor WM_CLOSE gets past this point.
    if (!canClose_)
        return;
    // The user hook comes first, and a refusal there means QueryClose is not asked at all.
    if (userInitiated && !QueryUserClose(code))
        return;
    if (!QueryClose(code))
        return;
    // Must run while the window still exists, because the rectangle is read from it, and after the
    // hooks, so a refused close saves nothing.
    SavePlacement();
    const int32_t mode = showMode_;
    showMode_ = kShowModeNotShown;
    resultCode_ = code;
    if (const HWND window = GetWindow())
        SetOwningElement(window, nullptr);
    // The modal window is not destroyed here. ShowModal does that after its loop, once it has
    // enabled the owner again.
    if (mode == kShowModeModal)
        endModal_ = true;
    else if (mode == kShowModeModeless)
        DestroyHwnd();
}

// An answer of 0 means that the code was one of the four, not that the window closed: Close may
// still refuse. For example, 6 is passed to Close and answers 0, while 5 comes back as 5.
int32_t Window::EndWithCode(int32_t code)
{
    if (code != kCodeOk && code != kCodeCancel && code != kCodeYes && code != kCodeNo)
        return code;
    Close(code, false);
    return 0;
}

void Window::Activate(bool asynchronously)
{
    const HWND window = GetWindow();
    if (!window)
        return;
    if (!asynchronously) {
        SetActiveWindow(window);
        return;
    }
    // Activation happens when the message leaves the queue and HandleMessage calls
    // Activate(false), so work already queued runs first. Without a message number nothing is
    // posted.
    if (const UINT message = GetActivateAsyncMessage())
        PostMessageW(window, message, 0, 0);
}

bool Window::IsMaximized() const
{
    const HWND window = GetWindow();
    return window && IsZoomed(window);
}

bool Window::RefuseMinimize()
{
    // The hook is asked only if the property allows minimizing. True means refused, which
    // HandleMessage uses directly as its handled flag.
    return !(canMinimize_ && QueryMinimize());
}

bool Window::RefuseMaximize()
{
    if (!canResize_ || !canMaximize_)
        return true;
    if (laidOut_) {
        const RECT work = GetWindowWorkArea(GetWindow());
        // Content larger than the monitor's work area in either direction would not fit a
        // maximized window. Before the first layout no usable size is known, so the test is
        // skipped.
        if (desiredWidth_ > work.right - work.left || desiredHeight_ > work.bottom - work.top)
            return true;
    }
    return !QueryMaximize();
}

// Messages.

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // Branches that return leave this true, except minimize and maximize, which set it from the
    // refusal.
    handled = true;
    switch (message) {
    case WM_CLOSE:
        // Counts as not user initiated, so QueryUserClose is skipped; the close button and Alt+F4
        // arrive as SC_CLOSE below and do ask it.
        Close(kCodeCancel, false);
        return 0;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_NCHITTEST: {
        // The halves are read as signed, because screen coordinates are negative left of or above
        // the primary monitor: 0xFFF6 means -10, not 65526.
        const POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (HitTestGripper(point))
            return HTBOTTOMRIGHT;
        break;
    }
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command itself. Double-clicking the caption sends
        // 0xF032, for instance, which matches SC_MAXIMIZE (0xF030) only after masking.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            Close(kCodeCancel, true);
            return 0;
        case SC_MINIMIZE:
            // A refused command is reported as handled and goes no further; an allowed one is
            // reported as not handled, so that default processing minimizes the window.
            handled = RefuseMinimize();
            return 0;
        case SC_MAXIMIZE:
            handled = RefuseMaximize();
            return 0;
        default:
            break;
        }
        break;
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_INITMENU:
        OnInitMenu(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam) != 0);
        return 0;
    default:
        // The number exists only at run time, so it cannot be a case label. The zero test keeps
        // WM_NULL from activating the window when no message number was obtained.
        if (message != 0 && message == GetActivateAsyncMessage()) {
            Activate(false);
            return 0;
        }
        break;
    }
    return WindowBase::HandleMessage(message, wParam, lParam, handled);
}

void Window::OnGetMinMaxInfo(MINMAXINFO* info) const
{
    if (!info)
        return;
    // Keeps the user from dragging the window smaller than its measured content; both values are
    // zero until a measurement was made.
    info->ptMinTrackSize.x = desiredWidth_;
    info->ptMinTrackSize.y = desiredHeight_;
}

// The resize gripper.

bool Window::IsGripperShown() const
{
    // A maximized window has no corner to drag, so the gripper is neither drawn nor hit then.
    return canResize_ && hasResizeGripper_ && !IsMaximized();
}

// Places the gripper in the bottom right corner of the client area, in the image's size or else
// that of the scroll bars. A client area of 800 by 600 with a 17 by 17 gripper gives 783, 583,
// 800, 600; a client width of 10 gives a left edge of -7 and the answer false.
bool Window::GetGripperRect(const BitmapRef& bitmap, RECT& out) const
{
    const SIZE client = GetClientSize(GetWindow());
    SIZE gripper = {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
    if (bitmap.GetHandle())
        gripper = bitmap.GetSize();
    out = RECT {client.cx - gripper.cx, client.cy - gripper.cy, client.cx, client.cy};
    return out.left >= 0 && out.top >= 0;
}

bool Window::HitTestGripper(POINT screenPoint)
{
    const HWND window = GetWindow();
    if (!window || !IsGripperShown())
        return false;
    RECT gripper;
    if (!GetGripperRect(resizeGripperImage_.Resolve(this), gripper))
        return false;
    // The hit-test point is in screen coordinates and the gripper rectangle in client ones, so the
    // point is converted before comparing.
    MapWindowPoints(nullptr, window, &screenPoint, 1);
    return PtInRect(&gripper, screenPoint) != FALSE;
}

void Window::Paint(HDC dc, const Rect* clip, bool highlighted)
{
    // The base paints first, so that the gripper ends up on top of the content.
    WindowBase::Paint(dc, clip, highlighted);
    if (!GetWindow() || !IsGripperShown())
        return;
    const BitmapRef bitmap = resizeGripperImage_.Resolve(this);
    RECT gripper;
    if (!GetGripperRect(bitmap, gripper))
        return;
    const Rect rect(gripper.left, gripper.top, gripper.right, gripper.bottom);
    if (!rect.Intersects(clip))
        return;
    // The gripper has three possible looks, tried in order: the image, the theme's status bar
    // gripper, and the classic frame control, which also covers a theme that fails to open or
    // draw.
    if (bitmap.GetHandle()) {
        bitmap.DrawWhole(dc, rect.left, rect.top, rect.Width(), rect.Height(), kStretchCenter, kStretchCenter, 255);
        return;
    }
    if (IsThemingActive()) {
        ThemeHandle theme;
        if (theme.Open(GetWindow(), L"Status") &&
            SUCCEEDED(theme.DrawBackground(dc, kStatusGripperPart, 0, gripper, nullptr)))
            return;
    }
    DrawFrameControl(dc, &gripper, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

// Accessibility.

void Window::GetAccessibleName(WideString& out)
{
    out.Assign(title_.CStr());
}

int32_t Window::GetAccessibleRole()
{
    return kAccessibleRoleDialog;
}

// Hooks.

bool Window::QueryUserClose(int32_t)
{
    // By default the close, minimize and maximize hooks agree, so only the properties and the size
    // test restrict a plain Window.
    return true;
}

bool Window::QueryClose(int32_t)
{
    return true;
}

bool Window::QueryMinimize()
{
    return true;
}

bool Window::QueryMaximize()
{
    return true;
}

void Window::OnMenuSet(HMENU) {}

void Window::OnInitMenu(HMENU) {}

void Window::OnInitMenuPopup(HMENU, int32_t, bool) {}

void Window::OnTimer(UINT_PTR) {}

void Window::AdjustInitialRect(RECT&, const RECT&) {}

UINT GetActivateAsyncMessage()
{
    return g_activateAsyncMessage.Get();
}

}  // namespace tesk
