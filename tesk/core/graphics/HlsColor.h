#pragma once

// Hue, lightness and saturation on the 0..240 scale of the Windows colour
// dialog, used for tinting images.

#include <windows.h>

#include <cstdint>

namespace tesk {

constexpr int32_t kHlsMax = 240;
constexpr int32_t kRgbMax = 255;

// Any of the outputs may be null. Hue is 0..239 (0 for greys).
void RgbToHls(int32_t red, int32_t green, int32_t blue, int32_t* hue, int32_t* lightness, int32_t* saturation);
// Inputs are limited to 0..240.
COLORREF HlsToRgb(int32_t hue, int32_t lightness, int32_t saturation);
int32_t GetLuminance(int32_t red, int32_t green, int32_t blue);
// One channel, 0..240, of the hue h between the levels m1 and m2.
int32_t HueToRgbComponent(int32_t m1, int32_t m2, int32_t h);

}  // namespace tesk
