/*
 * Checks the decoding of a GIF's first image into a 32-bit top-down bitmap, using small files
 * built in memory. GifWriter assembles the blocks, Decode runs the decoder and reads the pixels
 * back, and ExpectPixels compares them with the source indexes mapped through a colour array. The
 * cases cover block parsing, interlacing, transparency, colour tables, clipping to the screen, LZW
 * code streams and size limits. A rejected file gives no bitmap, while places that no colour was
 * drawn to hold the value 0.
 */
#include "tesk/core/graphics/GifDecoder.h"
#include "tesk/core/tests/TestImages.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

namespace tesk {
namespace {

using tesk_test::Bgra;
using tesk_test::Bytes;
using tesk_test::DibPixels;
using tesk_test::GifImage;
using tesk_test::GifWriter;
using tesk_test::GuardedBuffer;

struct GifResult {
    win32::UniqueGdiObject bitmap;
    bool hasAlpha = false;
    int32_t frameCount = 0;
    DibPixels dib;
};

// The decoder adds to the frame count instead of setting it, so frameCountBefore lets a test start
// from another value. ReadDib is also called when decoding was refused, so it has to accept a null
// bitmap.
GifResult Decode(const Bytes& bytes, int32_t frameCountBefore = 0)
{
    GuardedBuffer buffer(bytes);
    GifResult result;
    result.frameCount = frameCountBefore;
    result.bitmap.reset(DecodeGifToDib(buffer.begin(), buffer.end(), &result.hasAlpha, &result.frameCount));
    result.dib = tesk_test::ReadDib(static_cast<HBITMAP>(result.bitmap.get()));
    return result;
}

// Red, green, blue, white.
const std::vector<uint8_t> kFourColors = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
// The entries follow the order of kFourColors, so one index selects the same colour in both. Bgra
// takes blue first: red is 255, 0, 0 in the table and Bgra(0, 0, 255, 255) here.
const uint32_t kFourColorPixels[] = {
    Bgra(0, 0, 255, 255), Bgra(0, 255, 0, 255), Bgra(255, 0, 0, 255), Bgra(255, 255, 255, 255)};

// A fixed seed makes the indexes repeat from run to run, so a failing pixel can be reproduced. The
// result is stored row by row, width entries to a row.
std::vector<uint8_t> Pattern(int width, int height, int colors, uint32_t seed)
{
    tesk_test::TestRandom random(seed);
    std::vector<uint8_t> indices(static_cast<size_t>(width) * height);
    for (auto& index : indices)
        index = static_cast<uint8_t>(random.Below(colors));
    return indices;
}

// The default code size of 2 bits covers indexes 0 to 3, which suits the four-colour table; larger
// indexes need a larger size.
GifImage ImageOf(int width, int height, const std::vector<uint8_t>& indices, int minimumCodeSize = 2)
{
    GifImage image;
    image.width = width;
    image.height = height;
    image.indices = indices;
    image.minimumCodeSize = minimumCodeSize;
    return image;
}

// A transparent pixel must be 0 in its colour channels as well as in alpha. The default of -1
// matches no index, since indexes are unsigned bytes. A failed ASSERT leaves this helper but not
// the calling test, which carries on.
void ExpectPixels(const DibPixels& dib, int width, int height, const std::vector<uint8_t>& indices,
    const uint32_t* colors, int transparentIndex = -1)
{
    ASSERT_EQ(width, dib.width);
    ASSERT_EQ(height, dib.height);
    ASSERT_TRUE(dib.topDown);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int index = indices[static_cast<size_t>(y) * width + x];
            const uint32_t expected = index == transparentIndex ? 0 : colors[index];
            ASSERT_EQ(expected, dib.At(x, y)) << "pixel " << x << "," << y;
        }
    }
}

TEST(GifDecoder, PlainImageGivesItsColoursOpaqueAndOneFrame)
{
    const auto indices = Pattern(7, 5, 4, 1);
    const Bytes gif = GifWriter(7, 5, kFourColors).Image(ImageOf(7, 5, indices)).Trailer().Get();
    const GifResult result = Decode(gif);
    ASSERT_TRUE(result.bitmap);
    EXPECT_FALSE(result.hasAlpha);
    EXPECT_EQ(1, result.frameCount);
    ExpectPixels(result.dib, 7, 5, indices, kFourColorPixels);
}

TEST(GifDecoder, BothSignaturesAreReadAndOthersAreNot)
{
    const auto indices = Pattern(3, 3, 4, 2);
    struct Case {
        const char* signature;
        bool decodes;
    };
    // The six bytes must match exactly: another version digit, another final letter or lower case
    // is refused.
    const Case cases[] = {{"GIF87a", true}, {"GIF89a", true}, {"GIF88a", false}, {"GIF89b", false}, {"gif89a", false},
        {"\x89PNG\r\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        const Bytes gif = GifWriter(3, 3, kFourColors, c.signature).Image(ImageOf(3, 3, indices)).Trailer().Get();
        EXPECT_EQ(c.decodes, static_cast<bool>(Decode(gif).bitmap));
    }
    // The last of these has a full signature but ends before the screen descriptor, so there is no
    // size to read.
    for (const Bytes& tooShort : {Bytes(), Bytes("G"), Bytes("GIF89"), Bytes("GIF89a")}) {
        SCOPED_TRACE(tooShort);
        EXPECT_FALSE(Decode(tooShort).bitmap);
    }
}

TEST(GifDecoder, InterlacedImageDecodesToTheSamePixelsAsItsPlainTwin)
{
    // Heights that leave some of the four passes empty, and one that fills them all.
    for (int height : {1, 2, 3, 4, 5, 8, 9, 19}) {
        // Interlaced rows are stored as every eighth from 0, every eighth from 4, every fourth
        // from 2, then the odd rows. A height of 1 fills the first pass alone, 3 stores rows 0, 2,
        // 1 and skips the second pass, and 5 stores 0, 4, 2, 1, 3.
        SCOPED_TRACE(height);
        const auto indices = Pattern(5, height, 4, 100 + height);
        GifImage plain = ImageOf(5, height, indices);
        GifImage interlaced = plain;
        interlaced.interlaced = true;
        const GifResult a = Decode(GifWriter(5, height, kFourColors).Image(plain).Trailer().Get());
        const GifResult b = Decode(GifWriter(5, height, kFourColors).Image(interlaced).Trailer().Get());
        ASSERT_TRUE(a.bitmap);
        ASSERT_TRUE(b.bitmap);
        ExpectPixels(a.dib, 5, height, indices, kFourColorPixels);
        // Comparing the two results directly also covers pixel values that a shared mistake in the
        // expected colours could hide.
        EXPECT_EQ(a.dib.pixels, b.dib.pixels);
    }
}

TEST(GifDecoder, TransparentIndexGivesAlphaZeroThere)
{
    const auto indices = Pattern(6, 4, 4, 3);
    const GifResult result =
        Decode(GifWriter(6, 4, kFourColors).GraphicControl(true, 2).Image(ImageOf(6, 4, indices)).Trailer().Get());
    ASSERT_TRUE(result.bitmap);
    EXPECT_TRUE(result.hasAlpha);
    // Index 2 is blue in the table, but the control block makes those pixels 0 instead.
    ExpectPixels(result.dib, 6, 4, indices, kFourColorPixels, 2);

    // The control block without its flag: every pixel stays opaque.
    const GifResult opaque =
        Decode(GifWriter(6, 4, kFourColors).GraphicControl(false, 2).Image(ImageOf(6, 4, indices)).Trailer().Get());
    ASSERT_TRUE(opaque.bitmap);
    EXPECT_FALSE(opaque.hasAlpha);
    ExpectPixels(opaque.dib, 6, 4, indices, kFourColorPixels);
}

TEST(GifDecoder, ControlBlockOfAnotherSizeRejectsTheImage)
{
    const auto indices = Pattern(2, 2, 4, 4);
    // A graphic control block holds exactly 4 bytes. Any other length refuses the whole file
    // instead of skipping the block.
    for (uint8_t size : {0, 3, 5}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(Decode(
            GifWriter(2, 2, kFourColors).GraphicControl(true, 1, size).Image(ImageOf(2, 2, indices)).Trailer().Get())
                         .bitmap);
    }
}

TEST(GifDecoder, AnimatedGifGivesItsFirstFrameOnly)
{
    const std::vector<uint8_t> first(12, 0);
    const std::vector<uint8_t> second(12, 3);
    // The frames differ in each pixel, red against white, so drawing the second one would show.
    // Its control block makes index 0 transparent, which would set hasAlpha if it were read. The 3
    // passed with the last sub-block is its length, needed because the literal contains zero
    // bytes.
    const Bytes gif = GifWriter(4, 3, kFourColors)
                          .Extension(0xFF, {Bytes("NETSCAPE2.0"), Bytes("\x01\x00\x00", 3)})
                          .GraphicControl(false, 0)
                          .Image(ImageOf(4, 3, first))
                          .GraphicControl(true, 0)
                          .Image(ImageOf(4, 3, second))
                          .Trailer()
                          .Get();
    const GifResult result = Decode(gif);
    ASSERT_TRUE(result.bitmap);
    EXPECT_EQ(1, result.frameCount);
    EXPECT_FALSE(result.hasAlpha) << "the second frame's control block is never read";
    ExpectPixels(result.dib, 4, 3, first, kFourColorPixels);

    // The count starts at 3 and the one image read makes it 4; the second frame adds nothing.
    EXPECT_EQ(4, Decode(gif, 3).frameCount) << "the count goes up by the one image read";
}

TEST(GifDecoder, ExtensionsWithAnyNumberOfSubBlocksAreSkipped)
{
    const auto indices = Pattern(3, 2, 4, 5);
    // The sequence covers a comment in two sub-blocks, an extension with none, a plain text block,
    // a stray zero byte between blocks and an application block. If one were skipped by the wrong
    // length, the image after it would not be found.
    const Bytes gif = GifWriter(3, 2, kFourColors)
                          .Extension(0xFE, {Bytes("a comment"), Bytes("in two blocks")})
                          .Extension(0xFE, {})
                          .Extension(0x01, {Bytes(12, 'p'), Bytes("text")})
                          .Byte(0x00)
                          .Extension(0xFF, {Bytes("XMP DataXMP"), Bytes(200, 'x'), Bytes(3, 'y')})
                          .Image(ImageOf(3, 2, indices))
                          .Trailer()
                          .Get();
    const GifResult result = Decode(gif);
    ASSERT_TRUE(result.bitmap);
    ExpectPixels(result.dib, 3, 2, indices, kFourColorPixels);
}

TEST(GifDecoder, UnknownBlocksAndLabelsRejectTheImage)
{
    const auto indices = Pattern(3, 2, 4, 6);
    // 0x99 is an unknown label inside an extension, and 0x55 below is an unknown byte where a
    // block should start. Both refuse the file although a valid image follows; among stray bytes,
    // zero is tolerated, as the test above shows.
    EXPECT_FALSE(
        Decode(GifWriter(3, 2, kFourColors).Extension(0x99, {Bytes("x")}).Image(ImageOf(3, 2, indices)).Trailer().Get())
            .bitmap);
    EXPECT_FALSE(Decode(GifWriter(3, 2, kFourColors).Byte(0x55).Image(ImageOf(3, 2, indices)).Trailer().Get()).bitmap);
}

TEST(GifDecoder, TrailerBeforeAnyImageGivesTheTransparentScreen)
{
    // A byte after the trailer: a read must leave the position before the end.
    const GifResult result = Decode(GifWriter(3, 2, kFourColors).Trailer().Byte(0).Get());
    ASSERT_TRUE(result.bitmap);
    EXPECT_EQ(1, result.frameCount) << "callers divide the width by the frame count";
    // The 3 x 2 screen gives six pixels, and with no image drawn they stay 0.
    EXPECT_EQ(std::vector<uint32_t>(6, 0), result.dib.pixels);
}

TEST(GifDecoder, ImageLargerThanTheScreenIsCutAtTheScreen)
{
    // The image is drawn from the top-left corner whatever its position.
    const auto indices = Pattern(9, 7, 4, 7);
    GifImage image = ImageOf(9, 7, indices);
    image.left = 2;
    image.top = 1;
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced);
        // When interlaced, the seven rows arrive as 0, 4, 2, 6, 1, 3, 5. Rows 3 to 6 fall outside
        // the screen but must still be decoded, since the later rows follow them in the same code
        // stream.
        image.interlaced = interlaced;
        const GifResult result = Decode(GifWriter(4, 3, kFourColors).Image(image).Trailer().Get());
        ASSERT_TRUE(result.bitmap);
        ASSERT_EQ(4, result.dib.width);
        ASSERT_EQ(3, result.dib.height);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(kFourColorPixels[indices[y * 9 + x]], result.dib.At(x, y)) << x << "," << y;
        }
    }
}

TEST(GifDecoder, ImageSmallerThanTheScreenLeavesTheRestTransparent)
{
    const auto indices = Pattern(2, 2, 4, 8);
    const GifResult result = Decode(GifWriter(4, 3, kFourColors).Image(ImageOf(2, 2, indices)).Trailer().Get());
    ASSERT_TRUE(result.bitmap);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Four of the twelve pixels come from the image, and the other eight keep the initial
            // 0.
            const uint32_t expected = x < 2 && y < 2 ? kFourColorPixels[indices[y * 2 + x]] : 0;
            EXPECT_EQ(expected, result.dib.At(x, y)) << x << "," << y;
        }
    }
}

TEST(GifDecoder, IndexesBeyondTheColourTableAreTransparent)
{
    // Two colours in the table, indexes up to 7 in the data.
    const std::vector<uint8_t> twoColors = {255, 0, 0, 0, 0, 255};
    // There is an entry for each index a 3-bit code size allows, so a lookup stays inside the
    // array; indexes 2 to 7 are expected to be 0.
    const uint32_t colors[] = {Bgra(0, 0, 255, 255), Bgra(255, 0, 0, 255), 0, 0, 0, 0, 0, 0};
    const auto indices = Pattern(8, 4, 8, 9);
    const GifResult result = Decode(GifWriter(8, 4, twoColors).Image(ImageOf(8, 4, indices, 3)).Trailer().Get());
    ASSERT_TRUE(result.bitmap);
    EXPECT_TRUE(result.hasAlpha) << "the undefined pixels must keep their alpha";
    ExpectPixels(result.dib, 8, 4, indices, colors);

    // Within the table only: no alpha.
    const std::vector<uint8_t> inTable(32, 1);
    // The same two-colour table with index 1 throughout gives no alpha, so the flag depends on the
    // indexes met in the data and not on how short the table is.
    const GifResult opaque = Decode(GifWriter(8, 4, twoColors).Image(ImageOf(8, 4, inTable, 3)).Trailer().Get());
    ASSERT_TRUE(opaque.bitmap);
    EXPECT_FALSE(opaque.hasAlpha);
}

TEST(GifDecoder, ImageWithoutAnyColourTableIsTransparent)
{
    const auto indices = Pattern(5, 3, 4, 10);
    // With neither a global nor a local table, each index is beyond the table, so the 15 pixels
    // become transparent and the file is still accepted.
    const GifResult result = Decode(GifWriter(5, 3, {}).Image(ImageOf(5, 3, indices)).Trailer().Get());
    ASSERT_TRUE(result.bitmap);
    EXPECT_TRUE(result.hasAlpha);
    EXPECT_EQ(std::vector<uint32_t>(15, 0), result.dib.pixels);
}

TEST(GifDecoder, LocalColourTableTakesThePlaceOfTheGlobalOne)
{
    // Table entries are red, green, blue triples, so 10, 20, 30 becomes Bgra(30, 20, 10, 255).
    // None of these colours occurs in the global table, so using the wrong one would show.
    const std::vector<uint8_t> local = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    const uint32_t colors[] = {
        Bgra(30, 20, 10, 255), Bgra(60, 50, 40, 255), Bgra(90, 80, 70, 255), Bgra(120, 110, 100, 255)};
    const auto indices = Pattern(4, 4, 4, 11);
    GifImage image = ImageOf(4, 4, indices);
    image.localTable = local;
    const GifResult result = Decode(GifWriter(4, 4, kFourColors).Image(image).Trailer().Get());
    ASSERT_TRUE(result.bitmap);
    ExpectPixels(result.dib, 4, 4, indices, colors);
}

TEST(GifDecoder, LargeImagesFillTheCodeTableAndStartItAgain)
{
    // 256 colours of random indexes: the table fills, codes reach 12 bits and
    // the encoder clears; long runs make the code that is not yet in the table.
    std::vector<uint8_t> table(256 * 3);
    uint32_t colors[256];
    // Red equals the index, which keeps the 256 colours distinct even though i * 7 wraps at 256:
    // for i = 37 it is 259, stored as 3.
    for (int i = 0; i < 256; ++i) {
        table[i * 3] = static_cast<uint8_t>(i);
        table[i * 3 + 1] = static_cast<uint8_t>(255 - i);
        table[i * 3 + 2] = static_cast<uint8_t>(i * 7);
        colors[i] = Bgra(static_cast<uint8_t>(i * 7), 255 - i, i, 255);
    }
    auto indices = Pattern(300, 200, 256, 12);
    // The first ten rows of 300 pixels become one run of index 42, so the encoder keeps extending
    // the string it has just added.
    for (size_t i = 0; i < 3000; ++i)
        indices[i] = 42;
    // 255 is the largest sub-block the format allows. With one byte in each, a code wider than 8
    // bits has to be joined across sub-blocks, and 7 makes the boundaries fall elsewhere in the
    // stream.
    for (size_t blockSize : {size_t {255}, size_t {1}, size_t {7}}) {
        SCOPED_TRACE(blockSize);
        GifImage image = ImageOf(300, 200, indices, 8);
        image.subBlockSize = blockSize;
        const GifResult result = Decode(GifWriter(300, 200, table).Image(image).Trailer().Get());
        ASSERT_TRUE(result.bitmap);
        ExpectPixels(result.dib, 300, 200, indices, colors);
    }
}

TEST(GifDecoder, EveryMinimumCodeSizeFromTwoToEightDecodes)
{
    // The bytes count upwards and wrap, so entry i is 3i, 3i + 1, 3i + 2 modulo 256. Entry 100 is
    // 44, 45, 46, and no two entries are equal.
    std::vector<uint8_t> table(256 * 3);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<uint8_t>(i);
    uint32_t colors[256];
    for (int i = 0; i < 256; ++i)
        colors[i] =
            Bgra(static_cast<uint8_t>(i * 3 + 2), static_cast<uint8_t>(i * 3 + 1), static_cast<uint8_t>(i * 3), 255);
    for (int size = 2; size <= 8; ++size) {
        SCOPED_TRACE(size);
        // The number of colours grows with the code size, from 4 at size 2 to 256 at size 8, so
        // the pattern can use the full range of literal codes.
        const auto indices = Pattern(40, 30, 1 << size, 20 + size);
        const GifResult result = Decode(GifWriter(40, 30, table).Image(ImageOf(40, 30, indices, size)).Trailer().Get());
        ASSERT_TRUE(result.bitmap);
        ExpectPixels(result.dib, 40, 30, indices, colors);
    }
}

// Code streams written by hand, minimum code size 2: clear 4, end 5, first
// entry 6; the first three codes after a clear are 3 bits wide.
Bytes Codes(std::initializer_list<std::pair<int, int>> codes)
{
    // Each pair is a code and its width in bits, and the caller must widen in step with the
    // decoder. After a clear the first literal adds no entry, the second adds 6 and the third adds
    // 7, which fills the 3-bit range, so the fourth code needs 4 bits.
    tesk_test::LzwCodeWriter writer;
    for (const auto& code : codes)
        writer.Write(code.first, code.second);
    return writer.SubBlocks();
}

TEST(GifDecoder, HandMadeCodeStreams)
{
    const uint32_t red = kFourColorPixels[0];
    const uint32_t green = kFourColorPixels[1];
    const uint32_t blue = kFourColorPixels[2];
    struct Case {
        const char* what;
        Bytes data;
        bool decodes;
        std::vector<uint32_t> pixels;  // 4 x 1
    };
    // A stream that stops early keeps the pixels written so far, while an impossible code refuses
    // the image. In the KwKwK case, 1 gives green and 6 is the entry about to be made, the
    // previous string plus its own first pixel, so it adds two more greens and the fourth pixel
    // stays 0. Code 7 at the same point skips past the free entry 6 and is refused, as is 6
    // straight after a clear, when there is no previous string to extend.
    const Case cases[] = {
        {"literals then end", Codes({{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {5, 4}}), true,
            {red, green, blue, 0xFFFFFFFF}},
        {"code not yet in the table (KwKwK)", Codes({{4, 3}, {1, 3}, {6, 3}, {5, 3}}), true, {green, green, green, 0}},
        {"early end code leaves the rest transparent", Codes({{4, 3}, {2, 3}, {5, 3}}), true, {blue, 0, 0, 0}},
        {"data ending before the last pixel", Codes({{4, 3}, {1, 3}}), true, {green, 0, 0, 0}},
        {"no clear code first", Codes({{0, 3}, {1, 3}, {2, 3}, {3, 4}, {5, 4}}), true, {red, green, blue, 0xFFFFFFFF}},
        {"code beyond the next free entry", Codes({{4, 3}, {1, 3}, {7, 3}, {5, 4}}), false, {}},
        {"table code before any string", Codes({{4, 3}, {6, 3}, {5, 3}}), false, {}},
        {"end code first", Codes({{5, 3}}), true, {0, 0, 0, 0}},
        {"clear in the middle restarts the table", Codes({{4, 3}, {0, 3}, {1, 3}, {4, 3}, {3, 3}, {3, 3}, {5, 3}}),
            true, {red, green, 0xFFFFFFFF, 0xFFFFFFFF}},
        {"no data sub-blocks at all", Bytes(1, '\0'), true, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GifResult result = Decode(GifWriter(4, 1, kFourColors).RawImage(4, 1, 0, {}, 2, c.data).Trailer().Get());
        ASSERT_EQ(c.decodes, static_cast<bool>(result.bitmap));
        if (c.decodes) {
            // Pixels are compared only for accepted streams, since a refused one has no bitmap to
            // read.
            EXPECT_EQ(c.pixels, result.dib.pixels);
        }
    }
}

TEST(GifDecoder, MinimumCodeSizesOutsideOneToElevenAreRejected)
{
    // Codes start one bit wider than the minimum size and a GIF code has at most 12 bits, so 11 is
    // the largest size that can work. The data is a well-formed one-byte sub-block and its
    // terminator, which leaves the size as the reason for refusal.
    for (uint8_t size : {0, 12, 13, 255}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(
            Decode(GifWriter(1, 1, kFourColors).RawImage(1, 1, 0, {}, size, Bytes("\x01\x00\x00", 3)).Trailer().Get())
                .bitmap);
    }
}

TEST(GifDecoder, ScreensOfNoSizeOrBeyondTheLimitsAreRejected)
{
    const std::vector<uint8_t> pixel(1, 0);
    // A side may be at most 16384. The last pair keeps both sides below that but asks for
    // 33,554,432 pixels, so the area has a limit of its own.
    for (auto size : {std::make_pair(0, 5), std::make_pair(5, 0), std::make_pair(16385, 1), std::make_pair(1, 16385),
             std::make_pair(8192, 4096)}) {
        SCOPED_TRACE(size.first);
        SCOPED_TRACE(size.second);
        EXPECT_FALSE(
            Decode(GifWriter(size.first, size.second, kFourColors).Image(ImageOf(1, 1, pixel)).Trailer().Get()).bitmap);
    }
    // Exactly 16384 is still accepted. The image is one pixel throughout this test, so the screen
    // size alone decides.
    EXPECT_TRUE(Decode(GifWriter(16384, 1, kFourColors).Image(ImageOf(1, 1, pixel)).Trailer().Get()).bitmap);
}

TEST(GifDecoder, TruncatedAtEveryOffsetGivesNothingOrTheWholeImage)
{
    const auto indices = Pattern(11, 9, 4, 13);
    GifImage image = ImageOf(11, 9, indices);
    image.interlaced = true;
    image.subBlockSize = 5;
    // Sub-blocks of five bytes spread length bytes through the data, so cuts fall on lengths as
    // well as inside blocks, and the comment and control block add cuts in extensions.
    const Bytes gif = GifWriter(11, 9, kFourColors)
                          .Extension(0xFE, {Bytes("comment")})
                          .GraphicControl(true, 3)
                          .Image(image)
                          .Trailer()
                          .Get();
    const GifResult whole = Decode(gif);
    ASSERT_TRUE(whole.bitmap);
    int decoded = 0;
    // Each shorter prefix must either be refused or match the whole image. This differs from the
    // hand-made stream that ends early but is accepted: its sub-blocks are properly terminated,
    // while here the buffer itself ends.
    for (size_t size = 0; size < gif.size(); ++size) {
        SCOPED_TRACE(size);
        const GifResult cut = Decode(gif.substr(0, size));
        if (cut.bitmap) {
            ++decoded;
            EXPECT_EQ(whole.dib.pixels, cut.dib.pixels);
        }
    }
    // Only cuts in the last few bytes after the image data can still decode.
    EXPECT_LE(decoded, 3);
}

}  // namespace
}  // namespace tesk
