// Mutated GIF and PNG files through both decoders. Every input sits right
// before an inaccessible page, so a read past its end crashes the test.

#include "tesk/core/graphics/DecodedImageDib.h"
#include "tesk/core/graphics/GifDecoder.h"
#include "tesk/core/graphics/PngDecoder.h"
#include "tesk/core/tests/TestImages.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

namespace tesk {
namespace {

using tesk_test::Bytes;
using tesk_test::TestRandom;

// Valid files for the mutations to start from: a plain one, an interlaced one with two frames and
// extensions, one whose frame is larger than its 6 x 4 screen, and a larger one. The random seed
// is fixed, so that a failing input can be made again.
std::vector<Bytes> GifCorpus()
{
    std::vector<uint8_t> table(16 * 3);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<uint8_t>(i * 5);
    TestRandom random(7);
    // All calls draw from the same generator, so each image gets its own indices.
    auto pattern = [&random](int width, int height, int colors) {
        std::vector<uint8_t> indices(static_cast<size_t>(width) * height);
        for (auto& index : indices)
            index = static_cast<uint8_t>(random.Below(colors));
        return indices;
    };
    std::vector<Bytes> corpus;
    tesk_test::GifImage image;
    image.width = 12;
    image.height = 9;
    image.indices = pattern(12, 9, 16);
    // Sixteen colours need 4 bits for each index.
    image.minimumCodeSize = 4;
    corpus.push_back(tesk_test::GifWriter(12, 9, table).Image(image).Trailer().Get());
    image.interlaced = true;
    // Short sub-blocks make the compressed codes run across block borders.
    image.subBlockSize = 9;
    corpus.push_back(tesk_test::GifWriter(12, 9, table)
                         .Extension(0xFF, {Bytes("NETSCAPE2.0"), Bytes("\x01\x00\x00", 3)})
                         .GraphicControl(true, 5)
                         .Image(image)
                         .Image(image)
                         .Trailer()
                         .Get());
    image.interlaced = false;
    // Twelve bytes are only four colours, while the indices drawn below go up to 15.
    image.localTable = std::vector<uint8_t>(table.begin(), table.begin() + 12);
    image.indices = pattern(12, 9, 16);  // beyond the local table of 4
    corpus.push_back(tesk_test::GifWriter(6, 4, {}).Extension(0xFE, {Bytes("note")}).Image(image).Trailer().Get());
    tesk_test::GifImage large;
    large.width = 64;
    large.height = 48;
    large.indices = pattern(64, 48, 16);
    // Wider codes than the 16 colours need, with enough pixels for the decoder's code table to
    // grow.
    large.minimumCodeSize = 8;
    corpus.push_back(tesk_test::GifWriter(64, 48, table).Image(large).Trailer().Get());
    return corpus;
}

// One file for each PNG colour type, with depths from 2 to 16 bits and with and without
// interlacing, so that the mutations start on different paths through the decoder.
std::vector<Bytes> PngCorpus()
{
    struct Format {
        int colorType;
        int depth;
        bool interlaced;
    };
    const Format formats[] = {{PNG_COLOR_TYPE_GRAY, 2, false}, {PNG_COLOR_TYPE_RGB, 16, true},
        {PNG_COLOR_TYPE_PALETTE, 4, false}, {PNG_COLOR_TYPE_GRAY_ALPHA, 8, true}, {PNG_COLOR_TYPE_RGB_ALPHA, 8, false}};
    std::vector<Bytes> corpus;
    TestRandom random(11);
    for (const Format& format : formats) {
        tesk_test::PngSpec params;
        params.width = 10;
        params.height = 7;
        params.colorType = format.colorType;
        params.bitDepth = format.depth;
        params.interlaced = format.interlaced;
        const int channels = format.colorType == PNG_COLOR_TYPE_RGB ? 3
            : format.colorType == PNG_COLOR_TYPE_RGB_ALPHA          ? 4
            : format.colorType == PNG_COLOR_TYPE_GRAY_ALPHA         ? 2
                                                                    : 1;
        // One entry per channel, not per pixel. Each value stays below 2 to the power of the
        // depth; at 16 bits the largest is 65535, which just fits the type.
        params.samples.resize(static_cast<size_t>(params.width) * params.height * channels);
        for (auto& sample : params.samples)
            sample = static_cast<uint16_t>(random.Below(1u << format.depth));
        if (format.colorType == PNG_COLOR_TYPE_PALETTE) {
            // Sixteen entries cover every 4-bit index, so the file is valid before it is mutated.
            params.palette.resize(16 * 3, 0x55);
            // PNG allows fewer alpha values than colours; the other thirteen entries count as
            // opaque.
            params.paletteAlpha = {0, 10, 200};
            // The explicit length keeps the zero bytes, at which a plain C string would end.
            params.chunksBeforeImage = {{"pAni", Bytes("\x02\x00\x00\x00\x05\x00\x00\x00", 8)}};
        }
        corpus.push_back(tesk_test::WritePng(params));
    }
    return corpus;
}

// Puts the CRC of every whole chunk right again, so that a mutation reaches
// the code behind libpng's checksum test.
void FixPngCrcs(Bytes& png)
{
    // The chunks start after the 8-byte signature. Each has a 4-byte length, a 4-byte type, its
    // data and a 4-byte CRC, so 12 bytes is the smallest.
    size_t offset = 8;
    while (offset + 12 <= png.size()) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(png.data()) + offset;
        const uint32_t length = (bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
        // The loop condition keeps this subtraction from going below zero, and comparing this way
        // avoids an overflow for a huge length. A chunk that claims more than is left ends the
        // walk, as the next one cannot be found.
        if (length > png.size() - offset - 12)
            return;
        // The CRC covers the type and the data but not the length field, hence the start at 4 and
        // the 4 extra bytes.
        const uint32_t crc = crc32(0, bytes + 4, length + 4);
        // PNG stores the CRC with its high byte first, right after the data.
        for (int i = 0; i < 4; ++i)
            png[offset + 8 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
        offset += 12 + length;
    }
}

// Makes one to four random edits on a copy, each working on what the previous one left. The loop
// ends early once the data is empty, because there is no position left to choose.
Bytes Mutate(const Bytes& original, TestRandom& random)
{
    static const uint8_t kInteresting[] = {
        0x00, 0x01, 0x02, 0x07, 0x08, 0x0B, 0x0C, 0x10, 0x21, 0x2C, 0x3B, 0x7F, 0x80, 0xF9, 0xFE, 0xFF};
    Bytes data = original;
    const int operations = 1 + static_cast<int>(random.Below(4));
    for (int i = 0; i < operations && !data.empty(); ++i) {
        const size_t at = random.Below(static_cast<uint32_t>(data.size()));
        switch (random.Below(7)) {
        case 0:
            data[at] = static_cast<char>(data[at] ^ (1 << random.Below(8)));
            break;
        case 1:
            data[at] = static_cast<char>(random.Next());
            break;
        case 2:
            data[at] = static_cast<char>(kInteresting[random.Below(sizeof(kInteresting))]);
            break;
        case 3:
            // A count that runs past the end is cut off by erase, so this may also shorten the
            // tail.
            data.erase(at, 1 + random.Below(16));
            break;
        case 4:
            // Repeats a run of up to 16 bytes at another place. substr makes its own copy, so the
            // insertion does not read from the string it is moving.
            data.insert(at, data.substr(random.Below(static_cast<uint32_t>(data.size())), 1 + random.Below(16)));
            break;
        case 5:
            // Cuts the file off; at position 0 this leaves an empty input, which still goes to the
            // decoders.
            data.resize(at);
            break;
        case 6: {
            // A 16-bit field of a header set to an extreme value.
            const uint16_t value = random.Below(2) ? 0xFFFF : static_cast<uint16_t>(random.Below(64));
            // Low byte first, the order GIF uses. At the last byte of the data only this half is
            // written.
            data[at] = static_cast<char>(value & 0xFF);
            if (at + 1 < data.size())
                data[at + 1] = static_cast<char>(value >> 8);
            break;
        }
        }
    }
    return data;
}

// Both decoders on one input: each either refuses it or gives a sound bitmap.
int DecodeBoth(const Bytes& input)
{
    tesk_test::GuardedBuffer buffer(input);
    // Counts the decoders that accepted the input, from 0 to 2. A null bitmap is a valid refusal
    // and is not a failure.
    int decoded = 0;
    {
        bool hasAlpha = false;
        int32_t frameCount = 0;
        // The holder frees the bitmap at the end of the block; over thousands of inputs, leaked
        // ones would use up the process's GDI handles.
        win32::UniqueGdiObject bitmap(DecodeGifToDib(buffer.begin(), buffer.end(), &hasAlpha, &frameCount));
        if (bitmap) {
            ++decoded;
            const tesk_test::DibPixels dib = tesk_test::ReadDib(static_cast<HBITMAP>(bitmap.get()));
            EXPECT_TRUE(dib.topDown);
            EXPECT_TRUE(IsDecodableImageSize(dib.width, dib.height));
            EXPECT_GE(frameCount, 1);
        }
    }
    {
        bool hasAlpha = false;
        int32_t frameCount = 0;
        int32_t frameTime = 0;
        win32::UniqueGdiObject bitmap(DecodePngToDib(buffer.begin(), buffer.end(), &hasAlpha, &frameCount, &frameTime));
        if (bitmap) {
            ++decoded;
            const tesk_test::DibPixels dib = tesk_test::ReadDib(static_cast<HBITMAP>(bitmap.get()));
            EXPECT_TRUE(dib.topDown);
            EXPECT_TRUE(IsDecodableImageSize(dib.width, dib.height));
            EXPECT_TRUE(hasAlpha);
            EXPECT_GE(frameCount, 1);
            EXPECT_GE(frameTime, 0);
        }
    }
    return decoded;
}

// minimumDecoded: the mutations must leave that many inputs readable, so that
// they reach the decoders' inner parts (a changed deflate stream rarely survives).
void Fuzz(const std::vector<Bytes>& corpus, int count, uint32_t seed, bool fixPngCrcs, int minimumDecoded)
{
    TestRandom random(seed);
    int decoded = 0;
    for (int i = 0; i < count; ++i) {
        Bytes input = Mutate(corpus[random.Below(static_cast<uint32_t>(corpus.size()))], random);
        // About a quarter of the inputs keep their wrong checksums, so that the refusal of a bad
        // CRC is exercised too.
        if (fixPngCrcs && random.Below(4) != 0)
            FixPngCrcs(input);
        decoded += DecodeBoth(input);
        // Stops at the first failing input so that the reported number names it. With the same
        // corpus and seed, that number leads back to the same bytes.
        if (testing::Test::HasFailure()) {
            ADD_FAILURE() << "input " << i;
            return;
        }
    }
    EXPECT_GE(decoded, minimumDecoded);
    std::printf("%d of %d mutated inputs decoded\n", decoded, count);
}

// GIF has no checksums to repair, and at least one input in ten must still decode.
TEST(ImageFuzz, SixThousandMutatedGifsNeitherCrashNorHang)
{
    Fuzz(GifCorpus(), 6000, 0x6EF, false, 600);
}

// The minimum is only one in a hundred: the repaired CRCs do not help when a mutation hits the
// zlib stream, which carries a checksum of its own.
TEST(ImageFuzz, SixThousandMutatedPngsNeitherCrashNorHang)
{
    Fuzz(PngCorpus(), 6000, 0x9A6, true, 60);
}

}  // namespace
}  // namespace tesk
