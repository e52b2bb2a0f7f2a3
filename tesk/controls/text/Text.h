#pragma once

// The plain text element: one string in the inherited font, on one line or
// word-wrapped, aligned in its content rectangle, clipped with an ellipsis if
// asked, between a minimum and a maximum number of lines, and optionally with
// its "&" marking an access key that moves the focus to the next tab stop.

#include "tesk/base/WideString.h"
#include "tesk/core/elements/Element.h"

#include <cstdint>

namespace tesk {

class Text : public Element {
public:
    static constexpr int32_t kUnlimitedLines = 0x7FFFFFFF;

    Text() = default;

    static int32_t GetClassTypeId();
    // The element type "Text" of markup.
    static Element* Create();
    static void Register();

    int32_t SetProperty(const wchar_t* name, const wchar_t* text) override;
    void EnumPropertyNames(PointerArray& names) override;
    bool GetProperty(const wchar_t* name, WideString& out) override;
    const wchar_t* GetTypeName() const override;
    int32_t GetTypeId() const override;
    Element* QueryType(int32_t typeId) override;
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
    // DT_END_ELLIPSIS, DT_WORD_ELLIPSIS, DT_PATH_ELLIPSIS or 0.
    int32_t GetTextClipping() const { return textClipping_; }
    int32_t SetTextClipping(int32_t clipping);
    bool GetWordWrap() const { return wordWrap_; }
    int32_t SetWordWrap(bool wordWrap);
    int32_t GetHorizontalAlignment() const { return horizontalAlignment_; }
    int32_t SetHorizontalAlignment(int32_t alignment);
    int32_t GetVerticalAlignment() const { return verticalAlignment_; }
    int32_t SetVerticalAlignment(int32_t alignment);
    // Both refuse 0 and below with kErrorInvalidValue.
    int32_t GetMinLines() const { return minLines_; }
    int32_t SetMinLines(int32_t lines);
    int32_t GetMaxLines() const { return maxLines_; }
    int32_t SetMaxLines(int32_t lines);
    bool GetShowAccelerator() const { return showAccelerator_; }
    int32_t SetShowAccelerator(bool show);

private:
    // The MnemonicMode measuring and painting use.
    int32_t GetPrefixMode() const;

    WideString text_;
    int32_t textClipping_ = 0;
    bool wordWrap_ = true;
    int32_t horizontalAlignment_ = 0;
    int32_t verticalAlignment_ = 0;
    int32_t minLines_ = 1;
    int32_t maxLines_ = kUnlimitedLines;
    bool showAccelerator_ = false;
};

}  // namespace tesk
