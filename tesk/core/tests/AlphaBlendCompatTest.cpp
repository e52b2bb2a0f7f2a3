/*
 * Draws small bitmaps onto each other and compares single pixels with values worked out by hand.
 * SoftwareAlphaBlend is called directly for its arithmetic, stretching, clipping, and the bitmaps
 * it has to copy, either to reach their pixels or instead of blending. AlphaBlendCompat is then
 * run twice with the same input, once as the system stands and once while the version source
 * reports Windows 98, to show which path it picks. That version source is global state, so the
 * test that replaces it has to put it back.
 */
#include "tesk/core/graphics/AlphaBlendCompat.h"
#include "tesk/base/OsVersion.h"
#include "tesk/core/graphics/GdiHolders.h"
#include "tesk/core/tests/DibCanvas.h"

#include <gtest/gtest.h>

namespace tesk {
namespace {

using tesk_test::DibCanvas;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Without perPixel the format byte is 0, so the constant alone weighs the source. With it, each
// source pixel's alpha is multiplied by the constant, and 255 leaves that alpha as it is.
BLENDFUNCTION Blend(BYTE constantAlpha, bool perPixel)
{
    return BLENDFUNCTION {AC_SRC_OVER, 0, constantAlpha, static_cast<BYTE>(perPixel ? AC_SRC_ALPHA : 0)};
}

TEST(SoftwareAlphaBlend, FollowsTheBlendFormulaPerChannel)
{
    struct Case {
        const char* name;
        int sourceDepth;
        COLORREF source;  // as stored: premultiplied for 32 bits
        BYTE sourceAlpha;
        bool perPixel;
        BYTE constant;
        COLORREF destination;
        COLORREF expected;
    };
    // Divisions by 255 drop the remainder, so an expected value can be one below the rounded
    // result. In the 24-bit case red is 200 x 128 / 255 = 100 and blue is 255 x 127 / 255 = 127.
    // In the limited case 200 + 245 = 445 has to stop at 255 rather than wrap around in a byte.
    const Case cases[] = {
        // 200 x 127 / 255 = 99, plus the source.
        {"per-pixel", 32, RGB(100, 50, 0), 128, true, 255, RGB(200, 200, 200), RGB(199, 149, 99)},
        // a x c / 255 = 64: src x 128 / 255 + dst x 191 / 255.
        {"per-pixel and constant", 32, RGB(100, 50, 0), 128, true, 128, RGB(200, 200, 200), RGB(199, 174, 149)},
        {"constant over a 24-bit source", 24, RGB(200, 100, 0), 255, false, 128, RGB(0, 0, 255), RGB(100, 50, 127)},
        {"limited to 255", 32, RGB(200, 200, 200), 10, true, 255, kWhite, kWhite},
        // Without per-pixel alpha the source's alpha byte does not count.
        {"alpha byte ignored", 32, RGB(100, 50, 0), 0, false, 255, kWhite, RGB(100, 50, 0)},
        {"opaque copies", 32, RGB(1, 2, 3), 255, true, 255, kWhite, RGB(1, 2, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both destination depths must give the same colour.
        for (int depth : {24, 32}) {
            DibCanvas source(2, 2, c.sourceDepth);
            DibCanvas target(4, 3, depth, c.destination);
            // Only this one pixel is blended, from (1, 1) to (1, 1), so an offset ignored on
            // either side shows up as a wrong colour. The neighbours to the left, to the right and
            // above must keep the destination colour.
            source.SetRaw(1, 1, c.source, c.sourceAlpha);
            ASSERT_TRUE(
                SoftwareAlphaBlend(target.Dc(), 1, 1, 1, 1, source.Dc(), 1, 1, 1, 1, Blend(c.constant, c.perPixel)));
            EXPECT_EQ(c.expected, target.Pixel(1, 1)) << depth;
            EXPECT_EQ(c.destination, target.Pixel(0, 1));
            EXPECT_EQ(c.destination, target.Pixel(2, 1));
            EXPECT_EQ(c.destination, target.Pixel(1, 0));
        }
    }
}

TEST(SoftwareAlphaBlend, BlendsTheAlphaByteOfA32BitDestination)
{
    DibCanvas source(1, 1, 32);
    DibCanvas target(1, 1, 32);  // alpha 0x5A = 90
    source.SetRaw(0, 0, RGB(100, 50, 0), 128);
    ASSERT_TRUE(SoftwareAlphaBlend(target.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, 1, 1, Blend(255, true)));
    // The destination's alpha goes through the same formula as a colour channel: 90 x 127 / 255 =
    // 44, plus 128, gives 172.
    EXPECT_EQ(90 * 127 / 255 + 128, target.Alpha(0, 0));
}

TEST(SoftwareAlphaBlend, StretchesALargerDestinationKeepingPixelAlpha)
{
    DibCanvas source(2, 1, 32);
    source.SetRaw(0, 0, RGB(50, 50, 50), 128);
    source.SetRaw(1, 0, RGB(10, 20, 30), 255);
    DibCanvas target(4, 2, 24);
    // Doubling both sides makes each source pixel cover two columns and both rows. On white, the
    // left one gives 50 + 255 x 127 / 255 = 177. The right one has alpha 255 and replaces what is
    // there, so mixing neighbouring pixels or losing their alpha while stretching would change
    // these numbers.
    ASSERT_TRUE(SoftwareAlphaBlend(target.Dc(), 0, 0, 4, 2, source.Dc(), 0, 0, 2, 1, Blend(255, true)));
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(RGB(177, 177, 177), target.Pixel(0, y));
        EXPECT_EQ(RGB(177, 177, 177), target.Pixel(1, y));
        EXPECT_EQ(RGB(10, 20, 30), target.Pixel(2, y));
        EXPECT_EQ(RGB(10, 20, 30), target.Pixel(3, y));
    }
}

TEST(SoftwareAlphaBlend, KeepsInsideTheClipMovedByTheViewportOrigin)
{
    DibCanvas source(4, 4, 24, RGB(0, 0, 0));
    DibCanvas target(8, 8, 32);
    // From here on logical (0, 0) is device (2, 1), for the clip rectangle and for the blend
    // alike, while Pixel reads positions in the bitmap itself.
    SetViewportOrgEx(target.Dc(), 2, 1, nullptr);
    {
        ClipRectSaver clip(target.Dc(), RECT {1, 1, 3, 3});
        ASSERT_TRUE(SoftwareAlphaBlend(target.Dc(), 0, 0, 4, 4, source.Dc(), 0, 0, 4, 4, Blend(255, false)));
    }
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The logical clip 1..3 by 1..3 lands on device columns 3 and 4 and rows 2 and 3. The
            // blend itself would reach columns 2 to 5 and rows 1 to 4, so forgetting either the
            // clip or the origin blackens other pixels.
            const bool inside = x >= 3 && x < 5 && y >= 2 && y < 4;
            EXPECT_EQ(inside ? RGB(0, 0, 0) : kWhite, target.Pixel(x, y)) << x << "," << y;
        }
    }
}

TEST(SoftwareAlphaBlend, ADestinationWithoutDibIsBlendedThroughACopy)
{
    DibCanvas source(2, 2, 24, RGB(200, 100, 0));
    MemoryDc dc;
    ASSERT_TRUE(dc.Create());
    HDC screen = GetDC(nullptr);
    // A bitmap compatible with the screen is device-dependent: it has no bits that can be
    // addressed directly, unlike the DIB sections of the other tests.
    GdiObject device(CreateCompatibleBitmap(screen, 3, 3));
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(device.Get());
    // Declared after the bitmap and the DC, so it is destroyed before both of them.
    SelectObjectSaver select(dc.Get(), device.Get());
    GdiObject blue;
    ASSERT_TRUE(blue.CreateSolidBrush(RGB(0, 0, 255)));
    const RECT all {0, 0, 3, 3};
    FillRect(dc.Get(), &all, blue.GetBrush());
    ASSERT_TRUE(SoftwareAlphaBlend(dc.Get(), 1, 1, 2, 2, source.Dc(), 0, 0, 2, 2, Blend(128, false)));
    // Lies outside the 2 x 2 target at (1, 1), so copying back must not disturb it.
    EXPECT_EQ(RGB(0, 0, 255), GetPixel(dc.Get(), 0, 0));
    EXPECT_EQ(RGB(100, 50, 127), GetPixel(dc.Get(), 1, 1));
    EXPECT_EQ(RGB(100, 50, 127), GetPixel(dc.Get(), 2, 2));
}

// A 16-bit DIB (5-5-5) in a memory DC, filled with magenta, which 16 bits hold exactly.
class SixteenBitSource {
public:
    SixteenBitSource()
    {
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = 2;
        // A negative height makes the rows run from the top down.
        info.bmiHeader.biHeight = -2;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 16;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        dc_.Create();
        previous_ = SelectObject(dc_.Get(), bitmap_.Get());
        GdiObject brush;
        brush.CreateSolidBrush(RGB(255, 0, 255));
        const RECT all {0, 0, 2, 2};
        FillRect(dc_.Get(), &all, brush.GetBrush());
    }
    // The bitmap has to leave the DC before either is deleted. This body runs before the members
    // are destroyed, dc_ first and bitmap_ last.
    ~SixteenBitSource() { SelectObject(dc_.Get(), previous_); }
    HDC Dc() const { return dc_.Get(); }

private:
    GdiObject bitmap_;
    MemoryDc dc_;
    HGDIOBJ previous_ = nullptr;
};

BOOL WINAPI ReportWindows98(OSVERSIONINFOW* record)
{
    record->dwMajorVersion = 4;
    record->dwMinorVersion = 10;
    record->dwBuildNumber = 1998;
    record->dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
    return TRUE;
}

TEST(SoftwareAlphaBlend, SourcesOfOtherDepthsAreCopied)
{
    SixteenBitSource source;
    DibCanvas target(2, 2, 32);
    ASSERT_TRUE(SoftwareAlphaBlend(target.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, 2, 2, Blend(128, false)));
    // Green tells the two outcomes apart: a blend at 128 over white would leave it at 127, a plain
    // copy gives 0.
    EXPECT_EQ(RGB(255, 0, 255), target.Pixel(1, 1));
}

TEST(AlphaBlendCompat, BlendsInSoftwareOnlyOnWindows98)
{
    SixteenBitSource source;
    {
        DibCanvas target(2, 2, 32);
        ASSERT_TRUE(AlphaBlendCompat(target.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, 2, 2, Blend(128, false)));
        const COLORREF blended = target.Pixel(1, 1);
        EXPECT_EQ(255, GetRValue(blended));
        // The system's own rounding may differ by one from the software formula, hence the
        // tolerance.
        EXPECT_NEAR(127, GetGValue(blended), 1);
    }
    SetOsVersionSource(ReportWindows98);
    DibCanvas target(2, 2, 32);
    const bool blended = AlphaBlendCompat(target.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, 2, 2, Blend(128, false));
    // Restored before the assertion, which returns from the test when it fails and would leave
    // later tests running as Windows 98.
    SetOsVersionSource(nullptr);
    ASSERT_TRUE(blended);
    // The software blend copies what it cannot blend.
    EXPECT_EQ(RGB(255, 0, 255), target.Pixel(1, 1));
}

}  // namespace
}  // namespace tesk
