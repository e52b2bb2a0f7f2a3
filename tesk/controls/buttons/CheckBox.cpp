/*
 * Sizes, places, paints and toggles a button whose single checked state shows either as a glyph
 * beside a caption or as a pushed-in button. Measure, Arrange and PaintContent branch on
 * looksLikeButton_ and leave the shared work to ButtonBase; in the glyph form they give it the
 * same glyph size and padding, so that the caption is painted where it was measured. OnClick flips
 * the state and then bubbles an event, while the property setters store a value and ask for a
 * repaint or a new layout.
 */
#include "tesk/controls/buttons/CheckBox.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/core/elements/ElementBubbling.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <oleacc.h>
#include <vssym32.h>

namespace tesk {

namespace {

const PropertyEntry kCheckBoxProperties[] = {
    MakeProperty<BoolAdapter, &CheckBox::SetChecked, &CheckBox::GetChecked>(L"Checked"),
    MakeProperty<BoolAdapter, &CheckBox::SetLooksLikeButton, &CheckBox::GetLooksLikeButton>(L"LooksLikeButton"),
    MakeProperty<TextAdapter, &CheckBox::SetCheckMarkImageId, &CheckBox::GetCheckMarkImageId>(L"CheckMarkImageId"),
    MakeProperty<DimensionAdapter, &CheckBox::SetCheckMarkTextPadding, &CheckBox::GetCheckMarkTextPadding>(
        L"CheckMarkTextPadding"),
};
constexpr PropertyTable kCheckBoxPropertyTable = MakePropertyTable(kCheckBoxProperties);

}  // namespace

CheckBox::~CheckBox() = default;

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(CheckBox, ButtonBase);
TESK_DEFINE_ELEMENT_PROPERTIES(CheckBox, ButtonBase, kCheckBoxPropertyTable);

// The look keeps the address of the strip, not a copy, so callers hold the resolved bitmap in a
// local that outlives the look.
ButtonBase::GlyphLook CheckBox::MakeLook(const BitmapRef& strip) const
{
    return GlyphLook {&strip, BP_CHECKBOX, DFCS_BUTTONCHECK, checked_};
}

SIZE CheckBox::GetGlyphSize()
{
    const BitmapRef strip = checkMarkImage_.Resolve(this);
    return ButtonBase::GetGlyphSize(MakeLook(strip));
}

void CheckBox::Measure(Size available)
{
    const BitmapRef strip = checkMarkImage_.Resolve(this);
    if (looksLikeButton_) {
        if (!MeasureIfCollapsed())
            MeasureToggleButton(available, MakeLook(strip));
        return;
    }
    MeasureGlyphAndCaption(available, ButtonBase::GetGlyphSize(MakeLook(strip)), checkMarkTextPadding_.ToPixels());
}

void CheckBox::Arrange(const Rect& rect)
{
    if (looksLikeButton_) {
        ArrangeButton(rect, false);
        return;
    }
    ArrangeGlyphAndCaption(rect, GetGlyphSize(), checkMarkTextPadding_.ToPixels());
}

int32_t CheckBox::GetAccessibleRole()
{
    return ROLE_SYSTEM_CHECKBUTTON;
}

uint32_t CheckBox::GetAccessibleState()
{
    uint32_t state = ButtonBase::GetAccessibleState();
    if (IsPressed())
        state |= STATE_SYSTEM_PRESSED;
    if (checked_)
        state |= STATE_SYSTEM_CHECKED;
    return state;
}

void CheckBox::OnClick()
{
    if (HasFlag(kFlagEffectivelyDisabled))
        return;
    // The new state is stored before the event bubbles, so handlers read it through GetChecked. A
    // handler may set it back with SetChecked; accessibility clients are told last and so find the
    // final state.
    checked_ = !checked_;
    Invalidate(nullptr);
    BubbleWhileTrue(this, [this](Element* element) { return element->OnCheckedChanged(this); });
    NotifyAccessibleStateChange();
}

void CheckBox::PaintContent(HDC dc, const Rect& content, bool highlighted)
{
    const BitmapRef strip = checkMarkImage_.Resolve(this);
    if (looksLikeButton_)
        PaintToggleButton(dc, content, MakeLook(strip), true);
    else
        PaintGlyphAndCaption(dc, content, highlighted, MakeLook(strip), checkMarkTextPadding_.ToPixels());
}

int32_t CheckBox::SetChecked(bool checked)
{
    return SetRepaintField(checked_, checked);
}

int32_t CheckBox::SetLooksLikeButton(bool value)
{
    return SetLayoutField(looksLikeButton_, value);
}

int32_t CheckBox::SetCheckMarkImageId(const wchar_t* id)
{
    if (StrEquals(id, checkMarkImage_.GetImageId().CStr()))
        return kErrorNone;
    if (!checkMarkImage_.Set(id))
        return kErrorOutOfMemory;
    // Another image can change the glyph size, so a repaint alone could leave the caption
    // misplaced.
    InvalidateLayout();
    return kErrorNone;
}

int32_t CheckBox::SetCheckMarkTextPadding(Dimension value)
{
    return SetLayoutField(checkMarkTextPadding_, value);
}

}  // namespace tesk
