#pragma once

// The element type "Image" of markup: one bitmap, or one frame of an
// animation strip of equal-width frames side by side, in the content
// rectangle. An animation steps on a UI timer in one of five modes, in frame
// order or in the order and with the times of its script, and tells its
// ancestors (OnImageAnimationFinished) when a finite animation ends.

#include "tesk/base/WideString.h"
#include "tesk/controls/pictures/AnimationScript.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/ImageSource.h"
#include "tesk/core/graphics/BitmapRef.h"
#include "tesk/core/runtime/UiTimer.h"

#include <cstdint>

namespace tesk {

enum AnimationMode : int32_t {
    kAnimationOnce = 0,
    kAnimationRepeat = 1,
    kAnimationBounce = 2,
    kAnimationBounceOnce = 3,
    kAnimationRandom = 4,
};

enum AnimationState : int32_t {
    kAnimationRunningForward = 0,
    kAnimationRunningBackward = 1,
    kAnimationWaitingToRepeat = 2,
    kAnimationFinished = 3,
};

class Image : public Element {
public:
    Image() = default;
    ~Image() override;

    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(Image);
    TESK_DECLARE_ELEMENT_PROPERTIES(Image);

    void Measure(Size available) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    void RefreshInheritedState() override;
    void OnHostWindowChanged() override;
    void OnVisibleChanged(bool visible) override;
    void OnCollapsedChanged(bool collapsed) override;

    // The ImageId setter, also used to set a descendant's image by Id: the
    // text is trimmed, and the same text again changes nothing.
    int32_t SetImageId(const wchar_t* id);
    const wchar_t* GetImageId() const { return imageId_.CStr(); }
    int32_t GetHorizontalStretchMode() const { return horizontalStretch_; }
    int32_t SetHorizontalStretchMode(int32_t mode);
    int32_t GetVerticalStretchMode() const { return verticalStretch_; }
    int32_t SetVerticalStretchMode(int32_t mode);
    int32_t GetOpacity() const { return opacity_; }
    int32_t SetOpacity(int32_t opacity);
    int32_t GetDisabledOpacity() const { return disabledOpacity_; }
    int32_t SetDisabledOpacity(int32_t opacity);
    int32_t GetAnimationMode() const { return animationMode_; }
    int32_t SetAnimationMode(int32_t mode);
    int32_t GetAnimationFrames() const { return animationFrames_; }
    int32_t SetAnimationFrames(int32_t frames);
    int32_t GetMillisecondsPerFrame() const { return millisecondsPerFrame_; }
    int32_t SetMillisecondsPerFrame(int32_t milliseconds);
    int32_t GetMillisecondsBeforeRepeat() const { return millisecondsBeforeRepeat_; }
    int32_t SetMillisecondsBeforeRepeat(int32_t milliseconds);
    bool GetAnimationPaused() const { return animationPaused_; }
    int32_t SetAnimationPaused(bool paused);
    const wchar_t* GetAnimationScript() const { return animationScriptText_.CStr(); }
    int32_t SetAnimationScript(const wchar_t* text);

    // The animation as it stands.
    int32_t GetFrameCount();
    int32_t GetSequenceLength();
    int32_t GetCurrentStep();
    int32_t GetFrameShown();
    int32_t GetStepDuration();
    int32_t GetAnimationState() const { return animationState_; }
    const UiTimer& GetTimer() const { return timer_; }
    // One step of the animation (the timer's tick).
    void OnAnimationTick();

private:
    BitmapRef ResolveBitmap();
    bool IsShownInWindow() const;
    void Restart();
    void UpdateTimer();

    WideString imageId_;
    int32_t horizontalStretch_ = kStretchCenter;
    int32_t verticalStretch_ = kStretchCenter;
    uint8_t opacity_ = 255;
    uint8_t disabledOpacity_ = 64;
    int32_t animationMode_ = kAnimationRepeat;
    int32_t animationFrames_ = 0;
    int32_t millisecondsPerFrame_ = 0;
    int32_t millisecondsBeforeRepeat_ = 0;
    ImageSource imageSource_;
    bool animationPaused_ = false;
    WideString animationScriptText_;
    AnimationScript script_;
    int32_t position_ = 0;
    UiTimer timer_;
    int32_t animationState_ = kAnimationRunningForward;
};

}  // namespace tesk
