/*
 * Builds a list of rows from the owner's shown items and opens it in a window of its own beside
 * the owner's box. The constructor makes only the element tree; Show then creates the window if
 * needed, lays it out, places it, may slide it open and unhides it, in that order. The slide
 * reveals a picture painted once, while a flag holds back layout. TrackMouse sends the index of
 * the row under the pointer to the owner, where the rows read it back when they paint.
 */
#include "tesk/controls/lists/DropDownPopupWindow.h"

#include "tesk/base/OsVersion.h"
#include "tesk/controls/lists/DropDown.h"
#include "tesk/controls/lists/DropDownItem.h"
#include "tesk/controls/lists/DropDownPopupItem.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/graphics/DibSection.h"
#include "tesk/core/graphics/GdiHolders.h"
#include "tesk/core/graphics/ScreenMetrics.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/FrameworkWindowClass.h"
#include "tesk/core/runtime/WindowUtilities.h"
#include "win32/UniqueHandle.h"
#include "win32/WindowDc.h"

#include <algorithm>
#include <new>

namespace tesk {

namespace {

FrameworkWindowClass g_popupWindowClass(L"__Tesk_WndClass_DropDownPopupWndClass", &WindowBaseWndProc, CS_PARENTDC);

// Placing and sliding: no activation, no z-order change and, since the
// window only moves where it was put, no WM_WINDOWPOSCHANGING.
constexpr UINT kMoveFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;

// One raw device pixel around the rows; rows get two beside and one above
// and below their item.
constexpr Dimension kListPadding {-1};
constexpr Dimension kRowHorizontalPadding {-2};
constexpr Dimension kRowVerticalPadding {-1};

bool AskSystemMenuAnimation()
{
    // Menus always slid open before Windows 2000 made it a setting.
    if (!IsWindows2000OrLater())
        return true;
    BOOL on = FALSE;
    // A failed query counts as animation on.
    if (!SystemParametersInfoW(SPI_GETMENUANIMATION, 0, &on, 0))
        return true;
    return on != FALSE;
}

void SleepBetweenFrames(DWORD milliseconds)
{
    Sleep(milliseconds);
}

// Holds replacements for the two system calls; a null member means the system's own call is used.
DropDownPopupPlatform g_platform;

bool IsMenuAnimationOn()
{
    return g_platform.isMenuAnimationOn ? g_platform.isMenuAnimationOn() : AskSystemMenuAnimation();
}

void WaitBetweenFrames(DWORD milliseconds)
{
    if (g_platform.waitBetweenFrames)
        g_platform.waitBetweenFrames(milliseconds);
    else
        SleepBetweenFrames(milliseconds);
}

// Gives null for an element of another type, which TrackMouse relies on while it climbs the tree.
DropDownPopupItem* AsPopupItem(Element* element)
{
    return static_cast<DropDownPopupItem*>(element->QueryType(DropDownPopupItem::GetClassTypeId()));
}

}  // namespace

void SetDropDownPopupPlatformForTesting(const DropDownPopupPlatform* platform)
{
    // The struct is copied, so the caller's need not outlive the call.
    g_platform = platform ? *platform : DropDownPopupPlatform {};
}

// Colours, direction and least width are read from the owner once, here. A failed allocation of
// the list leaves the popup empty, and one of a row leaves out just that row.
DropDownPopupWindow::DropDownPopupWindow(DropDown* owner) : owner_(owner)
{
    auto* list = new (std::nothrow) VerticalPanel;
    if (!list)
        return;
    list->SetBackgroundColor(owner->GetBackgroundColor());
    list->SetBorderColor(owner->GetBorderColor());
    list->SetInnerPaddingLeft(kListPadding);
    list->SetInnerPaddingTop(kListPadding);
    list->SetInnerPaddingRight(kListPadding);
    list->SetInnerPaddingBottom(kListPadding);
    list->SetLayoutDirection(
        owner->IsEffectivelyRightToLeft() ? kLayoutDirectionRightToLeft : kLayoutDirectionLeftToRight);
    // At least as wide as the drop-down's box.
    Rect box;
    owner->GetBoxRect(box);
    // A negative dimension means raw device pixels, so a box 150 wide passes -150 and is not
    // scaled a second time.
    list->SetMinWidth(Dimension(-std::max(box.Width(), 0)));
    // A successful AddChild takes over the list; after a failure it still belongs to this code and
    // is deleted here. The rows below follow the same rule.
    if (AddChild(list) != kErrorNone) {
        delete list;
        return;
    }
    for (int32_t i = 0; i < owner->GetItemCount(); ++i) {
        if (!DropDown::IsItemShown(owner->GetItem(i)))
            continue;
        // The row gets the item's index in the owner, not its place in the list: with item 0
        // hidden, the first row carries 1.
        auto* row = new (std::nothrow) DropDownPopupItem(owner, i);
        if (!row)
            continue;
        row->SetFillHorizontal(true);
        row->SetPaddingLeft(kRowHorizontalPadding);
        row->SetPaddingTop(kRowVerticalPadding);
        row->SetPaddingRight(kRowHorizontalPadding);
        row->SetPaddingBottom(kRowVerticalPadding);
        if (list->AddChild(row) != kErrorNone)
            delete row;
    }
}

DropDownPopupWindow::~DropDownPopupWindow()
{
    // Done in this destructor, while messages sent during the destruction can still reach this
    // class's overrides.
    DestroyHwnd();
}

TESK_DEFINE_ELEMENT_TYPE(DropDownPopupWindow, WindowBase);

void DropDownPopupWindow::OnHostWindowChanged()
{
    // The window is this tree's host once made; any other host than the
    // window or its owner means the window no longer belongs here.
    const HWND window = GetWindow();
    const HWND host = GetHostWindow();
    if (window && host != window && host != GetParentWindow(window)) {
        lastX_ = 0;
        lastY_ = 0;
        DestroyHwnd();
        return;
    }
    WindowBase::OnHostWindowChanged();
}

void DropDownPopupWindow::PerformLayout()
{
    if (!GetWindow())
        return;
    const RECT work = GetDefaultWorkArea();
    // The work area only limits the measuring; the window takes the size its content asks for.
    Measure(Size {std::max<int32_t>(0, work.right - work.left), std::max<int32_t>(0, work.bottom - work.top)});
    // Arrange sizes the window and lays out the client, which clears the
    // pending layout.
    Arrange(Rect(0, 0, GetDesiredWidth(), GetDesiredHeight()));
    PostFakeMouseMove();
}

LRESULT DropDownPopupWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    if (message == WM_SIZE && sliding_) {
        // Marks the message as dealt with, so that a frame 20 pixels high does not lay out a list
        // of 200 again.
        handled = true;
        return 0;
    }
    return WindowBase::HandleMessage(message, wParam, lParam, handled);
}

bool DropDownPopupWindow::CreatePopupWindow()
{
    const ATOM atom = g_popupWindowClass.Get();
    if (!atom)
        return false;
    // Topmost tool windows misbehave on the Windows 95 family.
    const DWORD extendedStyle = WS_EX_TOOLWINDOW | (IsWin9xPlatform() ? 0 : WS_EX_TOPMOST);
    // The owner's host window is passed as the parent, the one OnHostWindowChanged accepts besides
    // the window itself.
    return CreateFrameworkWindow(
        atom, owner_->GetHostWindow(), WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, extendedStyle);
}

void DropDownPopupWindow::Show()
{
    if (!GetWindow() && !CreatePopupWindow())
        return;
    const HWND window = GetWindow();
    if (!window)
        return;
    // Has to come before the size is read, as the layout is what sizes the window.
    PerformLayout();
    const SIZE size = GetWindowSize(window);
    const RECT work = GetWindowWorkArea(window);
    bool animate = IsMenuAnimationOn();

    Rect box;
    owner_->GetScreenBoxRect(box);
    // Right-to-left, the right edges of list and box line up instead of the left ones.
    const int32_t x = owner_->IsEffectivelyRightToLeft() ? box.right - size.cx : box.left;
    int32_t y = box.bottom;
    bool below = true;
    // With a work area of 0 to 1040 and a box of 1000 to 1024, a list 200 high does not fit below
    // and goes to 800. One of 1010 would start at -10, so it is moved to 0 and opens without
    // sliding.
    if (work.bottom < y + size.cy) {
        below = false;
        y = box.top - size.cy;
        if (y < work.top) {
            y = work.top;
            animate = false;
        }
    }
    SetWindowPos(window, nullptr, x, y, 0, 0, kMoveFlags | SWP_NOSIZE);
    const Rect placed(x, y, x + size.cx, y + size.cy);
    RECT overlap;
    // Rectangles that only share an edge do not intersect, so this holds only for a list moved
    // down to the top of the work area.
    if (IntersectRect(&overlap, &placed, &box))
        owner_->SetPopupCovers(true);

    if (animate)
        SlideOpen(x, y, size.cx, size.cy, below);
    // Also shows the list at its full size when the slide was skipped or gave up early.
    SetWindowHidden(false);
}

// Runs 10 frames with a wait of 10 milliseconds before each, about 100 in all, and returns only
// when the list is fully open.
void DropDownPopupWindow::SlideOpen(int32_t x, int32_t y, int32_t width, int32_t height, bool below)
{
    const HWND window = GetWindow();
    win32::WindowDc windowDc(window);
    if (!windowDc || width <= 0 || height <= 0)
        return;
    win32::UniqueMemoryDc memory(CreateCompatibleDC(windowDc.get()));
    DibSection picture(24);
    if (!memory || !picture.Create(memory.get(), width, height))
        return;
    // Declared after the picture and so destroyed first: the bitmap leaves the device context
    // before it is deleted.
    SelectObjectSaver select(memory.get(), picture.Get());
    // Painted once; the frames only copy rows of it.
    Paint(memory.get(), nullptr, false);
    // Must be set before the first resize, or that frame would cause a layout.
    sliding_ = true;
    SetWindowHidden(false);
    for (int32_t frame = 1; frame <= kSlideFrames; ++frame) {
        WaitBetweenFrames(kSlideFrameMilliseconds);
        // The last frame gives exactly the full height, so the window ends at the size it was laid
        // out with.
        const int32_t shown = MulDiv(height, frame, kSlideFrames);
        // Below, the list grows down with its lower part first; above, it
        // grows up with its top part first.
        SetWindowPos(window, nullptr, x, below ? y : y + height - shown, width, shown, kMoveFlags);
        // With 50 of 200 rows shown, the copy starts at row 150 below the box and at row 0 above
        // it.
        BitBlt(windowDc.get(), 0, 0, width, shown, memory.get(), 0, below ? height - shown : 0, SRCCOPY);
    }
    sliding_ = false;
}

bool DropDownPopupWindow::TrackMouse(Point point)
{
    const HWND window = GetWindow();
    const bool inside = window && WindowFromPoint(point) == window;
    if ((inside && point.x != lastX_) || point.y != lastY_) {
        lastX_ = point.x;
        lastY_ = point.y;
        // The hit may lie deep inside a row, so the search climbs to the row itself; when none is
        // found, the highlight stays as it was.
        for (Element* element = HitTest(point); element; element = element->GetParent()) {
            if (DropDownPopupItem* row = AsPopupItem(element)) {
                owner_->SetHighlightedIndex(row->GetItemIndex());
                break;
            }
        }
    }
    return inside;
}

}  // namespace tesk
