/*
 * Recolours and mirrors decoded bitmaps by writing straight into their DIB section memory, so the
 * caller's bitmap itself changes. ApplyImageOptions runs the requested effects one after another,
 * each on the result of the one before. The colour effects hand a small function to ChangeColors,
 * which undoes the alpha premultiplication before it and restores it after; the flips move whole
 * pixels with their values untouched. Both kinds reach the memory through GetImageBits and do
 * nothing when it refuses the bitmap.
 */
#include "tesk/core/graphics/ImageEffects.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/base/ValueConversions.h"
#include "tesk/core/graphics/ColorValue.h"
#include "tesk/core/graphics/HlsColor.h"
#include "tesk/core/runtime/ResourceLocation.h"

#include <algorithm>
#include <cstddef>

namespace tesk {

namespace {

// A borrowed view of a bitmap's pixels, good only while the bitmap lives. Row 0 is the first row
// in memory, which is the bottom one in a bottom-up DIB; no effect here depends on which.
struct ImageBits {
    BYTE* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 0;
    int32_t stride = 0;

    BYTE* Row(int32_t y) const { return bits + static_cast<ptrdiff_t>(y) * stride; }
};

bool GetImageBits(HBITMAP bitmap, ImageBits& out)
{
    DIBSECTION section {};
    // GetObjectW fills a whole DIBSECTION only for a DIB section; for a device-dependent bitmap it
    // returns the smaller BITMAP size.
    if (!bitmap || GetObjectW(bitmap, sizeof(section), &section) != sizeof(section) || !section.dsBm.bmBits)
        return false;
    const int32_t depth = section.dsBm.bmBitsPixel;
    if (depth != 24 && depth != 32)
        return false;
    out.bits = static_cast<BYTE*>(section.dsBm.bmBits);
    out.width = section.dsBm.bmWidth;
    out.height = section.dsBm.bmHeight < 0 ? -section.dsBm.bmHeight : section.dsBm.bmHeight;
    out.bytesPerPixel = depth / 8;
    // DIB rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4, so 16
    // bytes hold 15 of colour.
    out.stride = ((out.width * depth + 31) / 32) * 4;
    // GDI may still be drawing into the bits.
    GdiFlush();
    return true;
}

// change (red, green, blue) on each pixel's straight colour, 0..255 each.
template <class Change>
void ChangeColors(HBITMAP bitmap, Change change)
{
    ImageBits image;
    if (!GetImageBits(bitmap, image))
        return;
    for (int32_t y = 0; y < image.height; ++y) {
        BYTE* pixel = image.Row(y);
        for (int32_t x = 0; x < image.width; ++x, pixel += image.bytesPerPixel) {
            const int32_t alpha = image.bytesPerPixel == 4 ? pixel[3] : 255;
            if (alpha == 0)
                continue;
            int32_t blue = pixel[0];
            int32_t green = pixel[1];
            int32_t red = pixel[2];
            if (alpha != 255) {
                // A channel above its alpha is not premultiplied colour; keep it in range.
                blue = std::min(blue * 255 / alpha, 255);
                green = std::min(green * 255 / alpha, 255);
                red = std::min(red * 255 / alpha, 255);
            }
            change(red, green, blue);
            if (alpha != 255) {
                // With alpha 128 a stored 64 becomes 64 * 255 / 128 = 127, is lightened by 10 to
                // 137 and goes back as 137 * 128 / 255 = 68. change must keep each channel within
                // 0..255, or the BYTE cast below could wrap.
                blue = blue * alpha / 255;
                green = green * alpha / 255;
                red = red * alpha / 255;
            }
            pixel[0] = static_cast<BYTE>(blue);
            pixel[1] = static_cast<BYTE>(green);
            pixel[2] = static_cast<BYTE>(red);
        }
    }
}

}  // namespace

void TintImage(HBITMAP bitmap, COLORREF tint)
{
    int32_t hue = 0;
    int32_t saturation = 0;
    RgbToHls(GetRValue(tint), GetGValue(tint), GetBValue(tint), &hue, nullptr, &saturation);
    // One colour per lightness, so the HLS conversion runs kHlsMax + 1 times and each pixel costs
    // only a lookup.
    COLORREF ramp[kHlsMax + 1];
    for (int32_t lightness = 0; lightness <= kHlsMax; ++lightness)
        ramp[lightness] = HlsToRgb(hue, lightness, saturation);
    ChangeColors(bitmap, [&ramp](int32_t& red, int32_t& green, int32_t& blue) {
        const int32_t lightness = std::min(std::max(GetLuminance(red, green, blue), 0), kHlsMax);
        const COLORREF color = ramp[lightness];
        red = GetRValue(color);
        green = GetGValue(color);
        blue = GetBValue(color);
    });
}

void LightenImage(HBITMAP bitmap, int32_t amount)
{
    ChangeColors(bitmap, [amount](int32_t& red, int32_t& green, int32_t& blue) {
        red = std::min(red + amount, 255);
        green = std::min(green + amount, 255);
        blue = std::min(blue + amount, 255);
    });
}

void DarkenImage(HBITMAP bitmap, int32_t amount)
{
    ChangeColors(bitmap, [amount](int32_t& red, int32_t& green, int32_t& blue) {
        red = std::max(red - amount, 0);
        green = std::max(green - amount, 0);
        blue = std::max(blue - amount, 0);
    });
}

void FlipImageHorizontally(HBITMAP bitmap)
{
    ImageBits image;
    if (!GetImageBits(bitmap, image))
        return;
    const int32_t size = image.bytesPerPixel;
    for (int32_t y = 0; y < image.height; ++y) {
        BYTE* left = image.Row(y);
        BYTE* right = left + static_cast<ptrdiff_t>(image.width - 1) * size;
        // Alpha moves with its colour. With an odd width both pointers meet on the middle pixel,
        // which stays.
        for (; left < right; left += size, right -= size)
            std::swap_ranges(left, left + size, right);
    }
}

void FlipImageVertically(HBITMAP bitmap)
{
    ImageBits image;
    if (!GetImageBits(bitmap, image))
        return;
    const ptrdiff_t rowBytes = static_cast<ptrdiff_t>(image.width) * image.bytesPerPixel;
    // Of 5 rows, 0 swaps with 4 and 1 with 3, and row 2 stays.
    for (int32_t y = 0; y < image.height / 2; ++y) {
        BYTE* top = image.Row(y);
        std::swap_ranges(top, top + rowBytes, image.Row(image.height - 1 - y));
    }
}

void ApplyImageOptions(HBITMAP bitmap, const ResourceLocation& location)
{
    bool ok = false;
    const ColorValue tint = ParseColor(location.GetOption(L"TintColor"), ok);
    if (ok && !tint.IsTransparent())
        TintImage(bitmap, StripColorFlags(tint.ToColorRef()));

    const int32_t lighten = ParseByte(location.GetOption(L"Lighten"), ok);
    if (ok && lighten != 0)
        LightenImage(bitmap, lighten);

    // The order shows once a channel has been clamped: 250 lightened by 10 is 255, and darkened by
    // 10 it ends at 245, not 250.
    const int32_t darken = ParseByte(location.GetOption(L"Darken"), ok);
    if (ok && darken != 0)
        DarkenImage(bitmap, darken);

    if (StrEquals(location.GetOption(L"FlipHorizontal"), L"true"))
        FlipImageHorizontally(bitmap);
    if (StrEquals(location.GetOption(L"FlipVertical"), L"true"))
        FlipImageVertically(bitmap);
}

}  // namespace tesk
