#pragma once

// The element type "ProgressBar" of markup: how far a task has come as a
// filled share of a track, or, with a range of 0, a marquee block that grows
// from the start and travels along the track on a UI timer. Drawn from a
// two-half bitmap (ProgressImageId), the visual style "Progress", or plain
// blocks.

#include "tesk/base/WideString.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/ImageSource.h"
#include "tesk/core/runtime/UiTimer.h"

namespace tesk {

class ProgressBar : public Element {
public:
    ProgressBar() = default;
    ~ProgressBar() override;

    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(ProgressBar);
    TESK_DECLARE_ELEMENT_PROPERTIES(ProgressBar);

    void Measure(Size available) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    void OnHostWindowChanged() override;
    bool IsAccessible() const override;
    void GetAccessibleValue(WideString& out) override;
    int32_t GetAccessibleRole() override;
    void OnVisibleChanged(bool visible) override;
    void OnCollapsedChanged(bool collapsed) override;

    int32_t GetProgress() const { return progress_; }
    int32_t SetProgress(int32_t progress);
    int32_t GetProgressRange() const { return range_; }
    int32_t SetProgressRange(int32_t range);
    const wchar_t* GetProgressImageId() const { return progressImageId_.CStr(); }
    int32_t SetProgressImageId(const wchar_t* id);

    // The fill's share of a track, applied to the track's left and right in place.
    void ApplyFillExtent(Rect& track) const;
    // One step of the marquee (the timer's tick).
    void OnMarqueeTick();
    int32_t GetMarqueeStep() const { return marqueeStep_; }
    int32_t GetChunkWidth() const { return chunkWidth_; }
    const UiTimer& GetTimer() const { return timer_; }

private:
    static constexpr int32_t kDefaultChunkWidth = 10;

    bool IsShownInWindow() const;
    void UpdateMarqueeTimer();
    BitmapRef ResolveBitmap();
    void MeasureThemedParts(int32_t& height);
    bool PaintThemed(HDC dc, const Rect& content);
    void PaintClassic(HDC dc, const Rect& content);

    int32_t progress_ = 0;
    int32_t range_ = 100;
    WideString progressImageId_;
    ImageSource imageSource_;
    UiTimer timer_;
    int32_t marqueeStep_ = 0;
    int32_t chunkWidth_ = kDefaultChunkWidth;
};

}  // namespace tesk
