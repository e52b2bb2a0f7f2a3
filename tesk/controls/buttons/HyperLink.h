#pragma once

// A Button drawn as underlined link text with the hand cursor, an optional
// icon before the text (four frames: normal, hot, pushed, disabled) and its
// own colour while the mouse is over it.

#include "tesk/controls/buttons/Button.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/ImageSource.h"
#include "tesk/core/graphics/ColorValue.h"

#include <cstdint>

namespace tesk {

class HyperLink : public Button {
public:
    HyperLink();
    ~HyperLink() override;

    // The element type "HyperLink" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(HyperLink);
    TESK_DECLARE_ELEMENT_PROPERTIES(HyperLink);

    void Measure(Size available) override;
    // A link has no content child.
    int32_t AddChild(Element* child) override;
    int32_t GetAccessibleRole() override;
    void PaintContent(HDC dc, const Rect& content, bool highlighted) override;

    ColorValue GetHoverTextColor() const { return hoverTextColor_; }
    int32_t SetHoverTextColor(ColorValue color);
    const wchar_t* GetIconImageId() const { return iconImage_.GetImageId().CStr(); }
    int32_t SetIconImageId(const wchar_t* id);
    Dimension GetIconTextPadding() const { return iconTextPadding_; }
    int32_t SetIconTextPadding(Dimension value);
    bool GetHasIconStates() const { return hasIconStates_; }
    int32_t SetHasIconStates(bool value);

    // The icon's size: one frame with icon states; 0 x 0 without a bitmap.
    SIZE GetIconSize();

private:
    ColorValue hoverTextColor_ {0xFF0000};
    ImageSource iconImage_;  // holds the image id
    Dimension iconTextPadding_ {4};
    bool hasIconStates_ = true;
};

}  // namespace tesk
