#pragma once

// A panel of at most two children laid over each other that rests on one of
// them or alternates: it waits on each child, then cross-fades to the other
// in five steps of 60 ms, blending the two through an off-screen bitmap.

#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/OverlapPanel.h"
#include "tesk/core/graphics/DibSection.h"
#include "tesk/core/runtime/UiTimer.h"

#include <cstdint>

namespace tesk {

enum FadeMode : int32_t {
    kFadePausedOnFirstChild = 0,
    kFadePausedOnSecondChild = 1,
    kFadeAlternatingBetweenChildren = 2,
};

class CrossFadePanel : public OverlapPanel {
public:
    // The states of the fade.
    static constexpr int32_t kFadingToSecond = 0;
    static constexpr int32_t kFadingToFirst = 1;
    static constexpr int32_t kRestingOnFirst = 2;
    static constexpr int32_t kRestingOnSecond = 3;
    static constexpr int32_t kFadeStepMilliseconds = 60;

    CrossFadePanel() = default;

    // The element type "CrossFadePanel" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(CrossFadePanel);
    TESK_DECLARE_ELEMENT_PROPERTIES(CrossFadePanel);

    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    Element* HitTest(Point point) override;
    void RefreshInheritedState() override;
    void OnHostWindowChanged() override;
    void OnVisibleChanged(bool visible) override;
    void OnCollapsedChanged(bool collapsed) override;
    // A third child is refused with the registered error.
    int32_t InsertChild(Element* child, int32_t index) override;

    int32_t GetFadeMode() const { return fadeMode_; }
    int32_t SetFadeMode(int32_t mode);
    int32_t GetMillisecondsBeforeFade() const { return millisecondsBeforeFade_; }
    // Negative: kErrorInvalidValue.
    int32_t SetMillisecondsBeforeFade(int32_t milliseconds);

    // One step of the timer: the next state or alpha, then a repaint.
    void Tick();
    int32_t GetState() const { return state_; }
    BYTE GetAlpha() const { return alpha_; }
    const UiTimer& GetTimer() const { return timer_; }

    // The registered text of the refusal of a third child.
    static int32_t GetTooManyChildrenError();

private:
    static void OnTimer(UiTimer* timer, void* data);
    void Reset();
    void Update();

    UiTimer timer_;
    int32_t state_ = kRestingOnFirst;
    BYTE alpha_ = 0;
    DibSection fadeBuffer_ {24};
    int32_t fadeMode_ = kFadeAlternatingBetweenChildren;
    int32_t millisecondsBeforeFade_ = 3000;
};

}  // namespace tesk
