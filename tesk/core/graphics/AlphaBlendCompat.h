#pragma once

// AlphaBlend, blended in software on Windows 98, whose AlphaBlend gives wrong
// colours. Arguments as AlphaBlend takes them.

#include <windows.h>

#include <cstdint>

namespace tesk {

bool AlphaBlendCompat(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t sourceX,
    int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, BLENDFUNCTION blend);

// The software blend on its own. Per pixel, with source alpha a (255 unless
// the blend uses per-pixel alpha) and constant alpha c: for c 255
// dst x (255 - a) / 255 + src, else src x c / 255 + dst x (255 - a x c / 255) / 255,
// limited to 255. Only what lies inside the destination's clip box and both
// bitmaps is touched.
bool SoftwareAlphaBlend(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, HDC source,
    int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, BLENDFUNCTION blend);

}  // namespace tesk
