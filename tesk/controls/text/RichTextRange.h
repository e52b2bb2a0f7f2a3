#pragma once

// One run of a RichText: a text in whatever font and colour its own text
// style and its ancestors give it. The parent measures and draws the runs;
// the range only tells it when its text or its format changed.

#include "tesk/base/WideString.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <cstdint>

namespace tesk {

class RichTextRange : public Element {
public:
    RichTextRange() = default;

    // The element type "RichTextRange" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(RichTextRange);
    TESK_DECLARE_ELEMENT_PROPERTIES(RichTextRange);

    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    // Character data in markup replaces the text as the attribute does.
    int32_t AddText(const wchar_t* text) override;
    // Only a RichText (or null) can be the parent.
    int32_t SetParent(Element* parent) override;
    bool IsAccessible() const override;
    void OnDisabledChanged(bool disabled) override;
    void OnCollapsedChanged(bool collapsed) override;
    void OnFontChanged() override;
    void OnTextColorChanged() override;

    const wchar_t* GetText() const { return text_.CStr(); }
    int32_t SetText(const wchar_t* text);

    // The parent RichText drops its cached text and its layout.
    void NotifyTextChanged();
    // The parent RichText drops its layout.
    void NotifyStyleChanged();

    // The code of "'RichTextRange' elements can only be children of
    // 'RichText' elements.", registered on first use.
    static int32_t GetParentRefusedError();

private:
    WideString text_;
};

}  // namespace tesk
