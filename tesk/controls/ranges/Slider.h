#pragma once

// A track with a movable thumb and tick marks that selects a position from 0
// to a maximum, moved by the keyboard, by clicks on the track beside the thumb
// (with auto-repeat) and by dragging the thumb. It raises
// OnSliderPositionChanged on itself and its ancestors whenever the position
// changes. Registered only in its two orientations.

#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/ImageSource.h"
#include "tesk/core/graphics/ColorValue.h"
#include "tesk/core/runtime/Dimension.h"
#include "tesk/core/runtime/UiTimer.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

class ThemeHandle;

enum SliderPart : int32_t {
    kSliderPartNone = 0,
    kSliderPartTrackBefore = 1,
    kSliderPartTrackAfter = 2,
    kSliderPartThumb = 3,
};

// Where the parts of a slider are painted, in element coordinates.
struct SliderGeometry {
    Rect thumb;
    Rect track;
    Rect tickArea;
    int32_t tickLength;
};

class Slider : public Element {
public:
    explicit Slider(bool horizontal);
    ~Slider() override;

    TESK_DECLARE_ELEMENT_TYPE(Slider);
    TESK_DECLARE_ELEMENT_PROPERTIES(Slider);

    void Measure(Size available) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    void GetAccessibleValue(WideString& out) override;
    int32_t GetAccessibleRole() override;
    void OnVisibleChanged(bool visible) override;
    void OnDisabledChanged(bool disabled) override;
    void OnCollapsedChanged(bool collapsed) override;
    void OnRightToLeftChanged(bool rightToLeft) override;
    void OnMouseLeave() override;
    void OnMouseMove(Point point, Element* target) override;
    bool OnButtonDown(int32_t button, Point* point, Element* target) override;
    bool OnButtonUp(int32_t button, Point* point, Element* target) override;
    bool OnButtonDoubleClick(int32_t button, Point* point, Element* target) override;
    void OnCaptureLost() override;
    void OnGotFocus() override;
    void OnLostFocus() override;
    bool OnKeyDown(UINT virtualKey, LPARAM keyData, Element* target) override;

    // Limited to [0, maximum]; a change bubbles, is announced and repaints.
    int32_t SetPosition(int32_t value);
    int32_t GetPosition() const { return position_; }
    // 0 and below: kErrorInvalidValue.
    int32_t SetMaxPosition(int32_t maximum);
    int32_t GetMaxPosition() const { return maximum_; }
    int32_t SetLineSize(int32_t size);
    int32_t GetLineSize() const { return lineSize_; }
    int32_t SetPageSize(int32_t size);
    int32_t GetPageSize() const { return pageSize_; }
    int32_t SetThumbImageId(const wchar_t* id);
    const wchar_t* GetThumbImageId() const { return thumbImage_.GetImageId().CStr(); }
    int32_t SetTrackImageId(const wchar_t* id);
    const wchar_t* GetTrackImageId() const { return trackImage_.GetImageId().CStr(); }
    int32_t SetTickMarkColor(ColorValue color);
    ColorValue GetTickMarkColor() const { return tickMarkColor_; }
    int32_t SetDisabledTickMarkColor(ColorValue color);
    ColorValue GetDisabledTickMarkColor() const { return disabledTickMarkColor_; }
    int32_t SetPaddingBetweenTickMarks(Dimension value);
    Dimension GetPaddingBetweenTickMarks() const { return paddingBetweenTickMarks_; }
    int32_t SetTickMarkThumbPadding(Dimension value);
    Dimension GetTickMarkThumbPadding() const { return tickMarkThumbPadding_; }
    int32_t SetTickMarkLength(Dimension value);
    Dimension GetTickMarkLength() const { return tickMarkLength_; }

    // Ends a press of a part: timer, capture, hot part.
    void CancelPress();
    // The part under a screen point.
    int32_t HitTestPart(Point point);
    // The thumb's offset from the track's start and its length along the slider.
    void GetThumbExtent(const Rect& track, int32_t& offset, int32_t& length) const;
    SliderGeometry GetGeometry();

    bool IsHorizontal() const { return horizontal_; }
    int32_t GetHotPart() const { return hotPart_; }
    int32_t GetPressedPart() const { return pressedPart_; }
    const UiTimer& GetTimer() const { return timer_; }
    SIZE GetThumbSize() const { return thumbSize_; }
    SIZE GetTrackSize() const { return trackSize_; }

private:
    static void OnTimer(UiTimer* timer, void* data);
    void OnTimerTick();
    void MeasureParts();
    void AnnouncePositionChange();
    void Step();
    void BeginDrag(Point point);
    void DragTo(Point point);
    void UpdateHostWindow();
    // The content rectangle less one pixel, in screen coordinates; a
    // horizontal slider's narrowed to the thumb's height.
    Rect GetScreenTrackRect();
    int32_t AlongOf(Point point) const { return horizontal_ ? point.x : point.y; }
    bool IsMirrored() const { return horizontal_ && IsEffectivelyRightToLeft(); }
    void PaintTrack(HDC dc, const SliderGeometry& geometry, const ThemeHandle& theme);
    void PaintTicks(HDC dc, const SliderGeometry& geometry);
    void PaintThumb(HDC dc, const SliderGeometry& geometry, const ThemeHandle& theme);

    bool horizontal_;
    int32_t maximum_ = 1;
    int32_t lineSize_ = 1;
    int32_t pageSize_ = 1;
    int32_t position_ = 0;
    int32_t hotPart_ = 0;
    int32_t pressedPart_ = 0;
    UiTimer timer_;
    int32_t grabOffset_ = 0;
    int32_t dragStartPosition_ = 0;
    // The thumb's distance from the track's end where position 0 lies.
    int32_t dragStartOffset_ = 0;
    ImageSource thumbImage_;
    SIZE thumbSize_ {0, 0};
    ImageSource trackImage_;
    SIZE trackSize_ {0, 0};
    ColorValue tickMarkColor_;
    ColorValue disabledTickMarkColor_;
    Dimension paddingBetweenTickMarks_ {20};
    Dimension tickMarkThumbPadding_ {1};
    Dimension tickMarkLength_ {5};
};

}  // namespace tesk
