#pragma once

// Image files made in the test: a GIF writer with its own LZW encoder (and a
// way to write code streams by hand), PNG files written by libpng, buffers
// that end at an inaccessible page so that any read past them crashes, and
// the pixels of a decoded DIB.

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tesk_test {

using Bytes = std::string;

// Packs codes least significant bit first, then cuts them into sub-blocks.
class LzwCodeWriter {
public:
    void Write(int code, int width);
    Bytes SubBlocks(size_t blockSize = 255) const;

private:
    std::vector<uint8_t> bytes_;
    uint32_t bits_ = 0;
    int bitCount_ = 0;
};

// GIF's LZW as an encoder emits it, with a clear code first and whenever the
// table is full, and the end code last.
LzwCodeWriter EncodeLzw(const std::vector<uint8_t>& indices, int minimumCodeSize);

struct GifImage {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    bool interlaced = false;
    std::vector<uint8_t> localTable;  // red, green, blue per entry; a power of two of entries
    std::vector<uint8_t> indices;     // row-major, top row first; reordered here when interlaced
    int minimumCodeSize = 8;
    size_t subBlockSize = 255;
};

class GifWriter {
public:
    // An empty table writes none; otherwise it must hold a power of two (>= 2) of entries.
    GifWriter(
        int screenWidth, int screenHeight, const std::vector<uint8_t>& globalTable, const char* signature = "GIF89a");

    GifWriter& GraphicControl(bool transparent, uint8_t transparentIndex, uint8_t blockSize = 4);
    // An extension with these sub-blocks and a terminator.
    GifWriter& Extension(uint8_t label, const std::vector<Bytes>& subBlocks);
    GifWriter& Image(const GifImage& image);
    // A descriptor and a hand-made code stream.
    GifWriter& RawImage(int width, int height, uint8_t packed, const std::vector<uint8_t>& localTable,
        uint8_t minimumCodeSize, const Bytes& subBlocks);
    GifWriter& Byte(uint8_t value);
    GifWriter& Trailer();
    const Bytes& Get() const { return bytes_; }

private:
    Bytes bytes_;
};

// The palette's entry count as the packed byte's size bits.
uint8_t ColorTableSizeBits(size_t entries);

struct PngSpec {
    int width = 0;
    int height = 0;
    int colorType = 0;
    int bitDepth = 8;
    bool interlaced = false;
    // Samples per pixel (1 to 4 by colour type), each in [0, 2^bitDepth).
    std::vector<uint16_t> samples;
    std::vector<uint8_t> palette;                                  // red, green, blue per entry
    std::vector<uint8_t> paletteAlpha;                             // tRNS of palette images
    bool greyOrRgbTransparency = false;                            // tRNS of grey and RGB images (colour = first pixel)
    std::vector<std::pair<std::string, Bytes>> chunksBeforeImage;  // private chunks: name, data
};

// Written by libpng; empty when libpng refuses.
Bytes WritePng(const PngSpec& params);

// The data, copied so that its last byte is the last one before an inaccessible page.
class GuardedBuffer {
public:
    explicit GuardedBuffer(const Bytes& data);
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    const uint8_t* begin() const { return begin_; }
    const uint8_t* end() const { return begin_ + size_; }

private:
    void* block_ = nullptr;
    const uint8_t* begin_ = nullptr;
    size_t size_ = 0;
};

struct DibPixels {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    bool topDown = false;          // the first row in memory is the top row
    std::vector<uint32_t> pixels;  // blue, green, red, alpha in each value, top row first

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Empty (width 0) when the handle is not a 32-bpp DIB section.
DibPixels ReadDib(HBITMAP bitmap);

constexpr uint32_t Bgra(uint32_t blue, uint32_t green, uint32_t red, uint32_t alpha)
{
    return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

// A small deterministic generator, so that every run sees the same inputs.
class TestRandom {
public:
    explicit TestRandom(uint32_t seed) : state_(seed ? seed : 1) {}
    uint32_t Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    uint32_t Below(uint32_t bound) { return bound ? Next() % bound : 0; }

private:
    uint32_t state_;
};

}  // namespace tesk_test
