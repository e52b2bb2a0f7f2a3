#pragma once

// The top-level window element of markup: title, icons, caption buttons and
// system menu, a menu bar, resizing with an optional gripper, always-on-top,
// whole-window opacity, the first size and position (measured content,
// preferred size, centred in the work area or the rectangle saved in the
// registry) and the closing protocol with its result code. UI thread only.

#include "tesk/base/WideString.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/ImageSource.h"
#include "tesk/core/graphics/IconHandle.h"
#include "tesk/core/runtime/Dimension.h"
#include "tesk/core/windows/WindowBase.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

enum TitleBarStyle : int32_t {
    kTitleBarNone = 0,
    kTitleBarStandard = 1,
    kTitleBarTool = 2,
};

enum WindowShowMode : int32_t {
    kShowModeNotShown = 0,
    kShowModeModal = 1,
    kShowModeModeless = 2,
};

class Window : public WindowBase {
public:
    Window() = default;
    // Releases the gripper image and both icons; WindowBase then destroys a
    // window still held.
    ~Window() override;

    // The element type "Window" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(Window);
    TESK_DECLARE_ELEMENT_PROPERTIES(Window);

    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    // Applies every window-level property to a new window.
    void OnHostWindowChanged() override;
    // The title.
    void GetAccessibleName(WideString& out) override;
    int32_t GetAccessibleRole() override;
    // The first one measures, centres, restores the saved rectangle and
    // arranges; later ones keep the position and push the window back into
    // its work area.
    void PerformLayout() override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // Hooks for subclasses.
    // Asked only when the user closes the window; false keeps it open.
    virtual bool QueryUserClose(int32_t code);
    // Asked for every close; false keeps it open.
    virtual bool QueryClose(int32_t code);
    virtual bool QueryMinimize();
    virtual bool QueryMaximize();
    virtual void OnMenuSet(HMENU menu);
    virtual void OnInitMenu(HMENU menu);
    virtual void OnInitMenuPopup(HMENU menu, int32_t index, bool isWindowMenu);
    virtual void OnTimer(UINT_PTR timerId);
    // The last word on the rectangle of the first layout.
    virtual void AdjustInitialRect(RECT& rect, const RECT& workArea);

    // Creates the window hidden, owned by the owner window (null: none), with
    // the styles of the title-bar style and the properties applied. True
    // when the window exists afterwards.
    bool CreateHiddenWindow(HWND owner);
    // Lays out and shows the window; Close destroys it.
    bool ShowModeless(HWND owner);
    // Lays out and shows the window with the owner disabled, runs a message
    // loop until the window is closed, then hides and destroys the window and
    // answers the result code. A loop ended by WM_QUIT (posted again for the
    // outer loop) or by the window's destruction answers Cancel (2).
    int32_t ShowModal(HWND owner);

    // Saves the placement, records the code and ends the modal loop or
    // destroys the window, unless CanClose or the Query hooks refuse.
    void Close(int32_t code, bool userInitiated);
    // Closes (not user initiated) for Ok, Cancel, Yes and No and answers 0;
    // any other code is answered unchanged and nothing happens.
    int32_t EndWithCode(int32_t code);
    void Activate(bool asynchronously);
    bool IsMaximized() const;

    // Property accessors.
    bool GetCanResize() const { return canResize_; }
    int32_t SetCanResize(bool value);
    bool GetCanMinimize() const { return canMinimize_; }
    int32_t SetCanMinimize(bool value);
    bool GetCanMaximize() const { return canMaximize_; }
    int32_t SetCanMaximize(bool value);
    bool GetCanClose() const { return canClose_; }
    int32_t SetCanClose(bool value);
    bool GetHasSystemMenu() const { return hasSystemMenu_; }
    int32_t SetHasSystemMenu(bool value);
    bool GetHasResizeGripper() const { return hasResizeGripper_; }
    int32_t SetHasResizeGripper(bool value);
    bool GetAlwaysOnTop() const { return alwaysOnTop_; }
    int32_t SetAlwaysOnTop(bool value);
    const wchar_t* GetTitleBarIconId() const { return titleBarIconId_.CStr(); }
    int32_t SetTitleBarIconId(const wchar_t* id);
    const wchar_t* GetAltTabIconId() const { return altTabIconId_.CStr(); }
    int32_t SetAltTabIconId(const wchar_t* id);
    const wchar_t* GetTitle() const { return title_.CStr(); }
    int32_t SetTitle(const wchar_t* title);
    const wchar_t* GetMenuId() const { return menuId_.CStr(); }
    int32_t SetMenuId(const wchar_t* id);
    const wchar_t* GetResizeGripperImageId() const { return resizeGripperImageId_.CStr(); }
    int32_t SetResizeGripperImage(const wchar_t* id);
    const wchar_t* GetInitialPositionRegKey() const { return initialPositionRegKey_.CStr(); }
    int32_t SetInitialPositionRegKey(const wchar_t* key);
    int32_t GetTitleBarStyle() const { return titleBarStyle_; }
    // Error 5 for a different style once the window exists.
    int32_t SetTitleBarStyle(int32_t style);
    Dimension GetPreferredWidth() const { return preferredWidth_; }
    int32_t SetPreferredWidth(Dimension value);
    Dimension GetPreferredHeight() const { return preferredHeight_; }
    int32_t SetPreferredHeight(Dimension value);
    int32_t GetOpacity() const { return opacity_; }
    int32_t SetOpacity(int32_t opacity);

    int32_t GetResultCode() const { return resultCode_; }
    int32_t GetShowMode() const { return showMode_; }
    bool IsLaidOut() const { return laidOut_; }
    int32_t GetDesiredWindowWidth() const { return desiredWidth_; }
    int32_t GetDesiredWindowHeight() const { return desiredHeight_; }
    HICON GetTitleBarIcon() const { return titleBarIcon_.Get(); }
    HICON GetAltTabIcon() const { return altTabIcon_.Get(); }

    // Each does nothing without a window.
    void UpdateFrame();
    void UpdateAltTabIcon();
    void UpdateResizable();
    void UpdateTopmost();
    void UpdateMenu();
    void UpdateOpacity();
    void MeasureDesiredSize();
    void RestorePlacement(RECT& rect);
    void SavePlacement();
    bool RefuseMinimize();
    bool RefuseMaximize();
    // Client coordinates; false when the gripper does not fit.
    bool GetGripperRect(const BitmapRef& bitmap, RECT& out) const;
    bool HitTestGripper(POINT screenPoint);

private:
    bool IsGripperShown() const;
    void OnGetMinMaxInfo(MINMAXINFO* info) const;
    // The work area of the first layout: the owner's, or the primary one.
    RECT GetInitialWorkArea() const;

    bool canResize_ = false;
    bool canMinimize_ = true;
    bool canMaximize_ = true;
    bool canClose_ = true;
    bool hasSystemMenu_ = true;
    bool hasResizeGripper_ = false;
    bool alwaysOnTop_ = false;
    WideString titleBarIconId_;
    WideString altTabIconId_;
    IconHandle titleBarIcon_;
    IconHandle altTabIcon_;
    WideString title_;
    WideString menuId_;
    WideString resizeGripperImageId_;
    WideString initialPositionRegKey_;
    int32_t titleBarStyle_ = kTitleBarStandard;
    Dimension preferredWidth_;
    Dimension preferredHeight_;
    uint8_t opacity_ = 255;
    ImageSource resizeGripperImage_;
    int32_t resultCode_ = 1;
    int32_t desiredWidth_ = 0;
    int32_t desiredHeight_ = 0;
    int32_t showMode_ = kShowModeNotShown;
    bool laidOut_ = false;
    bool endModal_ = false;
    HWND owner_ = nullptr;
};

// The registered message that activates a window from the queue.
UINT GetActivateAsyncMessage();

}  // namespace tesk
