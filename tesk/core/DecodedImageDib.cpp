/*
 * Creates the 32-bit bitmap that a decoded image is written into, after checking its dimensions
 * against the framework's limits.
 */
#include "tesk/core/DecodedImageDib.h"

namespace tesk {

bool IsDecodableImageSize(int64_t width, int64_t height)
{
    // The side limits come before the product, so huge values are rejected without being
    // multiplied.
    return width > 0 && height > 0 && width <= kMaxDecodedImageSide && height <= kMaxDecodedImageSide &&
        width * height <= kMaxDecodedImagePixels;
}

win32::UniqueGdiObject CreateDecodedImageDib(int32_t width, int32_t height, uint32_t** pixels)
{
    *pixels = nullptr;
    if (!IsDecodableImageSize(width, height))
        return {};
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // Without a section handle the bits come from VirtualAlloc, which hands out zeroed pages.
    win32::UniqueGdiObject bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // On failure the caller's pointer stays null. On success it points into the bitmap's own
    // memory and is valid only while the bitmap lives.
    if (!bitmap || !bits)
        return {};
    *pixels = static_cast<uint32_t*>(bits);
    return bitmap;
}

}  // namespace tesk
