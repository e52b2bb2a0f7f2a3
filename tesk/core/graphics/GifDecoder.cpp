#include "tesk/core/graphics/GifDecoder.h"

#include "tesk/core/graphics/DecodedImageDib.h"

#include <cstddef>
#include <cstring>

namespace tesk {

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;

// A position in [start, end). A read must leave at least one byte after it:
// a GIF goes on after every part the decoder reads (at the least its trailer).
class GifReader {
public:
    GifReader(const uint8_t* start, const uint8_t* end) : position_(start), end_(end) {}

    const uint8_t* Take(size_t count)
    {
        if (static_cast<size_t>(end_ - position_) <= count)
            return nullptr;
        const uint8_t* taken = position_;
        position_ += count;
        return taken;
    }

    bool ReadByte(uint8_t* value)
    {
        const uint8_t* taken = Take(1);
        if (!taken)
            return false;
        *value = *taken;
        return true;
    }

    // Sub-blocks up to and with their terminator.
    bool SkipSubBlocks()
    {
        for (;;) {
            uint8_t size = 0;
            if (!ReadByte(&size))
                return false;
            if (size == 0)
                return true;
            if (!Take(size))
                return false;
        }
    }

private:
    const uint8_t* position_;
    const uint8_t* end_;
};

uint16_t ReadLittleEndian16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

struct ColorTable {
    const uint8_t* rgb = nullptr;  // red, green, blue per entry, inside the input
    int count = 0;
};

bool ReadColorTable(GifReader& reader, uint8_t packed, ColorTable* table)
{
    const int count = 2 << (packed & 7);
    const uint8_t* rgb = reader.Take(static_cast<size_t>(count) * 3);
    if (!rgb)
        return false;
    table->rgb = rgb;
    table->count = count;
    return true;
}

// Codes of variable width, least significant bit first, across the data's sub-blocks.
class CodeReader {
public:
    enum class Result { Code, EndOfData, Overrun };

    explicit CodeReader(GifReader& reader) : reader_(reader) {}

    Result Read(int width, int* code)
    {
        while (bitCount_ < width) {
            if (blockRemaining_ == 0) {
                if (!reader_.ReadByte(&blockRemaining_))
                    return Result::Overrun;
                if (blockRemaining_ == 0)
                    return Result::EndOfData;
            }
            uint8_t byte = 0;
            if (!reader_.ReadByte(&byte))
                return Result::Overrun;
            --blockRemaining_;
            bits_ |= static_cast<uint32_t>(byte) << bitCount_;
            bitCount_ += 8;
        }
        *code = static_cast<int>(bits_ & ((1u << width) - 1));
        bits_ >>= width;
        bitCount_ -= width;
        return Result::Code;
    }

private:
    GifReader& reader_;
    uint32_t bits_ = 0;
    int bitCount_ = 0;
    uint8_t blockRemaining_ = 0;
};

// Places the image's pixels in row order (or the four interlace passes),
// dropping those outside the screen: the image is drawn from the bitmap's
// top-left corner whatever its position, and may be larger than the screen.
class PixelSink {
public:
    PixelSink(uint32_t* pixels, int screenWidth, int screenHeight, int width, int height, bool interlaced,
        const ColorTable& table, int transparentIndex)
        : pixels_(pixels),
          screenWidth_(screenWidth),
          screenHeight_(screenHeight),
          width_(width),
          height_(height),
          interlaced_(interlaced),
          table_(table),
          transparentIndex_(transparentIndex),
          remaining_(static_cast<uint64_t>(width) * height)
    {}

    bool IsFull() const { return remaining_ == 0; }
    // Set when an index had no colour in the table: such pixels stay transparent.
    bool WroteUndefinedIndex() const { return undefinedIndex_; }

    void Put(uint8_t index)
    {
        if (remaining_ == 0)
            return;
        --remaining_;
        if (x_ < screenWidth_ && y_ < screenHeight_)
            pixels_[static_cast<size_t>(y_) * screenWidth_ + x_] = ColorOf(index);
        if (++x_ == width_) {
            x_ = 0;
            NextRow();
        }
    }

private:
    uint32_t ColorOf(uint8_t index)
    {
        if (index == transparentIndex_)
            return 0;
        if (index >= table_.count) {
            undefinedIndex_ = true;
            return 0;
        }
        const uint8_t* rgb = table_.rgb + index * 3;
        return 0xFF000000u | (static_cast<uint32_t>(rgb[0]) << 16) | (static_cast<uint32_t>(rgb[1]) << 8) | rgb[2];
    }

    void NextRow()
    {
        static const int kPassStart[] = {0, 4, 2, 1};
        static const int kPassStep[] = {8, 8, 4, 2};
        if (!interlaced_) {
            ++y_;
            return;
        }
        y_ += kPassStep[pass_];
        while (y_ >= height_ && pass_ < 3) {
            ++pass_;
            y_ = kPassStart[pass_];
        }
    }

    uint32_t* pixels_;
    int screenWidth_;
    int screenHeight_;
    int width_;
    int height_;
    bool interlaced_;
    const ColorTable& table_;
    int transparentIndex_;
    uint64_t remaining_;
    int x_ = 0;
    int y_ = 0;
    int pass_ = 0;
    bool undefinedIndex_ = false;
};

// GIF's LZW. False for a malformed code stream; an end code or the end of the
// data before the last pixel ends the image early.
bool DecodeLzw(GifReader& reader, int minimumCodeSize, PixelSink& sink)
{
    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;
    uint16_t prefix[kTableSize];
    uint8_t suffix[kTableSize];
    uint8_t string[kTableSize];
    for (int i = 0; i < clearCode; ++i)
        suffix[i] = static_cast<uint8_t>(i);

    CodeReader codes(reader);
    int width = minimumCodeSize + 1;
    int next = clearCode + 2;
    int previous = -1;
    while (!sink.IsFull()) {
        int code = 0;
        switch (codes.Read(width, &code)) {
        case CodeReader::Result::Overrun:
            return false;
        case CodeReader::Result::EndOfData:
            return true;
        case CodeReader::Result::Code:
            break;
        }
        if (code == clearCode) {
            width = minimumCodeSize + 1;
            next = clearCode + 2;
            previous = -1;
            continue;
        }
        if (code == endCode)
            return true;
        if (previous < 0) {
            if (code >= clearCode)
                return false;
            sink.Put(static_cast<uint8_t>(code));
            previous = code;
            continue;
        }
        if (code > next || (code == next && next >= kTableSize))
            return false;

        // Unwind the chain into string[] back to front; code == next is the
        // one code the encoder may send before the decoder has it: the
        // previous string plus its own first unit.
        int length = 0;
        int walk = code == next ? previous : code;
        while (walk >= clearCode) {
            string[kTableSize - 1 - length++] = suffix[walk];
            walk = prefix[walk];
        }
        const uint8_t first = static_cast<uint8_t>(walk);
        string[kTableSize - 1 - length++] = first;
        const uint8_t* text = string + kTableSize - length;
        for (int i = 0; i < length; ++i)
            sink.Put(text[i]);
        if (code == next)
            sink.Put(first);

        if (next < kTableSize) {
            prefix[next] = static_cast<uint16_t>(previous);
            suffix[next] = first;
            ++next;
            if (next == (1 << width) && width < kMaxCodeBits)
                ++width;
        }
        previous = code;
    }
    // The end code after the last pixel; whatever comes, the image is complete.
    int code = 0;
    return codes.Read(width, &code) != CodeReader::Result::Overrun;
}

bool DecodeImage(GifReader& reader, const ColorTable& globalTable, int transparentIndex, uint32_t* pixels,
    int screenWidth, int screenHeight, bool* undefinedIndex)
{
    const uint8_t* descriptor = reader.Take(9);
    if (!descriptor)
        return false;
    const int width = ReadLittleEndian16(descriptor + 4);
    const int height = ReadLittleEndian16(descriptor + 6);
    const uint8_t packed = descriptor[8];
    ColorTable table = globalTable;
    if ((packed & 0x80) && !ReadColorTable(reader, packed, &table))
        return false;
    uint8_t minimumCodeSize = 0;
    if (!reader.ReadByte(&minimumCodeSize))
        return false;
    // Codes start one bit wider than the minimum size and end at 12 bits.
    if (minimumCodeSize < 1 || minimumCodeSize > kMaxCodeBits - 1)
        return false;
    // The work is bounded by the pixels the image claims, clipped or not.
    if (static_cast<int64_t>(width) * height > kMaxDecodedImagePixels)
        return false;
    PixelSink sink(pixels, screenWidth, screenHeight, width, height, (packed & 0x40) != 0, table, transparentIndex);
    if (!DecodeLzw(reader, minimumCodeSize, sink))
        return false;
    *undefinedIndex = sink.WroteUndefinedIndex();
    return true;
}

}  // namespace

HBITMAP DecodeGifToDib(const uint8_t* start, const uint8_t* end, bool* hasAlpha, int32_t* frameCount)
{
    if (!start || !end || end <= start)
        return nullptr;
    GifReader reader(start, end);
    const uint8_t* signature = reader.Take(6);
    if (!signature || std::memcmp(signature, "GIF8", 4) != 0 || (signature[4] != '7' && signature[4] != '9') ||
        signature[5] != 'a')
        return nullptr;

    const uint8_t* screen = reader.Take(7);
    if (!screen)
        return nullptr;
    const int screenWidth = ReadLittleEndian16(screen);
    const int screenHeight = ReadLittleEndian16(screen + 2);
    uint32_t* pixels = nullptr;
    win32::UniqueGdiObject bitmap = CreateDecodedImageDib(screenWidth, screenHeight, &pixels);
    if (!bitmap)
        return nullptr;
    ColorTable globalTable;
    if ((screen[4] & 0x80) && !ReadColorTable(reader, screen[4], &globalTable))
        return nullptr;

    // Valid once a graphic control extension with the flag came before the image.
    int transparentIndex = -1;
    bool anyTransparency = false;
    for (;;) {
        uint8_t block = 0;
        if (!reader.ReadByte(&block))
            return nullptr;
        switch (block) {
        case 0x00:
            break;
        case 0x21: {
            uint8_t label = 0;
            if (!reader.ReadByte(&label))
                return nullptr;
            if (label == 0xF9) {
                uint8_t size = 0;
                const uint8_t* control = nullptr;
                if (!reader.ReadByte(&size) || size != 4 || !(control = reader.Take(4)))
                    return nullptr;
                transparentIndex = (control[0] & 1) ? control[3] : -1;
                anyTransparency = anyTransparency || transparentIndex >= 0;
            } else if (label != 0x01 && label != 0xFE && label != 0xFF) {
                return nullptr;
            }
            // Every sub-block up to the terminator, however many the extension carries.
            if (!reader.SkipSubBlocks())
                return nullptr;
            break;
        }
        case 0x2C: {
            bool undefinedIndex = false;
            if (!DecodeImage(reader, globalTable, transparentIndex, pixels, screenWidth, screenHeight, &undefinedIndex))
                return nullptr;
            *hasAlpha = *hasAlpha || anyTransparency || undefinedIndex;
            *frameCount = *frameCount < 1 ? 1 : *frameCount + 1;
            return static_cast<HBITMAP>(bitmap.release());
        }
        case 0x3B:
            *hasAlpha = *hasAlpha || anyTransparency;
            if (*frameCount < 1)
                *frameCount = 1;  // callers divide the width by it
            return static_cast<HBITMAP>(bitmap.release());
        default:
            return nullptr;
        }
    }
}

}  // namespace tesk
