/*
 * Shows one child at a time and cross-fades to the next on a single timer. Tick moves alpha_ up,
 * wraps it to 0 while advancing currentSlide_, and calls Update, which restarts the timer with the
 * interval that fits the new alpha_. Paint and HitTest read the same two fields, so what is drawn
 * and what takes the mouse follow from them. Inserting or removing children adjusts currentSlide_
 * after the base class has changed the list, and listeners are told last.
 */
#include "tesk/controls/panels/SlideShowPanel.h"

#include "tesk/controls/panels/FadeBlend.h"
#include "tesk/core/elements/ElementBubbling.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

namespace tesk {

namespace {

const PropertyEntry kSlideShowPanelProperties[] = {
    MakeProperty<BoolAdapter, &SlideShowPanel::SetSlideShowPaused, &SlideShowPanel::GetSlideShowPaused>(
        L"SlideShowPaused"),
    MakeProperty<IntAdapter, &SlideShowPanel::SetMillisecondsPerFrame, &SlideShowPanel::GetMillisecondsPerFrame>(
        L"MillisecondsPerFrame"),
};
constexpr PropertyTable kSlideShowPanelPropertyTable = MakePropertyTable(kSlideShowPanelProperties);

constexpr BYTE kAlphaStep = 51;
// Tick tests for this value by equality, so it must stay a multiple of kAlphaStep. The alphas
// drawn in a fade are 51, 102, 153 and 204; the tick after 204 makes the next slide current.
constexpr BYTE kLastFadeAlpha = 204;
// From here on the incoming slide counts as the one shown: at 102 it is still the old slide, at
// 153 already the next.
constexpr BYTE kHalfDone = 128;

}  // namespace

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(SlideShowPanel, OverlapPanel);
TESK_DEFINE_ELEMENT_PROPERTIES(SlideShowPanel, OverlapPanel, kSlideShowPanelPropertyTable);

int32_t SlideShowPanel::SetSlideShowPaused(bool paused)
{
    if (paused == paused_)
        return kErrorNone;
    paused_ = paused;
    bool slideChanged = false;
    // Pausing never freezes a half-blended picture: the fade snaps to the nearer slide. At alpha
    // 153 the next slide becomes current, at 102 the old one stays.
    if (paused && alpha_ >= kHalfDone) {
        currentSlide_ = GetNextIndex();
        slideChanged = true;
    }
    alpha_ = 0;
    Update();
    Invalidate(nullptr);
    // Notified last, so that listeners see the new index, alpha and timer state.
    if (slideChanged)
        NotifySlideChanged();
    return kErrorNone;
}

int32_t SlideShowPanel::SetMillisecondsPerFrame(int32_t milliseconds)
{
    if (milliseconds < 0)
        return kErrorInvalidValue;
    if (milliseconds != millisecondsPerFrame_) {
        millisecondsPerFrame_ = milliseconds;
        Update();
        Invalidate(nullptr);
    }
    return kErrorNone;
}

int32_t SlideShowPanel::GetNextIndex() const
{
    const int32_t count = GetChildCount();
    // Wraps after the last slide: with three children and slide 2 current, (2 + 1) % 3 gives 0.
    // The test on count keeps the modulo from dividing by zero.
    return count > 0 ? (currentSlide_ + 1) % count : 0;
}

void SlideShowPanel::NotifySlideChanged()
{
    BubbleWhileTrue(this, [this](Element* element) { return element->OnSlideShowSlideChanged(this); });
}

void SlideShowPanel::RefreshInheritedState()
{
    OverlapPanel::RefreshInheritedState();
    Update();
}

void SlideShowPanel::OnHostWindowChanged()
{
    OverlapPanel::OnHostWindowChanged();
    Update();
}

int32_t SlideShowPanel::InsertChild(Element* child, int32_t index)
{
    const int32_t result = OverlapPanel::InsertChild(child, index);
    if (result != kErrorNone || !child)
        return result;
    // A child put in at or before the slide on screen pushes that slide one
    // place on: the index follows it, so the same slide stays current.
    if (IndexOfChild(child) <= currentSlide_) {
        // The very first child also gets here, as index 0 is not above currentSlide_ 0; the index
        // then stays 0, but the change is still announced.
        currentSlide_ = GetChildCount() > 1 ? currentSlide_ + 1 : 0;
        NotifySlideChanged();
    }
    return result;
}

Element* SlideShowPanel::RemoveChild(int32_t index)
{
    Element* removed = OverlapPanel::RemoveChild(index);
    if (!removed)
        return nullptr;
    if (index < currentSlide_) {
        // The slide on screen moved one place down; it is still the same one.
        --currentSlide_;
        NotifySlideChanged();
    } else if (index == currentSlide_) {
        // The following child has already moved into the freed index, so the index stays as it is
        // and only wraps to 0 when the last child was removed. Removing slide 1 of three leaves
        // index 1, now the former slide 2.
        if (currentSlide_ >= GetChildCount())
            currentSlide_ = 0;
        NotifySlideChanged();
    }
    return removed;
}

void SlideShowPanel::OnTimer(UiTimer*, void* data)
{
    static_cast<SlideShowPanel*>(data)->Tick();
}

void SlideShowPanel::Update()
{
    // Each call picks the interval afresh: a short fade step while alpha_ is not 0, the full
    // display time otherwise.
    if (!GetHostWindow() || paused_)
        timer_.Stop();
    else
        timer_.Start(alpha_ != 0 ? kFadeStepMilliseconds : millisecondsPerFrame_, &SlideShowPanel::OnTimer, this);
    // The slide under a resting mouse can change without any real mouse movement.
    if (GetChildCount() > 0)
        PostFakeMouseMove();
}

void SlideShowPanel::Tick()
{
    if (paused_)
        return;
    bool slideChanged = false;
    if (alpha_ == kLastFadeAlpha) {
        alpha_ = 0;
        currentSlide_ = GetNextIndex();
        slideChanged = true;
    } else {
        alpha_ = static_cast<BYTE>(alpha_ + kAlphaStep);
    }
    // Must follow the change of alpha_, because Update derives the next interval from it.
    Update();
    if (GetHostWindow() && HasFlag(kFlagEffectivelyVisible) && !HasFlag(kFlagEffectivelyCollapsed)) {
        Invalidate(nullptr);
        // Paints the fade step now instead of waiting for the low-priority WM_PAINT message.
        UpdateWindow(GetHostWindow());
    }
    if (slideChanged)
        NotifySlideChanged();
}

void SlideShowPanel::Paint(HDC dc, const Rect* clip, bool highlighted)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return;
    if (!PaintBackground(dc, clip) || GetChildCount() == 0)
        return;
    // A single child would only fade into itself, so it is painted directly.
    if (alpha_ == 0 || GetChildCount() == 1) {
        if (Element* slide = GetChild(currentSlide_))
            slide->Paint(dc, clip, highlighted);
        return;
    }
    Rect content;
    GetContentRect(content);
    // The two weights add up to 255: at alpha 51 the current slide has 204 and the next one 51.
    const FadeLayer layers[] = {
        {GetChild(currentSlide_), static_cast<BYTE>(255 - alpha_)}, {GetChild(GetNextIndex()), alpha_}};
    PaintFadeLayers(dc, fadeBuffer_, content, layers, 2);
}

Element* SlideShowPanel::HitTest(Point point)
{
    // Calls Element's test rather than OverlapPanel's, so that below only the slide counted as
    // shown is asked, not its hidden siblings.
    Element* hit = Element::HitTest(point);
    if (hit != this)
        return hit;
    Element* shown = GetChild(alpha_ >= kHalfDone ? GetNextIndex() : currentSlide_);
    if (shown) {
        if (Element* childHit = shown->HitTest(point))
            return childHit;
    }
    return this;
}

}  // namespace tesk
