/*
 * Draws into small in-memory bitmaps and compares the resulting pixels with exact or nearly exact
 * expectations. The parameterised tests run once with 24-bit and once with 32-bit canvases,
 * because the drawing code has to handle both pixel layouts. The others check the supporting
 * pieces: rounded regions, DIB sections, single-pixel stretching and holders that put device
 * context state back when they leave scope. The last test repeats a whole create-and-draw cycle
 * and compares the process's GDI object count before and after. Rectangles include their left and
 * top edges and exclude right and bottom throughout.
 */
#include "tesk/core/graphics/DrawingPrimitives.h"
#include "tesk/core/graphics/DibSection.h"
#include "tesk/core/graphics/GdiHolders.h"
#include "tesk/core/graphics/RoundedRect.h"
#include "tesk/core/graphics/StretchBltCompat.h"
#include "tesk/core/tests/DibCanvas.h"
#include "win32/UniqueHandle.h"

#include "tesk/core/tests/GdiObjectCount.h"

#include <gtest/gtest.h>

namespace tesk {
namespace {

using tesk_test::DibCanvas;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The parameter is the bit depth of the canvases.
class DrawingTest : public ::testing::TestWithParam<int32_t> {};

INSTANTIATE_TEST_SUITE_P(Depths, DrawingTest, ::testing::Values(24, 32));

// Exclusive edges decide the expected rows: the rectangle {1, 1, 4, 3} colours x 1-3 on rows 1 and
// 2. Transparent colours must leave the pixels as they are.
TEST_P(DrawingTest, SolidFillsLinesAndOutlinesHitExactPixels)
{
    DibCanvas canvas(8, 6, GetParam());
    ASSERT_TRUE(canvas.IsValid());
    FillSolidRect(canvas.Dc(), RECT {1, 1, 4, 3}, ColorValue(kRed));
    FillSolidRect(canvas.Dc(), RECT {5, 1, 7, 3}, ColorValue::Transparent());
    // If the edges were swapped into order, this would colour x 5-6 on rows 3 and 4; row 4 is read
    // for blue to rule that out.
    FillSolidRect(canvas.Dc(), RECT {7, 5, 5, 3}, ColorValue(kBlue));  // inverted: nothing
    EXPECT_EQ("........", canvas.Row(0, kRed, 'r', kWhite, '.'));
    EXPECT_EQ(".rrr....", canvas.Row(1, kRed, 'r', kWhite, '.'));
    EXPECT_EQ(".rrr....", canvas.Row(2, kRed, 'r', kWhite, '.'));
    EXPECT_EQ("........", canvas.Row(3, kRed, 'r', kWhite, '.'));
    EXPECT_EQ("........", canvas.Row(4, kBlue, 'b', kWhite, '.'));
    EXPECT_EQ(kWhite, canvas.Pixel(0, 0));

    canvas.Clear(kWhite);
    // The frame lies inside the rectangle, so its last column is x 5 and its last row y 4, with
    // the interior untouched.
    DrawRectOutline(canvas.Dc(), RECT {1, 1, 6, 5}, ColorValue(kBlue));
    EXPECT_EQ("........", canvas.Row(0, kBlue, 'b', kWhite, '.'));
    EXPECT_EQ(".bbbbb..", canvas.Row(1, kBlue, 'b', kWhite, '.'));
    EXPECT_EQ(".b...b..", canvas.Row(2, kBlue, 'b', kWhite, '.'));
    EXPECT_EQ(".b...b..", canvas.Row(3, kBlue, 'b', kWhite, '.'));
    EXPECT_EQ(".bbbbb..", canvas.Row(4, kBlue, 'b', kWhite, '.'));

    canvas.Clear(kWhite);
    // The last number is a length, not an end point: starting at x 2 with length 3 covers x 2-4.
    // The vertical line starts at y 1 with length 4, so it ends on row 4 and row 5 stays white.
    DrawHorizontalLine(canvas.Dc(), 2, 0, 3, ColorValue(kRed));
    DrawVerticalLine(canvas.Dc(), 7, 1, 4, ColorValue(kBlue));
    DrawHorizontalLine(canvas.Dc(), 0, 5, 8, ColorValue::Transparent());
    EXPECT_EQ("..rrr...", canvas.Row(0, kRed, 'r', kWhite, '.'));
    EXPECT_EQ(".......b", canvas.Row(4, kBlue, 'b', kWhite, '.'));
    EXPECT_EQ("........", canvas.Row(5, kBlue, 'b', kWhite, '.'));
}

// The highlight colour is given as a system colour index, and the pixel must hold what GetSysColor
// reports at the time of drawing.
TEST_P(DrawingTest, SystemColoursResolveAtDrawingTime)
{
    DibCanvas canvas(2, 2, GetParam());
    FillSolidRect(canvas.Dc(), RECT {0, 0, 1, 1}, ColorValue::System(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), canvas.Pixel(0, 0));
    EXPECT_EQ(kWhite, canvas.Pixel(1, 1));
}

TEST_P(DrawingTest, HorizontalAndVerticalGradientsRunBetweenTheColours)
{
    DibCanvas canvas(16, 16, GetParam());
    FillGradient(
        canvas.Dc(), RECT {0, 0, 16, 16}, ColorValue(RGB(0, 0, 0)), ColorValue(RGB(240, 0, 0)), kGradientHorizontal);
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(0, 0));
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(0, 15));
    // Strict growth catches a gradient drawn in bands as well as one drawn in the wrong direction.
    for (int x = 1; x < 16; ++x) {
        EXPECT_GT(GetRValue(canvas.Pixel(x, 7)), GetRValue(canvas.Pixel(x - 1, 7))) << x;
        EXPECT_EQ(canvas.Pixel(x, 0), canvas.Pixel(x, 15)) << "constant down each column";
    }
    // The end colour belongs to the exclusive edge x 16, so the last pixel stops one step short:
    // 240 * 15 / 16 = 225, with 1 allowed for rounding.
    EXPECT_NEAR(240 * 15 / 16, GetRValue(canvas.Pixel(15, 0)), 1);

    canvas.Clear(kWhite);
    FillGradient(canvas.Dc(), RECT {0, 0, 16, 16}, ColorValue(kBlue), ColorValue(RGB(0, 0, 0)), kGradientVertical);
    EXPECT_EQ(kBlue, canvas.Pixel(5, 0));
    for (int y = 1; y < 16; ++y)
        EXPECT_LT(GetBValue(canvas.Pixel(3, y)), GetBValue(canvas.Pixel(3, y - 1))) << y;

    canvas.Clear(kWhite);
    // Three calls that must not draw: one transparent end colour, no direction, and a rectangle
    // whose width is 0.
    FillGradient(canvas.Dc(), RECT {0, 0, 16, 16}, ColorValue::Transparent(), ColorValue(kBlue), kGradientVertical);
    FillGradient(canvas.Dc(), RECT {0, 0, 16, 16}, ColorValue(kRed), ColorValue(kBlue), kGradientNone);
    FillGradient(canvas.Dc(), RECT {4, 4, 4, 16}, ColorValue(kRed), ColorValue(kBlue), kGradientVertical);
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(std::string(16, '.'), canvas.Row(y, kWhite, '.', kRed, 'r')) << "nothing drawn";
}

TEST_P(DrawingTest, DiagonalGradientsMixTheOtherCorners)
{
    // The values agree with 255 * b * b / (a * a + b * b) rounded down: for 20 and 10 this is
    // 25500 / 500 = 51, for 20 and 20 it is 127. Two zero sides must give 0 instead of dividing by
    // zero.
    EXPECT_EQ(127, GetDiagonalGradientWeight(20, 20)) << "a square weighs both mixes at 127";
    EXPECT_EQ(51, GetDiagonalGradientWeight(20, 10));
    EXPECT_EQ(0, GetDiagonalGradientWeight(0, 0));

    DibCanvas canvas(21, 21, GetParam());
    const ColorValue one(RGB(200, 0, 0));
    const ColorValue two(RGB(0, 0, 200));
    FillGradient(canvas.Dc(), RECT {0, 0, 21, 21}, one, two, kGradientNorthWestSouthEast);
    EXPECT_EQ(RGB(200, 0, 0), canvas.Pixel(0, 0));
    // Near the top-right corner: the mix weighted 127 toward colour 1.
    const COLORREF topRight = canvas.Pixel(20, 0);
    // Expected are about 99 red and 100 blue. The tolerance of 10 leaves room for differences in
    // how the gradient is interpolated near the corner.
    EXPECT_NEAR(200 * 127 / 255, GetRValue(topRight), 10);
    EXPECT_NEAR(200 * 128 / 255, GetBValue(topRight), 10);

    canvas.Clear(kWhite);
    FillGradient(canvas.Dc(), RECT {0, 0, 21, 21}, one, two, kGradientSouthWestNorthEast);
    EXPECT_NEAR(200, GetRValue(canvas.Pixel(0, 20)), 10) << "colour 1 at the bottom left";
    EXPECT_NEAR(200, GetBValue(canvas.Pixel(20, 0)), 10) << "colour 2 at the top right";
}

// The anti-aliased top-left corner of a 14 x 14 rounded rectangle: the coverage
// table mirrored, mixed with the fill inside and the white background outside.
TEST_P(DrawingTest, RoundedCornersFollowTheCoverageTables)
{
    DibCanvas canvas(14, 14, GetParam());
    const COLORREF border = RGB(0, 0, 0);
    const COLORREF fill = RGB(255, 0, 0);
    DrawRoundedRect(canvas.Dc(), RECT {0, 0, 14, 14}, ColorValue(border), ColorValue(fill), true);

    // Coverage is the share of the colour under the border: 0 is pure border and 255 leaves the
    // base as it is. The short formula works because the border is black and adds nothing; another
    // border colour would need its own term.
    const auto mixed = [](COLORREF base, int coverage) {
        return RGB(
            GetRValue(base) * coverage / 255, GetGValue(base) * coverage / 255, GetBValue(base) * coverage / 255);
    };
    // Table row a, column b lands at x = 6 - a, y = 6 - b in the top-left corner.
    EXPECT_EQ(border, canvas.Pixel(0, 6)) << "a 6, b 0: the left border";
    EXPECT_EQ(border, canvas.Pixel(6, 0)) << "a 0, b 6: the top border";
    EXPECT_EQ(kWhite, canvas.Pixel(0, 0)) << "a 6, b 6: outside, left alone";
    EXPECT_EQ(mixed(kWhite, 249), canvas.Pixel(0, 2)) << "a 6, b 4: outside, mixed with the background";
    EXPECT_EQ(mixed(fill, 63), canvas.Pixel(0, 4)) << "a 6, b 2: inside";
    // Here x = 6 - 4 and y = 6 - 4, and red mixed at 132 gives RGB(132, 0, 0).
    EXPECT_EQ(mixed(fill, 132), canvas.Pixel(2, 2)) << "a 4, b 4";
    EXPECT_EQ(mixed(kWhite, 228), canvas.Pixel(1, 1)) << "a 5, b 5";
    EXPECT_EQ(fill, canvas.Pixel(6, 6));
    // Mirror images in the other corners.
    EXPECT_EQ(mixed(fill, 63), canvas.Pixel(13, 4));
    EXPECT_EQ(mixed(fill, 63), canvas.Pixel(13, 9));
    EXPECT_EQ(mixed(fill, 63), canvas.Pixel(0, 9));
    EXPECT_EQ(kWhite, canvas.Pixel(13, 13));
    // Straight edges and the middle.
    EXPECT_EQ(border, canvas.Pixel(0, 7));
    EXPECT_EQ(border, canvas.Pixel(13, 7));
    EXPECT_EQ(border, canvas.Pixel(7, 13));
    EXPECT_EQ(fill, canvas.Pixel(7, 7));

    canvas.Clear(kWhite);
    // The last argument switches anti-aliasing off, so the pixels checked below are pure border,
    // pure fill or untouched background.
    DrawRoundedRect(canvas.Dc(), RECT {0, 0, 14, 14}, ColorValue(border), ColorValue(fill), false);
    // The hard table: border pixels on a stair, nothing mixed.
    EXPECT_EQ(kWhite, canvas.Pixel(1, 1)) << "a 5, b 5 outside";
    EXPECT_EQ(kWhite, canvas.Pixel(1, 2)) << "a 5, b 4 outside";
    EXPECT_EQ(border, canvas.Pixel(1, 3)) << "a 5, b 3";
    EXPECT_EQ(border, canvas.Pixel(2, 2)) << "a 4, b 4";
    EXPECT_EQ(border, canvas.Pixel(0, 5)) << "a 6, b 1";
    EXPECT_EQ(kWhite, canvas.Pixel(0, 4)) << "a 6, b 2 outside";
    EXPECT_EQ(fill, canvas.Pixel(3, 3)) << "a 3, b 3 inside";
}

// Covers the fallbacks: a transparent border takes the fill colour, two transparent colours draw
// nothing, and rounding needs both sides to be at least 14 pixels.
TEST_P(DrawingTest, RoundedRectColoursAndSmallRectangles)
{
    DibCanvas canvas(20, 20, GetParam());
    DrawRoundedRect(canvas.Dc(), RECT {0, 0, 20, 20}, ColorValue::Transparent(), ColorValue(kRed), true);
    EXPECT_EQ(kRed, canvas.Pixel(0, 10)) << "the border takes the fill colour";
    EXPECT_EQ(kRed, canvas.Pixel(10, 10));

    canvas.Clear(kWhite);
    DrawRoundedRect(canvas.Dc(), RECT {0, 0, 20, 20}, ColorValue::Transparent(), ColorValue::Transparent(), true);
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(std::string(20, '.'), canvas.Row(y, kWhite, '.', kRed, 'r'));

    canvas.Clear(kWhite);
    // The height of 20 would be enough for rounding, but the width of 13 is not, so the corner
    // pixel is border.
    DrawRoundedRect(canvas.Dc(), RECT {0, 0, 13, 20}, ColorValue(kBlue), ColorValue(kRed), true);
    EXPECT_EQ(kBlue, canvas.Pixel(0, 0)) << "narrower than 14: square corners";
    EXPECT_EQ(kRed, canvas.Pixel(1, 1));
}

TEST(RoundedRegion, CutsCornersFromFourteenPixels)
{
    win32::UniqueGdiObject small(CreateRoundedRectRegion(RECT {0, 0, 13, 13}));
    ASSERT_TRUE(small);
    EXPECT_TRUE(PtInRegion(static_cast<HRGN>(small.get()), 0, 0)) << "13 x 13 stays a plain rectangle";

    // Exactly 14 x 14 and away from the origin, so a region built without the rectangle's offset
    // would fail.
    win32::UniqueGdiObject region(CreateRoundedRectRegion(RECT {10, 20, 24, 34}));
    ASSERT_TRUE(region);
    const HRGN rgn = static_cast<HRGN>(region.get());
    // First pixel inside on each of the top rows: cut by 5, 3, 2, 1, 1, 0.
    const int cuts[] = {5, 3, 2, 1, 1, 0};
    // On row 0 the cut is 5: x 14 is outside and x 15 inside, then x 18 is the last pixel inside
    // and x 19 is outside. The bottom rows are checked at y 33 - row.
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(PtInRegion(rgn, 10 + cuts[row] - 1, 20 + row));
        EXPECT_TRUE(PtInRegion(rgn, 10 + cuts[row], 20 + row));
        EXPECT_TRUE(PtInRegion(rgn, 23 - cuts[row], 20 + row)) << "mirrored at the right";
        EXPECT_FALSE(PtInRegion(rgn, 24 - cuts[row], 20 + row));
        EXPECT_TRUE(PtInRegion(rgn, 10 + cuts[row], 33 - row)) << "and at the bottom";
        EXPECT_FALSE(PtInRegion(rgn, 10 + cuts[row] - 1, 33 - row));
    }
}

TEST_P(DrawingTest, OnePixelSourceFillsTheClippedDestination)
{
    DibCanvas source(2, 2, GetParam(), RGB(10, 20, 30));
    // The sampled pixel differs from its neighbours in colour and carries its own alpha, so
    // reading the wrong source pixel or losing the alpha shows.
    source.SetRaw(1, 1, RGB(200, 100, 50), 0x80);
    DibCanvas target(8, 8, GetParam());

    {
        // The inner scope ends the clipping before the next fills, which expect to write anywhere
        // in the bitmap. The clip covers x 2-4 on rows 2 and 3.
        ClipRectSaver clip(target.Dc(), RECT {2, 2, 5, 4});
        ASSERT_TRUE(StretchBltCompat(target.Dc(), RECT {0, 0, 8, 8}, source.Dc(), RECT {1, 1, 2, 2}, SRCCOPY));
    }
    for (int y = 0; y < 8; ++y) {
        const std::string expected = y >= 2 && y < 4 ? "..xxx..." : "........";
        EXPECT_EQ(expected, target.Row(y, kWhite, '.', RGB(200, 100, 50), 'x')) << y;
    }
    // Alpha is checked for 32 bits alone, because 24-bit pixels have no alpha byte.
    if (GetParam() == 32) {
        EXPECT_EQ(0x80, target.Alpha(3, 3)) << "the source alpha goes along";
    }

    // A destination partly outside the bitmap: only the bitmap's pixels are written.
    target.Clear(kWhite);
    // Of the rows 6-29 only 6 and 7 exist, and x starts at -4. The fast path writes to bitmap
    // memory, so it has to cut the destination down to the bitmap first.
    ASSERT_TRUE(FillFromSinglePixel(target.Dc(), RECT {-4, 6, 20, 30}, source.Dc(), POINT {0, 0}));
    EXPECT_EQ("xxxxxxxx", target.Row(7, kWhite, '.', RGB(10, 20, 30), 'x'));
    EXPECT_EQ("........", target.Row(5, kWhite, '.', RGB(10, 20, 30), 'x'));

    // An empty clip draws nothing and still succeeds.
    target.Clear(kWhite);
    {
        win32::UniqueGdiObject empty(CreateRectRgn(0, 0, 0, 0));
        SelectClipRgn(target.Dc(), static_cast<HRGN>(empty.get()));
        EXPECT_TRUE(FillFromSinglePixel(target.Dc(), RECT {0, 0, 8, 8}, source.Dc(), POINT {0, 0}));
        // Removes the empty clip again; selecting it copied the region, so the holder can delete
        // its own.
        SelectClipRgn(target.Dc(), nullptr);
    }
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ("........", target.Row(y, kWhite, '.', RGB(10, 20, 30), 'x'));

    // The source is 2 pixels wide, so x 2 is the first column beyond it.
    EXPECT_FALSE(FillFromSinglePixel(target.Dc(), RECT {0, 0, 8, 8}, source.Dc(), POINT {2, 0}))
        << "a source point outside its bitmap";
}

TEST(FillFromSinglePixel, NeedsDibSectionsOnBothSides)
{
    DibCanvas target(4, 4, 32);
    // A fresh memory DC holds the default bitmap, which is not a DIB section, so its pixels cannot
    // be read directly from memory.
    MemoryDc plain;
    ASSERT_TRUE(plain.Create());
    EXPECT_FALSE(FillFromSinglePixel(target.Dc(), RECT {0, 0, 4, 4}, plain.Get(), POINT {0, 0}));
    // StretchBlt takes over when the fast path cannot.
    DibCanvas source(1, 1, 24, kRed);
    EXPECT_TRUE(StretchBltCompat(target.Dc(), RECT {0, 0, 4, 4}, source.Dc(), RECT {0, 0, 1, 1}, SRCCOPY));
    EXPECT_EQ(kRed, target.Pixel(3, 3));
}

TEST(DibSection, CreatesTopDownBitmapsOfTheTwoDepths)
{
    MemoryDc dc;
    ASSERT_TRUE(dc.Create());
    // Counts are compared with this starting value and not with 0, so objects that exist elsewhere
    // do not disturb the test.
    const int32_t live = GetLiveDibSectionCount();
    {
        DibSection dib(24);
        EXPECT_EQ(0, dib.GetSize().cx);
        ASSERT_TRUE(dib.Create(dc.Get(), 5, 3));
        EXPECT_EQ(live + 1, GetLiveDibSectionCount());
        EXPECT_EQ(5, dib.GetSize().cx);
        EXPECT_EQ(3, dib.GetSize().cy);
        // Five pixels of 3 bytes make 15 bytes, rounded up to 16.
        EXPECT_EQ(16, dib.GetStride()) << "rows padded to 4 bytes";
        ASSERT_TRUE(dib.EnsureSize(dc.Get(), 4, 2));
        EXPECT_EQ(5, dib.GetSize().cx) << "large enough: kept";
        // The height 6 exceeds the current 3, so a new bitmap of exactly 4 x 6 replaces the old
        // one; the width shrinks from 5 to 4. The live count stays the same because the old bitmap
        // is freed.
        ASSERT_TRUE(dib.EnsureSize(dc.Get(), 4, 6));
        EXPECT_EQ(4, dib.GetSize().cx);
        EXPECT_EQ(6, dib.GetSize().cy);
        EXPECT_EQ(live + 1, GetLiveDibSectionCount());
        // A refused size also gives up the bitmap that was held, as the falling count shows.
        EXPECT_FALSE(dib.Create(dc.Get(), 0, 5));
        EXPECT_EQ(live, GetLiveDibSectionCount());
    }
    DibSection odd(16);
    EXPECT_FALSE(odd.Create(dc.Get(), 4, 4));
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(nullptr, CreateDib(4, 4, 8, &bits));
    EXPECT_EQ(nullptr, bits);
    win32::UniqueGdiObject dib(CreateDib(3, 3, 32, &bits));
    ASSERT_TRUE(dib);
    ASSERT_NE(nullptr, bits);
    // Pixel (1, 2) in a 3-pixel-wide bitmap has index 1 + 2 * 3 = 7, and its alpha is byte 7 * 4 +
    // 3 = 31. Reading it back at y 2 works only if rows are stored from the top down.
    static_cast<BYTE*>(bits)[(1 + 2 * 3) * 4 + 3] = 0x33;
    EXPECT_EQ(0x33, GetBitmapPixelAlpha(static_cast<HBITMAP>(dib.get()), POINT {1, 2}));
    // Where no alpha can be read, the answer is 255, meaning opaque: outside the bitmap, without a
    // bitmap, or at 24 bits.
    EXPECT_EQ(255, GetBitmapPixelAlpha(static_cast<HBITMAP>(dib.get()), POINT {3, 0})) << "outside";
    EXPECT_EQ(255, GetBitmapPixelAlpha(nullptr, POINT {0, 0}));
    win32::UniqueGdiObject deep(CreateDib(3, 3, 24, &bits));
    EXPECT_EQ(255, GetBitmapPixelAlpha(static_cast<HBITMAP>(deep.get()), POINT {0, 0}));
}

TEST(GdiHolders, RestoreWhatTheyChanged)
{
    DibCanvas canvas(4, 4, 32);
    const HDC dc = canvas.Dc();
    SetTextColor(dc, RGB(1, 1, 1));
    SetBkMode(dc, OPAQUE);
    {
        TextColorSaver text(dc, RGB(9, 9, 9));
        BkModeSaver mode(dc, TRANSPARENT);
        TextAlignSaver align(dc, TA_RIGHT);
        EXPECT_EQ(RGB(9, 9, 9), GetTextColor(dc));
        EXPECT_EQ(TRANSPARENT, GetBkMode(dc));
    }
    EXPECT_EQ(RGB(1, 1, 1), GetTextColor(dc));
    EXPECT_EQ(OPAQUE, GetBkMode(dc));
    EXPECT_EQ(0u, GetTextAlign(dc) & TA_RIGHT);

    RECT box {};
    {
        ClipRectSaver clip(dc, RECT {1, 1, 3, 3});
        EXPECT_EQ(SIMPLEREGION, GetClipBox(dc, &box));
        EXPECT_EQ(1, box.left);
    }
    win32::UniqueGdiObject none(CreateRectRgn(0, 0, 0, 0));
    // A return of 0 means that no clip region is set at all. Restoring a region as large as the
    // bitmap would clip the same pixels but return 1.
    EXPECT_EQ(0, GetClipRgn(dc, static_cast<HRGN>(none.get()))) << "no clip region again";
}

TEST(GdiHolders, CyclesGiveBackEveryGdiObject)
{
    // One full round of creating, drawing and releasing. Everything is freed when the lambda's
    // locals go out of scope, in reverse order of declaration.
    auto cycle = [](int i) {
        GdiObject brush;
        ASSERT_TRUE(brush.CreateSolidBrush(RGB(i, 0, 0)));
        // Creating a second brush must delete the first, or one brush would leak in each round.
        ASSERT_TRUE(brush.CreateSolidBrush(RGB(0, i, 0))) << "replaces the held brush";
        MemoryDc dc;
        ASSERT_TRUE(dc.Create());
        DibSection dib(32);
        ASSERT_TRUE(dib.Create(dc.Get(), 16, 16));
        // Declared after the bitmap so that it is destroyed first: GDI cannot delete a bitmap that
        // is still selected into a device context.
        SelectObjectSaver selected(dc.Get(), dib.Get());
        DrawRoundedRect(dc.Get(), RECT {0, 0, 16, 16}, ColorValue(0), ColorValue(0xFF), true);
        FillGradient(dc.Get(), RECT {0, 0, 16, 16}, ColorValue(0), ColorValue(0xFF), kGradientVertical);
        win32::UniqueGdiObject region(CreateRoundedRectRegion(RECT {0, 0, 20, 20}));
    };
    // Wine makes objects of its own on the first memory DC and drawing of a
    // process: one cycle first, then count.
    cycle(0);
    const DWORD before = tesk_test::CountGdiObjects();
    // Fifty rounds make a leak of even one object per round show clearly as a difference of 50.
    for (int i = 1; i <= 50; ++i)
        cycle(i);
    EXPECT_EQ(before, tesk_test::CountGdiObjects());
}

}  // namespace
}  // namespace tesk
