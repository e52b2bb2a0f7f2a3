#pragma once

// The native windows of one hosted control: a private wrapper window, a child
// of the framework window, and the control inside it. The wrapper covers only
// the part of the element that its clipping ancestors show, and the control is
// shifted inside it, so a hosted control is clipped like a painted element.
// The control is subclassed so that its mouse, focus and capture messages also
// reach the framework window, carries an OLE drop target that forwards to the
// framework's drag and drop, and follows the element's enabled state,
// visibility and font. UI thread only.
//
// The link from the control back to this object is a window property of our
// own: the control's user data belongs to the control's class.

#include "tesk/base/WideString.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/runtime/Geometry.h"
#include "tesk/core/runtime/WindowHolder.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

class ChildHwndDropTargetProxy;
class Element;
class WindowBase;

class ChildHwnd {
public:
    explicit ChildHwnd(const wchar_t* controlClassName);
    virtual ~ChildHwnd();
    ChildHwnd(const ChildHwnd&) = delete;
    ChildHwnd& operator=(const ChildHwnd&) = delete;

    virtual Element* GetOwnerElement() const = 0;
    // A WM_COMMAND or WM_NOTIFY of the control, through the wrapper.
    virtual LRESULT OnCommand(WORD code, bool& handled);
    virtual LRESULT OnNotify(NMHDR* header, bool& handled);
    // Every message of the control before its own procedure.
    virtual LRESULT FilterControlMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT HandleWrapperMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    // Enabled state, visibility and font, once per created control.
    virtual void SyncState();
    virtual uint32_t GetControlStyle() const;
    virtual HWND CreateControlWindow(HWND wrapper);
    virtual void DestroyControlWindow(HWND control);
    // In the wrapper's client coordinates; true when the control moved.
    virtual bool SetControlBounds(HWND control, const Rect& rect);

    // (Re)creates both windows for the owner's current host window, or
    // destroys them when the owner cannot have any there.
    void CreateWindows();
    void DestroyWindows();
    // The target in the coordinates of the owner's bounds.
    void SetBounds(const Rect& target);
    void SyncEnabled();
    void SyncVisibility();
    void SyncFont();
    void InvalidateControl();
    WindowBase* GetHostWindow() const;

    HWND GetWrapperWindow() const { return wrapper_.Get(); }
    HWND GetControlWindow() const { return control_.Get(); }
    uint16_t GetControlId() const { return controlId_; }
    const wchar_t* GetControlClassName() const { return controlClassName_.CStr(); }
    // The font last given to the control (null before).
    HFONT GetFontHandle() const { return font_.GetHandle(); }
    bool HasDropTarget() const { return dropTarget_ != nullptr; }

    // The object whose control the window is; null for any other window.
    static ChildHwnd* FromControl(HWND window);

    // The subclass procedure of the control and the wrapper class's procedure.
    static LRESULT CALLBACK ControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK WrapperProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    // The control's input passed on to the host window.
    void ObserveControlMessage(UINT message);
    void ReleaseDropTarget();
    // Once the wrapper stops taking input: the native focus, when it is in
    // here, goes to the host window.
    void GiveUpNativeFocus();
    // Lets go of both windows; the one being destroyed already (from its own
    // WM_DESTROY) is neither destroyed again nor, when it is the wrapper, is
    // its control, which goes with it.
    void ForgetWindows(HWND beingDestroyed);

    WindowHolder wrapper_;
    WindowHolder control_;
    WNDPROC previousProcedure_ = nullptr;
    uint16_t controlId_;  // the wrapper's child-window id, NextChildHwndId
    bool mouseLeaveTracking_ = false;
    WideString controlClassName_;
    FontRef font_;
    ChildHwndDropTargetProxy* dropTarget_ = nullptr;  // one reference; registered on the control
};

}  // namespace tesk
