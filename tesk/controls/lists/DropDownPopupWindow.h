#pragma once

// The list a DropDown opens: a borderless top-level popup holding one row per
// shown item, placed below the drop-down (above it when there is no room) and
// sliding open like a menu when the system animates menus. The drop-down keeps
// the mouse capture while the list is open and reports the pointer through
// TrackMouse, which moves the highlight. Created and deleted only by its
// drop-down. UI thread only.

#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/runtime/Geometry.h"
#include "tesk/core/windows/WindowBase.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

class DropDown;

// The system calls the slide-open animation makes; tests stand in for them.
struct DropDownPopupPlatform {
    // Whether menus slide open (SPI_GETMENUANIMATION); null asks the system.
    bool (*isMenuAnimationOn)() = nullptr;
    // Waits between two frames of the slide; null sleeps.
    void (*waitBetweenFrames)(DWORD milliseconds) = nullptr;
};
// Null goes back to the system's calls.
void SetDropDownPopupPlatformForTesting(const DropDownPopupPlatform* platform);

class DropDownPopupWindow : public WindowBase {
public:
    static constexpr int32_t kSlideFrames = 10;
    static constexpr DWORD kSlideFrameMilliseconds = 10;

    // Builds the rows from the owner's shown items; the window itself is made
    // by the first Show.
    explicit DropDownPopupWindow(DropDown* owner);
    ~DropDownPopupWindow() override;

    TESK_DECLARE_ELEMENT_TYPE(DropDownPopupWindow);

    void OnHostWindowChanged() override;
    // Measured against the default work area and sized to its content at
    // (0, 0); Show then moves it to the drop-down.
    void PerformLayout() override;
    // While the list slides open, the size changes cause no layout.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // Creates the window when needed, places it at the drop-down and shows it
    // without activation.
    void Show();
    // Whether the screen point is over the popup; a move there highlights
    // the row under it.
    bool TrackMouse(Point point);

    DropDown* GetOwner() const { return owner_; }
    Point GetLastTrackedPoint() const { return Point(lastX_, lastY_); }

private:
    bool CreatePopupWindow();
    void SlideOpen(int32_t x, int32_t y, int32_t width, int32_t height, bool below);

    DropDown* owner_;
    int32_t lastX_ = 0;
    int32_t lastY_ = 0;
    // While the slide resizes the window its client keeps the full layout.
    bool sliding_ = false;
};

}  // namespace tesk
