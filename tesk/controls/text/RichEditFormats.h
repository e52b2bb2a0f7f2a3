#pragma once

// The character and paragraph formats the rich text formatter hands to the
// text services, and the conversions between them and the framework's fonts.

#include "tesk/core/graphics/ColorValue.h"

#include <windows.h>
#include <richedit.h>

#include <cstdint>

namespace tesk {

class FontRef;

static_assert(sizeof(CHARFORMAT2W) == 116, "the text services read the Windows layout");
static_assert(sizeof(PARAFORMAT2) == 188, "the text services read the Windows layout");

constexpr DWORD kRichEditCharFormatMask = 0xFC480006;
constexpr DWORD kRichEditParaFormatMask = 0x8001003F;
constexpr LONG kRichEditTabStopTwips = 720;

// Twips per point at which the text services' text is as large in pixels as
// the framework's own fonts (made for 96 dpi, or the overridden DPI while DPI
// scaling is on): 20 when that DPI is the screen's.
int32_t GetTwipsPerPoint();

CHARFORMAT2W BuildRichEditCharFormat(
    const wchar_t* face, float size, bool italic, int32_t weight, bool underline, ColorValue color);
// Alignment as HorizontalAlignment: 0 left, 1 center, 2 right.
PARAFORMAT2 BuildRichEditParaFormat(int32_t horizontalAlignment, bool rightToLeft);
// The framework font of a character format; false when it cannot be held.
bool CharFormatToFont(const CHARFORMAT2W& format, FontRef& font);

// The character position of the access key once mnemonic ampersands are
// stripped and CR LF counts as one character; -1 when there is none.
int32_t FindAcceleratorPosition(const wchar_t* text);

}  // namespace tesk
