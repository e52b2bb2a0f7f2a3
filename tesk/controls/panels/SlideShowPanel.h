#pragma once

// A panel that shows its children one at a time as slides: each stays for a
// set time, then the panel cross-fades to the next and wraps around after the
// last. Every change of the current slide bubbles OnSlideShowSlideChanged.
// The children's own Visible flags are left alone.

#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/OverlapPanel.h"
#include "tesk/core/graphics/DibSection.h"
#include "tesk/core/runtime/UiTimer.h"

#include <cstdint>

namespace tesk {

class SlideShowPanel : public OverlapPanel {
public:
    static constexpr int32_t kFadeStepMilliseconds = 60;

    SlideShowPanel() = default;

    // The element type "SlideShowPanel" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(SlideShowPanel);
    TESK_DECLARE_ELEMENT_PROPERTIES(SlideShowPanel);

    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    Element* HitTest(Point point) override;
    void RefreshInheritedState() override;
    void OnHostWindowChanged() override;
    // Both keep the slide on screen the same child where it still exists.
    Element* RemoveChild(int32_t index) override;
    int32_t InsertChild(Element* child, int32_t index) override;

    bool GetSlideShowPaused() const { return paused_; }
    int32_t SetSlideShowPaused(bool paused);
    int32_t GetMillisecondsPerFrame() const { return millisecondsPerFrame_; }
    // Negative: kErrorInvalidValue.
    int32_t SetMillisecondsPerFrame(int32_t milliseconds);

    // One step of the timer (nothing while paused).
    void Tick();
    int32_t GetCurrentSlide() const { return currentSlide_; }
    BYTE GetAlpha() const { return alpha_; }
    const UiTimer& GetTimer() const { return timer_; }

private:
    static void OnTimer(UiTimer* timer, void* data);
    int32_t GetNextIndex() const;
    void NotifySlideChanged();
    void Update();

    UiTimer timer_;
    int32_t currentSlide_ = 0;
    BYTE alpha_ = 0;
    DibSection fadeBuffer_ {24};
    bool paused_ = false;
    int32_t millisecondsPerFrame_ = 3000;
};

}  // namespace tesk
