/*
 * Ties a native window to the element tree that it roots. A derived class creates the handle
 * through CreateFrameworkWindow, which records the owner and then gives the tree its host window;
 * OnHostWindowChanged resets the per-window state and registers the drop target. Layout requests
 * are posted as one message while layoutPending_ is set, and LayoutClient measures and arranges
 * the child and clears the flag. Focus and capture calls raise a guard counter while the system
 * sends its messages. Teardown has a fixed order: revoke the drop target while the handle is
 * known, cut the handle off from the object, then destroy it.
 */
#include "tesk/core/windows/WindowBase.h"

#include "tesk/base/OsVersion.h"
#include "tesk/base/TextFunctions.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/elements/RootWindowHooks.h"
#include "tesk/core/graphics/DrawingPrimitives.h"
#include "tesk/core/graphics/RoundedRect.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/FrameworkWindowClass.h"
#include "tesk/core/runtime/ResourceLocation.h"
#include "tesk/core/runtime/TeskGlobalObject.h"
#include "tesk/core/runtime/WindowUtilities.h"
#include "win32/UniqueHandle.h"

#include <algorithm>
#include <cstddef>

namespace tesk {

namespace {

using KnownButtonAdapter = EnumAdapter<kKnownButtonNames>;

const PropertyEntry kWindowBaseProperties[] = {
    MakeProperty<CursorAdapter, &WindowBase::SetOverrideCursor, &WindowBase::GetOverrideCursor>(L"OverrideCursor"),
    MakeProperty<TextAdapter, &WindowBase::SetAcceleratorTableId, &WindowBase::GetAcceleratorTableId>(
        L"AcceleratorTableId"),
    MakeProperty<KnownButtonAdapter, &WindowBase::SetEscapeKeyAction, &WindowBase::GetEscapeKeyAction>(
        L"EscapeKeyAction"),
};
constexpr PropertyTable kWindowBasePropertyTable = MakePropertyTable(kWindowBaseProperties);

// Users of these ids test them for 0 before posting, because message 0 is WM_NULL: the post would
// succeed and do nothing.
FrameworkWindowMessage g_layoutMessage(L"__Tesk_WindowMessage_LayoutMessage");
FrameworkWindowMessage g_detectDragMessage(L"__Tesk_WindowMessage_DetectDragMessage");
FrameworkWindowMessage g_fakeMouseMoveMessage(L"__Tesk_WindowMessage_FakeMouseMoveMessage");
FrameworkWindowMessage g_afterInitializedMessage(L"__Tesk_WindowMessage_AfterInitializedMessage");

// Holds plain pointers to the live windows. The WindowBase constructor appends and the destructor
// removes, so an entry is valid as long as it is in the list.
struct WindowList {
    WindowList() noexcept = default;
    ~WindowList() { windows.FreeStorage(); }
    PointerArray windows;
};

TeskGlobalObject<WindowList> g_windowList;

int32_t GetParentRefusedError()
{
    static int32_t code = 0;
    return KeptErrorMessageCode(code, L"'WindowBase' elements cannot be children of other elements.");
}

// Precondition: the element is a WindowBase, since the result of QueryType is dereferenced without
// a test. The hooks below rely on being called with elements of the registered windowTypeId.
WindowBase& AsWindow(Element& window)
{
    return *static_cast<WindowBase*>(window.QueryType(WindowBase::GetClassTypeId()));
}

// Makes WindowBase the window class that element trees ask for layout,
// focus and capture.
void InstallWindowBaseHooks()
{
    // The constructor calls this for each window; once the type id is in place, later calls change
    // nothing.
    if (GetRootWindowHooks().windowTypeId == WindowBase::GetClassTypeId())
        return;
    RootWindowHooks hooks;
    hooks.windowTypeId = WindowBase::GetClassTypeId();
    hooks.requestLayout = [](Element& window) { AsWindow(window).RequestLayout(); };
    hooks.postFakeMouseMove = [](Element& window) { AsWindow(window).PostFakeMouseMove(); };
    hooks.setFocusElement = [](Element& window, Element* focus) { AsWindow(window).SetFocusElement(focus); };
    hooks.setCapture = [](Element& window) { AsWindow(window).SetCapture(); };
    hooks.releaseCapture = [](Element& window) { AsWindow(window).ReleaseCapture(); };
    InstallRootWindowHooks(hooks);
}

// SetFocus, SetCapture and ReleaseCapture send their messages before they return, so the counter
// is up while those handlers run. A count instead of a flag lets calls nest: an inner call takes
// it from 1 to 2 and back to 1, and the outer one is still guarded.
class GuardRaiser {
public:
    explicit GuardRaiser(int32_t& guard) : guard_(guard) { ++guard_; }
    ~GuardRaiser() { --guard_; }
    GuardRaiser(const GuardRaiser&) = delete;
    GuardRaiser& operator=(const GuardRaiser&) = delete;

private:
    int32_t& guard_;
};

}  // namespace

// Callers take a null result to mean that the element is not a framework window.
WindowBase* Element::AsWindowBase()
{
    return static_cast<WindowBase*>(QueryType(WindowBase::GetClassTypeId()));
}

int32_t GetModifierKeys()
{
    int32_t modifiers = 0;
    // GetKeyState reports a held key in the sign bit and a toggled key in the lowest bit, so the
    // test must be for a negative value, not for nonzero. Ctrl and Shift held together give 1 | 2
    // = 3.
    if (GetKeyState(VK_CONTROL) < 0)
        modifiers |= 1;
    if (GetKeyState(VK_SHIFT) < 0)
        modifiers |= 2;
    if (GetKeyState(VK_MENU) < 0)
        modifiers |= 4;
    if (GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0)
        modifiers |= 8;
    return modifiers;
}

WindowBase::WindowBase()
{
#if !defined(_WIN64)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    // Adding, moving or resizing a member breaks the 32-bit build here. The last member shows the
    // sum: dropProxy_ at 232 plus a pointer of 4 bytes makes 236.
    static_assert(offsetof(WindowBase, window_) == 172, "32-bit layout: after SingleChildPanel");
    static_assert(offsetof(WindowBase, acceleratorTable_) == 188, "32-bit layout");
    static_assert(offsetof(WindowBase, backBuffer_) == 192, "32-bit layout");
    static_assert(offsetof(WindowBase, arrangeDepth_) == 204, "32-bit layout");
    static_assert(offsetof(WindowBase, savedFocusChildId_) == 224, "32-bit layout");
    static_assert(offsetof(WindowBase, dropProxy_) == 232, "32-bit layout");
    static_assert(sizeof(WindowBase) == 236, "32-bit layout");
#pragma GCC diagnostic pop
#endif
    InstallWindowBaseHooks();
    // The object is listed before it has a native window, and before the derived constructor has
    // run, so code that walks the list must expect a null handle.
    g_windowList.Get().windows.Append(this);
}

WindowBase::~WindowBase()
{
    // The window is cut off below before it is destroyed, so WM_DESTROY never
    // reaches OnDestroy: revoke here, while the handle is still known, or OLE
    // would keep the proxy registered for a dead window.
    RevokeDropTarget();
    // Must follow the revocation: RevokeDropTarget does nothing once dropProxy_ is null.
    ReleaseDropTarget();
    g_windowList.Get().windows.Remove(this);
    backBuffer_.Delete();
    acceleratorTableId_.Clear();
    acceleratorTable_ = nullptr;
    // The messages that destroying the window sends would reach an object
    // whose subclass parts are gone: cut the window off first.
    if (const HWND window = window_.Get()) {
        SetWindowUserData(window, 0);
        SetOwningElement(window, nullptr);
    }
    window_.Destroy();
}

TESK_DEFINE_ELEMENT_TYPE(WindowBase, SingleChildPanel);
TESK_DEFINE_ELEMENT_PROPERTIES(WindowBase, SingleChildPanel, kWindowBasePropertyTable);

int32_t WindowBase::SetOverrideCursor(int32_t cursor)
{
    overrideCursor_ = cursor;
    return kErrorNone;
}

int32_t WindowBase::SetAcceleratorTableId(const wchar_t* id)
{
    // An equal id returns before the load, so setting the same text again does not retry a load
    // that found no table.
    if (StrEquals(id, acceleratorTableId_.CStr()))
        return kErrorNone;
    if (!acceleratorTableId_.Assign(id))
        return kErrorOutOfMemory;
    LoadAcceleratorTable();
    return kErrorNone;
}

int32_t WindowBase::SetEscapeKeyAction(int32_t action)
{
    escapeKeyAction_ = action;
    return kErrorNone;
}

// The limits apply to the client area and the frame is added afterwards. With 500 available, a
// frame of 16 and a maximum of 400, the child is offered min(484, 400) = 400; if it wants 300 and
// the minimum is 350, the window asks for 350 + 16 = 366. Where the minimum exceeds the maximum,
// the maximum wins. The saturating operations keep extreme sizes from wrapping round.
void WindowBase::Measure(Size available)
{
    const SIZE frame = GetWindowFrameSize(window_.Get());
    const int32_t maxWidth = GetMaxWidth().ToPixels();
    const int32_t maxHeight = GetMaxHeight().ToPixels();
    Size childAvailable {0, 0};
    // A collapsed window still measures its child, with 0 by 0, but the minimum size and the frame
    // continue to count in the result.
    if (!HasFlag(kFlagEffectivelyCollapsed)) {
        childAvailable.width = std::max(std::min(SaturatingSubtract(available.width, frame.cx), maxWidth), 0);
        childAvailable.height = std::max(std::min(SaturatingSubtract(available.height, frame.cy), maxHeight), 0);
    }
    Element* child = GetSingleChild();
    if (child)
        child->Measure(childAvailable);
    const int32_t childWidth = child ? child->GetDesiredWidth() : 0;
    const int32_t childHeight = child ? child->GetDesiredHeight() : 0;
    const int32_t width = std::min(maxWidth, std::max(childWidth, GetMinWidth().ToPixels()));
    const int32_t height = std::min(maxHeight, std::max(childHeight, GetMinHeight().ToPixels()));
    SetDesiredSize(SaturatingAdd(width, frame.cx), SaturatingAdd(height, frame.cy));
}

void WindowBase::Arrange(const Rect& rect)
{
    Rect bounds = rect;
    bounds.Normalize();
    Element::Arrange(bounds);
    // SetWindowPos sends its size and move messages before it returns. If a handler arranges
    // again, the depth goes to 2 and back to 1, so the client is laid out when the outer call
    // brings it to 0.
    ++arrangeDepth_;
    if (const HWND window = window_.Get()) {
        SetWindowPos(
            window, nullptr, bounds.left, bounds.top, bounds.Width(), bounds.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
        // WS_CAPTION is the two bits WS_BORDER and WS_DLGFRAME; a window with either of them gets
        // no rounded region here.
        if (GetRoundedCorners() && (GetWindowStyle(window) & WS_CAPTION) == 0) {
            // The size is read back because the window may have adjusted the one requested while
            // handling SetWindowPos. The region starts at 0, 0 since it is relative to the
            // window's own corner.
            const SIZE size = GetWindowSize(window);
            win32::UniqueGdiObject region(CreateRoundedRectRegion(RECT {0, 0, size.cx, size.cy}));
            // The system owns the region once SetWindowRgn took it.
            if (region && SetWindowRgn(window, static_cast<HRGN>(region.get()), TRUE))
                region.release();
        }
    }
    --arrangeDepth_;
    if (arrangeDepth_ == 0)
        LayoutClient();
}

void WindowBase::Invalidate(const Rect* rect)
{
    if (const HWND window = window_.Get())
        InvalidateWindowRect(window, rect);
}

void WindowBase::MapPointFromChild(Point* point)
{
    if (const HWND window = window_.Get())
        MapWindowPoints(window, GetParentOfChild(window), point, 1);
}

int32_t WindowBase::SetParent(Element*)
{
    return GetParentRefusedError();
}

void WindowBase::OnHostWindowChanged()
{
    const HWND window = window_.Get();
    if (Element* child = GetSingleChild())
        child->SetHostWindow(window);
    // These belong to the previous handle. A layout message posted to a destroyed window never
    // arrives, so a layoutPending_ left true would make RequestLayout ignore each request for the
    // new one.
    captureGuard_ = 0;
    focusGuard_ = 0;
    wheelGuard_ = 0;
    mouseLeaveTracking_ = false;
    layoutPending_ = false;
    if (!window) {
        ReleaseDropTarget();
        return;
    }
    InitKeyboardCues();
    RegisterDropTarget();
    OnWindowCreated();
    // Posted rather than called, so it is handled from the message loop and not in the middle of
    // creating the window.
    if (const UINT message = GetAfterInitializedMessage())
        PostMessageW(window, message, 0, reinterpret_cast<LPARAM>(this));
}

HWND WindowBase::GetOwnHwnd() const
{
    return window_.Get();
}

bool WindowBase::OnVisibleChanging(bool)
{
    return true;
}

bool WindowBase::OnCollapsedChanging(bool collapsed)
{
    return !collapsed;
}

bool WindowBase::CanHostChildHwnds() const
{
    return true;
}

void WindowBase::OnWindowCreated() {}

void WindowBase::OnAfterInitialized() {}

// Fonts come first because they change the sizes that the layout measures; the repaint then shows
// the new arrangement.
void WindowBase::OnSettingsChanged()
{
    OnFontChanged();
    PerformLayout();
    Invalidate(nullptr);
}

bool WindowBase::CreateFrameworkWindow(ATOM atom, HWND parentOrOwner, DWORD style, DWORD extendedStyle)
{
    if (!window_.CreateWithAtom(atom, nullptr, parentOrOwner, nullptr, style, extendedStyle, this))
        return false;
    // The owner is recorded before the tree hears of the window, so a lookup by handle made while
    // the elements react already finds this object.
    SetOwningElement(window_.Get(), this);
    SetHostWindow(window_.Get());
    return true;
}

void WindowBase::DestroyHwnd()
{
    // Once detached, WM_DESTROY finds no handle to revoke.
    RevokeDropTarget();
    // From here GetWindow returns null, so OnHostWindowChanged takes its branch without a window
    // and lets go of the drop proxy. A second call, or the destructor, finds nothing left to
    // destroy.
    const HWND window = window_.Detach();
    if (!window)
        return;
    SetOwningElement(window, nullptr);
    SetHostWindow(nullptr);
    // The handle was given up before the tree reacted, and it may already be gone by now.
    if (IsWindow(window))
        DestroyWindow(window);
}

void WindowBase::RequestLayout()
{
    const HWND window = window_.Get();
    // Several requests before the message is handled cost one post: the first sets the flag and
    // the others return here.
    if (!window || layoutPending_)
        return;
    const UINT message = GetLayoutMessage();
    // A message that cannot be posted must not hold painting back for good.
    layoutPending_ = message != 0 && PostMessageW(window, message, 0, 0);
}

void WindowBase::LayoutClient()
{
    if (Element* child = GetSingleChild()) {
        const SIZE clientSize = GetClientSize(window_.Get());
        child->Measure(Size {clientSize.cx, clientSize.cy});
        child->Arrange(Rect(0, 0, clientSize.cx, clientSize.cy));
    }
    // Cleared after the child's pass: a request the child makes while the flag is still up posts
    // nothing and counts as met by this pass.
    layoutPending_ = false;
    // The layout may have put another element under a pointer that has not moved, and the system
    // sends no real mouse move for that.
    Element::PostFakeMouseMove();
    Invalidate(nullptr);
}

void WindowBase::PostFakeMouseMove()
{
    const HWND window = window_.Get();
    if (window && IsWindowEnabled(window) && IsWindowVisible(window)) {
        if (const UINT message = GetFakeMouseMoveMessage())
            PostMessageW(window, message, 0, 0);
    }
}

// A hidden or disabled element is refused and the focus stays where it was. Null clears the focus
// element without touching the native focus.
void WindowBase::SetFocusElement(Element* element)
{
    if (element && !element->IsShownAndEnabled())
        return;
    if (element) {
        if (const HWND own = element->GetOwnHwnd())
            ::SetFocus(own);
        else
            TakeNativeFocus();
    }
    // Comes last because the messages of the native focus change are handled before SetFocus
    // returns; whatever they choose, the requested element is the final one.
    tesk::SetFocusElement(element);
}

void WindowBase::TakeNativeFocus()
{
    if (const HWND window = window_.Get()) {
        GuardRaiser guard(focusGuard_);
        ::SetFocus(window);
    }
}

void WindowBase::SetCapture()
{
    if (const HWND window = window_.Get()) {
        GuardRaiser guard(captureGuard_);
        ::SetCapture(window);
    }
}

void WindowBase::ReleaseCapture()
{
    // When another window took the capture (the element hears of it through
    // WM_CAPTURECHANGED), releasing would take it from that window.
    const HWND window = window_.Get();
    if (!window || GetCapture() != window)
        return;
    GuardRaiser guard(captureGuard_);
    ::ReleaseCapture();
}

void WindowBase::SendCommand(int32_t id)
{
    // The high word of wParam and lParam are 0, the form of a menu command. Ids are cut to 16
    // bits: 0x10005 arrives as 5.
    if (const HWND window = window_.Get())
        SendMessageW(window, WM_COMMAND, LOWORD(id), 0);
}

bool WindowBase::IsWindowHidden() const
{
    return !IsWindowShown(window_.Get());
}

void WindowBase::SetWindowHidden(bool hidden)
{
    const HWND window = window_.Get();
    // SW_SHOWNA shows the window without activating it, so the user's current window keeps the
    // focus.
    if (window && hidden != IsWindowHidden())
        ShowWindow(window, hidden ? SW_HIDE : SW_SHOWNA);
}

void WindowBase::LoadAcceleratorTable()
{
    // Tables loaded from a module's resources are freed with the module.
    acceleratorTable_ = nullptr;
    // Past this point a failed lookup leaves the null set above, so a wrong id means no
    // accelerators, not those of the previous id.
    if (acceleratorTableId_.IsEmpty())
        return;
    const ResourceLocation location(acceleratorTableId_.CStr());
    // Tables named by a file path are not loaded: a file holds no accelerator resource.
    if (location.IsValid() && !location.GetName().IsEmpty() && location.GetModule())
        acceleratorTable_ = LoadAcceleratorsW(location.GetModule(), location.GetName().CStr());
}

void WindowBase::InitKeyboardCues()
{
    const HWND window = window_.Get();
    // UIS_INITIALIZE lets the system decide from the last input, mouse or keyboard, whether the
    // cues start hidden. The message exists since Windows 2000.
    if (window && IsWindows2000OrLater())
        SendMessageW(window, WM_CHANGEUISTATE, UIS_INITIALIZE, 0);
}

UINT GetLayoutMessage()
{
    return g_layoutMessage.Get();
}

UINT GetDetectDragMessage()
{
    return g_detectDragMessage.Get();
}

UINT GetFakeMouseMoveMessage()
{
    return g_fakeMouseMoveMessage.Get();
}

UINT GetAfterInitializedMessage()
{
    return g_afterInitializedMessage.Get();
}

int32_t GetWindowBaseCount()
{
    // Asking for the count must not depend on the list having been constructed; without it there
    // are no windows to report.
    return g_windowList.IsConstructed() ? g_windowList.Get().windows.GetCount() : 0;
}

WindowBase* GetWindowBaseAt(int32_t index)
{
    return g_windowList.IsConstructed() ? static_cast<WindowBase*>(g_windowList.Get().windows.At(index)) : nullptr;
}

void NotifyWindowsSettingsChanged()
{
    if (!g_windowList.IsConstructed())
        return;
    // A window may close (and leave the list) while it refreshes: walk a copy
    // and skip windows that are gone.
    const PointerArray snapshot(g_windowList.Get().windows);
    // Windows created during the walk are not in the copy and are not notified by it.
    for (int32_t i = 0; i < snapshot.GetCount(); ++i) {
        auto* window = static_cast<WindowBase*>(snapshot.At(i));
        if (g_windowList.Get().windows.IndexOf(window) >= 0)
            window->OnSettingsChanged();
    }
}

bool CanHostChildHwnds(HWND window)
{
    // The owner and the user data lead to objects that are used on this thread alone, so a window
    // of another thread or process is turned away before they are read.
    if (!window || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId())
        return false;
    // Only a framework window's user data is known to be one of ours: it
    // owns itself as its owning element.
    auto* owner = GetOwningElement(window);
    // For a hosted control the owner is an ordinary element, so base is null and the answer is
    // false.
    WindowBase* base = owner ? owner->AsWindowBase() : nullptr;
    if (!base || reinterpret_cast<LONG_PTR>(base) != GetWindowUserData(window))
        return false;
    return base->CanHostChildHwnds();
}

WindowBase* GetWindowBaseOfHwnd(HWND window)
{
    Element* owner = GetOwningElement(window);
    // Climbs to the root, so unlike CanHostChildHwnds it also resolves a hosted control to the
    // window around it. An element whose root is no window gives null.
    return owner ? owner->GetRoot()->AsWindowBase() : nullptr;
}

}  // namespace tesk
