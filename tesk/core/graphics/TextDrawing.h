#pragma once

// Measuring and drawing text with a font, alignment and access-key prefixes.

#include "tesk/core/graphics/ColorValue.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

enum MnemonicMode : int32_t {
    kMnemonicNone = 0,    // "&" is an ordinary character
    kMnemonicShown = 1,   // "&" marks the access key, underlined
    kMnemonicHidden = 2,  // the underline is hidden (shown before Windows 2000)
};

enum TextAlignment : int32_t {
    kAlignLeading = 0,  // left, or right for right-to-left text
    kAlignCenter = 1,
    kAlignTrailing = 2,
};

// maximumWidth above 0 wraps at that width (at most 0x7FFF); an empty text is
// measured as one line with width 0. A null DC measures on a screen-compatible one.
SIZE MeasureTextCore(
    const wchar_t* text, int32_t maximumWidth, HDC dc, HFONT font, bool processPrefixes, bool rightToLeft);
SIZE MeasureText(const wchar_t* text, HDC dc, HFONT font, bool processPrefixes, bool rightToLeft);
SIZE MeasureWrappedText(const wchar_t* text, int32_t width, HDC dc, HFONT font, bool processPrefixes, bool rightToLeft);

// The DrawText flags DrawTextInRect uses, before vertical alignment.
UINT GetTextDrawFlags(
    int32_t mnemonicMode, int32_t horizontalAlignment, UINT extraFlags, bool rightToLeft, bool wordWrap);

void DrawTextInRect(HDC dc, const wchar_t* text, HFONT font, int32_t mnemonicMode, ColorValue color,
    int32_t horizontalAlignment, int32_t verticalAlignment, UINT extraFlags, bool rightToLeft, bool wordWrap,
    const RECT& rect);

}  // namespace tesk
