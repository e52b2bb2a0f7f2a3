/*
 * Keeps a progress value and a range and paints the share of the track they give. ApplyFillExtent
 * alone turns that state into a filled rectangle; the bitmap, themed and classic painters call it
 * and then mirror the result for right-to-left layouts. A range of 0 switches it to the marquee,
 * whose step a UI timer advances while the bar is shown in a window. Measure also sets the chunk
 * width by which each step moves.
 */
#include "tesk/controls/ranges/ProgressBar.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/core/elements/Panel.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/graphics/DrawingPrimitives.h"
#include "tesk/core/graphics/ThemeHandle.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "win32/WindowDc.h"

#include <oleacc.h>

#include <algorithm>
#include <climits>

namespace tesk {

namespace {

const PropertyEntry kProgressBarProperties[] = {
    MakeProperty<NonNegativeIntAdapter, &ProgressBar::SetProgress, &ProgressBar::GetProgress>(L"Progress"),
    MakeProperty<NonNegativeIntAdapter, &ProgressBar::SetProgressRange, &ProgressBar::GetProgressRange>(
        L"ProgressRange"),
    MakeProperty<TextAdapter, &ProgressBar::SetProgressImageId, &ProgressBar::GetProgressImageId>(L"ProgressImageId"),
};
constexpr PropertyTable kProgressBarPropertyTable = MakePropertyTable(kProgressBarProperties);

constexpr int32_t kMarqueeInterval = 50;
// The marquee block is this many chunks long once it travels.
constexpr int32_t kMarqueeChunks = 8;
constexpr int32_t kClassicBlockWidth = 8;
constexpr int32_t kClassicBlockPitch = 10;

// The theme's parts and state of the "Progress" class.
constexpr int kPartBar = 1;
constexpr int kPartChunk = 3;

constexpr int32_t kMinimumWidth = 100;
constexpr int32_t kMinimumHeight = 13;

LONG ClampToLong(int64_t value)
{
    return static_cast<LONG>(std::min<int64_t>(std::max<int64_t>(value, INT32_MIN), INT32_MAX));
}

// MulDiv's rounding, but without its -1 on overflow: a progress far above
// the range must still fill the whole track, not none of it.
int64_t ScaleRounded(int64_t value, int64_t numerator, int64_t denominator)
{
    const int64_t product = value * numerator;
    // Adding half the denominator rounds to the nearest pixel: a width of 200 at progress 1 of 3
    // gives (200 + 1) / 3 = 67.
    return (product + denominator / 2) / denominator;
}

void MarqueeTimerTick(UiTimer*, void* data)
{
    static_cast<ProgressBar*>(data)->OnMarqueeTick();
}

}  // namespace

ProgressBar::~ProgressBar()
{
    // The timer carries a raw pointer to this bar as its tick data, so it must not run on after
    // the bar is gone.
    timer_.Stop();
}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(ProgressBar, Element);
TESK_DEFINE_ELEMENT_PROPERTIES(ProgressBar, Element, kProgressBarPropertyTable);

int32_t ProgressBar::SetProgress(int32_t progress)
{
    // A value above the range is accepted, so progress and range can be set in either order;
    // ApplyFillExtent caps the fill at the track.
    if (progress < 0)
        return kErrorInvalidValue;
    if (progress != progress_) {
        progress_ = progress;
        NotifyAccessibleValueChange();
        Invalidate(nullptr);
    }
    return kErrorNone;
}

int32_t ProgressBar::SetProgressRange(int32_t range)
{
    if (range < 0)
        return kErrorInvalidValue;
    if (range != range_) {
        range_ = range;
        NotifyAccessibleValueChange();
        // Moving between 0 and a positive range starts or stops the marquee.
        UpdateMarqueeTimer();
        Invalidate(nullptr);
    }
    return kErrorNone;
}

int32_t ProgressBar::SetProgressImageId(const wchar_t* id)
{
    if (StrEquals(progressImageId_.CStr(), id))
        return kErrorNone;
    if (!progressImageId_.Assign(id ? id : L"") || !imageSource_.Set(progressImageId_.CStr())) {
        progressImageId_.Clear();
        imageSource_.Set(L"");
        return kErrorOutOfMemory;
    }
    Invalidate(nullptr);
    return kErrorNone;
}

void ProgressBar::ApplyFillExtent(Rect& track) const
{
    // On a track from 0 to 200, progress 50 of 100 ends the fill at 100; progress 300 of 100 would
    // end at 600 and is capped at 200.
    if (range_ > 0) {
        const int64_t width = static_cast<int64_t>(track.right) - track.left;
        track.right = ClampToLong(std::min<int64_t>(track.right, track.left + ScaleRounded(width, progress_, range_)));
        return;
    }
    // The block first grows from the start: with chunks of 10, step 3 covers 0 to 30.
    if (marqueeStep_ < kMarqueeChunks) {
        track.right =
            ClampToLong(std::min<int64_t>(track.right, track.left + static_cast<int64_t>(marqueeStep_) * chunkWidth_));
        return;
    }
    const LONG right = track.right;
    // From step 8 the block keeps its length and travels: with chunks of 10, step 12 covers 40 to
    // 120. Capping both edges at the old right edge lets it shrink to nothing at the end instead
    // of turning inside out.
    track.left = ClampToLong(
        std::min<int64_t>(track.left + static_cast<int64_t>(marqueeStep_ - kMarqueeChunks) * chunkWidth_, right));
    track.right =
        ClampToLong(std::min<int64_t>(right, track.left + static_cast<int64_t>(kMarqueeChunks) * chunkWidth_));
}

bool ProgressBar::IsShownInWindow() const
{
    return GetHostWindow() && HasFlag(kFlagEffectivelyVisible) && !HasFlag(kFlagEffectivelyCollapsed);
}

// Called after changes of host window, visibility, collapsing and range. Stopping also rewinds the
// step, so the next marquee grows from the start again.
void ProgressBar::UpdateMarqueeTimer()
{
    if (IsShownInWindow() && range_ == 0) {
        timer_.Start(kMarqueeInterval, &MarqueeTimerTick, this);
        return;
    }
    marqueeStep_ = 0;
    timer_.Stop();
}

void ProgressBar::OnMarqueeTick()
{
    if (range_ != 0)
        return;
    ++marqueeStep_;
    Rect content;
    GetContentRect(content);
    // Wraps once the block's left edge reaches the end: with chunks of 10 on 0 to 200, step 28
    // gives 200 and becomes 0.
    if (static_cast<int64_t>(marqueeStep_ - kMarqueeChunks) * chunkWidth_ + content.left >= content.right)
        marqueeStep_ = 0;
    if (IsShownInWindow()) {
        Invalidate(nullptr);
        // Paints at once instead of leaving WM_PAINT until the message queue is empty; it needs
        // the Invalidate before it, as UpdateWindow does nothing without an update region.
        UpdateWindow(GetHostWindow());
    }
}

void ProgressBar::OnHostWindowChanged()
{
    Element::OnHostWindowChanged();
    UpdateMarqueeTimer();
}

void ProgressBar::OnVisibleChanged(bool visible)
{
    Element::OnVisibleChanged(visible);
    UpdateMarqueeTimer();
}

void ProgressBar::OnCollapsedChanged(bool collapsed)
{
    Element::OnCollapsedChanged(collapsed);
    UpdateMarqueeTimer();
}

bool ProgressBar::IsAccessible() const
{
    // A marquee says nothing about how far the task has come.
    return range_ > 0;
}

void ProgressBar::GetAccessibleValue(WideString& out)
{
    out.Clear();
    // Leaves the text empty for a marquee and keeps 0 out of the division below.
    if (range_ <= 0)
        return;
    // In 64 bits: a progress far above the range would overflow the percentage.
    const int64_t percent = static_cast<int64_t>(progress_) * 100 / range_;
    // The percentage is cut, not rounded, so 2 of 3 reads 66%, and it can exceed 100 because
    // progress is not capped.
    out.Format(L"%1!d!%%", static_cast<int>(std::min<int64_t>(percent, INT32_MAX)));
}

int32_t ProgressBar::GetAccessibleRole()
{
    return ROLE_SYSTEM_PROGRESSBAR;
}

BitmapRef ProgressBar::ResolveBitmap()
{
    BitmapRef bitmap = imageSource_.Resolve(this);
    if (bitmap.GetHandle() == nullptr)
        bitmap.Release();
    return bitmap;
}

void ProgressBar::MeasureThemedParts(int32_t& height)
{
    if (!IsThemingActive())
        return;
    ThemeHandle theme;
    if (!theme.Open(GetHostWindow(), L"Progress"))
        return;
    win32::WindowDc dc(GetHostWindow());
    SIZE size {};
    if (SUCCEEDED(theme.GetPartSize(dc.get(), kPartBar, 0, nullptr, TS_TRUE, &size)))
        height = size.cy;
    size = SIZE {};
    // A chunk width of 0 would never carry the marquee to the end of the track, so a width of 1 or
    // less leaves the default in place.
    if (SUCCEEDED(theme.GetPartSize(dc.get(), kPartChunk, 0, nullptr, TS_TRUE, &size)) && size.cx > 1)
        chunkWidth_ = size.cx;
}

void ProgressBar::Measure(Size)
{
    // Reset first, so that a width from an earlier theme does not linger when a bitmap is used or
    // theming is off.
    chunkWidth_ = kDefaultChunkWidth;
    if (MeasureIfCollapsed())
        return;
    int32_t width = kMinimumWidth;
    int32_t height = kMinimumHeight;
    const BitmapRef bitmap = ResolveBitmap();
    if (!bitmap.IsEmpty()) {
        const SIZE size = bitmap.GetSize();
        // The halves are drawn over one another, so just one counts for the width: a bitmap of 300
        // by 20 asks for 150 by 20.
        width = std::max<int32_t>(kMinimumWidth, size.cx / 2);
        height = std::max<int32_t>(kMinimumHeight, size.cy);
    } else {
        MeasureThemedParts(height);
    }
    const Size desired = ContentToDesiredSize(Size {width, height});
    SetDesiredSize(desired.width, desired.height);
}

// Returning false makes Paint fall back to the classic look.
bool ProgressBar::PaintThemed(HDC dc, const Rect& content)
{
    if (!IsThemingActive())
        return false;
    ThemeHandle theme;
    if (!theme.Open(GetHostWindow(), L"Progress"))
        return false;
    if (FAILED(theme.DrawBackground(dc, kPartBar, 0, content, nullptr)))
        return false;
    Rect fill(content.left + 4, content.top + 2, content.right - 4, content.bottom - 2);
    fill.Normalize();
    ApplyFillExtent(fill);
    // The fill is worked out from the left and mirrored afterwards, so ApplyFillExtent needs to
    // know nothing of direction.
    MirrorRectForRtl(fill, content.left, content.right, IsEffectivelyRightToLeft());
    // An empty fill still counts as painted; false here would put the classic look over the themed
    // track.
    if (fill.IsEmpty())
        return true;
    return SUCCEEDED(theme.DrawBackground(dc, kPartChunk, 0, fill, nullptr));
}

void ProgressBar::PaintClassic(HDC dc, const Rect& content)
{
    FillSolidRect(dc, content, ColorValue::System(COLOR_BTNFACE));
    Rect inner(content.left + 2, content.top + 2, content.right - 2, content.bottom - 2);
    inner.Normalize();
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
    Rect fill = inner;
    ApplyFillExtent(fill);
    // A block appears once half its pitch is filled: a width of 44 gives 4 blocks, 45 gives 5. The
    // last one can reach past the fill, and the clip set above cuts it at the inner edge.
    const int64_t blocks = (static_cast<int64_t>(fill.Width()) + 5) / kClassicBlockPitch;
    for (int64_t i = 0; i < blocks; ++i) {
        const LONG left = ClampToLong(fill.left + i * kClassicBlockPitch);
        Rect block(left, inner.top, ClampToLong(static_cast<int64_t>(left) + kClassicBlockWidth), inner.bottom);
        MirrorRectForRtl(block, content.left, content.right, IsEffectivelyRightToLeft());
        FillSolidRect(dc, block, ColorValue::System(COLOR_HIGHLIGHT));
    }
    // The clip has to go before the outline is drawn, which lies outside the inner rectangle.
    RestoreDC(dc, saved);
    DrawRectOutline(dc, content, ColorValue::System(COLOR_BTNSHADOW));
}

void ProgressBar::Paint(HDC dc, const Rect* clip, bool)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return;
    Rect content;
    GetContentRect(content);
    if (!content.Intersects(clip))
        return;

    const BitmapRef bitmap = ResolveBitmap();
    if (!bitmap.IsEmpty()) {
        const SIZE size = bitmap.GetSize();
        const int32_t half = size.cx / 2;
        bitmap.Draw(dc, content.left, content.top, content.Width(), content.Height(), 0, 0, half, size.cy,
            kStretchNineGrid, kStretchNineGrid, 255);
        Rect fill = content;
        ApplyFillExtent(fill);
        // A fill narrower than its source half is left out: with a 60-pixel bitmap nothing shows
        // until the fill is 30 pixels wide.
        if (fill.Width() < half)
            return;
        MirrorRectForRtl(fill, content.left, content.right, IsEffectivelyRightToLeft());
        bitmap.Draw(dc, fill.left, fill.top, fill.Width(), fill.Height(), half, 0, half, size.cy, kStretchNineGrid,
            kStretchNineGrid, 255);
        return;
    }
    if (PaintThemed(dc, content))
        return;
    PaintClassic(dc, content);
}

}  // namespace tesk
