#pragma once

// The names of font weights and text clipping modes used by text properties.

#include "tesk/base/WideString.h"

#include <cstdint>

namespace tesk {

// Thin 100 .. Heavy 900, case-sensitive.
int32_t ParseFontWeight(const wchar_t* text, bool& ok);
// The empty text for a weight without a name.
const wchar_t* FormatFontWeight(int32_t weight);
// None 0, CharacterEllipsis, WordEllipsis, PathEllipsis (their DrawText flags).
int32_t ParseTextClipping(const wchar_t* text, bool& ok);
const wchar_t* FormatTextClipping(int32_t clipping);

}  // namespace tesk
