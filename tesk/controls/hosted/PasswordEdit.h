#pragma once

// The password entry of markup: an Edit that shows a mask character for each
// character typed, unless MaskCharacters is false. The mask is the first
// control's own (or "*") and is kept for the controls made later.

#include "tesk/controls/hosted/Edit.h"

namespace tesk {

class PasswordEdit : public Edit {
public:
    PasswordEdit() = default;

    static int32_t GetClassTypeId();
    // The element type "PasswordEdit" of markup.
    static Element* Create();
    static void Register();

    int32_t SetProperty(const wchar_t* name, const wchar_t* text) override;
    void EnumPropertyNames(PointerArray& names) override;
    bool GetProperty(const wchar_t* name, WideString& out) override;
    const wchar_t* GetTypeName() const override;
    int32_t GetTypeId() const override;
    Element* QueryType(int32_t typeId) override;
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
