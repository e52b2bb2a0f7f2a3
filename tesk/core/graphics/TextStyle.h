#pragma once

// The font and text colours set on one element; unset members are inherited
// from the nearest ancestor that sets them. A member counts only when its bit
// is in the mask, and nothing clears a bit once set.

#include "tesk/base/WideString.h"
#include "tesk/core/graphics/ColorValue.h"

#include <cstdint>

namespace tesk {

enum TextStyleBit : uint32_t {
    kTextStyleFace = 0x01,
    kTextStyleSize = 0x02,
    kTextStyleWeight = 0x04,
    kTextStyleItalic = 0x08,
    kTextStyleUnderline = 0x10,
    kTextStyleTextColor = 0x20,
    kTextStyleDisabledTextColor = 0x40,
    kTextStyleHighlightedTextColor = 0x80,
};

// Every member of a font: what GetInheritedFont fills for drawing text.
constexpr uint32_t kTextStyleWholeFont =
    kTextStyleFace | kTextStyleSize | kTextStyleWeight | kTextStyleItalic | kTextStyleUnderline;

constexpr float kDefaultFontSize = 9.0f;
constexpr int32_t kDefaultFontWeight = 400;
constexpr const wchar_t* kDefaultFontFace = L"MS Shell Dlg";

// A font request. The face points into a TextStyle (or is a constant) and
// stays valid while the element tree and its styles are unchanged.
struct FontSpec {
    const wchar_t* face = kDefaultFontFace;
    float size = kDefaultFontSize;
    int32_t weight = kDefaultFontWeight;
    bool italic = false;
    bool underline = false;
};

class TextStyle {
public:
    TextStyle() noexcept = default;
    TextStyle(const TextStyle&) = delete;
    TextStyle& operator=(const TextStyle&) = delete;

    bool HasAll(uint32_t mask) const { return (mask_ & mask) == mask; }
    uint32_t GetMask() const { return mask_; }

    // False without memory (nothing changes then).
    bool SetFontName(const wchar_t* face);
    // A size of 0 or less is stored as 9.
    void SetFontSize(float size);
    void SetFontWeight(int32_t weight);
    void SetItalic(bool italic);
    void SetUnderline(bool underline);
    void SetTextColor(ColorValue color);
    void SetDisabledTextColor(ColorValue color);
    void SetHighlightedTextColor(ColorValue color);

    const wchar_t* GetFontName() const { return face_.CStr(); }
    float GetFontSize() const { return size_; }
    int32_t GetFontWeight() const { return weight_; }
    bool GetItalic() const { return italic_ != 0; }
    bool GetUnderline() const { return underline_ != 0; }
    ColorValue GetTextColor() const { return textColor_; }
    ColorValue GetDisabledTextColor() const { return disabledTextColor_; }
    ColorValue GetHighlightedTextColor() const { return highlightedTextColor_; }

private:
    WideString face_;
    float size_ = 0.0f;
    int32_t weight_ = kDefaultFontWeight;
    uint8_t italic_ = 0;
    uint8_t underline_ = 0;
    ColorValue textColor_;
    ColorValue disabledTextColor_;
    ColorValue highlightedTextColor_;
    uint32_t mask_ = 0;
};

#if !defined(_WIN64)
static_assert(sizeof(TextStyle) == 32, "32-bit layout");
#endif

}  // namespace tesk
