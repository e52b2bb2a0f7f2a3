#pragma once

// Base-64 decoding for bitmaps embedded in markup. Everything outside the
// standard alphabet ('=' padding and line breaks included) is skipped, so
// wrapped and padded text decodes the same as a bare run of characters.

#include <cstdint>

namespace tesk {

// Decodes up to length units of text, stopping early at a NUL. Groups of four
// alphabet characters give three bytes; a shorter last group gives as many
// whole bytes as its bits fill (one character alone gives none). written is
// the byte count; false, with nothing written past capacity, when the bytes
// would not fit.
bool DecodeBase64(const wchar_t* text, int32_t length, uint8_t* out, int32_t capacity, int32_t& written);

}  // namespace tesk
