/*
 * Converts colours between RGB channels of 0..255 and hue, lightness and saturation of 0..240, in
 * integer arithmetic. RgbToHls places the hue by which channel is the largest. HlsToRgb goes back
 * by deriving a low and a high level from lightness and saturation, then asking HueToRgbComponent
 * for each channel at hues a third of the circle apart. Rounding on both ways makes a round trip
 * approximate.
 */
#include "tesk/core/graphics/HlsColor.h"

#include <algorithm>

namespace tesk {

namespace {

int32_t ClampHls(int32_t value)
{
    return std::min(std::max(value, 0), kHlsMax);
}

int32_t ScaleToRgb(int32_t value)
{
    return std::min(std::max((value * kRgbMax + kHlsMax / 2) / kHlsMax, 0), kRgbMax);
}

}  // namespace

void RgbToHls(int32_t red, int32_t green, int32_t blue, int32_t* hue, int32_t* lightness, int32_t* saturation)
{
    const int32_t maximum = std::max({red, green, blue});
    const int32_t minimum = std::min({red, green, blue});
    const int32_t light = ((maximum + minimum) * kHlsMax + kRgbMax) / (2 * kRgbMax);
    int32_t h = 0;
    int32_t s = 0;
    if (maximum != minimum) {
        const int32_t delta = maximum - minimum;
        // The widest spread this lightness allows, of which s is the share in use. It cannot be 0,
        // since the extremes differ here.
        const int32_t sum = light <= kHlsMax / 2 ? maximum + minimum : 2 * kRgbMax - maximum - minimum;
        s = (delta * kHlsMax + sum / 2) / sum;
        const auto channelDelta = [&](int32_t channel) {
            return ((maximum - channel) * (kHlsMax / 6) + delta / 2) / delta;
        };
        const int32_t redDelta = channelDelta(red);
        const int32_t greenDelta = channelDelta(green);
        const int32_t blueDelta = channelDelta(blue);
        // On a tie the earlier branch wins: yellow (255, 255, 0) counts as red and gets 40 - 0 =
        // 40.
        if (red == maximum)
            h = blueDelta - greenDelta;
        else if (green == maximum)
            h = kHlsMax / 3 + redDelta - blueDelta;
        else
            h = 2 * kHlsMax / 3 + greenDelta - redDelta;
        // Reds leaning to blue come out below 0: they belong at the top of the circle.
        if (h < 0)
            h += kHlsMax;
        if (h > kHlsMax)
            h -= kHlsMax;
    }
    if (hue)
        *hue = h;
    if (lightness)
        *lightness = light;
    if (saturation)
        *saturation = s;
}

int32_t HueToRgbComponent(int32_t m1, int32_t m2, int32_t h)
{
    if (h < 0)
        h += kHlsMax;
    if (h > kHlsMax)
        h -= kHlsMax;
    // The channel climbs from m1 to m2 over the first sixth, stays at m2 up to half, falls back by
    // two thirds and then rests at m1. With levels 0 and 240, h = 20 gives 120.
    if (h < kHlsMax / 6)
        return m1 + ((m2 - m1) * h + kHlsMax / 12) / (kHlsMax / 6);
    if (h < kHlsMax / 2)
        return m2;
    if (h < 2 * kHlsMax / 3)
        return m1 + ((m2 - m1) * (2 * kHlsMax / 3 - h) + kHlsMax / 12) / (kHlsMax / 6);
    return m1;
}

COLORREF HlsToRgb(int32_t hue, int32_t lightness, int32_t saturation)
{
    hue = ClampHls(hue);
    lightness = ClampHls(lightness);
    saturation = ClampHls(saturation);
    if (saturation == 0) {
        // This truncates where ScaleToRgb rounds: lightness 120 becomes 127, not 128.
        const int32_t grey = lightness * kRgbMax / kHlsMax;
        return RGB(grey, grey, grey);
    }
    const int32_t m2 = lightness <= kHlsMax / 2
        ? (lightness * (kHlsMax + saturation) + kHlsMax / 2) / kHlsMax
        : lightness + saturation - (lightness * saturation + kHlsMax / 2) / kHlsMax;
    // The levels lie evenly around the lightness: lightness 120 at saturation 240 gives m2 = 240
    // and m1 = 0.
    const int32_t m1 = 2 * lightness - m2;
    const int32_t red = ScaleToRgb(HueToRgbComponent(m1, m2, hue + kHlsMax / 3));
    const int32_t green = ScaleToRgb(HueToRgbComponent(m1, m2, hue));
    const int32_t blue = ScaleToRgb(HueToRgbComponent(m1, m2, hue - kHlsMax / 3));
    return RGB(red, green, blue);
}

int32_t GetLuminance(int32_t red, int32_t green, int32_t blue)
{
    const int32_t maximum = std::max({red, green, blue});
    const int32_t minimum = std::min({red, green, blue});
    // The same formula as the lightness in RgbToHls; the two must change together.
    return ((maximum + minimum) * kHlsMax + kRgbMax) / (2 * kRgbMax);
}

}  // namespace tesk
