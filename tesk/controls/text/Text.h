#pragma once

// The plain text element: one string in the inherited font, on one line or
// word-wrapped, aligned in its content rectangle, clipped with an ellipsis if
// asked, between a minimum and a maximum number of lines, and optionally with
// its "&" marking an access key that moves the focus to the next tab stop.

#include "tesk/base/WideString.h"
#include "tesk/controls/text/TextLayoutProperties.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <cstdint>

namespace tesk {

class Text : public Element, public TextLayoutProperties<Text> {
public:
    Text() = default;

    // The element type "Text" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(Text);
    TESK_DECLARE_ELEMENT_PROPERTIES(Text);

    void Measure(Size available) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    // Character data in markup sets the text as the attribute does.
    int32_t AddText(const wchar_t* text) override;
    wchar_t GetAccessKey() const override;
    bool IsAccessible() const override;
    void GetAccessibleName(WideString& out) override;
    int32_t GetAccessibleRole() override;
    void OnFontChanged() override;
    void OnTextColorChanged() override;
    void OnAccessKey() override;

    const wchar_t* GetText() const { return text_.CStr(); }
    int32_t SetText(const wchar_t* text);

private:
    friend class TextLayoutProperties<Text>;

    WideString text_;
    TextLayoutSettings layout_;
};

}  // namespace tesk
