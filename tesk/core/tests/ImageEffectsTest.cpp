/*
 * Checks the image effects at two levels. The first tests fill small bitmaps by hand, call
 * lighten, darken, tint and the flips directly, and read the pixels back. The fixture tests
 * register encoded images by name and load them with options in the id, which covers decoding,
 * option parsing and the order of the effects together. Pixels of 32-bit bitmaps hold
 * premultiplied colour, while the effects are defined on the straight colour, so the expected
 * values include the way there and back.
 */
#include "tesk/core/graphics/ImageEffects.h"
#include "tesk/core/graphics/BitmapRef.h"
#include "tesk/core/graphics/DibSection.h"
#include "tesk/core/tests/ImageResources.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::BitmapPixel;
using tesk_test::Rgba;

// A top-down DIB holding the pixels as given (32 bits: already premultiplied).
win32::UniqueGdiObject MakeDib(int width, int height, int depth, const std::vector<Rgba>& pixels)
{
    void* bits = nullptr;
    win32::UniqueGdiObject bitmap(CreateDib(width, height, depth, &bits));
    // An empty holder tells the caller that the bitmap could not be created.
    if (!bitmap)
        return bitmap;
    const int bytes = depth / 8;
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes, and (72 + 31) /
    // 32 * 4 gives a stride of 12.
    const int stride = ((width * depth + 31) / 32) * 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba& pixel = pixels[static_cast<size_t>(y) * width + x];
            BYTE* p = static_cast<BYTE*>(bits) + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * bytes;
            // DIB memory holds blue, green, red, while a COLORREF has red in its low byte, so the
            // channels are written one by one.
            p[0] = GetBValue(pixel.color);
            p[1] = GetGValue(pixel.color);
            p[2] = GetRValue(pixel.color);
            // At 24 bits p[3] already belongs to the next pixel or to the row's padding.
            if (bytes == 4)
                p[3] = pixel.alpha;
        }
    }
    return bitmap;
}

// The handle is only borrowed: the holder still owns the bitmap and must outlive its use.
HBITMAP Handle(const win32::UniqueGdiObject& bitmap)
{
    return static_cast<HBITMAP>(bitmap.get());
}

enum class Effect { Lighten, Darken, TintRed, TintBlue };

// Lets a table row name its effect. The tints ignore amount, so their rows pass 0.
void Apply(Effect effect, HBITMAP bitmap, int amount)
{
    switch (effect) {
    case Effect::Lighten:
        LightenImage(bitmap, amount);
        break;
    case Effect::Darken:
        DarkenImage(bitmap, amount);
        break;
    case Effect::TintRed:
        TintImage(bitmap, RGB(255, 0, 0));
        break;
    case Effect::TintBlue:
        TintImage(bitmap, RGB(0, 0, 255));
        break;
    }
}

TEST(ImageEffects, ColourEffectsWorkOnStraightColourAndKeepAlpha)
{
    struct Case {
        const char* name;
        int depth;
        Rgba before;
        Effect effect;
        int amount;
        Rgba after;
    };
    // Channels stop at the ends of their range: 250 + 10 gives 255 and 10 - 20 gives 0. The tint
    // rows expect the tint's hue at the pixel's own lightness: orange has its extremes at 200 and
    // 0, and so has the red 200, 0, 0, while white and black leave no room for a hue. In the row
    // that is not premultiplied, 200 x 255 / 100 = 510 is held at 255, adding 10 changes nothing,
    // and 255 x 100 / 255 = 100.
    const Case cases[] = {
        {"lighten saturates", 24, {RGB(10, 250, 128), 255}, Effect::Lighten, 10, {RGB(20, 255, 138), 255}},
        {"darken saturates", 24, {RGB(10, 250, 128), 255}, Effect::Darken, 20, {RGB(0, 230, 108), 255}},
        {"opaque 32-bit", 32, {RGB(200, 0, 100), 255}, Effect::Lighten, 100, {RGB(255, 100, 200), 255}},
        // 64 x 255 / 128 = 127, + 32 = 159, x 128 / 255 = 79.
        {"half transparent lighten", 32, {RGB(64, 64, 64), 128}, Effect::Lighten, 32, {RGB(79, 79, 79), 128}},
        // 127 - 32 = 95, x 128 / 255 = 47.
        {"half transparent darken", 32, {RGB(64, 64, 64), 128}, Effect::Darken, 32, {RGB(47, 47, 47), 128}},
        {"transparent untouched", 32, {RGB(5, 6, 7), 0}, Effect::Lighten, 100, {RGB(5, 6, 7), 0}},
        {"transparent untinted", 32, {RGB(0, 0, 0), 0}, Effect::TintRed, 0, {RGB(0, 0, 0), 0}},
        // A channel above its alpha is kept in range instead of overflowing.
        {"not premultiplied", 32, {RGB(200, 200, 200), 100}, Effect::Lighten, 10, {RGB(100, 100, 100), 100}},
        {"grey tinted red", 24, {RGB(128, 128, 128), 255}, Effect::TintRed, 0, {RGB(255, 0, 0), 255}},
        {"grey tinted blue", 24, {RGB(128, 128, 128), 255}, Effect::TintBlue, 0, {RGB(0, 0, 255), 255}},
        {"orange tinted red", 24, {RGB(200, 100, 0), 255}, Effect::TintRed, 0, {RGB(200, 0, 0), 255}},
        {"white stays white", 24, {RGB(255, 255, 255), 255}, Effect::TintRed, 0, {RGB(255, 255, 255), 255}},
        {"black stays black", 32, {RGB(0, 0, 0), 255}, Effect::TintBlue, 0, {RGB(0, 0, 0), 255}},
        // 64 -> 127, lightness 120, red 255, x 128 / 255 = 128.
        {"half transparent tint", 32, {RGB(64, 64, 64), 128}, Effect::TintRed, 0, {RGB(128, 0, 0), 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three pixels wide: 24-bit rows are padded, and every pixel is changed alike.
        auto bitmap = MakeDib(3, 2, c.depth, std::vector<Rgba>(6, c.before));
        ASSERT_TRUE(bitmap);
        Apply(c.effect, Handle(bitmap), c.amount);
        // Walks the 3 x 2 pixels row by row: i = 5 is column 2 of row 1.
        for (int i = 0; i < 6; ++i) {
            const Rgba pixel = BitmapPixel(Handle(bitmap), i % 3, i / 3);
            EXPECT_EQ(c.after.color, pixel.color) << i;
            EXPECT_EQ(c.after.alpha, pixel.alpha) << i;
        }
    }
}

TEST(ImageEffects, FlipsMirrorRowsAndSwapRowsAtEitherDepth)
{
    for (int depth : {24, 32}) {
        SCOPED_TRACE(depth);
        // 3 x 3: A B C / D E F / G H I, each colour its own.
        std::vector<Rgba> pixels;
        // Red, green and blue all change with i, so a pixel that lands in the wrong place cannot
        // pass for another.
        for (int i = 0; i < 9; ++i)
            pixels.push_back(Rgba {RGB(10 * i, 255 - i, 100 + i), static_cast<BYTE>(255)});
        auto horizontal = MakeDib(3, 3, depth, pixels);
        auto vertical = MakeDib(3, 3, depth, pixels);
        // A single row has nothing to swap with, so the vertical flip must leave it as it is.
        auto line = MakeDib(3, 1, depth, std::vector<Rgba>(pixels.begin(), pixels.begin() + 3));
        FlipImageHorizontally(Handle(horizontal));
        FlipImageVertically(Handle(vertical));
        FlipImageVertically(Handle(line));
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                // The expected pixel is looked up at its mirrored source: at x = 0, y = 0 the
                // horizontal flip must show C (index 2) and the vertical flip G (index 6).
                EXPECT_EQ(pixels[y * 3 + (2 - x)].color, BitmapPixel(Handle(horizontal), x, y).color) << x << "," << y;
                EXPECT_EQ(pixels[(2 - y) * 3 + x].color, BitmapPixel(Handle(vertical), x, y).color) << x << "," << y;
            }
            // The bitmap called line has one row, so y serves as its column here.
            EXPECT_EQ(pixels[y].color, BitmapPixel(Handle(line), y, 0).color);
        }
    }
}

// The effects must pass over a 16-bit DIB, a monochrome device bitmap and a null handle. Only the
// DIB's memory can be compared afterwards; for the other two it is enough that the calls return.
TEST(ImageEffects, BitmapsOfOtherDepthsAreLeftAlone)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = -2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    win32::UniqueGdiObject dib16(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_TRUE(dib16);
    // Four pixels of 2 bytes make 8 bytes a row, which needs no padding, so two rows are exactly
    // 16 bytes.
    std::vector<BYTE> pattern(16);
    // The values run from 1 to 196 without repeating, so a moved byte shows as well as a changed
    // one.
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<BYTE>(i * 13 + 1);
    std::memcpy(bits, pattern.data(), pattern.size());
    win32::UniqueGdiObject device(CreateBitmap(4, 2, 1, 1, nullptr));
    for (HBITMAP bitmap : {Handle(dib16), Handle(device), static_cast<HBITMAP>(nullptr)}) {
        TintImage(bitmap, RGB(255, 0, 0));
        LightenImage(bitmap, 50);
        DarkenImage(bitmap, 50);
        FlipImageHorizontally(bitmap);
        FlipImageVertically(bitmap);
    }
    // GDI may still hold batched drawing; it has to be finished before the bits are read directly.
    GdiFlush();
    EXPECT_EQ(0, std::memcmp(bits, pattern.data(), pattern.size()));
}

class ImageOptionsTest : public tesk_test::ImageProviderTest {};

TEST_F(ImageOptionsTest, OptionsOfTheIdApplyInTheirFixedOrder)
{
    const COLORREF a = RGB(128, 128, 128);
    const COLORREF b = RGB(200, 100, 0);
    const COLORREF c = RGB(0, 0, 0);
    const COLORREF d = RGB(255, 255, 255);
    images_->Set(L"grid", tesk_test::MakeGif(2, 2, {a, b, c, d}));
    struct Case {
        const wchar_t* id;
        COLORREF expected[4];  // top-left, top-right, bottom-left, bottom-right
    };
    // With both amounts at 100, orange goes 200, 100, 0 to 255, 200, 100 and then to 155, 100, 0;
    // darkening first would end at 200, 100, 100. With tint and Lighten, black ends as the grey
    // 50, 50, 50 because it was tinted while still black; lightened first, it would have turned
    // red. The rows with ignored values also show that a flip wants the lower-case word true, and
    // that 256 is dropped, not cut to 255.
    const Case cases[] = {
        {L"grid", {a, b, c, d}},
        {L"grid?Lighten=16", {RGB(144, 144, 144), RGB(216, 116, 16), RGB(16, 16, 16), d}},
        {L"grid?Darken=16", {RGB(112, 112, 112), RGB(184, 84, 0), c, RGB(239, 239, 239)}},
        {L"grid?FlipHorizontal=true", {b, a, d, c}},
        {L"grid?FlipVertical=true", {c, d, a, b}},
        {L"grid?FlipVertical=true,FlipHorizontal=true", {d, c, b, a}},
        {L"grid?TintColor=#FF0000", {RGB(255, 0, 0), RGB(200, 0, 0), c, d}},
        // Lighten before Darken, whatever the text's order.
        {L"grid?Darken=100,Lighten=100", {a, RGB(155, 100, 0), c, RGB(155, 155, 155)}},
        // The tint before Lighten.
        {L"grid?Lighten=50,TintColor=#FF0000", {RGB(255, 50, 50), RGB(250, 50, 50), RGB(50, 50, 50), d}},
        // Values that do not parse, or say nothing to do, are ignored.
        {L"grid?FlipHorizontal=True", {a, b, c, d}},
        {L"grid?FlipVertical=1", {a, b, c, d}},
        {L"grid?Lighten=256", {a, b, c, d}},
        {L"grid?Lighten=abc", {a, b, c, d}},
        {L"grid?Darken=0", {a, b, c, d}},
        {L"grid?Darken=-5", {a, b, c, d}},
        {L"grid?TintColor=Transparent", {a, b, c, d}},
        {L"grid?TintColor=no such colour", {a, b, c, d}},
        {L"grid?TintColor=", {a, b, c, d}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::wstring(testCase.id));
        BitmapRef bitmap;
        bitmap.Load(testCase.id);
        ASSERT_NE(nullptr, bitmap.GetHandle());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(testCase.expected[i], BitmapPixel(bitmap.GetHandle(), i % 2, i / 2).color) << i;
    }
}

TEST_F(ImageOptionsTest, ImagesWithAlphaAreChangedOnTheirStraightColour)
{
    // A PNG stores straight colour and the decoder premultiplies it, so the 90 of the fully
    // transparent pixel becomes 0 before any effect runs.
    images_->Set(L"soft", tesk_test::MakePng(2, 1, {Rgba {RGB(128, 128, 128), 128}, Rgba {RGB(90, 90, 90), 0}}));
    BitmapRef bitmap;
    bitmap.Load(L"soft?Lighten=32,FlipHorizontal=true");
    ASSERT_NE(nullptr, bitmap.GetHandle());
    ASSERT_TRUE(bitmap.HasAlpha());
    // The transparent pixel, now on the left, stays as decoded.
    const Rgba left = BitmapPixel(bitmap.GetHandle(), 0, 0);
    EXPECT_EQ(0, left.alpha);
    EXPECT_EQ(RGB(0, 0, 0), left.color);
    // Decoded 128 x 128 / 255 = 64; then 127 + 32 = 159, x 128 / 255 = 79.
    const Rgba right = BitmapPixel(bitmap.GetHandle(), 1, 0);
    EXPECT_EQ(128, right.alpha);
    EXPECT_EQ(RGB(79, 79, 79), right.color);
}

}  // namespace
}  // namespace tesk
