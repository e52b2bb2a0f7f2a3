/*
 * Runs the fade as a state machine driven by a timer. Reset picks a resting state with its
 * matching alpha and then calls Update, which starts or stops the timer and sets which children
 * are visible. Each tick advances the state or the alpha and repaints. The alpha is the opacity of
 * the second child, so it has to agree with the state: 0 at rest on the first child, 255 at rest
 * on the second.
 */
#include "tesk/controls/panels/CrossFadePanel.h"

#include "tesk/controls/panels/FadeBlend.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"

namespace tesk {

namespace {

using FadeModeAdapter = EnumAdapter<kFadeModeNames>;

const PropertyEntry kCrossFadePanelProperties[] = {
    MakeProperty<FadeModeAdapter, &CrossFadePanel::SetFadeMode, &CrossFadePanel::GetFadeMode>(L"FadeMode"),
    MakeProperty<IntAdapter, &CrossFadePanel::SetMillisecondsBeforeFade, &CrossFadePanel::GetMillisecondsBeforeFade>(
        L"MillisecondsBeforeFade"),
};
constexpr PropertyTable kCrossFadePanelPropertyTable = MakePropertyTable(kCrossFadePanelProperties);

// Must divide 255 evenly, because Tick compares for equality with 255 and 0: the alpha goes 0, 51,
// 102, 153, 204, 255. Another step could wrap around the BYTE and miss the end.
constexpr BYTE kAlphaStep = 51;

}  // namespace

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(CrossFadePanel, OverlapPanel);
TESK_DEFINE_ELEMENT_PROPERTIES(CrossFadePanel, OverlapPanel, kCrossFadePanelPropertyTable);

int32_t CrossFadePanel::GetTooManyChildrenError()
{
    static int32_t code = 0;
    return KeptErrorMessageCode(code, L"'CrossFadePanel' elements cannot have more than two children.");
}

int32_t CrossFadePanel::SetFadeMode(int32_t mode)
{
    if (mode == fadeMode_)
        return kErrorNone;
    fadeMode_ = mode;
    // Paint goes by the alpha, so a mode change in the middle of a fade would leave a half blend
    // on screen without this.
    Reset();
    Invalidate(nullptr);
    return kErrorNone;
}

int32_t CrossFadePanel::SetMillisecondsBeforeFade(int32_t milliseconds)
{
    if (milliseconds < 0)
        return kErrorInvalidValue;
    if (milliseconds != millisecondsBeforeFade_) {
        millisecondsBeforeFade_ = milliseconds;
        // Update hands the new wait to the timer but keeps the current state and alpha, so a
        // running fade is not restarted.
        Update();
        Invalidate(nullptr);
    }
    return kErrorNone;
}

int32_t CrossFadePanel::InsertChild(Element* child, int32_t index)
{
    if (!child)
        return kErrorNone;
    // Checked before the base class sees the child, so a refused one has not been attached.
    if (GetChildCount() >= 2)
        return GetTooManyChildrenError();
    const int32_t result = OverlapPanel::InsertChild(child, index);
    if (result == kErrorNone)
        Reset();
    return result;
}

void CrossFadePanel::OnVisibleChanged(bool visible)
{
    OverlapPanel::OnVisibleChanged(visible);
    Reset();
}

void CrossFadePanel::OnCollapsedChanged(bool collapsed)
{
    OverlapPanel::OnCollapsedChanged(collapsed);
    Reset();
}

void CrossFadePanel::RefreshInheritedState()
{
    OverlapPanel::RefreshInheritedState();
    // Update rather than Reset, so that a fade carries on from its current alpha.
    Update();
}

void CrossFadePanel::OnHostWindowChanged()
{
    OverlapPanel::OnHostWindowChanged();
    Update();
}

void CrossFadePanel::Reset()
{
    // The alternating mode shares the else branch and so begins at rest on the first child.
    if (fadeMode_ == kFadePausedOnSecondChild) {
        alpha_ = 255;
        state_ = kRestingOnSecond;
    } else {
        alpha_ = 0;
        state_ = kRestingOnFirst;
    }
    Update();
}

void CrossFadePanel::OnTimer(UiTimer*, void* data)
{
    static_cast<CrossFadePanel*>(data)->Tick();
}

void CrossFadePanel::Update()
{
    const bool shown = GetHostWindow() && HasFlag(kFlagEffectivelyVisible) && !HasFlag(kFlagEffectivelyCollapsed);
    if (shown && fadeMode_ == kFadeAlternatingBetweenChildren) {
        // A resting state waits the full configured time, a fading one only the length of a step.
        const bool resting = state_ == kRestingOnFirst || state_ == kRestingOnSecond;
        timer_.Start(resting ? millisecondsBeforeFade_ : kFadeStepMilliseconds, &CrossFadePanel::OnTimer, this);
    } else {
        timer_.Stop();
    }

    if (GetChildCount() == 0)
        return;
    bool firstShown = true;
    bool secondShown = false;
    switch (fadeMode_) {
    case kFadePausedOnFirstChild:
        break;
    case kFadePausedOnSecondChild:
        firstShown = false;
        secondShown = true;
        break;
    default:
        // During a fade both children are visible, since PaintFadeLayers skips hidden ones; at
        // rest the other child is hidden.
        firstShown = state_ != kRestingOnSecond;
        secondShown = state_ != kRestingOnFirst;
        break;
    }
    const bool wanted[2] = {firstShown, secondShown};
    bool changed = false;
    for (int32_t i = 0; i < 2; ++i) {
        Element* child = GetChild(i);
        if (child && child->GetVisible() != wanted[i]) {
            child->SetVisible(wanted[i]);
            changed = true;
        }
    }
    // Another child may now lie under a mouse that has not moved.
    if (changed)
        PostFakeMouseMove();
}

void CrossFadePanel::Tick()
{
    if (fadeMode_ != kFadeAlternatingBetweenChildren)
        return;
    switch (state_) {
    case kRestingOnFirst:
        // Leaving a rest changes only the state; Update makes the other child visible and shortens
        // the interval, and the alpha first moves on the next tick.
        state_ = kFadingToSecond;
        Update();
        break;
    case kFadingToSecond:
        alpha_ = static_cast<BYTE>(alpha_ + kAlphaStep);
        if (alpha_ == 255) {
            state_ = kRestingOnSecond;
            Update();
        }
        break;
    case kRestingOnSecond:
        state_ = kFadingToFirst;
        Update();
        break;
    // Handles kFadingToFirst, the mirror image of the fade to the second child.
    default:
        alpha_ = static_cast<BYTE>(alpha_ - kAlphaStep);
        if (alpha_ == 0) {
            state_ = kRestingOnFirst;
            Update();
        }
        break;
    }
    if (GetHostWindow() && HasFlag(kFlagEffectivelyVisible) && !HasFlag(kFlagEffectivelyCollapsed)) {
        Invalidate(nullptr);
        // UpdateWindow paints at once instead of waiting for the message queue to run empty, so a
        // step is not merged with the next.
        UpdateWindow(GetHostWindow());
    }
}

void CrossFadePanel::Paint(HDC dc, const Rect* clip, bool highlighted)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return;
    if (!PaintBackground(dc, clip))
        return;
    Element* first = GetChild(0);
    Element* second = GetChild(1);
    if (alpha_ == 0) {
        if (first)
            first->Paint(dc, clip, highlighted);
        return;
    }
    if (alpha_ == 255) {
        if (second)
            second->Paint(dc, clip, highlighted);
        return;
    }
    Rect content;
    GetContentRect(content);
    if (!first || !content.Intersects(clip))
        return;
    // At alpha 51 the first child is blended at 204 and the second at 51. With a single child the
    // second layer is null and is skipped, so that child fades against the background.
    const FadeLayer layers[] = {{first, static_cast<BYTE>(255 - alpha_)}, {second, alpha_}};
    PaintFadeLayers(dc, fadeBuffer_, content, layers, 2);
}

Element* CrossFadePanel::HitTest(Point point)
{
    Element* hit = Element::HitTest(point);
    if (hit != this)
        return hit;
    // In the middle of a fade neither child is chosen, and the panel itself takes the hit.
    Element* shown = nullptr;
    if (state_ == kRestingOnFirst)
        shown = GetChild(0);
    else if (state_ == kRestingOnSecond && GetChildCount() == 2)
        shown = GetChild(1);
    if (shown) {
        if (Element* childHit = shown->HitTest(point))
            return childHit;
    }
    return this;
}

}  // namespace tesk
