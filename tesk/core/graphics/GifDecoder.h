#pragma once

// The framework's own GIF reader: the first image of a GIF87a or GIF89a file
// into a 32-bpp DIB of the logical screen's size (DecodedImageDib.h).

#include <windows.h>

#include <cstdint>

namespace tesk {

// Null for anything that is not a readable GIF. On success frameCount has gone
// up by one for the decoded image and is at least 1; hasAlpha tells whether
// any pixel is transparent.
HBITMAP DecodeGifToDib(const uint8_t* start, const uint8_t* end, bool* hasAlpha, int32_t* frameCount);

}  // namespace tesk
