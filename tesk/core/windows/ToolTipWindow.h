#pragma once

// The popup that shows an element's tooltip: it waits for the pointer to rest,
// fades the tooltip in, keeps it up for the hide delay and fades it out, with
// a soft shadow where the system draws them. States: 0 hidden, 1 waiting to
// show, 2 fading in, 3 shown, 4 fading out. Every transition runs in the timer
// callback or the window's message handling; UI thread only.

#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/graphics/GdiHolders.h"
#include "tesk/core/runtime/UiTimer.h"
#include "tesk/core/runtime/WindowHolder.h"
#include "tesk/core/windows/WindowBase.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

class ToolTip;

enum ToolTipState : int32_t {
    kToolTipHidden = 0,
    kToolTipWaiting = 1,
    kToolTipFadingIn = 2,
    kToolTipShown = 3,
    kToolTipFadingOut = 4,
};

constexpr int32_t kToolTipFadeInterval = 40;
constexpr int32_t kToolTipFadeSteps = 5;

class ToolTipWindow : public WindowBase {
public:
    ToolTipWindow();
    // Gives the tooltip back to its element undeleted and stops the timer.
    ~ToolTipWindow() override;

    TESK_DECLARE_ELEMENT_TYPE(ToolTipWindow);

    // Only a ToolTip is taken.
    int32_t AddChild(Element* child) override;
    // Gives the tooltip up without deleting it.
    Element* RemoveChild(int32_t index) override;
    int32_t GetAccessibleRole() override;
    void OnMouseLeave() override;
    void OnHostWindowChanged() override;
    void PerformLayout() override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    ToolTip* GetToolTip() const { return toolTip_; }
    // The pointer rests or moves over the tooltip's element (screen point).
    void Track(Point point);
    void SetState(int32_t state);
    // One timer tick; the UiTimer callback comes here.
    void OnTimerTick();
    void ShowNow();
    void ShowFully();
    void BeginHide();
    void HideOrFade();
    void FadeStep();
    void Position();

    int32_t GetState() const { return state_; }
    int32_t GetFadeStep() const { return fadeStep_; }
    bool IsShownOnce() const { return shownOnce_ != 0; }
    void ClearShownOnce() { shownOnce_ = 0; }
    Point GetTrackedPoint() const { return Point(trackedX_, trackedY_); }
    // The interval the timer runs with, 0 while it is stopped.
    int32_t GetTimerInterval() const { return timerInterval_; }
    HWND GetRightShadow() const { return rightShadow_.Get(); }
    HWND GetBottomShadow() const { return bottomShadow_.Get(); }

    static int32_t GetDefaultShowDelay();
    static int32_t GetDefaultHideDelay();

private:
    bool CreatePopup();
    bool PreparePopupForFading();
    void DrawShadows(int32_t alpha, bool redraw);
    void DrawShadow(WindowHolder& shadow, int32_t side, bool redraw, int32_t alpha);
    void DestroyShadows();
    void StartTimer(int32_t interval);
    void StopTimer();

    int32_t trackedX_ = 0;
    int32_t trackedY_ = 0;
    int32_t state_ = kToolTipHidden;
    int32_t fadeStep_ = 0;
    MemoryDc memoryDc_;
    DibSection fadeBuffer_ {24};
    uint8_t shownOnce_ = 0;
    WindowHolder rightShadow_;
    WindowHolder bottomShadow_;
    uint8_t shadowAlpha_ = 255;
    ToolTip* toolTip_ = nullptr;  // not owned: the element that owns this window owns the tooltip
    UiTimer timer_;
    int32_t timerInterval_ = 0;
};

// Whether fading and shadows are used; -1 asks the system (the default), 0 or
// 1 sets the answer, for tests that drive each path.
void SetToolTipEffectsOverride(int32_t fading, int32_t shadows);
bool AreToolTipFadesUsed();
bool AreToolTipShadowsUsed();

}  // namespace tesk
