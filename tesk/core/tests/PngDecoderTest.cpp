/*
 * Tests DecodePngToDib by writing PNG files from a PngSpec, decoding them and comparing the
 * resulting bitmap with values computed separately. RandomSpec supplies samples and palettes,
 * WritePng encodes them, Decode runs the decoder, and ExpectDecodedAsSpec compares each pixel with
 * ExpectedPixel, which acts as the reference conversion. Other tests patch or cut the encoded
 * bytes and expect no bitmap. The random data is seeded, so a failing case can be repeated.
 */
#include "tesk/core/graphics/PngDecoder.h"
#include "tesk/core/tests/TestImages.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <climits>

namespace tesk {
namespace {

using tesk_test::Bgra;
using tesk_test::Bytes;
using tesk_test::DibPixels;
using tesk_test::GuardedBuffer;
using tesk_test::PngSpec;

// The bitmap handle is owned here and released with the result. The counters start at -7, a value
// no successful decode in these tests is expected to give, so an output the decoder never wrote
// can be recognised.
struct PngResult {
    win32::UniqueGdiObject bitmap;
    bool hasAlpha = false;
    int32_t frameCount = -7;
    int32_t frameTime = -7;
    DibPixels dib;
};

// ReadDib runs even when decoding failed and the handle is null, so tests check bitmap before they
// look at dib.
PngResult Decode(const Bytes& bytes)
{
    GuardedBuffer buffer(bytes);
    PngResult result;
    result.bitmap.reset(
        DecodePngToDib(buffer.begin(), buffer.end(), &result.hasAlpha, &result.frameCount, &result.frameTime));
    result.dib = tesk_test::ReadDib(static_cast<HBITMAP>(result.bitmap.get()));
    return result;
}

// Samples per pixel in PngSpec::samples. Grey and palette images both take the default of 1, as a
// palette pixel is a single index.
int ChannelsOf(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

// The default width of 13 is not a multiple of 8, so low bit depths end a row in the middle of a
// byte: at 1 bit a plain row takes 13 bits, leaving 3 unused in its second byte.
PngSpec RandomSpec(int colorType, int bitDepth, bool interlaced, uint32_t seed, int width = 13, int height = 11)
{
    tesk_test::TestRandom random(seed);
    PngSpec params;
    params.width = width;
    params.height = height;
    params.colorType = colorType;
    params.bitDepth = bitDepth;
    params.interlaced = interlaced;
    // One more than the largest sample: 2 for 1 bit, 65536 for 16 bits, so the drawn values fit
    // uint16_t.
    const uint32_t limit = 1u << bitDepth;
    params.samples.resize(static_cast<size_t>(width) * height * ChannelsOf(colorType));
    for (auto& sample : params.samples)
        sample = static_cast<uint16_t>(random.Below(limit));
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        // An 8-bit image gets fewer entries than its indexes can name.
        const size_t entries = bitDepth == 8 ? 200 : limit;
        for (size_t i = 0; i < entries * 3; ++i)
            params.palette.push_back(static_cast<uint8_t>(random.Next()));
    }
    return params;
}

// A 16-bit sample keeps its high byte without rounding, so 0x12FF gives 0x12. Depths below 8 are
// returned unscaled; grey handles those itself and a palette uses the raw index.
uint32_t Sample8(const PngSpec& params, size_t index)
{
    const uint32_t sample = params.samples[index];
    return params.bitDepth == 16 ? sample >> 8 : sample;
}

// Integer division rounds down: colour 200 with alpha 128 gives 25600 / 255 = 100. Alpha 0 clears
// the colour as well.
uint32_t Premultiply(uint32_t b, uint32_t g, uint32_t r, uint32_t a)
{
    return Bgra(b * a / 255, g * a / 255, r * a / 255, a);
}

// The conversion table, with grey samples scaled by the file's own bit depth.
uint32_t ExpectedPixel(const PngSpec& params, int x, int y)
{
    const size_t channels = ChannelsOf(params.colorType);
    const size_t at = (static_cast<size_t>(y) * params.width + x) * channels;
    switch (params.colorType) {
    case PNG_COLOR_TYPE_GRAY: {
        // Below 8 bits the largest sample must become 255. At 4 bits the divisor is 15, so sample
        // 1 gives 17; the divisors 1, 3 and 15 all divide 255 exactly.
        const uint32_t g =
            params.bitDepth >= 8 ? Sample8(params, at) : params.samples[at] * 255 / ((1u << params.bitDepth) - 1);
        return Bgra(g, g, g, 255);
    }
    case PNG_COLOR_TYPE_RGB:
        return Bgra(Sample8(params, at + 2), Sample8(params, at + 1), Sample8(params, at), 255);
    case PNG_COLOR_TYPE_PALETTE: {
        const size_t index = params.samples[at];
        // An index without a palette entry gives transparent black. With 200 entries the palette
        // holds 600 bytes, so index 199 is the last valid one and 200 already returns 0. This
        // check comes before the alpha lookup, which would otherwise make such a pixel opaque.
        if (index * 3 >= params.palette.size())
            return 0;
        const uint32_t r = params.palette[index * 3];
        const uint32_t g = params.palette[index * 3 + 1];
        const uint32_t b = params.palette[index * 3 + 2];
        if (params.paletteAlpha.empty())
            return Bgra(b, g, r, 255);
        // The alpha list may be shorter than the palette; the entries after its end are opaque.
        const uint32_t a = index < params.paletteAlpha.size() ? params.paletteAlpha[index] : 255;
        return Premultiply(b, g, r, a);
    }
    case PNG_COLOR_TYPE_GRAY_ALPHA: {
        const uint32_t g = Sample8(params, at);
        return Premultiply(g, g, g, Sample8(params, at + 1));
    }
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return Premultiply(
            Sample8(params, at + 2), Sample8(params, at + 1), Sample8(params, at), Sample8(params, at + 3));
    }
    return 0xDEADBEEF;
}

// Returns void because gtest's ASSERT macros need it. A failed ASSERT leaves only this function,
// so a caller's loop goes on with its next format, and one wrong pixel does not produce a message
// for each pixel after it.
void ExpectDecodedAsSpec(const PngSpec& params)
{
    const Bytes png = tesk_test::WritePng(params);
    ASSERT_FALSE(png.empty());
    const PngResult result = Decode(png);
    ASSERT_TRUE(result.bitmap);
    // Expected for opaque formats such as RGB too, not just for images that carry transparency.
    EXPECT_TRUE(result.hasAlpha);
    EXPECT_EQ(1, result.frameCount);
    EXPECT_EQ(0, result.frameTime);
    ASSERT_EQ(params.width, result.dib.width);
    ASSERT_EQ(params.height, result.dib.height);
    ASSERT_TRUE(result.dib.topDown);
    for (int y = 0; y < params.height; ++y) {
        for (int x = 0; x < params.width; ++x)
            ASSERT_EQ(ExpectedPixel(params, x, y), result.dib.At(x, y)) << "pixel " << x << "," << y;
    }
}

TEST(PngDecoder, EveryColourTypeAndBitDepthPlainOrInterlaced)
{
    struct Format {
        int colorType;
        std::vector<int> depths;
    };
    const Format formats[] = {
        {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}},
        {PNG_COLOR_TYPE_RGB, {8, 16}},
        {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},
        {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
        {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}},
    };
    uint32_t seed = 1;
    for (const Format& format : formats) {
        for (int depth : format.depths) {
            for (bool interlaced : {false, true}) {
                SCOPED_TRACE(testing::Message() << "colour type " << format.colorType << ", " << depth << " bits"
                                                << (interlaced ? ", interlaced" : ""));
                // A new seed for each of the 30 combinations gives each its own samples.
                ExpectDecodedAsSpec(RandomSpec(format.colorType, depth, interlaced, seed++));
            }
        }
    }
}

TEST(PngDecoder, PaletteTransparencyIsPremultipliedAndIndexesBeyondItAreOpaque)
{
    for (int depth : {1, 2, 4, 8}) {
        for (bool interlaced : {false, true}) {
            SCOPED_TRACE(testing::Message() << depth << " bits" << (interlaced ? ", interlaced" : ""));
            // The seed depends on the depth alone, so the plain and interlaced images hold the
            // same pixels and differ only in storage order.
            PngSpec params = RandomSpec(PNG_COLOR_TYPE_PALETTE, depth, interlaced, 50 + depth);
            tesk_test::TestRandom random(depth);
            const size_t entries = params.palette.size() / 3;
            // Covers half the palette: 1 of 2 entries at 1 bit, 100 of 200 at 8 bits. The rest
            // must come out opaque. At least one alpha is always added, which makes the write to
            // element 0 below valid.
            for (size_t i = 0; i < (entries + 1) / 2; ++i)
                params.paletteAlpha.push_back(static_cast<uint8_t>(random.Next()));
            params.paletteAlpha[0] = 0;
            ExpectDecodedAsSpec(params);
        }
    }
}

TEST(PngDecoder, GreySamplesAreScaledByTheFilesBitDepth)
{
    struct Case {
        int depth;
        uint16_t sample;
        uint32_t grey;
    };
    // Literal results, independent of ExpectedPixel, so an error in that reference cannot hide one
    // in the decoder.
    const Case cases[] = {{1, 0, 0}, {1, 1, 255}, {2, 1, 85}, {2, 2, 170}, {2, 3, 255}, {4, 1, 17}, {4, 15, 255},
        {8, 1, 1}, {8, 254, 254}, {16, 0x12FF, 0x12}, {16, 0xFFFF, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " bits, sample " << c.sample);
        PngSpec params;
        params.width = 3;
        params.height = 1;
        params.colorType = PNG_COLOR_TYPE_GRAY;
        params.bitDepth = c.depth;
        // The zero in the middle shows whether packed samples are unpacked in the right order and
        // do not run into their neighbours.
        params.samples = {c.sample, 0, c.sample};
        const PngResult result = Decode(tesk_test::WritePng(params));
        ASSERT_TRUE(result.bitmap);
        EXPECT_EQ(Bgra(c.grey, c.grey, c.grey, 255), result.dib.At(0, 0));
        EXPECT_EQ(Bgra(0, 0, 0, 255), result.dib.At(1, 0));
        EXPECT_EQ(Bgra(c.grey, c.grey, c.grey, 255), result.dib.At(2, 0));
    }
}

TEST(PngDecoder, TransparencyOfGreyAndRgbImagesIsNotUsed)
{
    for (int colorType : {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_RGB}) {
        SCOPED_TRACE(colorType);
        PngSpec params = RandomSpec(colorType, 8, false, 70 + colorType, 4, 4);
        params.greyOrRgbTransparency = true;  // the first pixel's colour
        // ExpectedPixel does not look at the transparency setting, so the first pixel must stay
        // opaque although its colour is the one marked transparent.
        ExpectDecodedAsSpec(params);
    }
}

// Writes both numbers with the low byte first, unlike PNG's own fields: 4 and 5 become 04 00 00 00
// 05 00 00 00. A size below 8 cuts the second number short; a larger one adds zero bytes.
Bytes AnimationChunk(int32_t frames, int32_t units, size_t size = 8)
{
    Bytes data;
    for (int32_t value : {frames, units}) {
        for (int shift = 0; shift < 32; shift += 8)
            data.push_back(static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF));
    }
    data.resize(size, '\0');
    return data;
}

TEST(PngDecoder, AnimationChunkGivesFrameCountAndTime)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, Bytes>> chunks;
        int32_t frameCount;
        int32_t frameTime;
    };
    // The time is the unit count times 10, so 5 gives 50. A frame count below 1 becomes 1 but
    // keeps the time, and a negative time becomes 0. INT32_MAX / 10 + 1 is 214748365; ten times
    // that exceeds 32 bits and is held at INT32_MAX. Data under 8 bytes is ignored.
    const Case cases[] = {
        {"none", {}, 1, 0},
        {"4 frames of 5 units", {{"pAni", AnimationChunk(4, 5)}}, 4, 50},
        {"longer data", {{"pAni", AnimationChunk(3, 7, 12)}}, 3, 70},
        {"too short", {{"pAni", AnimationChunk(4, 5, 7)}}, 1, 0},
        {"the last one wins", {{"pAni", AnimationChunk(4, 5)}, {"pAni", AnimationChunk(6, 2)}}, 6, 20},
        {"another private chunk", {{"pAnj", AnimationChunk(4, 5)}}, 1, 0},
        {"no frames", {{"pAni", AnimationChunk(0, 5)}}, 1, 50},
        {"negative frames", {{"pAni", AnimationChunk(-3, 5)}}, 1, 50},
        {"negative time", {{"pAni", AnimationChunk(2, -5)}}, 2, 0},
        {"time beyond 32 bits", {{"pAni", AnimationChunk(2, INT32_MAX / 10 + 1)}}, 2, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PngSpec params = RandomSpec(PNG_COLOR_TYPE_RGB_ALPHA, 8, false, 90, 8, 2);
        params.chunksBeforeImage = c.chunks;
        const PngResult result = Decode(tesk_test::WritePng(params));
        ASSERT_TRUE(result.bitmap);
        EXPECT_EQ(c.frameCount, result.frameCount);
        EXPECT_EQ(c.frameTime, result.frameTime);
    }
}

TEST(PngDecoder, TruncatedAtEveryOffsetGivesNothing)
{
    PngSpec params = RandomSpec(PNG_COLOR_TYPE_PALETTE, 4, true, 91, 9, 7);
    params.paletteAlpha = {0, 128, 255};
    params.chunksBeforeImage = {{"pAni", AnimationChunk(3, 10)}};
    const Bytes png = tesk_test::WritePng(params);
    // The whole file must decode first, or the loop below would pass for a file that was never
    // readable.
    ASSERT_TRUE(Decode(png).bitmap);
    // The last length lacks a single byte of the closing chunk, so having all the pixel data is
    // not enough for success.
    for (size_t size = 0; size < png.size(); ++size) {
        SCOPED_TRACE(size);
        const PngResult cut = Decode(png.substr(0, size));
        EXPECT_FALSE(cut.bitmap);
        EXPECT_EQ(-7, cut.frameCount) << "outputs are left alone on failure";
    }
}

// The chunk at offset, its CRC written again after a change.
void FixCrc(Bytes& png, size_t chunkOffset)
{
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC. The CRC covers type
    // and data, hence length + 4 bytes from offset 4. For the 13-byte header chunk at offset 8 it
    // is stored at offset 29.
    const auto* bytes = reinterpret_cast<const uint8_t*>(png.data());
    const uint32_t length = (bytes[chunkOffset] << 24) | (bytes[chunkOffset + 1] << 16) |
        (bytes[chunkOffset + 2] << 8) | bytes[chunkOffset + 3];
    const uint32_t crc = crc32(0, bytes + chunkOffset + 4, length + 4);
    for (int i = 0; i < 4; ++i)
        png[chunkOffset + 8 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
}

void SetBigEndian32(Bytes& png, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        png[offset + i] = static_cast<char>(value >> (24 - 8 * i));
}

TEST(PngDecoder, ImagesBeyondTheSizeLimitsAreRefusedBeforeDecoding)
{
    const Bytes small = tesk_test::WritePng(RandomSpec(PNG_COLOR_TYPE_GRAY, 1, false, 92, 8, 8));
    struct Case {
        uint32_t width;
        uint32_t height;
    };
    // 8192 by 4096 has neither side above 16384, yet its 33554432 pixels are refused as well. A
    // zero width is refused too.
    const Case cases[] = {{16385, 1}, {1, 16385}, {8192, 4096}, {0x7FFFFFFF, 0x7FFFFFFF}, {0, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Bytes png = small;
        // The 8-byte signature and the header chunk's length and type come first, so the width is
        // at offset 16 and the height at 20.
        SetBigEndian32(png, 16, c.width);
        SetBigEndian32(png, 20, c.height);
        // Without a matching CRC the file could be refused as damaged, whatever its size.
        FixCrc(png, 8);
        EXPECT_FALSE(Decode(png).bitmap);
    }
}

TEST(PngDecoder, DamagedOrForeignDataGivesNothing)
{
    const Bytes png = tesk_test::WritePng(RandomSpec(PNG_COLOR_TYPE_RGB, 8, false, 93, 6, 6));
    ASSERT_TRUE(Decode(png).bitmap);

    Bytes badSignature = png;
    badSignature[1] = 'p';
    EXPECT_FALSE(Decode(badSignature).bitmap);

    Bytes badCrc = png;
    // The closing chunk takes the last 12 bytes and the data chunk's CRC the 4 before them, so
    // this offset falls in the data that the CRC covers.
    badCrc[png.size() - 20] ^= 0x40;  // inside the image data
    EXPECT_FALSE(Decode(badCrc).bitmap);

    // Drops the whole header chunk: 4 length, 4 type, 13 data and 4 CRC bytes make 25.
    Bytes noHeader = png.substr(0, 8) + png.substr(8 + 25);
    EXPECT_FALSE(Decode(noHeader).bitmap);

    // The length is given explicitly because the data contains zero bytes, which would end a plain
    // C string early.
    EXPECT_FALSE(Decode(Bytes("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14)).bitmap);
}

}  // namespace
}  // namespace tesk
