#include "tesk/core/graphics/DecodedImageDib.h"

#include "tesk/core/graphics/DibSection.h"

namespace tesk {

bool IsDecodableImageSize(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxDecodedImageSide && height <= kMaxDecodedImageSide &&
        width * height <= kMaxDecodedImagePixels;
}

win32::UniqueGdiObject CreateDecodedImageDib(int32_t width, int32_t height, uint32_t** pixels)
{
    *pixels = nullptr;
    if (!IsDecodableImageSize(width, height))
        return {};
    void* bits = nullptr;
    // Without a section handle the bits come from VirtualAlloc, which hands out zeroed pages.
    win32::UniqueGdiObject bitmap(CreateDib(width, height, 32, &bits));
    if (!bitmap || !bits)
        return {};
    *pixels = static_cast<uint32_t*>(bits);
    return bitmap;
}

}  // namespace tesk
