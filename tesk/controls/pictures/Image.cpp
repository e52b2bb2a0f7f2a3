/*
 * Draws one frame of a bitmap whose frames lie side by side, and animates it with a timer.
 * position_ and animationState_ hold the progress: OnAnimationTick asks NextStep for the next
 * pair, and UpdateTimer then arms or stops the timer to match. A step is an index into the script
 * if there is one, otherwise a frame number. Whatever affects showing or timing has to go through
 * UpdateTimer, directly or by Restart, which also rewinds.
 */
#include "tesk/controls/pictures/Image.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/base/ValueConversions.h"
#include "tesk/core/elements/ElementBubbling.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/Geometry.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace tesk {

namespace {

// 0 to 255, written as a decimal number.
struct ByteAdapter {
    using Value = int32_t;
    // On bad text value keeps what it had.
    static bool Parse(const wchar_t* text, Value& value)
    {
        bool ok = false;
        const int32_t parsed = ParseByte(text, ok);
        if (ok)
            value = parsed;
        return ok;
    }
    static bool Format(Value value, WideString& out) { return FormatInt(value, out); }
};

const PropertyEntry kImageProperties[] = {
    MakeProperty<TextAdapter, &Image::SetImageId, &Image::GetImageId>(L"ImageId"),
    MakeProperty<EnumAdapter<kStretchModeNames>, &Image::SetHorizontalStretchMode, &Image::GetHorizontalStretchMode>(
        L"HorizontalStretchMode"),
    MakeProperty<EnumAdapter<kStretchModeNames>, &Image::SetVerticalStretchMode, &Image::GetVerticalStretchMode>(
        L"VerticalStretchMode"),
    MakeProperty<ByteAdapter, &Image::SetOpacity, &Image::GetOpacity>(L"Opacity"),
    MakeProperty<ByteAdapter, &Image::SetDisabledOpacity, &Image::GetDisabledOpacity>(L"DisabledOpacity"),
    MakeProperty<EnumAdapter<kAnimationModeNames>, &Image::SetAnimationMode, &Image::GetAnimationMode>(
        L"AnimationMode"),
    MakeProperty<NonNegativeIntAdapter, &Image::SetAnimationFrames, &Image::GetAnimationFrames>(L"AnimationFrames"),
    MakeProperty<NonNegativeIntAdapter, &Image::SetMillisecondsPerFrame, &Image::GetMillisecondsPerFrame>(
        L"MillisecondsPerFrame"),
    MakeProperty<NonNegativeIntAdapter, &Image::SetMillisecondsBeforeRepeat, &Image::GetMillisecondsBeforeRepeat>(
        L"MillisecondsBeforeRepeat"),
    MakeProperty<BoolAdapter, &Image::SetAnimationPaused, &Image::GetAnimationPaused>(L"AnimationPaused"),
    MakeProperty<TextAdapter, &Image::SetAnimationScript, &Image::GetAnimationScript>(L"AnimationScript"),
};
constexpr PropertyTable kImagePropertyTable = MakePropertyTable(kImageProperties);

struct StepResult {
    int32_t position;
    int32_t state;
};

// Seeded once per process, on the first random step any image takes.
int32_t RandomBelow(int32_t bound)
{
    // The flag is not guarded by a lock.
    static bool seeded = false;
    if (!seeded) {
        std::srand(GetTickCount());
        seeded = true;
    }
    // bound must be at least 1, or the modulo divides by zero; OnAnimationTick makes sure of that.
    return std::rand() % bound;
}

// p the current step, n the sequence length (at least 1), s the state.
StepResult NextStep(int32_t mode, int32_t p, int32_t n, int32_t s)
{
    // True while the next step is not yet the last one. The state changes on arrival at the last
    // step, not after it: with n = 4, step 2 has no room left and goes to step 3 together with the
    // new state.
    const bool forwardHasRoom = p + 1 < n - 1;
    switch (mode) {
    case kAnimationOnce:
        if (s == kAnimationRunningForward)
            return forwardHasRoom ? StepResult {p + 1, kAnimationRunningForward}
                                  : StepResult {n - 1, kAnimationFinished};
        return {p, kAnimationFinished};
    case kAnimationRepeat:
        if (s == kAnimationRunningForward) {
            // The waiting state covers the time the last step stays on screen, so UpdateTimer uses
            // the longer interval for it.
            return forwardHasRoom ? StepResult {p + 1, kAnimationRunningForward}
                                  : StepResult {n - 1, kAnimationWaitingToRepeat};
        }
        if (s == kAnimationWaitingToRepeat)
            return {0, kAnimationRunningForward};
        return {p, kAnimationFinished};
    case kAnimationBounce:
    case kAnimationBounceOnce:
        if (s == kAnimationRunningForward) {
            return forwardHasRoom ? StepResult {p + 1, kAnimationRunningForward}
                                  : StepResult {n - 1, kAnimationRunningBackward};
        }
        if (s == kAnimationRunningBackward) {
            // Step 1 goes to 0 by the line below, which also ends the way back. Four steps give 0,
            // 1, 2, 3, 2, 1, 0, with the last step shown once per turn.
            if (p >= 2)
                return {p - 1, kAnimationRunningBackward};
            return {0, mode == kAnimationBounce ? kAnimationWaitingToRepeat : kAnimationFinished};
        }
        // Step 0 is already on screen after a bounce, so this tick changes only the state and step
        // 0 stays for one more interval.
        if (s == kAnimationWaitingToRepeat && mode == kAnimationBounce)
            return {0, kAnimationRunningForward};
        return {p, kAnimationFinished};
    case kAnimationRandom:
        // The same step can come up twice running, and this mode never reaches the finished state.
        return {RandomBelow(n), kAnimationRunningForward};
    default:
        return {0, kAnimationFinished};
    }
}

void AnimationTimerTick(UiTimer*, void* data)
{
    static_cast<Image*>(data)->OnAnimationTick();
}

}  // namespace

// These Element members are defined here because they need the complete Image type.
Image* Element::AsImage()
{
    return static_cast<Image*>(QueryType(Image::GetClassTypeId()));
}

Image* Element::FindDescendantImage(const wchar_t* id)
{
    Element* found = FindById(id);
    return found ? found->AsImage() : nullptr;
}

// True means that the image was found; the result code of SetImageId is not passed on.
bool Element::SetDescendantImage(const wchar_t* id, const wchar_t* imageId)
{
    Image* image = FindDescendantImage(id);
    if (!image)
        return false;
    image->SetImageId(imageId);
    return true;
}

Image::~Image()
{
    // The timer's callback holds a bare pointer to this image, so no tick may come once
    // destruction starts.
    timer_.Stop();
}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(Image, Element);
TESK_DEFINE_ELEMENT_PROPERTIES(Image, Element, kImagePropertyTable);

int32_t Image::SetImageId(const wchar_t* id)
{
    WideString trimmed;
    if (!trimmed.Assign(id ? id : L""))
        return kErrorOutOfMemory;
    trimmed.Trim();
    if (StrEquals(trimmed.CStr(), imageId_.CStr()))
        return kErrorNone;
    if (!imageId_.Assign(trimmed) || !imageSource_.Set(imageId_.CStr())) {
        // After a failure the id and the source are both emptied, so they cannot disagree, and
        // setting the same id again is not taken for no change.
        imageId_.Clear();
        imageSource_.Set(L"");
        return kErrorOutOfMemory;
    }
    // A new image starts from its first step; a finished animation stays finished.
    position_ = 0;
    // The new bitmap may have another frame count or frame time, and both decide whether and how
    // fast the timer runs.
    UpdateTimer();
    InvalidateLayout();
    return kErrorNone;
}

int32_t Image::SetHorizontalStretchMode(int32_t mode)
{
    if (mode < kStretchCenter || mode > kStretchNineGrid)
        return kErrorInvalidValue;
    if (mode != horizontalStretch_) {
        horizontalStretch_ = mode;
        Invalidate(nullptr);
    }
    return kErrorNone;
}

int32_t Image::SetVerticalStretchMode(int32_t mode)
{
    if (mode < kStretchCenter || mode > kStretchNineGrid)
        return kErrorInvalidValue;
    if (mode != verticalStretch_) {
        verticalStretch_ = mode;
        Invalidate(nullptr);
    }
    return kErrorNone;
}

int32_t Image::SetOpacity(int32_t opacity)
{
    if (opacity < 0 || opacity > 255)
        return kErrorInvalidValue;
    if (opacity != opacity_) {
        opacity_ = static_cast<uint8_t>(opacity);
        Invalidate(nullptr);
    }
    return kErrorNone;
}

int32_t Image::SetDisabledOpacity(int32_t opacity)
{
    if (opacity < 0 || opacity > 255)
        return kErrorInvalidValue;
    if (opacity != disabledOpacity_) {
        disabledOpacity_ = static_cast<uint8_t>(opacity);
        Invalidate(nullptr);
    }
    return kErrorNone;
}

int32_t Image::SetAnimationMode(int32_t mode)
{
    if (mode != animationMode_) {
        animationMode_ = mode;
        // Also sets a finished animation going again.
        Restart();
    }
    return kErrorNone;
}

int32_t Image::SetAnimationFrames(int32_t frames)
{
    if (frames < 0)
        return kErrorInvalidValue;
    if (frames != animationFrames_) {
        animationFrames_ = frames;
        Restart();
        // The frame count divides the bitmap's width, so the desired width changes with it.
        InvalidateLayout();
    }
    return kErrorNone;
}

int32_t Image::SetMillisecondsPerFrame(int32_t milliseconds)
{
    if (milliseconds < 0)
        return kErrorInvalidValue;
    if (milliseconds != millisecondsPerFrame_) {
        millisecondsPerFrame_ = milliseconds;
        UpdateTimer();
        Invalidate(nullptr);
    }
    return kErrorNone;
}

int32_t Image::SetMillisecondsBeforeRepeat(int32_t milliseconds)
{
    if (milliseconds < 0)
        return kErrorInvalidValue;
    if (milliseconds != millisecondsBeforeRepeat_) {
        millisecondsBeforeRepeat_ = milliseconds;
        UpdateTimer();
        Invalidate(nullptr);
    }
    return kErrorNone;
}

int32_t Image::SetAnimationPaused(bool paused)
{
    if (paused != animationPaused_) {
        animationPaused_ = paused;
        UpdateTimer();
    }
    return kErrorNone;
}

int32_t Image::SetAnimationScript(const wchar_t* text)
{
    if (StrEquals(text, animationScriptText_.CStr()))
        return kErrorNone;
    // Parsed into a local first: bad text or lack of memory leaves both the stored text and the
    // running script as they were. The swap after the last failure point cannot fail.
    AnimationScript parsed;
    if (const int32_t code = parsed.Parse(text))
        return code;
    if (!animationScriptText_.Assign(text ? text : L""))
        return kErrorOutOfMemory;
    script_.Swap(parsed);
    Restart();
    return kErrorNone;
}

BitmapRef Image::ResolveBitmap()
{
    BitmapRef bitmap = imageSource_.Resolve(this);
    // Callers test only IsEmpty, so a reference without a bitmap handle is released here.
    if (bitmap.GetHandle() == nullptr)
        bitmap.Release();
    return bitmap;
}

int32_t Image::GetFrameCount()
{
    // A count set by property overrides the one the bitmap reports.
    if (animationFrames_ > 0)
        return animationFrames_;
    const BitmapRef bitmap = ResolveBitmap();
    // Never below 1: the count divides the bitmap's width.
    return bitmap.IsEmpty() ? 1 : std::max<int32_t>(1, bitmap.GetFrameCount());
}

int32_t Image::GetSequenceLength()
{
    return script_.IsEmpty() ? GetFrameCount() : script_.GetCount();
}

int32_t Image::GetCurrentStep()
{
    // position_ can lie past the end once the bitmap or frame count has changed: position 7 in a
    // sequence of 4 is read as step 3.
    return std::max<int32_t>(0, std::min(position_, GetSequenceLength() - 1));
}

int32_t Image::GetFrameShown()
{
    const int32_t step = GetCurrentStep();
    if (script_.IsEmpty())
        return step;
    // The script is parsed without knowing the bitmap, so its frame numbers are limited here:
    // frame 9 of a bitmap with 4 frames shows frame 3.
    return std::max<int32_t>(0, std::min(GetFrameCount() - 1, script_.At(step).frame));
}

// The first positive value wins: the script step's own duration, then MillisecondsPerFrame, then
// the bitmap's frame time. A result of 0 makes UpdateTimer stop the timer.
int32_t Image::GetStepDuration()
{
    if (!script_.IsEmpty()) {
        const int32_t duration = script_.At(GetCurrentStep()).duration;
        if (duration > 0)
            return duration;
    }
    if (millisecondsPerFrame_ > 0)
        return millisecondsPerFrame_;
    const BitmapRef bitmap = ResolveBitmap();
    return bitmap.IsEmpty() ? 0 : bitmap.GetFrameTime();
}

bool Image::IsShownInWindow() const
{
    return GetHostWindow() && HasFlag(kFlagEffectivelyVisible) && !HasFlag(kFlagEffectivelyCollapsed);
}

void Image::Restart()
{
    animationState_ = kAnimationRunningForward;
    position_ = 0;
    UpdateTimer();
    Invalidate(nullptr);
}

void Image::UpdateTimer()
{
    // Nothing ticks while the image is out of sight or has just one frame or step to show.
    // position_ and animationState_ are kept, so a paused animation goes on where it stopped.
    if (!IsShownInWindow() || animationPaused_ || GetFrameCount() <= 1 || GetSequenceLength() <= 1) {
        timer_.Stop();
        return;
    }
    int32_t interval = 0;
    switch (animationState_) {
    case kAnimationRunningForward:
    case kAnimationRunningBackward:
        interval = GetStepDuration();
        break;
    case kAnimationWaitingToRepeat:
        // The step on screen gets its normal time plus the pause: 500 before repeat and 100 per
        // frame make 600. The sum saturates, as both parts may be large.
        interval = SaturatingAdd(millisecondsBeforeRepeat_, GetStepDuration());
        break;
    // A finished animation keeps interval 0 and so stops the timer below.
    default:
        break;
    }
    if (interval <= 0) {
        timer_.Stop();
        return;
    }
    timer_.Start(interval, &AnimationTimerTick, this);
}

void Image::OnAnimationTick()
{
    if (GetFrameCount() < 2)
        return;
    const int32_t oldState = animationState_;
    const StepResult next = NextStep(animationMode_, GetCurrentStep(), std::max(1, GetSequenceLength()), oldState);
    // True only on the tick that enters the finished state, so listeners hear of each ending once.
    const bool finishedNow = oldState != kAnimationFinished && next.state == kAnimationFinished;
    position_ = next.position;
    animationState_ = next.state;
    // Needs the new position and state, since a script can give every step another duration.
    UpdateTimer();
    if (IsShownInWindow()) {
        Invalidate(nullptr);
        UpdateWindow(GetHostWindow());
    }
    // Comes last because a listener may change this image, for example by restarting it, and
    // nothing after it would overwrite that.
    if (finishedNow)
        BubbleWhileTrue(this, [this](Element* element) { return element->OnImageAnimationFinished(this); });
}

void Image::RefreshInheritedState()
{
    Element::RefreshInheritedState();
    // UpdateTimer reads the effective flags, so the base class has its turn first.
    UpdateTimer();
}

void Image::OnHostWindowChanged()
{
    Element::OnHostWindowChanged();
    UpdateTimer();
}

void Image::OnVisibleChanged(bool visible)
{
    Element::OnVisibleChanged(visible);
    // Hiding and showing both rewind to the first step but leave animationState_ alone, so a
    // finished animation does not start again.
    position_ = 0;
    UpdateTimer();
}

void Image::OnCollapsedChanged(bool collapsed)
{
    Element::OnCollapsedChanged(collapsed);
    position_ = 0;
    UpdateTimer();
}

void Image::Measure(Size)
{
    if (MeasureIfCollapsed())
        return;
    Size content {0, 0};
    // With equal minimum and maximum in both directions the content size has no say, so the bitmap
    // need not be resolved.
    const bool fixedSize =
        GetMinWidth().ToPixels() == GetMaxWidth().ToPixels() && GetMinHeight().ToPixels() == GetMaxHeight().ToPixels();
    if (!fixedSize) {
        const BitmapRef bitmap = ResolveBitmap();
        if (!bitmap.IsEmpty()) {
            const SIZE size = bitmap.GetSize();
            // Frames lie side by side, so only the width is divided: 128 x 32 with 4 frames
            // measures 32 x 32.
            content = Size {size.cx / GetFrameCount(), size.cy};
        }
    }
    const Size desired = ContentToDesiredSize(content);
    SetDesiredSize(desired.width, desired.height);
}

void Image::Paint(HDC dc, const Rect* clip, bool)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return;
    Rect content;
    GetContentRect(content);
    if (!content.Intersects(clip))
        return;
    const BitmapRef bitmap = ResolveBitmap();
    if (bitmap.IsEmpty())
        return;
    const SIZE size = bitmap.GetSize();
    const int32_t frameWidth = size.cx / GetFrameCount();
    // More frames than pixel columns leaves no frame to draw.
    if (frameWidth <= 0)
        return;
    const BYTE alpha = HasFlag(kFlagEffectivelyDisabled) ? disabledOpacity_ : opacity_;
    // The frame number selects the source column: frame 2 at a frame width of 32 starts at x = 64.
    bitmap.Draw(dc, content.left, content.top, content.Width(), content.Height(), GetFrameShown() * frameWidth, 0,
        frameWidth, size.cy, static_cast<StretchMode>(horizontalStretch_), static_cast<StretchMode>(verticalStretch_),
        alpha);
}

}  // namespace tesk
