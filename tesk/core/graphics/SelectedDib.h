#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace tesk {

// The bits of the DIB section selected into a DC, for the drawing paths that
// mix pixels themselves.
struct SelectedDib {
    BYTE* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t stride = 0;

    int32_t BytesPerPixel() const { return bitsPerPixel / 8; }
    bool IsTrueColor() const { return bitsPerPixel == 24 || bitsPerPixel == 32; }
    // The framework's DIB sections are top-down (GetObject does not tell: Wine
    // reports a positive height for both kinds).
    BYTE* PixelAt(int32_t x, int32_t y) const
    {
        return bits + static_cast<ptrdiff_t>(y) * stride + static_cast<ptrdiff_t>(x) * BytesPerPixel();
    }
};

// False when the DC has no DIB section selected (a screen DC, a device-dependent bitmap).
bool GetSelectedDib(HDC dc, SelectedDib& dib);

POINT GetViewportOrigin(HDC dc);

}  // namespace tesk
