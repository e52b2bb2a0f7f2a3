#pragma once

// The framework's 32-bit colour: a literal COLORREF, Transparent, one of the 25
// system colours, one of 5 theme colours or a reference into the named-colour
// list. Values are resolved to a COLORREF only when drawing, so a settings
// change (new system or theme colours) shows at the next paint.

#include "tesk/base/WideString.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

class ColorValue {
public:
    static constexpr int32_t kTransparent = static_cast<int32_t>(0x80000000u);
    static constexpr int32_t kFirstSystemColor = -1;  // GetSysColor index 0
    static constexpr int32_t kLastSystemColor = -25;  // GetSysColor index 24
    static constexpr int32_t kFirstThemeColor = -26;  // theme colour 0
    static constexpr int32_t kLastThemeColor = -30;   // theme colour 4
    static constexpr int32_t kFirstNamedColor = -31;  // named colour 0
    static constexpr uint32_t kPaletteRelative = 0x02000000u;
    static constexpr int32_t kSystemColorCount = 25;
    static constexpr int32_t kThemeColorCount = 5;

    constexpr ColorValue() = default;
    constexpr explicit ColorValue(int32_t value) : value_(value) {}
    static constexpr ColorValue FromRgb(BYTE red, BYTE green, BYTE blue)
    {
        return ColorValue(static_cast<int32_t>(red | (green << 8) | (blue << 16)));
    }
    static constexpr ColorValue Transparent() { return ColorValue(kTransparent); }
    // index: a GetSysColor index 0..24.
    static constexpr ColorValue System(int32_t index) { return ColorValue(-index - 1); }

    constexpr int32_t GetValue() const { return value_; }
    constexpr bool IsLiteral() const { return value_ >= 0; }
    constexpr bool IsSystemColor() const { return value_ <= kFirstSystemColor && value_ >= kLastSystemColor; }
    constexpr bool IsThemeColor() const { return value_ <= kFirstThemeColor && value_ >= kLastThemeColor; }
    constexpr bool IsNamedColor() const { return value_ <= kFirstNamedColor && value_ != kTransparent; }

    // Empty text: Transparent, not ok; "#rrggbb"; a built-in name (exact); a
    // name of the named-colour list (any case); otherwise white, not ok.
    static ColorValue Parse(const wchar_t* text, bool& ok);
    // Literals and named colours carry the palette-relative flag, so palette
    // displays match the nearest palette colour; system and theme colours do not.
    COLORREF ToColorRef() const;
    // Transparent, or a named colour whose value is Transparent.
    bool IsTransparent() const;
    // Paints as the other: equal, or both transparent whatever names them.
    bool SameColor(ColorValue other) const { return *this == other || (IsTransparent() && other.IsTransparent()); }
    // The index into the named-colour list, -1 for other values and for
    // references past the end of the list.
    int32_t GetResourceIndex() const;
    bool IsResourceReference() const { return GetResourceIndex() >= 0; }
    // The named colour's name, else the first built-in name with this value,
    // else the empty text.
    const wchar_t* GetName() const;

    friend constexpr bool operator==(ColorValue a, ColorValue b) { return a.value_ == b.value_; }
    friend constexpr bool operator!=(ColorValue a, ColorValue b) { return a.value_ != b.value_; }

private:
    int32_t value_ = 0;
};

static_assert(sizeof(ColorValue) == 4, "a ColorValue is one int32");

ColorValue ParseColor(const wchar_t* text, bool& ok);
// The name, or "#RRGGBB" (upper-case) of the resolved colour.
bool FormatColor(ColorValue value, WideString& out);
// Per channel (a x weight + b x (255 - weight)) / 255 of the resolved colours; a
// Transparent input counts as black. weight 0..255.
ColorValue BlendColors(ColorValue a, ColorValue b, int32_t weight);
// Exactly "#" and six hexadecimal digits (red, green, blue), else CLR_INVALID (-1).
COLORREF ParseHexColor(const wchar_t* text);
// The red, green and blue of a resolved colour, without the palette flag.
inline COLORREF StripColorFlags(COLORREF color)
{
    return color & 0x00FFFFFFu;
}

}  // namespace tesk
