#pragma once

// A PNG file read back with libpng as 8-bit RGB, for checking what the
// renderer wrote pixel by pixel.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace teskrender_test {

struct PngPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgb;  // empty when the file could not be read

    bool HasSize(uint32_t w, uint32_t h) const { return width == w && height == h && rgb.size() == size_t(w) * h * 3; }
    COLORREF Pixel(uint32_t x, uint32_t y) const
    {
        const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
        return RGB(p[0], p[1], p[2]);
    }
};

PngPicture ReadPngPicture(const std::wstring& path);

}  // namespace teskrender_test
