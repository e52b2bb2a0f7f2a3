#pragma once

// Effects applied in place to a decoded image (a DIB section of 24 bits, or
// of 32 bits with colour premultiplied by alpha). Bitmaps of other depths or
// without bits are left alone. Fully transparent pixels never change; partly
// transparent ones are changed on their unpremultiplied colour.

#include <windows.h>

#include <cstdint>

namespace tesk {

class ResourceLocation;

// The options TintColor, Lighten, Darken, FlipHorizontal and FlipVertical of
// the location, in that order; values that do not parse are ignored.
void ApplyImageOptions(HBITMAP bitmap, const ResourceLocation& location);

// Every pixel keeps its lightness and takes the tint's hue and saturation.
void TintImage(HBITMAP bitmap, COLORREF tint);
// amount 0..255 added to (Lighten) or taken from (Darken) each colour channel.
void LightenImage(HBITMAP bitmap, int32_t amount);
void DarkenImage(HBITMAP bitmap, int32_t amount);
void FlipImageHorizontally(HBITMAP bitmap);
void FlipImageVertically(HBITMAP bitmap);

}  // namespace tesk
