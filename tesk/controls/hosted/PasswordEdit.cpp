/*
 * Shows an edit control's text masked or plain, switchable while the control exists. The mask
 * character is taken from the first control created and remembered, since switching masking off
 * erases it in the control.
 */
#include "tesk/controls/hosted/PasswordEdit.h"

#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

namespace tesk {

namespace {

const PropertyEntry kPasswordEditProperties[] = {
    MakeProperty<BoolAdapter, &PasswordEdit::SetMaskCharacters, &PasswordEdit::GetMaskCharacters>(L"MaskCharacters"),
};
constexpr PropertyTable kPasswordEditPropertyTable = MakePropertyTable(kPasswordEditProperties);

}  // namespace

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(PasswordEdit, Edit);
TESK_DEFINE_ELEMENT_PROPERTIES(PasswordEdit, Edit, kPasswordEditPropertyTable);

int32_t PasswordEdit::SetMaskCharacters(bool mask)
{
    if (maskCharacters_ != mask) {
        maskCharacters_ = mask;
        if (GetControlWindow())
            ApplyMask();
    }
    return kErrorNone;
}

void PasswordEdit::ApplyMask()
{
    // Zero as the password character makes the control show its text as typed.
    if (const HWND control = GetControlWindow())
        SendMessageW(control, EM_SETPASSWORDCHAR, maskCharacters_ ? maskCharacter_ : 0, 0);
    Invalidate(nullptr);
}

void PasswordEdit::OnControlCreated()
{
    Edit::OnControlCreated();
    const HWND control = GetControlWindow();
    if (!control) {
        maskCharacter_ = 0;
        return;
    }
    // Read before ApplyMask can overwrite it, and just while none is remembered; an asterisk
    // stands in if the control reports none.
    if (maskCharacter_ == 0) {
        maskCharacter_ = static_cast<wchar_t>(SendMessageW(control, EM_GETPASSWORDCHAR, 0, 0));
        if (maskCharacter_ == 0)
            maskCharacter_ = L'*';
    }
    ApplyMask();
}

// ES_PASSWORD is set even with masking off, so a new control starts with a mask character to read.
uint32_t PasswordEdit::GetControlStyle() const
{
    return ES_PASSWORD | ES_AUTOHSCROLL;
}

}  // namespace tesk
