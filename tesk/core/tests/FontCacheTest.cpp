/*
 * Checks how point sizes become pixel heights, how fonts are shared through a counted cache, and
 * how weight and clipping names convert in both directions. Acquiring an equal description again
 * returns the same CachedFont with a higher use count, and its HFONT is made when the handle is
 * first asked for. The last release moves the font to a ring of four slots, where an equal request
 * can take it back until a later release overwrites the slot. FontRef takes the same path through
 * the cache shared by the process, so its test measures GDI object counts against a baseline.
 */
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/FontNames.h"
#include "tesk/core/graphics/TextStyle.h"

#include "tesk/core/tests/GdiObjectCount.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tesk {
namespace {

// Fields other than these three keep their defaults, so equal arguments give descriptions that the
// cache must treat as one font.
FontDescription Describe(const wchar_t* face, float size, int32_t weight = 400)
{
    FontDescription description;
    description.face.Assign(face);
    description.size = size;
    description.weight = weight;
    return description;
}

// The structure starts zeroed, so if GetObjectW fails the checks see height 0 and an empty face
// rather than stale memory.
LOGFONTW LogFontOf(HFONT font)
{
    LOGFONTW log {};
    GetObjectW(font, sizeof(log), &log);
    return log;
}

TEST(Fonts, HeightsFromPointsAt96Dpi)
{
    struct Case {
        float points;
        int32_t height;
    };
    // The height is points * 96 / 72, rounded to the nearest pixel and negated, since a negative
    // lfHeight asks for character height rather than cell height. 8.25 gives exactly -11, 8 gives
    // 10.67 and so also -11, and 10 gives 13.33 and so -13. Huge and infinite sizes stop at
    // -16384, and NaN becomes 0.
    const Case cases[] = {
        {9.0f, -12},
        {8.25f, -11},
        {8.0f, -11},
        {12.0f, -16},
        {10.0f, -13},
        {0.0f, 0},
        {1e30f, -16384},
        {std::numeric_limits<float>::infinity(), -16384},
        {std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(c.height, FontHeightFromPoints(c.points, 96));
    }
    win32::UniqueGdiObject font(Describe(L"Tahoma", 9.0f, 700).CreateHFont());
    ASSERT_TRUE(font);
    const LOGFONTW log = LogFontOf(static_cast<HFONT>(font.get()));
    EXPECT_EQ(-12, log.lfHeight);
    EXPECT_EQ(700, log.lfWeight);
    EXPECT_STREQ(L"Tahoma", log.lfFaceName);
    EXPECT_EQ(ANSI_CHARSET, log.lfCharSet);

    // lfFaceName has room for 32 characters including the terminator, so 31 of these 40 survive.
    FontDescription longFace = Describe(L"", 9.0f);
    longFace.face.AppendRepeated(L'x', 40);
    longFace.italic = true;
    longFace.underline = true;
    win32::UniqueGdiObject truncated(longFace.CreateHFont());
    ASSERT_TRUE(truncated);
    const LOGFONTW longLog = LogFontOf(static_cast<HFONT>(truncated.get()));
    EXPECT_EQ(31, lstrlenW(longLog.lfFaceName)) << "at most 31 characters";
    EXPECT_TRUE(longLog.lfItalic);
    EXPECT_TRUE(longLog.lfUnderline);
}

class FontCacheTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the ring starts empty and slots can be
    // checked from 0.
    FontCache cache_;
};

TEST_F(FontCacheTest, SharesOneFontPerDescription)
{
    CachedFont* a = cache_.Acquire(Describe(L"Arial", 9.0f));
    CachedFont* b = cache_.Acquire(Describe(L"Arial", 9.0f));
    CachedFont* lower = cache_.Acquire(Describe(L"arial", 9.0f));
    CachedFont* bigger = cache_.Acquire(Describe(L"Arial", 9.5f));
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(2, a->GetUseCount());
    EXPECT_NE(a, lower) << "faces differing only in case are two fonts";
    EXPECT_NE(a, bigger);
    EXPECT_EQ(3, cache_.GetLiveCount());
    EXPECT_FALSE(a->HasHandle()) << "no HFONT until first asked";
    EXPECT_EQ(a->GetHandle(), b->GetHandle());
    EXPECT_NE(a->GetHandle(), lower->GetHandle());

    // The count drops from 2 to 1, so the font is still in use and slot 0 stays empty. The next
    // release brings it to 0 and moves the font into the ring, which takes the live count from 3
    // to 2.
    cache_.Release(b);
    EXPECT_EQ(1, a->GetUseCount());
    EXPECT_EQ(nullptr, cache_.GetRingSlot(0));
    cache_.Release(a);
    EXPECT_EQ(a, cache_.GetRingSlot(0)) << "unused fonts wait in the ring";
    EXPECT_EQ(2, cache_.GetLiveCount());
    const HFONT kept = a->GetHandle();
    CachedFont* again = cache_.Acquire(Describe(L"Arial", 9.0f));
    EXPECT_EQ(a, again) << "taken back from the ring";
    EXPECT_EQ(kept, again->GetHandle()) << "with its HFONT";
    EXPECT_EQ(nullptr, cache_.GetRingSlot(0));
    cache_.Release(nullptr);
    cache_.Release(reinterpret_cast<CachedFont*>(&cache_));  // not one of its fonts: left alone
    EXPECT_EQ(3, cache_.GetLiveCount());
}

TEST_F(FontCacheTest, TheRingKeepsTheLastFourReleased)
{
    const int32_t liveHandles = GetLiveHFontCount();
    CachedFont* fonts[5];
    for (int i = 0; i < 5; ++i) {
        fonts[i] = cache_.Acquire(Describe(L"Arial", 8.0f + i));
        ASSERT_NE(nullptr, fonts[i]);
        // Without this request the font would have no HFONT and the handle count below would not
        // rise.
        fonts[i]->GetHandle();
    }
    EXPECT_EQ(liveHandles + 5, GetLiveHFontCount());
    for (CachedFont* font : fonts)
        cache_.Release(font);
    // The fifth took the slot after the last written one and deleted the first.
    EXPECT_EQ(fonts[4], cache_.GetRingSlot(0));
    // The write position wrapped from slot 3 to slot 0, so fonts[0] is deleted and its pointer
    // must not be followed from here on.
    EXPECT_EQ(fonts[1], cache_.GetRingSlot(1));
    EXPECT_EQ(fonts[2], cache_.GetRingSlot(2));
    EXPECT_EQ(fonts[3], cache_.GetRingSlot(3));
    EXPECT_EQ(liveHandles + 4, GetLiveHFontCount()) << "the first font's HFONT is gone";
    EXPECT_EQ(0, cache_.GetLiveCount());
}

TEST_F(FontCacheTest, SettingsChangeRecreatesEveryHandle)
{
    // One font in use and one in the ring show that both lose their HFONT while the CachedFont
    // objects stay valid.
    CachedFont* live = cache_.Acquire(Describe(L"Arial", 9.0f));
    CachedFont* ringed = cache_.Acquire(Describe(L"Arial", 10.0f));
    live->GetHandle();
    ringed->GetHandle();
    cache_.Release(ringed);
    cache_.DeleteAllHFonts();
    EXPECT_FALSE(live->HasHandle());
    EXPECT_FALSE(ringed->HasHandle());
    EXPECT_NE(nullptr, live->GetHandle()) << "made again on the next request";
    EXPECT_EQ(-12, LogFontOf(live->GetHandle()).lfHeight);
}

TEST(FontRef, HoldsAndReleasesThroughTheProcessCache)
{
    // Wine keeps objects of its own for the first font of a face it has to
    // substitute: make those before counting.
    HDC screen = GetDC(nullptr);
    for (const wchar_t* face : {L"Test Face", L"Cycle"}) {
        for (BOOL italic : {FALSE, TRUE}) {
            win32::UniqueGdiObject font(
                CreateFontW(-12, 0, 0, 0, 400, italic, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face));
            HGDIOBJ old = SelectObject(screen, font.get());
            TEXTMETRICW metrics;
            GetTextMetricsW(screen, &metrics);
            // The old font goes back first, because a font must not be deleted while it is
            // selected into a device context, and the wrapper deletes it when this pass ends.
            SelectObject(screen, old);
        }
    }
    ReleaseDC(nullptr, screen);
    const DWORD gdiObjects = tesk_test::CountGdiObjects();
    {
        FontRef first;
        FontRef second;
        EXPECT_EQ(nullptr, first.GetHandle()) << "empty";
        ASSERT_TRUE(first.Assign(L"Test Face", 9.0f, false, 400, false));
        FontSpec request;
        // Only the face is set, so sharing one font with the call above depends on the FontSpec
        // defaults matching its 9 points and weight 400.
        request.face = L"Test Face";
        ASSERT_TRUE(second.AssignSpec(request));
        EXPECT_EQ(first.GetCachedFont(), second.GetCachedFont());
        EXPECT_EQ(first.GetHandle(), second.GetHandle());
        EXPECT_EQ(-12, LogFontOf(first.GetHandle()).lfHeight);
        second.Release();
        EXPECT_TRUE(second.IsEmpty());
        EXPECT_EQ(1, first.GetCachedFont()->GetUseCount());
    }
    // Many cycles of distinct fonts: the ring keeps at most four HFONTs.
    for (int i = 0; i < 40; ++i) {
        // The reference gives its font back at the end of the pass, so these 40 sizes, 6 to 45
        // points, are in use one at a time.
        FontRef font;
        font.Assign(L"Cycle", 6.0f + i, i % 2 == 0, 400, false);
        ASSERT_NE(nullptr, font.GetHandle());
    }
    EXPECT_LE(tesk_test::CountGdiObjects(), gdiObjects + FontCache::kRingSize);
    FontCache::Get().DeleteAllHFonts();
    EXPECT_EQ(gdiObjects, tesk_test::CountGdiObjects());
}

TEST(FontNames, WeightsAndClippingConvertBothWays)
{
    bool ok = false;
    EXPECT_EQ(600, ParseFontWeight(L"SemiBold", ok));
    EXPECT_TRUE(ok);
    // Names match by exact case, so "bold" fails; the result is reported through ok, not through
    // the returned weight.
    ParseFontWeight(L"bold", ok);
    EXPECT_FALSE(ok);
    EXPECT_STREQ(L"Heavy", FormatFontWeight(900));
    EXPECT_STREQ(L"", FormatFontWeight(450));
    EXPECT_EQ(DT_WORD_ELLIPSIS, ParseTextClipping(L"WordEllipsis", ok));
    EXPECT_TRUE(ok);
    EXPECT_STREQ(L"PathEllipsis", FormatTextClipping(DT_PATH_ELLIPSIS));
    ParseTextClipping(L"Ellipsis", ok);
    EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace tesk
