#pragma once

// PNG images through libpng, from memory, into a 32-bpp DIB
// (DecodedImageDib.h). Animation strips carry their frame count and frame
// time in a private ancillary chunk "pAni": two 32-bit little-endian
// integers, the count and the time per frame in units of 10 ms.

#include <windows.h>

#include <cstdint>

namespace tesk {

// Null for anything libpng cannot read. A decoded PNG always reports alpha
// (it stays 32 bpp and is drawn with per-pixel alpha), a frame count of at
// least 1 and a frame time of at least 0 milliseconds.
HBITMAP DecodePngToDib(
    const uint8_t* start, const uint8_t* end, bool* hasAlpha, int32_t* frameCount, int32_t* frameTime);

}  // namespace tesk
