#pragma once

// Top-down DIB sections of 24 or 32 bits per pixel, the framework's drawing
// surfaces: GDI draws into them and the framework reads and writes their bits.

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

class DibSection {
public:
    // depth: 24 or 32, fixed for the holder's life.
    explicit DibSection(int32_t depth = 32) noexcept : depth_(depth) {}
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;
    ~DibSection() { Delete(); }

    // Deletes the held bitmap first; false (and nothing held) for a size below
    // 1 x 1, an unsupported depth or without memory.
    bool Create(HDC dc, int32_t width, int32_t height);
    void Delete();
    // Recreates at exactly the size when the held bitmap is narrower or lower.
    bool EnsureSize(HDC dc, int32_t width, int32_t height);
    // 0 x 0 when nothing is held.
    SIZE GetSize() const;

    HBITMAP Get() const { return static_cast<HBITMAP>(bitmap_.get()); }
    void* GetBits() const { return bits_; }
    int32_t GetDepth() const { return depth_; }
    // Bytes per row: rows are padded to 4 bytes.
    int32_t GetStride() const;

private:
    win32::UniqueGdiObject bitmap_;
    void* bits_ = nullptr;
    int32_t depth_;
};

// A top-down DIB section for the screen DC; null for depths other than 24 and
// 32 or sizes below 1 x 1. The caller owns the bitmap.
HBITMAP CreateDib(int32_t width, int32_t height, int32_t depth, void** bits);

// DIB sections that DibSection holders keep alive now (diagnostics).
int32_t GetLiveDibSectionCount();

// The alpha byte of a pixel of a 32-bit DIB section; 255 for other depths, a
// null bitmap or a point outside it.
BYTE GetBitmapPixelAlpha(HBITMAP bitmap, POINT point);

}  // namespace tesk
