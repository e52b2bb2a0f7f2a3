#pragma once

// The bitmap the image decoders fill: a top-down 32-bpp DIB section, pixels
// blue, green, red, alpha, colour premultiplied by alpha, rows width x 4
// bytes apart. Every decoder creates its bitmap here and nowhere else.

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

// Images are untrusted input: a header may claim any size. These bounds keep a
// decoded image (64 MB at most) within what a 32-bit process can hold.
constexpr int32_t kMaxDecodedImageSide = 16384;
constexpr int64_t kMaxDecodedImagePixels = 16 * 1024 * 1024;

bool IsDecodableImageSize(int64_t width, int64_t height);

// Null (and pixels null) for a size outside the bounds or when GDI refuses.
// The pixels start zeroed: every pixel transparent black.
win32::UniqueGdiObject CreateDecodedImageDib(int32_t width, int32_t height, uint32_t** pixels);

}  // namespace tesk
