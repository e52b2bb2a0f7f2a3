#pragma once

// The password entry of markup: an Edit that shows a mask character for each
// character typed, unless MaskCharacters is false. The mask is the first
// control's own (or "*") and is kept for the controls made later.

#include "tesk/controls/hosted/Edit.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

namespace tesk {

class PasswordEdit : public Edit {
public:
    PasswordEdit() = default;

    // The element type "PasswordEdit" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(PasswordEdit);
    TESK_DECLARE_ELEMENT_PROPERTIES(PasswordEdit);

    void OnControlCreated() override;
    uint32_t GetControlStyle() const override;

    bool GetMaskCharacters() const { return maskCharacters_; }
    int32_t SetMaskCharacters(bool mask);
    // 0 until a control existed.
    wchar_t GetMaskCharacter() const { return maskCharacter_; }

private:
    void ApplyMask();

    wchar_t maskCharacter_ = 0;
    bool maskCharacters_ = true;
};

}  // namespace tesk
