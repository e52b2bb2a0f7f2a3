#pragma once

// A paragraph of differently formatted runs, one RichTextRange child each.
// One run is drawn with the framework's plain text drawing, like Text; two or
// more are laid out by a RichTextFormatter through the system's rich edit
// text services.

#include "tesk/base/PointerArray.h"
#include "tesk/base/WideString.h"
#include "tesk/controls/text/TextLayoutProperties.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <cstdint>

namespace tesk {

class RichTextFormatter;
class RichTextRange;

class RichText : public Element, public TextLayoutProperties<RichText> {
public:
    RichText() = default;
    ~RichText() override;
    RichText(const RichText&) = delete;
    RichText& operator=(const RichText&) = delete;

    // The element type "RichText" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(RichText);
    TESK_DECLARE_ELEMENT_PROPERTIES(RichText);

    void Measure(Size available) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    int32_t AddChild(Element* child) override;
    // The ranges follow the element into its window, as a panel's children do.
    void OnHostWindowChanged() override;
    // A non-empty text becomes a new plain range at the end.
    int32_t AddText(const wchar_t* text) override;
    wchar_t GetAccessKey() const override;
    bool IsAccessible() const override;
    void GetAccessibleName(WideString& out) override;
    int32_t GetAccessibleRole() override;
    void OnDisabledChanged(bool disabled) override;
    void OnRightToLeftChanged(bool rightToLeft) override;
    void OnFontChanged() override;
    void OnTextColorChanged() override;
    void OnAccessKey() override;
    Element* GetChild(int32_t index) const override;
    int32_t GetChildCount() const override;
    Element* RemoveChild(int32_t index) override;

    // The texts of the ranges that are not collapsed themselves, ampersands
    // kept; cached until a range changes.
    const wchar_t* GetText() const;
    // Replaces all ranges by one plain range with the text, unless the only
    // range holds that text already.
    int32_t SetText(const wchar_t* text);

    // The range becomes the last child; false (nothing changed) when it
    // cannot be attached or stored.
    bool AppendRange(RichTextRange* range);
    // The range, detached and now the caller's, or null outside the ranges.
    RichTextRange* RemoveRange(int32_t index);
    // Removes and deletes every range, last first.
    void DeleteAllRanges();
    RichTextRange* GetRange(int32_t index) const;
    int32_t GetRangeCount() const { return ranges_.GetCount(); }

    // The formatter of the current runs, built when missing; null when it
    // cannot be made.
    RichTextFormatter* GetFormatter();
    RichTextFormatter* GetExistingFormatter() const { return formatter_; }
    void ReleaseFormatter();

    // From the ranges.
    void OnRangeTextChanged();
    void OnRangeStyleChanged();

    // The code of "'RichText' elements can only have 'RichTextRange'
    // children.", registered on first use.
    static int32_t GetChildRefusedError();

private:
    friend class TextLayoutProperties<RichText>;

    // The formatter was built from the values that changed.
    void OnTextFormatChanged() { ReleaseFormatter(); }
    void ClearTextCache();
    // A new plain range holding the text, appended; kErrorOutOfMemory when it
    // cannot be made or appended.
    int32_t AppendPlainRange(const wchar_t* text);
    void ApplyLineLimits(HDC dc, HFONT font, SIZE& size) const;

    mutable WideString textCache_;
    mutable bool textCacheCurrent_ = false;
    TextLayoutSettings layout_;
    RichTextFormatter* formatter_ = nullptr;  // owned
    PointerArray ranges_;                     // RichTextRange*, owned, in document order
};

}  // namespace tesk
