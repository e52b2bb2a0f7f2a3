/*
 * Turns a PNG held in memory into a 32-bit bitmap with premultiplied alpha. The signature and the
 * size in the first chunk are checked by hand, then libpng decodes the whole image into its own
 * rows, ConvertRows writes those into the DIB, and ReadAnimationChunk picks up the frame data.
 * libpng reports errors by a long jump that ReadPngImage turns into false. The output parameters
 * are written only once the pixels are complete, so a failed decode leaves them untouched.
 */
#include "tesk/core/graphics/PngDecoder.h"

#include "tesk/core/graphics/DecodedImageDib.h"

#include <png.h>

#include <climits>
#include <csetjmp>
#include <cstddef>
#include <cstring>

namespace tesk {

namespace {

constexpr size_t kSignatureSize = 8;

// What the first chunk says, read before libpng sees the data: the image
// size decides whether decoding starts at all (libpng would allocate every
// row first), and the grey scale needs the bit depth of the file, which
// libpng reports as 8 once it has unpacked the samples.
struct PngHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    int bitDepth = 0;
};

// The casts come before the shifts because a byte promotes to int, where a value of 128 or more
// shifted by 24 would not fit. Bytes 0, 0, 1, 44 give 300.
uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
        (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
}

uint32_t ReadLittleEndian32(const uint8_t* bytes)
{
    return (static_cast<uint32_t>(bytes[3]) << 24) | (static_cast<uint32_t>(bytes[2]) << 16) |
        (static_cast<uint32_t>(bytes[1]) << 8) | bytes[0];
}

// Expects the signature to have been checked already. From the start of the chunk the length is at
// 0, the name at 4, the width at 8, the height at 12 and the bit depth at 16, so 8 + 8 + 13 = 29
// bytes must be there.
bool ReadHeader(const uint8_t* start, const uint8_t* end, PngHeader* header)
{
    // Signature, then length 13, "IHDR", width, height, bit depth, ...
    constexpr size_t kNeeded = kSignatureSize + 8 + 13;
    if (static_cast<size_t>(end - start) < kNeeded)
        return false;
    const uint8_t* chunk = start + kSignatureSize;
    if (ReadBigEndian32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0)
        return false;
    header->width = ReadBigEndian32(chunk + 8);
    header->height = ReadBigEndian32(chunk + 12);
    header->bitDepth = chunk[16];
    return true;
}

// The memory source that libpng reads through: (current, end).
struct PngMemorySource {
    const uint8_t* current;
    const uint8_t* end;
};

void ReadPngFromMemory(png_structp png, png_bytep data, size_t length)
{
    auto* source = static_cast<PngMemorySource*>(png_get_io_ptr(png));
    // Compares with the bytes left rather than advancing the pointer first, so a huge length
    // cannot carry it past the end.
    if (static_cast<size_t>(source->end - source->current) >= length) {
        std::memcpy(data, source->current, length);
        source->current += length;
        return;
    }
    // Does not return: it reaches OnPngError and jumps back into ReadPngImage, so libpng never
    // goes on with a partly filled buffer.
    if (length > 0)
        png_error(png, "Read Error");
}

// libpng's own handlers print to the console; a document's broken image is no news.
[[noreturn]] void OnPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Returning lets libpng carry on with the image after a warning.
void OnPngWarning(png_structp, png_const_charp) {}

// Owns the two libpng structures, so each return in DecodePngToDib frees them along with the rows
// libpng allocated. info is created only when png exists, so a non-null info() means both are
// there.
class PngReadStructs {
public:
    PngReadStructs()
    {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &OnPngError, &OnPngWarning);
        if (png_)
            info_ = png_create_info_struct(png_);
    }
    ~PngReadStructs() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
    PngReadStructs(const PngReadStructs&) = delete;
    PngReadStructs& operator=(const PngReadStructs&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// Every libpng call that can fail runs here: a libpng error jumps back to the
// setjmp below, across libpng's C frames only, and nothing in this frame
// needs destroying.
bool ReadPngImage(png_structp png, png_infop info, PngMemorySource* source)
{
    // Returns 0 when first reached and 1 after a jump from OnPngError. It must precede the calls
    // below, which would otherwise have nowhere to jump to.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, source, &ReadPngFromMemory);
    // The source starts after the signature, and libpng has to be told so or it would look for
    // those 8 bytes again.
    png_set_sig_bytes(png, static_cast<int>(kSignatureSize));
    // libpng drops chunks it does not know by default; pAni has to be kept for ReadAnimationChunk.
    // This must be set before reading.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, nullptr, 0);
    png_set_user_limits(png, kMaxDecodedImageSide, kMaxDecodedImageSide);
    // Leaves 8-bit samples, one per byte, with colour in the blue, green, red order of a DIB.
    // Palettes are not expanded, so ConvertRows looks the colours up itself.
    png_read_png(png, info, PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_PACKING | PNG_TRANSFORM_BGR, nullptr);
    return true;
}

// Packs the pixel as 0xAARRGGBB, rounding down: red 200 with alpha 128 is stored as 200 * 128 /
// 255 = 100. No channel can exceed alpha, as AlphaBlend requires.
uint32_t Premultiplied(uint32_t blue, uint32_t green, uint32_t red, uint32_t alpha)
{
    return (alpha << 24) | ((red * alpha / 255) << 16) | ((green * alpha / 255) << 8) | (blue * alpha / 255);
}

uint32_t Opaque(uint32_t blue, uint32_t green, uint32_t red)
{
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

bool ConvertRows(png_structp png, png_infop info, int fileBitDepth, uint32_t* pixels, uint32_t width, uint32_t height)
{
    const int colorType = png_get_color_type(png, info);
    size_t bytesPerPixel = 0;
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        bytesPerPixel = 1;
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        bytesPerPixel = 2;
        break;
    case PNG_COLOR_TYPE_RGB:
        bytesPerPixel = 3;
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        bytesPerPixel = 4;
        break;
    default:
        return false;
    }
    png_bytepp rows = png_get_rows(png, info);
    // The loop below reads bytesPerPixel * width bytes from each row, so the layout libpng reports
    // must really be 8-bit and at least that long.
    if (!rows || png_get_bit_depth(png, info) != 8 || png_get_rowbytes(png, info) < bytesPerPixel * width)
        return false;

    png_colorp palette = nullptr;
    int paletteCount = 0;
    png_bytep paletteAlpha = nullptr;
    int paletteAlphaCount = 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        // With no palette the count of 0 makes each index out of range, and the pixels come out
        // transparent.
        if (!png_get_PLTE(png, info, &palette, &paletteCount))
            paletteCount = 0;
        if (!png_get_tRNS(png, info, &paletteAlpha, &paletteAlphaCount, nullptr) || !paletteAlpha)
            paletteAlphaCount = 0;
    }
    // Samples arrive unpacked but unscaled: a 1-bit white is 1, a 4-bit white 15.
    const int greyDepth = fileBitDepth < 8 ? fileBitDepth : 8;
    // The factor is 255, 85, 17 or 1 for 1, 2, 4 or 8 bits, so a 4-bit 15 becomes 15 * 17 = 255.
    // Samples of 16 bits were stripped to 8 and count as such. A depth of 0 would divide by zero,
    // but libpng has already refused such a file.
    const uint32_t greyScale = 255u / ((1u << greyDepth) - 1);

    for (uint32_t y = 0; y < height; ++y) {
        const png_bytep row = rows[y];
        if (!row)
            return false;
        uint32_t* out = pixels + static_cast<size_t>(y) * width;
        for (uint32_t x = 0; x < width; ++x) {
            const png_bytep p = row + x * bytesPerPixel;
            switch (colorType) {
            case PNG_COLOR_TYPE_GRAY: {
                const uint32_t g = p[0] * greyScale;
                out[x] = Opaque(g, g, g);
                break;
            }
            case PNG_COLOR_TYPE_RGB:
                out[x] = Opaque(p[0], p[1], p[2]);
                break;
            case PNG_COLOR_TYPE_PALETTE: {
                const int index = p[0];
                if (index >= paletteCount) {
                    out[x] = 0;  // no colour for it: transparent
                    break;
                }
                const png_color& entry = palette[index];
                if (paletteAlphaCount > 0) {
                    // The alpha list may be shorter than the palette; colours past its end are
                    // opaque. With 3 alphas, index 5 gets 255.
                    const uint32_t a = index < paletteAlphaCount ? paletteAlpha[index] : 255;
                    out[x] = Premultiplied(entry.blue, entry.green, entry.red, a);
                } else {
                    out[x] = Opaque(entry.blue, entry.green, entry.red);
                }
                break;
            }
            case PNG_COLOR_TYPE_GRAY_ALPHA:
                out[x] = Premultiplied(p[0], p[0], p[0], p[1]);
                break;
            case PNG_COLOR_TYPE_RGB_ALPHA:
                out[x] = Premultiplied(p[0], p[1], p[2], p[3]);
                break;
            }
        }
    }
    return true;
}

// The last "pAni" chunk of at least 8 bytes, kept to values a caller can
// divide by and time with: at least one frame, no negative time.
void ReadAnimationChunk(png_structp png, png_infop info, int32_t* frameCount, int32_t* frameTime)
{
    png_unknown_chunkp chunks = nullptr;
    const int count = png_get_unknown_chunks(png, info, &chunks);
    for (int i = 0; i < count; ++i) {
        const png_unknown_chunk& chunk = chunks[i];
        // The size is tested before the two integers are read, and a chunk that is too short does
        // not displace an earlier good one.
        if (std::memcmp(chunk.name, "pAni", 4) != 0 || chunk.size < 8 || !chunk.data)
            continue;
        const auto frames = static_cast<int32_t>(ReadLittleEndian32(chunk.data));
        // In units of 10 ms, so 5 becomes 50 ms. Above INT32_MAX / 10 the product would overflow
        // and is held at INT32_MAX; a value with the top bit set reads as negative and becomes 0.
        const auto units = static_cast<int32_t>(ReadLittleEndian32(chunk.data + 4));
        *frameCount = frames < 1 ? 1 : frames;
        *frameTime = units < 0 ? 0 : (units > INT32_MAX / 10 ? INT32_MAX : units * 10);
    }
}

}  // namespace

HBITMAP DecodePngToDib(
    const uint8_t* start, const uint8_t* end, bool* hasAlpha, int32_t* frameCount, int32_t* frameTime)
{
    if (!start || !end || end <= start || static_cast<size_t>(end - start) < kSignatureSize ||
        png_sig_cmp(start, 0, kSignatureSize) != 0)
        return nullptr;
    PngHeader header;
    if (!ReadHeader(start, end, &header) || !IsDecodableImageSize(header.width, header.height))
        return nullptr;

    PngReadStructs structs;
    if (!structs.info())
        return nullptr;
    PngMemorySource source {start + kSignatureSize, end};
    if (!ReadPngImage(structs.png(), structs.info(), &source))
        return nullptr;

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    // The size limit was checked on the header read by hand, so libpng must agree with it before
    // the size is used for the bitmap and the row loops.
    if (!png_get_IHDR(
            structs.png(), structs.info(), &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr) ||
        width != header.width || height != header.height)
        return nullptr;

    uint32_t* pixels = nullptr;
    win32::UniqueGdiObject bitmap =
        CreateDecodedImageDib(static_cast<int32_t>(width), static_cast<int32_t>(height), &pixels);
    if (!bitmap || !ConvertRows(structs.png(), structs.info(), header.bitDepth, pixels, width, height))
        return nullptr;

    *frameCount = 1;
    *frameTime = 0;
    // Without a usable chunk the defaults just set, one frame and no time, remain.
    ReadAnimationChunk(structs.png(), structs.info(), frameCount, frameTime);
    *hasAlpha = true;
    // Ownership passes to the caller here; until this point an early return destroys the bitmap.
    return static_cast<HBITMAP>(bitmap.release());
}

}  // namespace tesk
