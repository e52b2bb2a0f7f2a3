#pragma once

// A memory DC with a top-down DIB section of 24 or 32 bits selected, for
// checking drawing pixel by pixel.

#include "tesk/core/graphics/DibSection.h"
#include "tesk/core/graphics/GdiHolders.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace tesk_test {

class DibCanvas {
public:
    DibCanvas(int32_t width, int32_t height, int32_t depth, COLORREF background = RGB(255, 255, 255))
        : dib_(depth), width_(width), height_(height)
    {
        dc_.Create();
        dib_.Create(dc_.Get(), width, height);
        previous_ = SelectObject(dc_.Get(), dib_.Get());
        Clear(background);
    }
    ~DibCanvas() { SelectObject(dc_.Get(), previous_); }
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    HDC Dc() const { return dc_.Get(); }
    bool IsValid() const { return dc_.Get() && dib_.Get(); }
    int32_t Depth() const { return dib_.GetDepth(); }

    // Every pixel the colour, alpha 0x5A so writes of the alpha byte show.
    void Clear(COLORREF color)
    {
        for (int32_t y = 0; y < height_; ++y) {
            for (int32_t x = 0; x < width_; ++x)
                SetRaw(x, y, color, 0x5A);
        }
    }
    COLORREF Pixel(int32_t x, int32_t y) const
    {
        GdiFlush();
        const BYTE* p = At(x, y);
        return RGB(p[2], p[1], p[0]);
    }
    BYTE Alpha(int32_t x, int32_t y) const
    {
        GdiFlush();
        return dib_.GetDepth() == 32 ? At(x, y)[3] : 255;
    }
    void SetRaw(int32_t x, int32_t y, COLORREF color, BYTE alpha)
    {
        GdiFlush();
        BYTE* p = At(x, y);
        p[0] = GetBValue(color);
        p[1] = GetGValue(color);
        p[2] = GetRValue(color);
        if (dib_.GetDepth() == 32)
            p[3] = alpha;
    }
    // One character per pixel of a row: the key's letter for each colour
    // (white is '.' unless named), '?' otherwise.
    std::string Row(int32_t y, COLORREF a, char aKey, COLORREF b, char bKey) const
    {
        std::string row;
        for (int32_t x = 0; x < width_; ++x) {
            const COLORREF pixel = Pixel(x, y);
            row += pixel == a ? aKey : pixel == b ? bKey : pixel == RGB(255, 255, 255) ? '.' : '?';
        }
        return row;
    }
    HBITMAP Bitmap() const { return dib_.Get(); }

private:
    BYTE* At(int32_t x, int32_t y) const
    {
        return static_cast<BYTE*>(dib_.GetBits()) + static_cast<size_t>(y) * dib_.GetStride() +
            static_cast<size_t>(x) * (dib_.GetDepth() / 8);
    }

    tesk::MemoryDc dc_;
    tesk::DibSection dib_;
    HGDIOBJ previous_ = nullptr;
    int32_t width_;
    int32_t height_;
};

}  // namespace tesk_test
