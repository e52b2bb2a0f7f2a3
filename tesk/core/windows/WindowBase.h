#pragma once

// The element that owns a native window and is the root of an element tree:
// it turns the window's messages into element events, runs the layout pass
// and the double-buffered painting pass, and keeps the tree's focus and mouse
// capture in step with the native ones. Concrete windows derive from it and
// create their window with CreateFrameworkWindow. UI thread only.

#include "tesk/base/WideString.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/SingleChildPanel.h"
#include "tesk/core/graphics/DibSection.h"
#include "tesk/core/runtime/WindowHolder.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

class ChildHwnd;
class DragDropProxy;

// Modifier set: Ctrl 1, Shift 2, Alt 4, a Windows key 8.
int32_t GetModifierKeys();
// Mouse-button set: left 1, right 2, middle 4.
int32_t GetMouseButtons();
// From the MK_ flags of a mouse message or an OLE key state.
int32_t MouseButtonsFromKeyState(DWORD keyState);
int32_t ModifierKeysFromKeyState(DWORD keyState);

class WindowBase : public SingleChildPanel {
public:
    WindowBase();
    // Leaves the window list and destroys a window still held, after cutting
    // the window off from this object.
    ~WindowBase() override;

    TESK_DECLARE_ELEMENT_TYPE(WindowBase);
    TESK_DECLARE_ELEMENT_PROPERTIES(WindowBase);

    void Measure(Size available) override;
    // Places the native window; the client area is laid out when the
    // outermost Arrange ends.
    void Arrange(const Rect& rect) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    // Client coordinates.
    void Invalidate(const Rect* rect) override;
    // The point in the parent window's client coordinates (screen for a
    // top-level window).
    Element* HitTest(Point point) override;
    void MapPointFromChild(Point* point) override;
    // Always refused: a window is the root of its tree.
    int32_t SetParent(Element* parent) override;
    void OnHostWindowChanged() override;
    HWND GetOwnHwnd() const override;
    bool OnVisibleChanging(bool visible) override;
    // Only un-collapsing is accepted.
    bool OnCollapsedChanging(bool collapsed) override;

    virtual bool CanHostChildHwnds() const;
    // Sizes and places the window, then calls Arrange or LayoutClient.
    virtual void PerformLayout() = 0;
    virtual void OnWindowCreated();
    // Once per created window, from a posted message.
    virtual void OnAfterInitialized();
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    // Fonts, layout and repaint after a change of the system settings.
    virtual void OnSettingsChanged();

    HWND GetWindow() const { return window_.Get(); }
    // Posts one layout message until it is handled.
    void RequestLayout();
    bool IsLayoutPending() const { return layoutPending_; }
    void LayoutClient();
    void PostFakeMouseMove();
    void SetFocusElement(Element* element);
    // The native focus comes to this window and the focus element stays as
    // it is: neither this window's WM_SETFOCUS nor the WM_KILLFOCUS of the
    // window that had the focus picks another one.
    void TakeNativeFocus();
    void SetCapture();
    // Releases the native capture only while this window holds it.
    void ReleaseCapture();
    void SendCommand(int32_t id);
    bool IsWindowHidden() const;
    void SetWindowHidden(bool hidden);
    void LoadAcceleratorTable();
    HACCEL GetAcceleratorTable() const { return acceleratorTable_; }
    // Destroys the window the way WM_DESTROY would have left it: the drop
    // target is revoked, then the tree loses its host window.
    void DestroyHwnd();

    // Drag and drop. The element operations of the same names stay visible.
    using SingleChildPanel::OnDragOver;
    using SingleChildPanel::OnDrop;
    // Makes the window an OLE drop target; a window whose registration fails
    // (OLE not initialised on the thread) simply takes no drops.
    void RegisterDropTarget();
    void ReleaseDropTarget();
    DragDropProxy* GetDropProxy() const { return dropProxy_; }
    // The effect for a drag at the screen point: the element under it (the
    // capture does not matter) becomes the drop target. Allowed effects 0
    // stand for copy, move, link and scroll; the answer never exceeds them.
    DWORD OnDragOver(IDataObject* data, DWORD allowedEffects, int32_t modifiers, int32_t buttons, Point screenPoint);
    // The drop goes to the element DragOver would find; the drag then leaves
    // the drop-target chain.
    DWORD OnDrop(IDataObject* data, int32_t modifiers, int32_t buttons, DWORD allowedEffects, Point screenPoint);
    void ClearDropTargetElement();
    // Through the window's proxy; 0 without a data object or proxy.
    DWORD DoDragDrop(IDataObject* data, int32_t buttons, DWORD allowedEffects);
    // Waits with the mouse captured until the mouse leaves the system's drag
    // rectangle, then drags what the element offers.
    void RunDragDetectLoop(int32_t buttons, Element* element);

    // Painting of one rectangle through the back buffer into the paint DC.
    void PaintRect(HDC dc, SIZE clientSize, const RECT& rect);
    // Mouse routing; points in client coordinates unless named screen points.
    // The Route names keep apart the window's handling of a native message
    // from the element events of the same names that the window receives as
    // the root of its tree.
    Element* HitTestClient(Point point);
    Element* FindMouseTarget(Point point);
    bool OnSetCursor(Point screenPoint);
    void RouteMouseMove(Point screenPoint);
    void RouteMouseLeave();
    void RouteButtonDown(int32_t button);
    void RouteButtonUp(int32_t button);
    void RouteButtonDoubleClick(int32_t button);
    void RouteMouseWheel(int32_t delta);
    void OnFakeMouseMove();
    void InitKeyboardCues();
    // Keyboard navigation, before the message is dispatched.
    bool HandleNavigationKey(MSG* message);
    void MoveFocus(bool backwards);
    bool SwitchTab(bool backwards);
    void PressDefaultButton();
    bool HandleAccessKey(wchar_t character);

    int32_t GetOverrideCursor() const { return overrideCursor_; }
    int32_t SetOverrideCursor(int32_t cursor);
    const wchar_t* GetAcceleratorTableId() const { return acceleratorTableId_.CStr(); }
    int32_t SetAcceleratorTableId(const wchar_t* id);
    int32_t GetEscapeKeyAction() const { return escapeKeyAction_; }
    int32_t SetEscapeKeyAction(int32_t action);

    int32_t GetSavedFocusChildId() const { return savedFocusChildId_; }

protected:
    // Creates the window with the class atom (no title, no menu) and this
    // object as the creation parameter, then makes it the tree's host window.
    bool CreateFrameworkWindow(ATOM atom, HWND parentOrOwner, DWORD style, DWORD extendedStyle);

    void OnDestroy();
    void OnMove();
    void OnSize();
    void OnActivate(WORD state);
    void OnSetFocus(Element* element);
    void OnKillFocus();
    void OnPaint();
    LRESULT OnCommand(WORD code, WORD id, LPARAM control, bool& handled);
    void OnCaptureChanged();

private:
    // RevokeDragDrop while the window handle is still known.
    void RevokeDropTarget();

    friend LRESULT CALLBACK WindowBaseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // A hosted control's focus and capture messages are the window's own.
    friend class ChildHwnd;

    // The paint DC's rectangles of an update region, or its paint rectangle.
    void PaintUpdateRegion(HDC dc, HRGN region, const RECT& paintRect);
    // Realises the application palette in a screen DC and repaints.
    void PaintOnPalette();

    WindowHolder window_;
    int32_t overrideCursor_ = 0;
    WideString acceleratorTableId_;
    int32_t escapeKeyAction_ = 2;  // Cancel
    HACCEL acceleratorTable_ = nullptr;
    DibSection backBuffer_ {24};
    int32_t arrangeDepth_ = 0;
    bool layoutPending_ = false;
    int32_t captureGuard_ = 0;
    int32_t focusGuard_ = 0;
    int32_t wheelGuard_ = 0;
    int32_t savedFocusChildId_ = 0;
    bool mouseLeaveTracking_ = false;
    DragDropProxy* dropProxy_ = nullptr;  // one reference; registered as the window's drop target
};

LRESULT CALLBACK WindowBaseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The registered messages of framework windows.
UINT GetLayoutMessage();
UINT GetDetectDragMessage();
UINT GetFakeMouseMoveMessage();
UINT GetAfterInitializedMessage();

// Every live window, oldest first; null entries never occur.
int32_t GetWindowBaseCount();
WindowBase* GetWindowBaseAt(int32_t index);
// OnSettingsChanged on every live window.
void NotifyWindowsSettingsChanged();
// WM_COMMAND from a hosted control goes to the object in the control's
// user data (the controls layer's ChildHwnd), through the handler that layer
// installs; without one the command is not handled.
using ChildControlCommandHandler = LRESULT (*)(LONG_PTR controlUserData, WORD code, bool& handled);
void SetChildControlCommandHandler(ChildControlCommandHandler handler);

// A framework window's own answer; false for other windows.
bool CanHostChildHwnds(HWND window);
// The framework window whose tree owns the window (a framework window or a
// control hosted in one); null otherwise.
WindowBase* GetWindowBaseOfHwnd(HWND window);

// The framework's pre-translation of a queued message with the active window
// (F6, accelerators, Tab, Enter, Escape, access keys and the wheel); true when
// it consumed the message. Windows outside the framework pass untouched.
bool PreTranslateWindowMessageCore(HWND activeWindow, MSG* message);
// Whether access keys are underlined and focus rectangles drawn in the window.
bool AreAcceleratorsShown(HWND window);
bool AreFocusRectsShown(HWND window);

}  // namespace tesk
