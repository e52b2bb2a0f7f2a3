/*
 * Lets the user pick a value from 0 to a maximum by moving a thumb along a track with tick marks.
 * Measure stores the sizes of thumb and track, and geometry, painting and hit testing all depend
 * on them, so it has to run first. GetThumbExtent is the one place that turns the position into
 * pixels, and DragTo reverses its scale. Mouse, timer and keyboard input all end in SetPosition,
 * which announces the change to the elements above. As in the scroll bar, a press holds the mouse
 * capture until CancelPress ends it.
 */
#include "tesk/controls/ranges/Slider.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/controls/ranges/ScaleArithmetic.h"
#include "tesk/controls/ranges/ScrollBarLogic.h"
#include "tesk/core/elements/ElementBubbling.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/graphics/BitmapRef.h"
#include "tesk/core/graphics/DrawingPrimitives.h"
#include "tesk/core/graphics/ThemeHandle.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/windows/WindowBase.h"
#include "win32/WindowDc.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace tesk {

namespace {

constexpr int32_t kAccessibleRoleSlider = 51;  // ROLE_SYSTEM_SLIDER
constexpr ColorValue kThemeSliderTickMark {-30};
constexpr ColorValue kSys3dLight = ColorValue::System(COLOR_3DLIGHT);

// Visual-style parts and states of the "TRACKBAR" class.
constexpr int kThemeTrackHorizontal = 1;
constexpr int kThemeTrackVertical = 2;
constexpr int kThemeThumbHorizontal = 3;
constexpr int kThemeThumbVertical = 6;
constexpr int kThemeStateNormal = 1;
constexpr int kThemeStateHot = 2;
constexpr int kThemeStatePressed = 3;
constexpr int kThemeStateFocused = 4;
constexpr int kThemeStateDisabled = 5;

// Frames of a thumb image, side by side; a track image has two halves.
constexpr int32_t kThumbFrames = 5;
constexpr int32_t kThumbFrameNormal = 0;
constexpr int32_t kThumbFrameHot = 1;
constexpr int32_t kThumbFramePressed = 2;
constexpr int32_t kThumbFrameDisabled = 3;
constexpr int32_t kThumbFrameFocused = 4;
constexpr int32_t kTrackHalves = 2;

constexpr SIZE kDefaultThumbHorizontal {11, 21};
constexpr SIZE kDefaultThumbVertical {21, 11};
constexpr int32_t kDefaultTrackThickness = 3;

const PropertyEntry kSliderProperties[] = {
    MakeProperty<TextAdapter, &Slider::SetThumbImageId, &Slider::GetThumbImageId>(L"ThumbImageId"),
    MakeProperty<TextAdapter, &Slider::SetTrackImageId, &Slider::GetTrackImageId>(L"TrackImageId"),
    MakeProperty<ColorAdapter, &Slider::SetTickMarkColor, &Slider::GetTickMarkColor>(L"TickMarkColor"),
    MakeProperty<ColorAdapter, &Slider::SetDisabledTickMarkColor, &Slider::GetDisabledTickMarkColor>(
        L"DisabledTickMarkColor"),
    MakeProperty<DimensionAdapter, &Slider::SetPaddingBetweenTickMarks, &Slider::GetPaddingBetweenTickMarks>(
        L"PaddingBetweenTickMarks"),
    MakeProperty<DimensionAdapter, &Slider::SetTickMarkThumbPadding, &Slider::GetTickMarkThumbPadding>(
        L"TickMarkThumbPadding"),
    MakeProperty<DimensionAdapter, &Slider::SetTickMarkLength, &Slider::GetTickMarkLength>(L"TickMarkLength"),
    MakeProperty<NonNegativeIntAdapter, &Slider::SetPosition, &Slider::GetPosition>(L"Position"),
    MakeProperty<NonNegativeIntAdapter, &Slider::SetMaxPosition, &Slider::GetMaxPosition>(L"MaxPosition"),
    MakeProperty<NonNegativeIntAdapter, &Slider::SetLineSize, &Slider::GetLineSize>(L"LineSize"),
    MakeProperty<NonNegativeIntAdapter, &Slider::SetPageSize, &Slider::GetPageSize>(L"PageSize"),
};
constexpr PropertyTable kSliderPropertyTable = MakePropertyTable(kSliderProperties);

// A rectangle from spans along and across the slider.
Rect MakeRect(bool horizontal, int32_t alongStart, int32_t alongEnd, int32_t acrossStart, int32_t acrossEnd)
{
    return horizontal ? Rect(alongStart, acrossStart, alongEnd, acrossEnd)
                      : Rect(acrossStart, alongStart, acrossEnd, alongEnd);
}

}  // namespace

Slider::Slider(bool horizontal)
    : horizontal_(horizontal), tickMarkColor_(kThemeSliderTickMark), disabledTickMarkColor_(kThemeSliderTickMark)
{
    // Without a tab stop the slider could not be reached by keyboard navigation, and OnKeyDown
    // would depend on a mouse click for focus.
    SetIsTabStop(true);
}

Slider::~Slider() = default;

TESK_DEFINE_ELEMENT_TYPE(Slider, Element);
TESK_DEFINE_ELEMENT_PROPERTIES(Slider, Element, kSliderPropertyTable);

// The position has to be stored before this is called, since handlers read it from the slider. The
// notice travels from the slider through the tree for as long as the handlers return true. The
// mouse move posted last is there because the thumb may have moved under a resting pointer.
void Slider::AnnouncePositionChange()
{
    BubbleWhileTrue(this, [this](Element* element) { return element->OnSliderPositionChanged(this); });
    NotifyAccessibleStateChange();
    PostFakeMouseMove();
}

int32_t Slider::SetPosition(int32_t value)
{
    value = ClampToRange(value, 0, maximum_);
    // An unchanged value is not announced, so a handler that sets the same position again does not
    // start another round.
    if (value == position_)
        return kErrorNone;
    position_ = value;
    AnnouncePositionChange();
    Invalidate(nullptr);
    return kErrorNone;
}

int32_t Slider::SetMaxPosition(int32_t maximum)
{
    // A maximum of 0 is refused and not corrected, because the maximum is the divisor when thumb
    // and ticks are placed.
    if (maximum <= 0)
        return kErrorInvalidValue;
    if (maximum == maximum_)
        return kErrorNone;
    maximum_ = maximum;
    const bool lowered = position_ > maximum_;
    if (lowered)
        position_ = maximum_;
    // Repainting is needed even when the position stays, since thumb offset and tick spacing both
    // scale with the maximum. The announcement waits until maximum and position agree.
    Invalidate(nullptr);
    if (lowered)
        AnnouncePositionChange();
    return kErrorNone;
}

int32_t Slider::SetLineSize(int32_t size)
{
    // A size of 0 is refused here, whereas the scroll bar raises it to 1; the old size stays in
    // force.
    if (size <= 0)
        return kErrorInvalidValue;
    lineSize_ = size;
    return kErrorNone;
}

int32_t Slider::SetPageSize(int32_t size)
{
    if (size <= 0)
        return kErrorInvalidValue;
    pageSize_ = size;
    return kErrorNone;
}

int32_t Slider::SetThumbImageId(const wchar_t* id)
{
    if (StrEquals(thumbImage_.GetImageId().CStr(), id))
        return kErrorNone;
    if (!thumbImage_.Set(id))
        return kErrorOutOfMemory;
    // The image decides the size of the thumb, so a repaint alone would keep the old measurements.
    InvalidateLayout();
    return kErrorNone;
}

int32_t Slider::SetTrackImageId(const wchar_t* id)
{
    if (StrEquals(trackImage_.GetImageId().CStr(), id))
        return kErrorNone;
    if (!trackImage_.Set(id))
        return kErrorOutOfMemory;
    InvalidateLayout();
    return kErrorNone;
}

int32_t Slider::SetTickMarkColor(ColorValue color)
{
    // A colour affects only the picture, while the tick dimensions below feed Measure and
    // therefore go through the layout variant.
    return SetRepaintField(tickMarkColor_, color);
}

int32_t Slider::SetDisabledTickMarkColor(ColorValue color)
{
    return SetRepaintField(disabledTickMarkColor_, color);
}

int32_t Slider::SetPaddingBetweenTickMarks(Dimension value)
{
    return SetLayoutField(paddingBetweenTickMarks_, value);
}

int32_t Slider::SetTickMarkThumbPadding(Dimension value)
{
    return SetLayoutField(tickMarkThumbPadding_, value);
}

int32_t Slider::SetTickMarkLength(Dimension value)
{
    return SetLayoutField(tickMarkLength_, value);
}

// Finds the sizes of thumb and track, each from its own image if there is one, otherwise from the
// theme, otherwise from fixed defaults. The results stay in thumbSize_ and trackSize_ until the
// next measuring.
void Slider::MeasureParts()
{
    if (HasFlag(kFlagEffectivelyCollapsed)) {
        // Zero sizes keep measurements from before the collapse out of later geometry.
        thumbSize_ = SIZE {0, 0};
        trackSize_ = SIZE {0, 0};
        return;
    }
    const BitmapRef thumbBitmap = thumbImage_.Resolve(this);
    const BitmapRef trackBitmap = trackImage_.Resolve(this);
    const SIZE thumbBitmapSize = thumbBitmap.GetSize();
    const SIZE trackBitmapSize = trackBitmap.GetSize();
    const bool hasThumbBitmap = thumbBitmapSize.cx > 0 && thumbBitmapSize.cy > 0;
    const bool hasTrackBitmap = trackBitmapSize.cx > 0 && trackBitmapSize.cy > 0;
    ThemeHandle theme;
    // The theme is opened only if at least one part has no image to take its size from.
    if ((!hasThumbBitmap || !hasTrackBitmap) && IsThemingActive())
        theme.Open(GetHostWindow(), L"TRACKBAR");
    win32::WindowDc dc(GetHostWindow());

    const SIZE defaultThumb = horizontal_ ? kDefaultThumbHorizontal : kDefaultThumbVertical;
    if (hasThumbBitmap) {
        // The frames lie side by side, so only the width is divided: an image of 55 x 21 gives a
        // thumb of 11 x 21. Columns left over by the division belong to no frame.
        thumbSize_ = SIZE {thumbBitmapSize.cx / kThumbFrames, thumbBitmapSize.cy};
    } else {
        thumbSize_ = defaultThumb;
        SIZE themed {0, 0};
        if (theme.IsOpen() &&
            SUCCEEDED(theme.GetPartSize(dc.get(), horizontal_ ? kThemeThumbHorizontal : kThemeThumbVertical,
                kThemeStateNormal, nullptr, TS_TRUE, &themed))) {
            // The theme can enlarge the default thumb but not shrink it, so a small or empty
            // answer still leaves something to grab.
            thumbSize_ = SIZE {std::max(themed.cx, defaultThumb.cx), std::max(themed.cy, defaultThumb.cy)};
        }
    }
    if (hasTrackBitmap) {
        trackSize_ = SIZE {trackBitmapSize.cx / kTrackHalves, trackBitmapSize.cy};
    } else {
        // The length is 0 because the track is stretched over whatever length the slider gets;
        // only the thickness matters.
        trackSize_ = horizontal_ ? SIZE {0, kDefaultTrackThickness} : SIZE {kDefaultTrackThickness, 0};
        SIZE themed {0, 0};
        if (theme.IsOpen() &&
            SUCCEEDED(theme.GetPartSize(dc.get(), horizontal_ ? kThemeTrackHorizontal : kThemeTrackVertical,
                kThemeStateNormal, nullptr, TS_TRUE, &themed))) {
            // A theme that answers no thickness would leave no track to see.
            trackSize_ = horizontal_ ? SIZE {themed.cx, std::max<LONG>(themed.cy, kDefaultTrackThickness)}
                                     : SIZE {std::max<LONG>(themed.cx, kDefaultTrackThickness), themed.cy};
        }
    }
}

// Asks for room for every position at the wanted tick spacing. Example for a horizontal slider
// with a thumb of 11 x 21, maximum 10, spacing 5, thumb padding 2 and tick length 4: the width is
// 11 + 50 + 2 = 63 and the height 21 + 12 + 2 = 35.
void Slider::Measure(Size)
{
    MeasureParts();
    if (MeasureIfCollapsed())
        return;
    const int32_t partsWidth = std::max(thumbSize_.cx, trackSize_.cx);
    const int32_t partsHeight = std::max(thumbSize_.cy, trackSize_.cy);
    // A spacing of 0 or less counts as 1, so that each position gets at least a pixel of its own
    // in the desired size.
    int32_t gap = paddingBetweenTickMarks_.ToPixels();
    if (gap <= 0)
        gap = 1;
    // A huge maximum must not wrap the size around.
    const int32_t ticks = ClampToRange(static_cast<int64_t>(gap) * maximum_, 0, INT32_MAX);
    // Doubled because ticks and their padding lie on both sides of the thumb.
    const int32_t margins = ClampToRange(
        2 * (static_cast<int64_t>(tickMarkThumbPadding_.ToPixels()) + tickMarkLength_.ToPixels()), 0, INT32_MAX);
    Size content;
    // The 2 added last is a border of one pixel on each side, which GetGeometry and
    // GetScreenTrackRect take off again. The additions saturate because the tick length may
    // already be INT32_MAX.
    if (horizontal_)
        content = Size {
            SaturatingAdd(SaturatingAdd(partsWidth, ticks), 2), SaturatingAdd(SaturatingAdd(partsHeight, margins), 2)};
    else
        content = Size {
            SaturatingAdd(SaturatingAdd(partsWidth, margins), 2), SaturatingAdd(SaturatingAdd(partsHeight, ticks), 2)};
    const Size desired = ContentToDesiredSize(content);
    SetDesiredSize(desired.width, desired.height);
}

// Places the thumb in a given track, as an offset from its left or top end. Only the track's
// length counts, so painting can pass client coordinates and hit testing screen coordinates.
// Example: track 100, thumb 11, maximum 10 and position 3 give 89 x 3 / 10 = 26.7, rounded to 27.
void Slider::GetThumbExtent(const Rect& track, int32_t& offset, int32_t& length) const
{
    const int32_t trackLength = std::max(horizontal_ ? track.Width() : track.Height(), 0);
    // The thumb is cut to the track when the slider is shorter than the thumb, which keeps the
    // travel from going negative.
    length = std::min<int32_t>(horizontal_ ? thumbSize_.cx : thumbSize_.cy, trackLength);
    length = std::max(length, 0);
    offset = ScaleRounded(trackLength - length, position_, maximum_);
    // Position 0 lies at the right end when mirrored: offset 27 of a travel of 89 becomes 62.
    if (IsMirrored())
        offset = trackLength - length - offset;
}

// Works in spans along and across the slider, so one calculation serves both directions, and
// MakeRect turns the spans back into rectangles. It uses the sizes stored by MeasureParts and
// changes nothing.
SliderGeometry Slider::GetGeometry()
{
    Rect content;
    GetContentRect(content);
    Rect r(content.left + 1, content.top + 1, content.right - 1, content.bottom - 1);
    r.Normalize();
    const int32_t alongStart = horizontal_ ? r.left : r.top;
    const int32_t alongEnd = horizontal_ ? r.right : r.bottom;
    const int32_t acrossStart = horizontal_ ? r.top : r.left;
    const int32_t acrossEnd = horizontal_ ? r.bottom : r.right;
    const int32_t thumbAcross = horizontal_ ? thumbSize_.cy : thumbSize_.cx;
    const int32_t trackAcross = horizontal_ ? trackSize_.cy : trackSize_.cx;

    SliderGeometry geometry {};
    // Centres the thumb across the slider: 33 pixels with a thumb of 21 leave 6 on each side.
    // These margins hold the ticks.
    const int32_t inset = std::max((acrossEnd - acrossStart - thumbAcross) / 2, 0);
    int32_t offset = 0;
    int32_t length = 0;
    GetThumbExtent(r, offset, length);
    geometry.thumb = MakeRect(
        horizontal_, alongStart + offset, alongStart + offset + length, acrossStart + inset, acrossEnd - inset);

    const int32_t padding = tickMarkThumbPadding_.ToPixels();
    // Ticks shrink to the room between the slider's edge and the thumb. With a margin of 4 and a
    // padding of 2, a wanted length of 4 becomes 2. A result of 0 or less makes PaintTicks draw
    // nothing.
    geometry.tickLength = std::min(tickMarkLength_.ToPixels(), inset - padding);
    const int32_t tickInset = std::max(inset - padding - geometry.tickLength, 0);
    // Half a thumb is taken off at each end, so the first and last ticks stand where the thumb's
    // middle is at the end positions and not at the ends of the track.
    geometry.tickArea = MakeRect(
        horizontal_, alongStart + length / 2, alongEnd - length / 2, acrossStart + tickInset, acrossEnd - tickInset);

    // Centres the track within the thumb's span: a thumb of 21 and a track of 3 give 9 more on
    // each side, so with a margin of 6 the track covers 15 to 18 of 33.
    const int32_t trackInset = std::max((thumbAcross - trackAcross) / 2, 0);
    geometry.track =
        MakeRect(horizontal_, alongStart, alongEnd, acrossStart + inset + trackInset, acrossEnd - inset - trackInset);
    geometry.track.Normalize();
    return geometry;
}

void Slider::Paint(HDC dc, const Rect* clip, bool)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return;
    Rect content;
    GetContentRect(content);
    if (!content.Intersects(clip))
        return;
    const SliderGeometry geometry = GetGeometry();
    ThemeHandle theme;
    if (IsThemingActive())
        theme.Open(GetHostWindow(), L"TRACKBAR");
    // The order matters: the thumb has to cover the track, so it is painted after it. The theme is
    // opened once and shared; if it stays closed, both parts fall back to plain drawing.
    PaintTrack(dc, geometry, theme);
    PaintTicks(dc, geometry);
    PaintThumb(dc, geometry, theme);
    if (HasFocus() && AreFocusRectsShown(GetHostWindow()))
        DrawFocusRectangle(dc, content);
}

void Slider::PaintTrack(HDC dc, const SliderGeometry& geometry, const ThemeHandle& theme)
{
    const Rect& track = geometry.track;
    const BitmapRef bitmap = trackImage_.Resolve(this);
    const SIZE size = bitmap.GetSize();
    if (size.cx > 0 && size.cy > 0) {
        const int32_t half = size.cx / kTrackHalves;
        // The second half of the image is the disabled track.
        const int32_t source = HasFlag(kFlagEffectivelyDisabled) ? half : 0;
        bitmap.Draw(dc, track.left, track.top, track.Width(), track.Height(), source, 0, half, size.cy,
            horizontal_ ? kStretchNineGrid : kStretchCenter, horizontal_ ? kStretchCenter : kStretchNineGrid, 255);
        return;
    }
    // A failed theme drawing is not an error; the plain fill below takes over.
    if (theme.IsOpen() &&
        SUCCEEDED(theme.DrawBackground(
            dc, horizontal_ ? kThemeTrackHorizontal : kThemeTrackVertical, kThemeStateNormal, track, nullptr)))
        return;
    FillSolidRect(dc, track, kSys3dLight);
}

void Slider::PaintTicks(HDC dc, const SliderGeometry& geometry)
{
    const ColorValue color = HasFlag(kFlagEffectivelyDisabled) ? disabledTickMarkColor_ : tickMarkColor_;
    if (geometry.tickLength <= 0 || color.IsTransparent())
        return;
    const Rect& area = geometry.tickArea;
    const int32_t start = horizontal_ ? area.left : area.top;
    const int32_t length = horizontal_ ? area.Width() : area.Height();
    const int32_t nearEdge = horizontal_ ? area.top : area.left;
    // The far row begins one tick length before the edge, so that its ticks end at the edge.
    const int32_t farEdge = (horizontal_ ? area.bottom : area.right) - geometry.tickLength;
    auto drawTick = [&](int32_t offset) {
        if (horizontal_) {
            DrawVerticalLine(dc, start + offset, nearEdge, geometry.tickLength, color);
            DrawVerticalLine(dc, start + offset, farEdge, geometry.tickLength, color);
        } else {
            DrawHorizontalLine(dc, nearEdge, start + offset, geometry.tickLength, color);
            DrawHorizontalLine(dc, farEdge, start + offset, geometry.tickLength, color);
        }
    };
    // With more positions than pixels every pixel of the area gets a tick:
    // drawing each pixel once gives the same picture in bounded time.
    if (maximum_ > length && length >= 0) {
        // Both ends are included: a length of 90 gives 91 ticks, whether the maximum is a thousand
        // or a billion.
        for (int32_t offset = 0; offset <= length; ++offset)
            drawTick(offset);
        return;
    }
    // There is one tick more than the maximum, because position 0 has its own. Each is scaled from
    // the start, so rounding errors do not add up: length 90 and maximum 4 give 0, 23, 45, 68 and
    // 90.
    for (int32_t i = 0; i <= maximum_; ++i)
        drawTick(ScaleRounded(length, i, maximum_));
}

void Slider::PaintThumb(HDC dc, const SliderGeometry& geometry, const ThemeHandle& theme)
{
    const Rect& thumb = geometry.thumb;
    const bool disabled = HasFlag(kFlagEffectivelyDisabled);
    // The pressed look does not depend on the pointer still being on the thumb, so it lasts for
    // the whole drag. Hot needs the absence of any press, as a press on the track would otherwise
    // light up the thumb when it arrives under the pointer.
    const bool pressed = pressedPart_ == kSliderPartThumb;
    const bool hot = hotPart_ == kSliderPartThumb && pressedPart_ == 0;
    const bool focused = HasFocus();
    const BitmapRef bitmap = thumbImage_.Resolve(this);
    const SIZE size = bitmap.GetSize();
    if (size.cx > 0 && size.cy > 0) {
        // The first state that holds wins, so a disabled thumb never looks hot or focused. The
        // theme state below follows the same order.
        const int32_t frame = disabled ? kThumbFrameDisabled
            : pressed                  ? kThumbFramePressed
            : hot                      ? kThumbFrameHot
            : focused                  ? kThumbFrameFocused
                                       : kThumbFrameNormal;
        // Divided as in MeasureParts, so the frame drawn is as wide as the thumb measured. With
        // frames 11 wide, the pressed frame 2 starts at column 22.
        const int32_t frameWidth = size.cx / kThumbFrames;
        bitmap.Draw(dc, thumb.left, thumb.top, thumb.Width(), thumb.Height(), frame * frameWidth, 0, frameWidth,
            size.cy, kStretchCenter, kStretchCenter, 255);
        return;
    }
    const int state = disabled ? kThemeStateDisabled
        : pressed              ? kThemeStatePressed
        : hot                  ? kThemeStateHot
        : focused              ? kThemeStateFocused
                               : kThemeStateNormal;
    if (theme.IsOpen() &&
        SUCCEEDED(
            theme.DrawBackground(dc, horizontal_ ? kThemeThumbHorizontal : kThemeThumbVertical, state, thumb, nullptr)))
        return;
    Rect button = thumb;
    DrawFrameControl(dc, &button, DFC_BUTTON, DFCS_BUTTONPUSH | (disabled ? DFCS_INACTIVE : 0));
}

void Slider::GetAccessibleValue(WideString& out)
{
    // The insert means the first argument as a decimal number, so the value is the bare position
    // without its maximum.
    out.Format(L"%1!d!", position_);
}

int32_t Slider::GetAccessibleRole()
{
    return kAccessibleRoleSlider;
}

// Ends a press, and does nothing without one, so callers need not check. The fields are cleared
// before ReleaseCapture, because losing the capture can lead back here through OnCaptureLost.
void Slider::CancelPress()
{
    if (pressedPart_ == 0)
        return;
    hotPart_ = 0;
    pressedPart_ = 0;
    timer_.Stop();
    ReleaseCapture();
    Invalidate(nullptr);
    // The hot part was cleared although the pointer may not have moved; a new mouse move finds it
    // again.
    PostFakeMouseMove();
}

void Slider::OnVisibleChanged(bool visible)
{
    Element::OnVisibleChanged(visible);
    // A drag or repeat must not go on in a slider whose state has changed under it.
    CancelPress();
}

void Slider::OnDisabledChanged(bool disabled)
{
    Element::OnDisabledChanged(disabled);
    CancelPress();
}

void Slider::OnCollapsedChanged(bool collapsed)
{
    Element::OnCollapsedChanged(collapsed);
    CancelPress();
}

void Slider::OnRightToLeftChanged(bool rightToLeft)
{
    Element::OnRightToLeftChanged(rightToLeft);
    if (horizontal_) {
        // Mirroring changes the end from which the drag offsets were measured, so a drag cannot
        // continue across it. A vertical slider is not affected.
        CancelPress();
        Invalidate(nullptr);
    }
}

void Slider::OnGotFocus()
{
    Element::OnGotFocus();
    // Both the focus rectangle and the thumb's look depend on the focus.
    Invalidate(nullptr);
}

void Slider::OnLostFocus()
{
    Element::OnLostFocus();
    Invalidate(nullptr);
}

void Slider::OnMouseLeave()
{
    hotPart_ = 0;
    if (HasFlag(kFlagEffectivelyVisible))
        Invalidate(nullptr);
}

// The same rectangle GetGeometry starts from, without the one-pixel border, but on the screen,
// where mouse points are given. The drag methods use it too, so pressing and dragging measure from
// the same origin.
Rect Slider::GetScreenTrackRect()
{
    Rect content;
    GetContentRect(content);
    Rect track(content.left + 1, content.top + 1, content.right - 1, content.bottom - 1);
    track.Normalize();
    Point origin(0, 0);
    MapPointToScreen(&origin);
    OffsetRect(&track, origin.x, origin.y);
    if (horizontal_) {
        // Narrows a horizontal slider's strip to the thumb's height, so that clicks on the tick
        // rows above and below do not count.
        const int32_t inset = std::max((track.Height() - static_cast<int32_t>(thumbSize_.cy)) / 2, 0);
        track.top += inset;
        track.bottom -= inset;
    }
    return track;
}

int32_t Slider::HitTestPart(Point point)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return kSliderPartNone;
    const Rect track = GetScreenTrackRect();
    if (!track.Contains(point))
        return kSliderPartNone;
    int32_t offset = 0;
    int32_t length = 0;
    GetThumbExtent(track, offset, length);
    const int32_t distance = AlongOf(point) - (horizontal_ ? track.left : track.top);
    // Before and after are physical sides, whichever way the values run; Step takes care of the
    // direction. With offset 27 and length 11, distances 27 to 37 are the thumb and 38 is already
    // the track after it.
    if (distance < offset)
        return kSliderPartTrackBefore;
    if (distance < offset + length)
        return kSliderPartThumb;
    return kSliderPartTrackAfter;
}

void Slider::OnMouseMove(Point point, Element*)
{
    const int32_t part = HitTestPart(point);
    if (part != hotPart_) {
        hotPart_ = part;
        Invalidate(nullptr);
    }
    if (pressedPart_ == kSliderPartThumb)
        DragTo(point);
}

// Starts a press with button 1. The result is true when no press is in progress on return, so an
// ignored click gives true, and so does a press that a position handler has already cancelled.
bool Slider::OnButtonDown(int32_t button, Point* point, Element*)
{
    if (!point || HasFlag(kFlagEffectivelyDisabled) || button != 1 || pressedPart_ != 0)
        return pressedPart_ == 0;
    const int32_t part = HitTestPart(*point);
    if (part == kSliderPartNone)
        return true;
    hotPart_ = part;
    pressedPart_ = part;
    SetFocus();
    if (!SetCapture()) {
        // Without capture the release could be missed, so the press is given up; the focus stays
        // with the slider.
        pressedPart_ = 0;
    } else if (part == kSliderPartThumb) {
        BeginDrag(*point);
    } else {
        // Started before the first step, because a position handler may disable the slider and
        // cancel the press, and that has to stop a timer already running.
        timer_.Start(kAutoRepeatDelay, &Slider::OnTimer, this);
        Step();
    }
    return pressedPart_ == 0;
}

bool Slider::OnButtonDoubleClick(int32_t button, Point* point, Element* target)
{
    // The qualified call keeps to this class's handling even if a derived class overrides
    // OnButtonDown.
    return Slider::OnButtonDown(button, point, target);
}

bool Slider::OnButtonUp(int32_t button, Point*, Element*)
{
    if (button == 1)
        CancelPress();
    // After button 1 the press is over and this is true; another button released during a press
    // gives false and leaves the press alone.
    return pressedPart_ == 0;
}

void Slider::OnCaptureLost()
{
    CancelPress();
}

void Slider::OnTimer(UiTimer*, void* data)
{
    static_cast<Slider*>(data)->OnTimerTick();
}

void Slider::OnTimerTick()
{
    Point point;
    point.SetToMousePosition(true);
    const int32_t part = HitTestPart(point);
    // Restarted on each tick, now with the shorter interval, and before Step, so that a cancel
    // caused by the step is not undone.
    timer_.Start(kAutoRepeatInterval, &Slider::OnTimer, this);
    // Nothing moves while the pointer is off the pressed side. The thumb therefore stops once it
    // reaches the pointer.
    if (part == pressedPart_) {
        Step();
    } else if (part != hotPart_) {
        hotPart_ = part;
        Invalidate(nullptr);
    }
}

// Moves by the line size for a press on either side of the track; the page size serves only the
// keyboard. Any other pressed part stops the timer.
void Slider::Step()
{
    Invalidate(nullptr);
    int64_t delta = 0;
    if (pressedPart_ == kSliderPartTrackBefore)
        delta = -static_cast<int64_t>(lineSize_);
    else if (pressedPart_ == kSliderPartTrackAfter)
        delta = lineSize_;
    else
        timer_.Stop();
    if (delta != 0) {
        // The left side of a mirrored slider holds the higher values, so a press there has to
        // raise the position.
        if (IsMirrored())
            delta = -delta;
        SetPosition(ClampToRange(position_ + delta, 0, maximum_));
    }
    UpdateHostWindow();
}

void Slider::UpdateHostWindow()
{
    if (const HWND window = GetHostWindow())
        UpdateWindow(window);
}

void Slider::BeginDrag(Point point)
{
    const Rect track = GetScreenTrackRect();
    int32_t offset = 0;
    int32_t length = 0;
    GetThumbExtent(track, offset, length);
    // The pointer's distance from the thumb's middle. Pressed at 30 on a thumb of 11 at offset 27,
    // it is 30 - 5 - 27 = -2; DragTo subtracts it, so the thumb does not jump when the drag
    // begins.
    grabOffset_ = AlongOf(point) - length / 2 - offset - (horizontal_ ? track.left : track.top);
    dragStartPosition_ = position_;
    const int32_t trackLength = horizontal_ ? track.Width() : track.Height();
    // Measured from the end where position 0 lies, the same end DragTo measures from, so that the
    // two can be compared.
    dragStartOffset_ = IsMirrored() ? trackLength - length - offset : offset;
    timer_.Stop();
    Invalidate(nullptr);
    UpdateHostWindow();
}

// Moves the thumb to follow the pointer, with no limit on how far the pointer may stray; beyond
// the track's ends the position stays at the nearest end.
void Slider::DragTo(Point point)
{
    const Rect track = GetScreenTrackRect();
    int32_t offset = 0;
    int32_t length = 0;
    GetThumbExtent(track, offset, length);
    const int32_t trackLength = horizontal_ ? track.Width() : track.Height();
    // The thumb travels over the track less its own length: the pointer is
    // mapped with the same scale that places the thumb, so the thumb stays
    // under it.
    const int32_t travel = trackLength - length;
    int32_t position = 0;
    // A thumb that fills the track has nowhere to go, and the position becomes 0.
    if (trackLength > 0 && travel > 0) {
        // The grab offset counts from the thumb's start plus half its length
        // rounded down; seen from the far end, an odd thumb's other half is
        // the longer one.
        const int32_t nearHalf = length / 2;
        const int32_t farHalf = length - nearHalf;
        const int64_t along = AlongOf(point);
        // Continuing BeginDrag's example, pointer 30 gives 30 + 2 - 5 = 27, the starting offset.
        // Mirrored, the distance is taken from the right end with the thumb's other half.
        int64_t raw = IsMirrored() ? static_cast<int64_t>(track.right) + grabOffset_ - farHalf - along
                                   : along - grabOffset_ - nearHalf - (horizontal_ ? track.left : track.top);
        if (raw == dragStartOffset_) {
            // Where the thumb was pressed, the position it had: several
            // positions may share the thumb's pixel.
            position = dragStartPosition_;
        } else {
            raw = std::min<int64_t>(std::max<int64_t>(raw, 0), travel);
            // With maximum 10 and a travel of 89, offset 50 gives 5.6, rounded to 6. With maximum
            // 1000 a pixel stands for about 11 positions, so a drag cannot reach them all.
            position = ScaleRounded(maximum_, raw, travel);
        }
    }
    SetPosition(position);
    UpdateHostWindow();
}

bool Slider::OnKeyDown(UINT virtualKey, LPARAM, Element*)
{
    // Held in 64 bits, since adding a large page size to a large position could overflow before
    // the limit below is applied.
    int64_t target = position_;
    switch (virtualKey) {
    case VK_PRIOR:
        target -= pageSize_;
        break;
    case VK_NEXT:
        target += pageSize_;
        break;
    case VK_END:
        target = maximum_;
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_LEFT:
    case VK_UP:
        target -= lineSize_;
        break;
    case VK_RIGHT:
    case VK_DOWN:
        target += lineSize_;
        break;
    default:
        // Keys without a meaning here return true. The handled ones return false, even at an end
        // of the range where the position does not change.
        return true;
    }
    SetPosition(ClampToRange(target, 0, maximum_));
    return false;
}

}  // namespace tesk
