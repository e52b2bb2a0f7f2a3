#pragma once

// A GIF or PNG image in memory made into the bitmap the cache keeps: 32 bpp
// premultiplied when the image has alpha, 24 bpp when it is opaque.

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

struct DecodedImage {
    win32::UniqueGdiObject bitmap;  // null when the bytes are no readable image
    bool hasAlpha = false;
    int32_t frameCount = 1;
    int32_t frameTime = 0;  // milliseconds
};

DecodedImage DecodeImage(const void* bytes, int32_t length);

}  // namespace tesk
