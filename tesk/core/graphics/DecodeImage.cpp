/*
 * Turns GIF or PNG bytes into one owned bitmap with its alpha flag and frame data. The GIF decoder
 * runs first, and the PNG decoder gets the same bytes if that yields no bitmap. When both fail,
 * the result keeps its null bitmap and default fields. An opaque image is finally swapped for a 24
 * bpp copy.
 */
#include "tesk/core/graphics/DecodeImage.h"

#include "tesk/core/graphics/DibSection.h"
#include "tesk/core/graphics/GdiHolders.h"
#include "tesk/core/graphics/GifDecoder.h"
#include "tesk/core/graphics/PngDecoder.h"

#include <algorithm>

namespace tesk {

namespace {

// Opaque images are kept at 24 bpp: a quarter less memory and plain copies when drawn.
HBITMAP CopyTo24Bits(HBITMAP bitmap)
{
    BITMAP info {};
    if (GetObjectW(bitmap, sizeof(info), &info) == 0)
        return nullptr;
    const int32_t height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    void* bits = nullptr;
    win32::UniqueGdiObject copy(CreateDib(info.bmWidth, height, 24, &bits));
    MemoryDc sourceDc;
    MemoryDc targetDc;
    if (!copy || !sourceDc.Create() || !targetDc.Create())
        return nullptr;
    // Declared after the DCs and the copy, so these savers are destroyed before them.
    SelectObjectSaver selectSource(sourceDc.Get(), bitmap);
    SelectObjectSaver selectTarget(targetDc.Get(), copy.get());
    if (!BitBlt(targetDc.Get(), 0, 0, info.bmWidth, height, sourceDc.Get(), 0, 0, SRCCOPY))
        return nullptr;
    return static_cast<HBITMAP>(copy.release());
}

}  // namespace

DecodedImage DecodeImage(const void* bytes, int32_t length)
{
    DecodedImage image;
    if (!bytes || length <= 0)
        return image;
    const auto* start = static_cast<const uint8_t*>(bytes);
    const uint8_t* end = start + length;
    int32_t frameCount = 0;
    int32_t frameTime = 0;
    bool hasAlpha = false;
    image.bitmap.reset(DecodeGifToDib(start, end, &hasAlpha, &frameCount));
    if (!image.bitmap) {
        // The failed GIF attempt may have written to these, so they are set afresh for the PNG
        // decoder.
        frameCount = 1;
        frameTime = 0;
        hasAlpha = false;
        image.bitmap.reset(DecodePngToDib(start, end, &hasAlpha, &frameCount, &frameTime));
    }
    if (!image.bitmap)
        return image;
    image.hasAlpha = hasAlpha;
    // Animation code divides by the frame count.
    image.frameCount = std::max(frameCount, 1);
    // The GIF decoder is given no frame time to fill, so a GIF reports 0 here.
    image.frameTime = std::max(frameTime, 0);
    if (!hasAlpha) {
        // If the copy fails, the 32 bpp bitmap stays and the image is still usable.
        if (HBITMAP opaque = CopyTo24Bits(static_cast<HBITMAP>(image.bitmap.get())))
            image.bitmap.reset(opaque);
    }
    return image;
}

}  // namespace tesk
