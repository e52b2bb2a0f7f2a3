#pragma once

// The two-state check box: a check-mark glyph (visual style, eight-frame
// strip or classic frame control) and its caption, or with LooksLikeButton a
// push button that stays pushed in while checked. A click toggles it and
// raises OnCheckedChanged.

#include "tesk/base/WideString.h"
#include "tesk/controls/buttons/ButtonBase.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/ImageSource.h"

#include <cstdint>

namespace tesk {

class CheckBox : public ButtonBase {
public:
    CheckBox() = default;
    ~CheckBox() override;

    // The element type "CheckBox" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(CheckBox);
    TESK_DECLARE_ELEMENT_PROPERTIES(CheckBox);

    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;
    int32_t GetAccessibleRole() override;
    uint32_t GetAccessibleState() override;
    void OnClick() override;
    void PaintContent(HDC dc, const Rect& content, bool highlighted) override;

    bool GetChecked() const { return checked_; }
    // Repaints; raises no notification.
    int32_t SetChecked(bool checked);
    bool GetLooksLikeButton() const { return looksLikeButton_; }
    int32_t SetLooksLikeButton(bool value);
    const wchar_t* GetCheckMarkImageId() const { return checkMarkImage_.GetImageId().CStr(); }
    int32_t SetCheckMarkImageId(const wchar_t* id);
    Dimension GetCheckMarkTextPadding() const { return checkMarkTextPadding_; }
    int32_t SetCheckMarkTextPadding(Dimension value);

    SIZE GetGlyphSize();

private:
    GlyphLook MakeLook(const BitmapRef& strip) const;

    bool checked_ = false;
    bool looksLikeButton_ = false;
    ImageSource checkMarkImage_;  // holds the image id
    Dimension checkMarkTextPadding_ {6};
};

}  // namespace tesk
