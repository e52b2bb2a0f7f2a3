/*
 * Implements the push button: its face, its click and its part in choosing the default button. A
 * click passes the disabled test and the process-wide hook, then either bubbles as OnButtonClicked
 * or goes to the window as a command. The current default is a flag on each button, separate from
 * the IsDefaultButton property, and changes of focus, visibility, enabled state or that property
 * lead to UpdateDefaultButton, which walks the other elements to settle it. The face comes from a
 * background strip if one resolves, otherwise from the system frame.
 */
#include "tesk/controls/buttons/Button.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/core/elements/ElementBubbling.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/graphics/ThemeHandle.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/windows/NavigationControls.h"
#include "tesk/core/windows/WindowBase.h"

#include <oleacc.h>

namespace tesk {

namespace {

// The strip holds its frames side by side at equal width, in the order of the enumerators below. A
// strip 160 pixels wide has frames of 32, and the pushed frame starts at 2 * 32 = 64.
constexpr int32_t kBackgroundFrames = 5;
enum BackgroundFrame : int32_t {
    kFrameNormal = 0,
    kFrameHot = 1,
    kFramePushed = 2,
    kFrameDisabled = 3,
    kFrameDefault = 4,
};

const PropertyEntry kButtonProperties[] = {
    MakeProperty<EnumAdapter<kKnownButtonNames>, &Button::SetKnownButton, &Button::GetKnownButton>(L"KnownButton"),
    MakeProperty<BoolAdapter, &Button::SetIsDefaultButton, &Button::GetIsDefaultButton>(L"IsDefaultButton"),
    MakeProperty<BoolAdapter, &Button::SetHideBackground, &Button::GetHideBackground>(L"HideBackground"),
    MakeProperty<TextAdapter, &Button::SetBackgroundImageId, &Button::GetBackgroundImageId>(L"BackgroundImageId"),
    MakeProperty<TextAdapter, &Button::SetTarget, &Button::GetTarget>(L"Target"),
    MakeProperty<BoolAdapter, &Button::SetHasShield, &Button::GetHasShield>(L"HasShield"),
};
constexpr PropertyTable kButtonPropertyTable = MakePropertyTable(kButtonProperties);

Button::ClickHook g_clickHook = nullptr;

Button* AsButtonOrNull(Element* element)
{
    return element ? element->AsButton() : nullptr;
}

// Step 2 of the default-button rule: other current defaults give it up,
// except one that holds the focus.
struct DefaultClaim {
    Button* claimant;
    // Set when another current default holds the focus and therefore keeps its role.
    bool blocked;
};

int VisitDefaultClaim(Element* element, void* data)
{
    auto* claim = static_cast<DefaultClaim*>(data);
    Button* button = AsButtonOrNull(element);
    if (!button || button == claim->claimant || !button->IsCurrentDefault())
        return kVisitContinue;
    if (GetFocusElement() == button)
        claim->blocked = true;
    else
        button->SetCurrentDefault(false);
    // The walk goes on even after a block, so other defaults without the focus still give up the
    // role.
    return kVisitContinue;
}

// Step 3: the first shown, enabled button that has IsDefaultButton or the focus.
int VisitDefaultSuccessor(Element* element, void* data)
{
    Button* button = AsButtonOrNull(element);
    if (button && button->IsShownAndEnabled() && (button->GetIsDefaultButton() || GetFocusElement() == button)) {
        *static_cast<Button**>(data) = button;
        return kVisitStop;
    }
    return kVisitContinue;
}

}  // namespace

Button* Element::AsButton()
{
    return static_cast<Button*>(QueryType(Button::GetClassTypeId()));
}

Button::~Button() = default;

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(Button, ButtonBase);
TESK_DEFINE_ELEMENT_PROPERTIES(Button, ButtonBase, kButtonPropertyTable);

void Button::SetClickHook(ClickHook hook)
{
    g_clickHook = hook;
}

BitmapRef Button::GetBackgroundBitmap()
{
    if (hideBackground_)
        return BitmapRef();
    BitmapRef bitmap = backgroundImage_.Resolve(this);
    const SIZE size = bitmap.GetSize();
    // A bitmap with an empty side counts as none, so Measure sets no minimum and PaintContent
    // falls back to the system frame.
    return size.cx > 0 && size.cy > 0 ? bitmap : BitmapRef();
}

void Button::Measure(Size available)
{
    if (MeasureIfCollapsed())
        return;
    Size minimum {0, 0};
    const BitmapRef background = GetBackgroundBitmap();
    if (!background.IsEmpty()) {
        const SIZE size = background.GetSize();
        // The minimum is one frame, not the whole strip: 160 by 24 pixels gives 32 by 24.
        minimum = Size {size.cx / kBackgroundFrames, size.cy};
    }
    MeasureButton(available, hasShield_, &minimum);
}

void Button::Arrange(const Rect& rect)
{
    ArrangeButton(rect, hasShield_);
}

void Button::RefreshInheritedState()
{
    // The base goes first, because the default-button rule reads the shown and enabled state it
    // refreshes.
    ButtonBase::RefreshInheritedState();
    UpdateDefaultButton();
}

int32_t Button::GetAccessibleRole()
{
    return ROLE_SYSTEM_PUSHBUTTON;
}

uint32_t Button::GetAccessibleState()
{
    uint32_t state = ButtonBase::GetAccessibleState();
    if (isCurrentDefault_)
        state |= STATE_SYSTEM_DEFAULT;
    if (IsPressed())
        state |= STATE_SYSTEM_PRESSED;
    return state;
}

void Button::OnVisibleChanged(bool visible)
{
    ButtonBase::OnVisibleChanged(visible);
    UpdateDefaultButton();
}

void Button::OnDisabledChanged(bool disabled)
{
    ButtonBase::OnDisabledChanged(disabled);
    UpdateDefaultButton();
}

void Button::OnCollapsedChanged(bool collapsed)
{
    ButtonBase::OnCollapsedChanged(collapsed);
    UpdateDefaultButton();
}

void Button::OnGotFocus()
{
    Invalidate(nullptr);
    UpdateDefaultButton();
}

void Button::OnLostFocus()
{
    ButtonBase::OnLostFocus();
    UpdateDefaultButton();
}

void Button::OnClick()
{
    // Tested here as well as for the mouse, since navigation calls OnClick directly. The hook is
    // not asked about a disabled button.
    if (HasFlag(kFlagEffectivelyDisabled))
        return;
    if (g_clickHook && g_clickHook(this))
        return;
    if (knownButton_ == kKnownButtonNone) {
        BubbleWhileTrue(this, [this](Element* element) { return element->OnButtonClicked(this); });
        return;
    }
    // If the root is not a window, the command has no receiver and the click ends here.
    if (WindowBase* window = GetRoot()->AsWindowBase())
        window->SendCommand(knownButton_);
}

void Button::PaintContent(HDC dc, const Rect& content, bool)
{
    const bool disabled = HasFlag(kFlagEffectivelyDisabled);
    const bool pushed = IsPushed();
    const BitmapRef background = GetBackgroundBitmap();
    if (!hideBackground_) {
        if (!background.IsEmpty()) {
            // The first state that applies wins, from disabled down to normal; a default button
            // under the mouse is therefore drawn hot, not default.
            const int32_t frame = disabled ? kFrameDisabled
                : pushed                   ? kFramePushed
                : IsHot()                  ? kFrameHot
                : isCurrentDefault_        ? kFrameDefault
                                           : kFrameNormal;
            const SIZE size = background.GetSize();
            const int32_t frameWidth = size.cx / kBackgroundFrames;
            background.Draw(dc, content.left, content.top, content.Width(), content.Height(), frame * frameWidth, 0,
                frameWidth, size.cy, kStretchNineGrid, kStretchNineGrid, 255);
        } else {
            DrawPushButtonFrame(dc, pushed, IsHot(), disabled, isCurrentDefault_, content);
        }
    }
    int32_t offset = 0;
    if (pushed) {
        offset = GetPushedTextOffset().ToPixels();
        // An unthemed system face gets a one-pixel shift when no offset is supplied, so that the
        // content still moves with the press. Custom and hidden backgrounds keep the offset as
        // given.
        if (offset == 0 && !hideBackground_ && background.IsEmpty() && !IsThemingActive())
            offset = 1;
    }
    PaintButtonContent(dc, offset, hasShield_, content);
}

int32_t Button::SetKnownButton(int32_t value)
{
    knownButton_ = value;
    return kErrorNone;
}

int32_t Button::SetIsDefaultButton(bool value)
{
    if (value != isDefaultButton_) {
        isDefaultButton_ = value;
        UpdateDefaultButton();
    }
    return kErrorNone;
}

int32_t Button::SetHideBackground(bool value)
{
    if (value != hideBackground_) {
        hideBackground_ = value;
        // Reload before the new layout, because Measure takes its minimum from the bitmap.
        ReloadBackground();
        InvalidateLayout();
    }
    return kErrorNone;
}

int32_t Button::SetBackgroundImageId(const wchar_t* id)
{
    // An unchanged id returns early and costs neither a reload nor a layout.
    if (StrEquals(id, backgroundImageId_.CStr()))
        return kErrorNone;
    if (!backgroundImageId_.Assign(id))
        return kErrorOutOfMemory;
    ReloadBackground();
    InvalidateLayout();
    return kErrorNone;
}

int32_t Button::SetTarget(const wchar_t* target)
{
    return target_.Assign(target) ? kErrorNone : kErrorOutOfMemory;
}

int32_t Button::SetHasShield(bool value)
{
    return SetLayoutField(hasShield_, value);
}

void Button::ReloadBackground()
{
    // Hiding drops the image but keeps the id, so showing the background again can set it from the
    // same id.
    backgroundImage_.Set(hideBackground_ ? nullptr : backgroundImageId_.CStr());
}

void Button::SetCurrentDefault(bool value)
{
    if (value != isCurrentDefault_) {
        isCurrentDefault_ = value;
        Invalidate(nullptr);
    }
}

// A button claims the role if it has the focus, or if it has IsDefaultButton and is shown and
// enabled. For example, OK has IsDefaultButton and is current; when Cancel gets the focus, OK
// gives up the role and Cancel takes it. Once the focus has left Cancel for something that is not
// a button, Cancel drops the role and the search finds OK again.
void Button::UpdateDefaultButton()
{
    const bool hasFocus = GetFocusElement() == this;
    const bool claims = hasFocus || (isDefaultButton_ && IsShownAndEnabled());
    if (claims) {
        if (isCurrentDefault_)
            return;
        DefaultClaim claim {this, false};
        VisitElementsBefore(this, VisitDefaultClaim, &claim);
        VisitElementsAfter(this, VisitDefaultClaim, &claim);
        // A focused default elsewhere outranks the IsDefaultButton property, so this button stays
        // without the role until a later update.
        if (claim.blocked && !hasFocus)
            return;
        SetCurrentDefault(true);
        return;
    }
    if (!isCurrentDefault_)
        return;
    SetCurrentDefault(false);
    Button* successor = nullptr;
    VisitElementsBefore(this, VisitDefaultSuccessor, &successor);
    // Elements after this one are searched only if none before it qualifies. With no successor at
    // all, the tree is left without a current default.
    if (!successor)
        VisitElementsAfter(this, VisitDefaultSuccessor, &successor);
    if (successor)
        successor->SetCurrentDefault(true);
}

void AddButtonNavigationHandlers(NavigationControlHandlers& handlers)
{
    // These handlers call AsButton on the element directly, so it must not be null, unlike in
    // AsButtonOrNull.
    handlers.isButton = [](Element* element) { return element->AsButton() != nullptr; };
    handlers.isDefaultButton = [](Element* element) {
        Button* button = element->AsButton();
        // Reads the current flag rather than the IsDefaultButton property, so a focused button
        // counts as the default even without that property.
        return button && button->IsCurrentDefault();
    };
    handlers.clickButton = [](Element* element) {
        if (Button* button = element->AsButton())
            button->OnClick();
    };
}

}  // namespace tesk
