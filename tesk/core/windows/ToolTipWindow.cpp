/*
 * Runs a tooltip's popup as a state machine: hidden, waiting, fading in, shown, fading out. Track
 * starts or restarts the wait, and one timer drives the later steps through OnTimerTick. SetState
 * performs the entry actions of a state and may move straight on to another. ShowNow and ShowFully
 * create and position the popup before it appears, FadeStep paints the intermediate frames into a
 * layered window, and ShowFully ends a fade-in with a normal window. Two shadow windows follow the
 * popup through DrawShadows.
 */
#include "tesk/core/windows/ToolTipWindow.h"

#include "tesk/core/elements/ToolTip.h"
#include "tesk/core/elements/ToolTipWindowHooks.h"
#include "tesk/core/graphics/LayeredWindowFunctions.h"
#include "tesk/core/graphics/ScreenMetrics.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/FrameworkWindowClass.h"
#include "tesk/core/runtime/WindowUtilities.h"
#include "tesk/core/windows/ToolTipPlacement.h"
#include "tesk/core/windows/ToolTipShadow.h"
#include "win32/UniqueHandle.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tesk {

namespace {

// For both overrides a negative value means that the system setting decides, 0 forces the effect
// off and a positive value forces it on.
int32_t g_fadingOverride = -1;
int32_t g_shadowsOverride = -1;

LRESULT CALLBACK DropShadowWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            // A shadow never keeps the activation.
            if (lParam)
                SetActiveWindow(reinterpret_cast<HWND>(lParam));
            return 0;
        }
        break;
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // Without validation Windows would keep sending WM_PAINT. The shadow's pixels come from
        // UpdateLayeredWindow, so there is nothing to draw here.
        if (message == WM_PAINT)
            ValidateRect(window, nullptr);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

FrameworkWindowClass g_toolTipWindowClass(L"__Tesk_WndClass_ToolTipWindowWndClass", &WindowBaseWndProc, 0x80);
FrameworkWindowClass g_dropShadowClass(L"__Tesk_WndClass_ToolTipWindowDropShadowWndClass", &DropShadowWndProc, 0);

int32_t GetChildRefusedError()
{
    // The static keeps the error code between calls, so it is handed back to KeptErrorMessageCode
    // each time.
    static int32_t code = 0;
    return KeptErrorMessageCode(code, L"'ToolTipWindow' elements can only have 'ToolTip' children.");
}

// A failed query counts as the effect being switched off.
bool SystemFlag(UINT action)
{
    BOOL value = FALSE;
    return SystemParametersInfoW(action, 0, &value, 0) && value;
}

void TimerCallback(UiTimer*, void* data)
{
    static_cast<ToolTipWindow*>(data)->OnTimerTick();
}

// The cursor image's rectangle on the screen around the pointer.
RECT CursorImageRect(POINT pointer)
{
    // These values stay in use when there is no cursor or its details cannot be read: a 16 x 16
    // image with its top-left corner at the pointer.
    int32_t width = 16;
    int32_t height = 16;
    int32_t hotX = 0;
    int32_t hotY = 0;
    ICONINFO info = {};
    if (HCURSOR cursor = GetCursor(); cursor && GetIconInfo(cursor, &info)) {
        // GetIconInfo makes copies of the cursor's bitmaps for the caller.
        const win32::UniqueGdiObject color(info.hbmColor);
        const win32::UniqueGdiObject mask(info.hbmMask);
        BITMAP bitmap = {};
        if (info.hbmColor && GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap)) {
            width = bitmap.bmWidth;
            height = bitmap.bmHeight;
        } else if (info.hbmMask && GetObjectW(info.hbmMask, sizeof(bitmap), &bitmap)) {
            width = bitmap.bmWidth;
            // A cursor without a colour bitmap stores its AND and XOR masks one above the other,
            // so a 32 x 64 mask describes an image 32 high.
            height = bitmap.bmHeight / 2;
        }
        hotX = static_cast<int32_t>(info.xHotspot);
        hotY = static_cast<int32_t>(info.yHotspot);
    }
    // The hot spot lies at the pointer: pointer (500, 300) with hot spot (4, 2) puts the image's
    // corner at (496, 298).
    const LONG left = pointer.x - hotX;
    const LONG top = pointer.y - hotY;
    return RECT {left, top, left + width, top + height};
}

// Makes ToolTipWindow the class that elements delete their tooltip windows
// through and that a ToolTip takes as its parent.
void InstallToolTipWindowElementHooks()
{
    // Each constructed ToolTipWindow comes through here, so the hooks are installed just once
    // while they still name this class.
    if (GetToolTipWindowHooks().windowTypeId == ToolTipWindow::GetClassTypeId())
        return;
    ToolTipWindowHooks hooks;
    hooks.windowTypeId = ToolTipWindow::GetClassTypeId();
    hooks.deleteWindow = [](ToolTipWindow* window) {
        // Hiding first stops the timer and takes the popup and its shadows off the screen before
        // the object goes away.
        window->SetState(kToolTipHidden);
        delete window;
    };
    InstallToolTipWindowHooks(hooks);
}

}  // namespace

void SetToolTipEffectsOverride(int32_t fading, int32_t shadows)
{
    g_fadingOverride = fading;
    g_shadowsOverride = shadows;
}

bool AreToolTipFadesUsed()
{
    if (g_fadingOverride >= 0)
        return g_fadingOverride != 0;
    // The layered-window check applies only to the system setting; a non-negative override returns
    // before it.
    return CanUseLayeredWindows() && SystemFlag(SPI_GETTOOLTIPANIMATION);
}

bool AreToolTipShadowsUsed()
{
    if (g_shadowsOverride >= 0)
        return g_shadowsOverride != 0;
    return CanUseLayeredWindows() && SystemFlag(SPI_GETDROPSHADOW);
}

ToolTipWindow* Element::AsToolTipWindow()
{
    return static_cast<ToolTipWindow*>(QueryType(ToolTipWindow::GetClassTypeId()));
}

ToolTipWindow::ToolTipWindow()
{
    InstallToolTipWindowElementHooks();
}

ToolTipWindow::~ToolTipWindow()
{
    // The timer holds a raw pointer to this object, so it is stopped before anything else is taken
    // down.
    StopTimer();
    DestroyShadows();
    // The element that owns this window deletes the tooltip itself.
    RemoveChild(0);
}

TESK_DEFINE_ELEMENT_TYPE(ToolTipWindow, WindowBase);

int32_t ToolTipWindow::AddChild(Element* child)
{
    if (!child)
        return kErrorNone;
    ToolTip* toolTip = child->AsToolTip();
    if (!toolTip)
        return GetChildRefusedError();
    // toolTip_ is set only after the base class has accepted the child, so a refused one is not
    // remembered.
    const int32_t code = WindowBase::AddChild(toolTip);
    if (code == kErrorNone)
        toolTip_ = toolTip;
    return code;
}

Element* ToolTipWindow::RemoveChild(int32_t index)
{
    Element* removed = WindowBase::RemoveChild(index);
    // Clearing the pointer makes SetState fall back to the default delays instead of reading a
    // detached tooltip.
    if (removed && removed == toolTip_)
        toolTip_ = nullptr;
    return removed;
}

int32_t ToolTipWindow::GetAccessibleRole()
{
    return 13;
}

void ToolTipWindow::OnMouseLeave()
{
    // Lets Track start a new wait; until the pointer leaves, a tooltip that has been fully shown
    // does not come up again through Track.
    shownOnce_ = 0;
    BeginHide();
}

void ToolTipWindow::OnHostWindowChanged()
{
    StopTimer();
    const HWND popup = GetWindow();
    // A popup that is not itself the host and is owned by a different window is destroyed, so that
    // CreatePopup can make a new one with the right owner.
    if (popup && GetWindow() != GetHostWindow() && ::GetWindow(popup, GW_OWNER) != GetHostWindow()) {
        DestroyShadows();
        DestroyHwnd();
        return;
    }
    WindowBase::OnHostWindowChanged();
}

void ToolTipWindow::PerformLayout()
{
    if (!GetWindow())
        return;
    const RECT work = GetDefaultWorkArea();
    // The work area is the upper limit offered to the content; the popup is then arranged at the
    // size the content asks for.
    Measure(Size {std::max<int32_t>(0, work.right - work.left), std::max<int32_t>(0, work.bottom - work.top)});
    Arrange(Rect(0, 0, GetDesiredWidth(), GetDesiredHeight()));
    LayoutClient();
    PostFakeMouseMove();
}

LRESULT ToolTipWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    switch (message) {
    case WM_MOVE:
    case WM_SIZE: {
        // The base class handles the change first, so the shadows are placed against the popup's
        // updated rectangle. Alpha -1 keeps their last opacity.
        const LRESULT result = WindowBase::HandleMessage(message, wParam, lParam, handled);
        DrawShadows(-1, false);
        return result;
    }
    case WM_ACTIVATE:
        handled = true;
        // Activation goes back to the window that lost it, so showing a tooltip does not take the
        // focus away.
        if (LOWORD(wParam) != WA_INACTIVE && lParam)
            SetActiveWindow(reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_NCHITTEST:
        handled = true;
        // Mouse input passes through to the window of the same thread beneath the popup.
        return HTTRANSPARENT;
    default:
        return WindowBase::HandleMessage(message, wParam, lParam, handled);
    }
}

int32_t ToolTipWindow::GetDefaultShowDelay()
{
    return static_cast<int32_t>(GetDoubleClickTime());
}

int32_t ToolTipWindow::GetDefaultHideDelay()
{
    // Ten times the show delay: a double-click time of 500 ms keeps the tooltip up for 5000 ms.
    return 10 * static_cast<int32_t>(GetDoubleClickTime());
}

void ToolTipWindow::StartTimer(int32_t interval)
{
    // The interval is recorded only if the timer really started.
    if (timer_.Start(interval, &TimerCallback, this))
        timerInterval_ = interval;
}

void ToolTipWindow::StopTimer()
{
    timer_.Stop();
    timerInterval_ = 0;
}

void ToolTipWindow::Track(Point point)
{
    // The first point becomes the reference for the hover test. After a full showing, shownOnce_
    // blocks this branch until OnMouseLeave clears it.
    if (state_ == kToolTipHidden && !shownOnce_) {
        trackedX_ = point.x;
        trackedY_ = point.y;
        SetState(kToolTipWaiting);
        return;
    }
    if (state_ != kToolTipWaiting)
        return;
    // The values of 4 remain in force if a query fails. With them, a move of 3 pixels lets the
    // wait run on, while one of 5 starts it again from the new point.
    UINT hoverWidth = 4;
    UINT hoverHeight = 4;
    SystemParametersInfoW(SPI_GETMOUSEHOVERWIDTH, 0, &hoverWidth, 0);
    SystemParametersInfoW(SPI_GETMOUSEHOVERHEIGHT, 0, &hoverHeight, 0);
    // 64-bit differences: no overflow for points far apart.
    const int64_t dx = std::llabs(static_cast<int64_t>(point.x) - trackedX_);
    const int64_t dy = std::llabs(static_cast<int64_t>(point.y) - trackedY_);
    if (dx <= static_cast<int64_t>(hoverWidth) && dy <= static_cast<int64_t>(hoverHeight))
        return;
    trackedX_ = point.x;
    trackedY_ = point.y;
    SetState(kToolTipWaiting);
}

void ToolTipWindow::SetState(int32_t state)
{
    // The state is stored before the entry actions because ShowNow, ShowFully and nested SetState
    // calls read it.
    state_ = state;
    switch (state) {
    case kToolTipHidden:
        StopTimer();
        if (const HWND popup = GetWindow()) {
            ShowWindowNoActivate(popup, false);
            // Dropping the layered style lets the next showing begin as a normal window;
            // PreparePopupForFading adds it again when needed.
            RemoveWindowExStyle(popup, WS_EX_LAYERED);
        }
        DestroyShadows();
        break;
    case kToolTipWaiting: {
        StopTimer();
        const int32_t configured = toolTip_ ? toolTip_->GetMillisecondsBeforeShow() : -1;
        // A negative setting selects the default, while 0 shows the tooltip at once without a
        // timer.
        const int32_t delay = configured >= 0 ? configured : GetDefaultShowDelay();
        if (delay > 0)
            StartTimer(delay);
        else
            ShowNow();
        break;
    }
    case kToolTipFadingIn:
        if (AreToolTipFadesUsed() && PreparePopupForFading()) {
            StartTimer(kToolTipFadeInterval);
            // At least 1, since FadeStep treats 0 as the end of a fade-out and would hide the
            // popup. A higher value left by an interrupted fade-out is kept, so the fade reverses
            // from the current opacity.
            fadeStep_ = std::max(fadeStep_, 1);
            // The popup has to be visible before FadeStep runs, because DrawShadow gives the
            // shadows an empty size while it is not.
            ShowWindowNoActivate(GetWindow(), true);
            FadeStep();
        } else {
            // state_ is already fading in here, so ShowFully skips creating and positioning and
            // goes straight to showing.
            ShowFully();
        }
        break;
    case kToolTipShown: {
        StopTimer();
        const int32_t configured = toolTip_ ? toolTip_->GetMillisecondsBeforeHide() : -1;
        const int32_t delay = configured >= 0 ? configured : GetDefaultHideDelay();
        // Unlike the show delay, 0 starts no timer here: the tooltip then stays until something
        // else hides it.
        if (delay > 0)
            StartTimer(delay);
        break;
    }
    case kToolTipFadingOut:
        if (AreToolTipFadesUsed() && PreparePopupForFading()) {
            StartTimer(kToolTipFadeInterval);
            // Capped one below the full count, since FadeStep would otherwise take the fade as
            // completed and show the tooltip again.
            fadeStep_ = std::min(fadeStep_, kToolTipFadeSteps - 1);
            FadeStep();
        } else {
            SetState(kToolTipHidden);
        }
        break;
    default:
        break;
    }
}

void ToolTipWindow::OnTimerTick()
{
    switch (state_) {
    case kToolTipWaiting:
        // The wait is a single event, so the timer stops before showing; the fading states leave
        // theirs running for one step per tick.
        StopTimer();
        if (AreToolTipFadesUsed())
            ShowNow();
        else
            ShowFully();
        break;
    case kToolTipFadingIn:
        ++fadeStep_;
        FadeStep();
        break;
    case kToolTipShown:
        StopTimer();
        if (AreToolTipFadesUsed())
            BeginHide();
        else
            SetState(kToolTipHidden);
        break;
    case kToolTipFadingOut:
        --fadeStep_;
        FadeStep();
        break;
    default:
        StopTimer();
        break;
    }
}

bool ToolTipWindow::CreatePopup()
{
    // An existing popup is reused, so callers may call this before each showing.
    if (GetWindow())
        return true;
    const ATOM atom = g_toolTipWindowClass.Get();
    if (!atom)
        return false;
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const bool windows9x = GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
#pragma GCC diagnostic pop
    const DWORD extendedStyle = WS_EX_TOOLWINDOW | (windows9x ? 0 : WS_EX_TOPMOST);
    // Once the popup exists it is this tree's host window, so the owner comes
    // from the element the tooltip belongs to while that is known.
    const Element* owner = toolTip_ ? toolTip_->GetOwner() : nullptr;
    const HWND ownerWindow = owner && owner->GetHostWindow() ? owner->GetHostWindow() : GetHostWindow();
    return CreateFrameworkWindow(atom, ownerWindow, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, extendedStyle);
}

bool ToolTipWindow::PreparePopupForFading()
{
    const HWND popup = GetWindow();
    if (!popup)
        return false;
    // The memory DC is created on the first fade and kept for later ones.
    if (!memoryDc_.Get() && !memoryDc_.Create())
        return false;
    SetBkMode(memoryDc_.Get(), TRANSPARENT);
    AddWindowExStyle(popup, WS_EX_LAYERED);
    // The style is read back because setting it may not take effect; on false the callers go on
    // without a fade.
    return (GetWindowExStyle(popup) & WS_EX_LAYERED) != 0;
}

void ToolTipWindow::ShowNow()
{
    switch (state_) {
    case kToolTipFadingIn:
    case kToolTipShown:
        return;
    case kToolTipFadingOut:
        // Turns a running fade-out around without positioning again, so the popup stays where it
        // is.
        SetState(kToolTipFadingIn);
        return;
    default:
        break;
    }
    // A popup that cannot be created leaves the state as it is.
    if (!CreatePopup())
        return;
    Position();
    SetState(kToolTipFadingIn);
}

void ToolTipWindow::ShowFully()
{
    // In the three states listed the popup already exists and has its place; from hidden or
    // waiting it must be created and positioned first.
    if (state_ != kToolTipFadingIn && state_ != kToolTipShown && state_ != kToolTipFadingOut) {
        if (!CreatePopup())
            return;
        Position();
    }
    if (state_ == kToolTipShown)
        return;
    const HWND popup = GetWindow();
    if (!popup)
        return;
    shownOnce_ = 1;
    // Without the layered style the window paints through normal messages again rather than
    // showing the last fade frame.
    RemoveWindowExStyle(popup, WS_EX_LAYERED);
    ShowWindowNoActivate(popup, true);
    // Comes after the popup is shown, because the shadows take their visibility from it.
    DrawShadows(255, false);
    SetState(kToolTipShown);
}

void ToolTipWindow::BeginHide()
{
    switch (state_) {
    case kToolTipFadingIn:
    case kToolTipShown:
        SetState(kToolTipFadingOut);
        break;
    case kToolTipFadingOut:
        break;
    default:
        // Nothing is on the screen while hidden or waiting, so there is no fade; entering hidden
        // also cancels a pending wait.
        SetState(kToolTipHidden);
        break;
    }
}

void ToolTipWindow::HideOrFade()
{
    if (state_ == kToolTipHidden || state_ == kToolTipWaiting)
        SetState(kToolTipHidden);
    else
        BeginHide();
}

void ToolTipWindow::FadeStep()
{
    if (fadeStep_ <= 0) {
        fadeStep_ = 0;
        SetState(kToolTipHidden);
        return;
    }
    if (fadeStep_ >= kToolTipFadeSteps) {
        fadeStep_ = kToolTipFadeSteps;
        ShowFully();
        return;
    }
    // Steps reaching this point lie strictly between 0 and the full count. Integer division rounds
    // down, so the middle of an even count gives 127.
    const int32_t alpha = fadeStep_ * 255 / kToolTipFadeSteps;
    const HWND popup = GetWindow();
    const SIZE client = GetClientSize(popup);
    // A back buffer that cannot be made skips the frame.
    if (popup && memoryDc_.Get() && client.cx > 0 && client.cy > 0 &&
        fadeBuffer_.EnsureSize(memoryDc_.Get(), client.cx, client.cy)) {
        const HGDIOBJ previous = SelectObject(memoryDc_.Get(), fadeBuffer_.Get());
        Paint(memoryDc_.Get(), nullptr, false);
        POINT source = {0, 0};
        SIZE size = client;
        // The alpha format of 0 applies one opacity to the whole bitmap and ignores its per-pixel
        // alpha, which GDI drawing does not maintain.
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(alpha), 0};
        CallUpdateLayeredWindow(popup, nullptr, nullptr, &size, memoryDc_.Get(), &source, 0, &blend, ULW_ALPHA);
        // The buffer is deselected after each frame, since a bitmap still selected into a DC
        // cannot be deleted.
        SelectObject(memoryDc_.Get(), previous);
    }
    DrawShadows(alpha, true);
}

void ToolTipWindow::Position()
{
    // Layout runs first because the placement below depends on the popup's size.
    PerformLayout();
    const HWND popup = GetWindow();
    if (!popup)
        return;
    POINT pointer = {};
    GetCursorPos(&pointer);
    const RECT image = CursorImageRect(pointer);
    const SIZE size = GetWindowSize(popup);
    const POINT place = PlaceToolTip(size, image, GetPointWorkArea(pointer));
    SetWindowPos(popup, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
}

void ToolTipWindow::DestroyShadows()
{
    rightShadow_.Destroy();
    bottomShadow_.Destroy();
}

void ToolTipWindow::DrawShadows(int32_t alpha, bool redraw)
{
    // A negative alpha means the opacity of the last call, which lets WM_MOVE and WM_SIZE
    // reposition the shadows during a fade without knowing its step.
    if (alpha < 0)
        alpha = shadowAlpha_;
    if (!AreToolTipShadowsUsed() || alpha == 0 || !GetWindow()) {
        DestroyShadows();
        if (alpha >= 0)
            shadowAlpha_ = static_cast<uint8_t>(std::min(alpha, 255));
        return;
    }
    DrawShadow(rightShadow_, 0, redraw, alpha);
    DrawShadow(bottomShadow_, 1, redraw, alpha);
    // Stored only after both strips are drawn, because DrawShadow compares the new alpha with the
    // old one to decide on repainting.
    shadowAlpha_ = static_cast<uint8_t>(std::min(alpha, 255));
}

void ToolTipWindow::DrawShadow(WindowHolder& shadow, int32_t side, bool redraw, int32_t alpha)
{
    const HWND popup = GetWindow();
    if (!shadow.Get()) {
        const ATOM atom = g_dropShadowClass.Get();
        if (!atom || !CanUseLayeredWindows())
            return;
        if (!shadow.CreateWithAtom(atom, nullptr, popup, nullptr, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW, nullptr))
            return;
    }
    const bool visible = IsWindowShown(popup);
    const ToolTipShadowSide shadowSide = side == 0 ? ToolTipShadowSide::Right : ToolTipShadowSide::Bottom;
    RECT rect = ToolTipShadowRect(shadowSide, GetWindowScreenRect(popup));
    if (!visible) {
        // An empty size for an invisible popup guarantees a size change, and so a repaint, once
        // the popup is visible.
        rect.right = rect.left;
        rect.bottom = rect.top;
    }
    const SIZE oldSize = GetWindowSize(shadow.Get());
    const SIZE newSize = {rect.right - rect.left, rect.bottom - rect.top};
    const bool sizeChanged = oldSize.cx != newSize.cx || oldSize.cy != newSize.cy;
    SetWindowPos(shadow.Get(), nullptr, rect.left, rect.top, newSize.cx, newSize.cy,
        SWP_NOACTIVATE | SWP_NOZORDER | (sizeChanged ? 0 : SWP_NOSIZE));
    // A pure move skips this block, as a layered window keeps its pixels when it is moved.
    if (visible && (sizeChanged || redraw || alpha != shadowAlpha_) && newSize.cx > 0 && newSize.cy > 0) {
        void* bits = nullptr;
        win32::UniqueGdiObject bitmap(CreateDib(newSize.cx, newSize.cy, 32, &bits));
        MemoryDc dc;
        if (bitmap && dc.Create()) {
            FillToolTipShadow(shadowSide, newSize.cx, newSize.cy, static_cast<uint32_t*>(bits));
            const HGDIOBJ previous = SelectObject(dc.Get(), bitmap.get());
            POINT source = {0, 0};
            SIZE size = newSize;
            // Here the per-pixel alpha is multiplied by the overall opacity: a pixel of 113 at
            // opacity 127 ends up near 56, so the shadow fades along with the popup.
            BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(alpha), AC_SRC_ALPHA};
            CallUpdateLayeredWindow(shadow.Get(), nullptr, nullptr, &size, dc.Get(), &source, 0, &blend, ULW_ALPHA);
            SelectObject(dc.Get(), previous);
        }
    }
    // Showing comes last, so a new shadow already has its pixels and place when it appears.
    ShowWindowNoActivate(shadow.Get(), visible);
}

}  // namespace tesk
