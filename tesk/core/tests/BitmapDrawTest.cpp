/*
 * Draws small generated images through BitmapRef onto an in-memory canvas and compares the result
 * pixel by pixel with a computed expectation. A test registers an image under an id, loads it,
 * draws it with one stretch mode per axis and a constant alpha, then hands ExpectCanvas a function
 * that gives the colour wanted at each coordinate. MapAxis is a small independent model of the
 * stretch modes that some of these functions use to find the source pixel. The comparison covers
 * the whole canvas, so drawing outside the destination fails as well.
 */
#include "tesk/core/graphics/BitmapRef.h"
#include "tesk/core/graphics/GdiHolders.h"
#include "tesk/core/tests/DibCanvas.h"
#include "tesk/core/tests/ImageResources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::DibCanvas;
using tesk_test::MakeGif;
using tesk_test::MakePng;
using tesk_test::Rgba;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Every source pixel its own colour.
COLORREF GridColor(int x, int y)
{
    // Neighbours differ by 30 in red or 25 in green, far more than the tolerances used here, so a
    // pixel taken from the wrong place is noticed. The channels stay within a byte up to x = 7 and
    // y = 9; a larger grid would wrap and repeat colours.
    return RGB(20 + 30 * x, 20 + 25 * y, 77);
}

std::vector<COLORREF> Grid(int width, int height)
{
    // Row by row from the top, so pixel (x, y) sits at index y * width + x.
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.push_back(GridColor(x, y));
    }
    return pixels;
}

// The colours stay as given and are not multiplied by alpha; the expectations for half-transparent
// images do that multiplication themselves.
std::vector<Rgba> WithAlpha(const std::vector<COLORREF>& colors, BYTE alpha)
{
    std::vector<Rgba> pixels;
    for (COLORREF color : colors)
        pixels.push_back(Rgba {color, alpha});
    return pixels;
}

bool Near(COLORREF a, COLORREF b, int tolerance)
{
    // The channel values are promoted to int before subtracting, so a negative difference is
    // handled. The top byte of the COLORREF takes no part.
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
        std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

std::string Describe(COLORREF color)
{
    return std::to_string(GetRValue(color)) + "," + std::to_string(GetGValue(color)) + "," +
        std::to_string(GetBValue(color));
}

// Every pixel of the canvas against the expectation; the first difference is reported.
void ExpectCanvas(const DibCanvas& canvas, int width, int height, const std::function<COLORREF(int, int)>& expected,
    int tolerance = 0)
{
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF want = expected(x, y);
            const COLORREF got = canvas.Pixel(x, y);
            if (!Near(want, got, tolerance)) {
                // A non-fatal failure: the return only leaves this helper and the calling test
                // goes on. Callers that loop over cases add a SCOPED_TRACE to tell which one
                // failed.
                ADD_FAILURE() << "pixel " << x << "," << y << ": expected " << Describe(want) << ", got "
                              << Describe(got);
                return;
            }
        }
    }
}

// Where destination coordinate p (relative to the destination's start) takes
// its source coordinate from on one axis, or -1 where nothing is drawn.
int MapAxis(StretchMode mode, int p, int length, int sourceLength)
{
    if (p < 0 || p >= length)
        return -1;
    switch (mode) {
    case kStretchCenter: {
        // Length 16 and source 4 start at 6, so p 6 to 9 take source 0 to 3. A source longer than
        // the destination would give a negative start; the limit of 0 makes it begin at its first
        // pixel and lose its end instead.
        const int start = std::max(length - sourceLength, 0) / 2;
        return p >= start && p < start + sourceLength ? p - start : -1;
    }
    case kStretchTile:
        return p % sourceLength;
    case kStretchNineGrid:
        if (sourceLength < length && sourceLength >= 3) {
            // Source 5 over length 10 gives m = 2: p 0 and 1 take source 0 and 1, p 8 and 9 take 3
            // and 4, and p 2 to 7 repeat source pixel 2. With an even source of 4, m is 2 as well,
            // and the repeated pixel 2 is also the first one of the end part.
            const int m = sourceLength / 2;
            return p < m ? p : p >= length - m ? sourceLength - (length - p) : m;
        }
        // Falls back to plain: stretched, or cut.
        return sourceLength >= length ? p : p * sourceLength / length;
    default:
        // Integer division picks the source pixel: with source 4 over length 16, p = 5 gives 20 /
        // 16 = 1, so each source pixel covers four destination pixels.
        return sourceLength >= length ? p : p * sourceLength / length;
    }
}

const StretchMode kModes[] = {kStretchCenter, kStretchStretch, kStretchTile, kStretchNineGrid};

class BitmapDrawTest : public tesk_test::ImageProviderTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, because images_ belongs to it.
        tesk_test::ImageProviderTest::SetUp();
        images_->Set(L"grid.gif", MakeGif(4, 3, Grid(4, 3)));
        images_->Set(L"opaque.png", MakePng(4, 3, WithAlpha(Grid(4, 3), 255)));
        images_->Set(L"half.png", MakePng(4, 3, WithAlpha(Grid(4, 3), 128)));
    }
};

TEST_F(BitmapDrawTest, EachStretchModeOnEachAxisWithAndWithoutAlpha)
{
    struct Source {
        const wchar_t* id;
        COLORREF background;
        // What HasAlpha must report. It is true for the opaque PNG too, although every alpha in it
        // is 255.
        bool hasAlpha;
        bool halfAlpha;
    };
    // The opaque PNG goes through the per-pixel alpha blend, the GIF is copied;
    // both must look the same. The half-transparent one is drawn over black.
    const Source sources[] = {
        {L"grid.gif", kWhite, false, false}, {L"opaque.png", kWhite, true, false}, {L"half.png", kBlack, true, true}};
    // Destination (2, 1, 16, 12) on a 20 x 16 canvas: a 4 x 3 source scales by 4.
    const int left = 2;
    // The destination ends at column 18 and row 13, which leaves a border on all four sides where
    // stray drawing shows up.
    const int top = 1;
    const int width = 16;
    const int height = 12;
    for (const Source& source : sources) {
        BitmapRef bitmap;
        bitmap.Load(source.id);
        ASSERT_NE(nullptr, bitmap.GetHandle());
        EXPECT_EQ(source.hasAlpha, bitmap.HasAlpha());
        for (int depth : {24, 32}) {
            for (StretchMode horizontal : kModes) {
                for (StretchMode vertical : kModes) {
                    SCOPED_TRACE(std::wstring(source.id) + L" depth " + std::to_wstring(depth) + L" modes " +
                        std::to_wstring(horizontal) + L"," + std::to_wstring(vertical));
                    // A new canvas for each combination, so pixels from an earlier draw cannot
                    // stand in for missing ones.
                    DibCanvas canvas(20, 16, depth, source.background);
                    bitmap.DrawWhole(canvas.Dc(), left, top, width, height, horizontal, vertical, 255);
                    ExpectCanvas(
                        canvas, 20, 16,
                        [&](int x, int y) {
                            const int sx = MapAxis(horizontal, x - left, width, 4);
                            const int sy = MapAxis(vertical, y - top, height, 3);
                            // Either axis alone can leave a pixel undrawn, for example beside a
                            // centred image that is stretched vertically.
                            if (sx < 0 || sy < 0)
                                return source.background;
                            const COLORREF color = GridColor(sx, sy);
                            if (!source.halfAlpha)
                                return color;
                            // Over black only the source's share remains. The tolerance of 1
                            // covers rounding: 77 * 128 / 255 is 38.65, which is 38 truncated here
                            // but 39 when rounded.
                            return RGB(GetRValue(color) * 128 / 255, GetGValue(color) * 128 / 255,
                                GetBValue(color) * 128 / 255);
                        },
                        source.halfAlpha ? 1 : 0);
                }
            }
        }
    }
}

TEST_F(BitmapDrawTest, TilesRepeatFromTheStartAndTheLastIsCut)
{
    images_->Set(L"strip", MakeGif(4, 1, Grid(4, 1)));
    BitmapRef bitmap;
    bitmap.Load(L"strip");
    DibCanvas canvas(12, 3, 32);
    // Source and destination are both one pixel high, so centring puts the strip on row 1, and
    // rows 0 and 2 must stay white.
    bitmap.DrawWhole(canvas.Dc(), 0, 1, 10, 1, kStretchTile, kStretchCenter, 255);
    // Three tiles: 4 + 4 + 2 pixels.
    ExpectCanvas(canvas, 12, 3, [](int x, int y) { return y == 1 && x < 10 ? GridColor(x % 4, 0) : kWhite; });
}

TEST_F(BitmapDrawTest, LargerSourcesAreCutNeverScaledDown)
{
    images_->Set(L"big", MakeGif(6, 6, Grid(6, 6)));
    BitmapRef bitmap;
    bitmap.Load(L"big");
    for (StretchMode mode : kModes) {
        SCOPED_TRACE(mode);
        DibCanvas canvas(9, 8, 24);
        // The source is larger on both axes, so the modes must all agree and one expectation
        // serves the whole loop.
        bitmap.DrawWhole(canvas.Dc(), 2, 2, 4, 3, mode, mode, 255);
        // The top-left 4 x 3 of the source, not centred, not scaled.
        ExpectCanvas(canvas, 9, 8,
            [](int x, int y) { return x >= 2 && x < 6 && y >= 2 && y < 5 ? GridColor(x - 2, y - 2) : kWhite; });
    }
}

TEST_F(BitmapDrawTest, NineGridNeedsThreeSourcePixelsOnAnAxis)
{
    images_->Set(L"narrow", MakeGif(2, 5, Grid(2, 5)));
    BitmapRef bitmap;
    bitmap.Load(L"narrow");
    DibCanvas canvas(8, 12, 32);
    // The axes are decided separately. Across, 2 pixels over 6 become two bands of 3; down, 5 over
    // 10 keep two rows at each end and repeat source row 2 six times between them.
    bitmap.DrawWhole(canvas.Dc(), 1, 1, 6, 10, kStretchNineGrid, kStretchNineGrid, 255);
    // Two pixels wide: stretched plainly across; five high: split down.
    ExpectCanvas(canvas, 8, 12, [](int x, int y) {
        if (x < 1 || x >= 7 || y < 1 || y >= 11)
            return kWhite;
        const int sy = MapAxis(kStretchNineGrid, y - 1, 10, 5);
        return GridColor((x - 1) / 3, sy);
    });
}

TEST_F(BitmapDrawTest, APartOfTheSourceIsDrawnFromItsOrigin)
{
    images_->Set(L"frames", MakeGif(6, 2, Grid(6, 2)));
    BitmapRef bitmap;
    bitmap.Load(L"frames");
    DibCanvas canvas(8, 6, 24);
    // The third frame of three, 2 x 2, tiled over 5 x 4.
    bitmap.Draw(canvas.Dc(), 1, 1, 5, 4, 4, 0, 2, 2, kStretchTile, kStretchTile, 255);
    // Tiling must wrap inside the part: destination columns 1 to 5 take source columns 4, 5, 4, 5,
    // 4 and never reach the other frames.
    ExpectCanvas(canvas, 8, 6, [](int x, int y) {
        return x >= 1 && x < 6 && y >= 1 && y < 5 ? GridColor(4 + (x - 1) % 2, (y - 1) % 2) : kWhite;
    });
}

TEST_F(BitmapDrawTest, AlphaOfPixelsAndConstantAlphaBlend)
{
    images_->Set(
        L"mixed", MakePng(3, 1, {Rgba {RGB(255, 0, 0), 255}, Rgba {RGB(0, 0, 255), 0}, Rgba {RGB(0, 255, 0), 128}}));
    // Centred on a 3 x 1 canvas, this 2 x 2 image starts at (3 - 2) / 2 = 0, so it fills columns 0
    // and 1, loses its second row and leaves column 2 white.
    images_->Set(L"red", MakeGif(2, 2, tesk_test::Solid(2, 2, RGB(255, 0, 0))));
    BitmapRef mixed;
    mixed.Load(L"mixed");
    BitmapRef red;
    red.Load(L"red");
    struct Case {
        const char* name;
        const BitmapRef* bitmap;
        BYTE alpha;
        COLORREF expected[3];
    };
    // In the last case both alphas multiply: 128 * 128 / 255 is about 64, so green over white
    // leaves 255 - 64 = 191 in red and blue.
    const Case cases[] = {
        // Opaque copied, transparent skipped, half blended: 255 x 127 / 255 + premultiplied 128.
        {"per-pixel", &mixed, 255, {RGB(255, 0, 0), kWhite, RGB(127, 255, 127)}},
        {"nothing at constant 0", &mixed, 0, {kWhite, kWhite, kWhite}},
        {"opaque at constant 128", &red, 128, {RGB(255, 127, 127), RGB(255, 127, 127), kWhite}},
        {"both", &mixed, 128, {RGB(255, 127, 127), kWhite, RGB(191, 255, 191)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int depth : {24, 32}) {
            DibCanvas canvas(3, 1, depth);
            c.bitmap->DrawWhole(canvas.Dc(), 0, 0, 3, 1, kStretchCenter, kStretchCenter, c.alpha);
            ExpectCanvas(
                canvas, 3, 1, [&](int x, int) { return c.expected[x]; }, 1);
        }
    }
}

TEST_F(BitmapDrawTest, NineGridMiddlesFromOnePixelHonourItsAlpha)
{
    // 3 x 3: opaque corners and edges, the middle pixel transparent or opaque.
    for (BYTE middle : {BYTE {0}, BYTE {255}}) {
        SCOPED_TRACE(middle);
        std::vector<Rgba> pixels = WithAlpha(Grid(3, 3), 255);
        // Index 4 is column 1, row 1, the only pixel that fills the 7 x 6 middle of the 9 x 8
        // destination. When it is transparent, that whole area must keep the background.
        pixels[4].alpha = middle;
        images_->Set(L"frame", MakePng(3, 3, pixels));
        BitmapRef bitmap;
        bitmap.Load(L"frame");
        DibCanvas canvas(9, 8, 32);
        bitmap.DrawWhole(canvas.Dc(), 0, 0, 9, 8, kStretchNineGrid, kStretchNineGrid, 255);
        ExpectCanvas(canvas, 9, 8, [&](int x, int y) {
            const int sx = MapAxis(kStretchNineGrid, x, 9, 3);
            const int sy = MapAxis(kStretchNineGrid, y, 8, 3);
            return sx == 1 && sy == 1 && middle == 0 ? kWhite : GridColor(sx, sy);
        });
    }
}

TEST_F(BitmapDrawTest, EmptyDestinationsAndEmptyReferencesDrawNothing)
{
    BitmapRef bitmap;
    bitmap.Load(L"grid.gif");
    DibCanvas canvas(6, 6, 32);
    bitmap.DrawWhole(canvas.Dc(), 1, 1, 0, 4, kStretchStretch, kStretchStretch, 255);
    bitmap.DrawWhole(canvas.Dc(), 1, 1, 4, 0, kStretchTile, kStretchTile, 255);
    // GDI's own stretching calls mirror the image for negative sizes, and from (5, 5) that would
    // land inside the canvas. Here a negative size must draw nothing.
    bitmap.DrawWhole(canvas.Dc(), 5, 5, -4, -4, kStretchCenter, kStretchCenter, 255);
    // A source part without width or height gives tiling no step to advance by and stretching
    // nothing to sample, so it has to be caught before either starts.
    bitmap.Draw(canvas.Dc(), 0, 0, 6, 6, 0, 0, 0, 0, kStretchTile, kStretchTile, 255);
    bitmap.Draw(canvas.Dc(), 0, 0, 6, 6, 0, 0, 0, 3, kStretchCenter, kStretchStretch, 255);
    // Never loaded, so it refers to no image; drawing it must still be harmless.
    const BitmapRef empty;
    empty.DrawWhole(canvas.Dc(), 0, 0, 6, 6, kStretchStretch, kStretchStretch, 255);
    ExpectCanvas(canvas, 6, 6, [](int, int) { return kWhite; });
}

TEST_F(BitmapDrawTest, OnlyTilesInsideTheClipAreDrawn)
{
    images_->Set(L"dot", MakeGif(1, 1, {RGB(9, 99, 199)}));
    BitmapRef bitmap;
    bitmap.Load(L"dot");
    DibCanvas canvas(10, 10, 32);
    {
        // The clip lasts until the closing brace, so the second draw below runs without it. It
        // shows 5 x 2 pixels, which is ten tiles of this 1 x 1 image.
        ClipRectSaver clip(canvas.Dc(), RECT {2, 3, 7, 5});
        // A billion tiles each way: only the few the clip shows may cost anything.
        bitmap.DrawWhole(canvas.Dc(), 0, 0, 0x40000000, 0x40000000, kStretchTile, kStretchTile, 255);
    }
    ExpectCanvas(
        canvas, 10, 10, [](int x, int y) { return x >= 2 && x < 7 && y >= 3 && y < 5 ? RGB(9, 99, 199) : kWhite; });
    // Without a clip the whole canvas fills.
    bitmap.DrawWhole(canvas.Dc(), 0, 0, 0x40000000, 0x40000000, kStretchTile, kStretchTile, 255);
    ExpectCanvas(canvas, 10, 10, [](int, int) { return RGB(9, 99, 199); });
}

TEST_F(BitmapDrawTest, TheDcKeepsItsColours)
{
    BitmapRef bitmap;
    bitmap.Load(L"grid.gif");
    DibCanvas canvas(6, 6, 24);
    // Unusual values rather than the DC's defaults, so a draw that resets the colours is noticed
    // as well as one that changes them.
    SetBkColor(canvas.Dc(), RGB(1, 2, 3));
    SetTextColor(canvas.Dc(), RGB(4, 5, 6));
    bitmap.DrawWhole(canvas.Dc(), 0, 0, 6, 6, kStretchStretch, kStretchStretch, 255);
    EXPECT_EQ(RGB(1, 2, 3), GetBkColor(canvas.Dc()));
    EXPECT_EQ(RGB(4, 5, 6), GetTextColor(canvas.Dc()));
    // Shows that the draw really took place; otherwise unchanged colours would prove nothing.
    EXPECT_EQ(GridColor(0, 0), canvas.Pixel(0, 0));
}

}  // namespace
}  // namespace tesk
