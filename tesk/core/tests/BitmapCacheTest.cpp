/*
 * Loads images by id or from bytes through BitmapRef and watches what the shared cache does with
 * them. Evidence comes from three sides: pixels of the decoded bitmaps, the number of times the
 * image provider was asked for a name, and global counts of cache entries, decoded bitmaps, DIB
 * sections and GDI objects. Those counts belong to the whole process, so the tests take a starting
 * value and compare differences. References with the same id share a counted entry, which
 * remembers its bitmap or its failure until everything is unloaded or the last reference goes.
 */
#include "tesk/core/graphics/BitmapCache.h"
#include "tesk/base/TeskApplication.h"
#include "tesk/core/graphics/BitmapRef.h"
#include "tesk/core/graphics/GdiHolders.h"
#include "tesk/core/tests/DibCanvas.h"
#include "tesk/core/tests/GdiObjectCount.h"
#include "tesk/core/tests/ImageResources.h"
#include "tesk/core/windows/SystemSettingsWatcher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace tesk {
namespace {

using tesk_test::BitmapDepth;
using tesk_test::BitmapPixel;
using tesk_test::Bytes;
using tesk_test::DibCanvas;
using tesk_test::MakeGif;
using tesk_test::MakePng;
using tesk_test::Rgba;
using tesk_test::Solid;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The base class supplies images_, which serves the named images and counts the requests for each
// name.
class BitmapCacheTest : public tesk_test::ImageProviderTest {};

// Every pixel of the canvas still white.
bool IsUntouched(const DibCanvas& canvas, int width, int height)
{
    // Relies on the canvas starting out white, so a test that uses this must not draw in white.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (canvas.Pixel(x, y) != RGB(255, 255, 255))
                return false;
        }
    }
    return true;
}

TEST_F(BitmapCacheTest, EqualIdsShareOneBitmapAndOtherTextsLoadTheirOwn)
{
    // The same bytes go under both names, so only the id can be the reason for separate bitmaps.
    const Bytes gif = MakeGif(3, 2, Solid(3, 2, kRed));
    images_->Set(L"pic", gif);
    images_->Set(L"PIC", gif);
    const int32_t entriesBefore = GetBitmapCache().GetEntryCount();

    BitmapRef first;
    BitmapRef second;
    BitmapRef upper;
    BitmapRef withOption;
    ASSERT_TRUE(first.Load(L"pic"));
    ASSERT_TRUE(second.Load(L"pic"));
    ASSERT_TRUE(upper.Load(L"PIC"));
    ASSERT_TRUE(withOption.Load(L"pic?Lighten=1"));

    EXPECT_EQ(first.GetEntry(), second.GetEntry());
    EXPECT_EQ(2, first.GetEntry()->GetReferenceCount());
    ASSERT_NE(nullptr, first.GetHandle());
    EXPECT_EQ(first.GetHandle(), second.GetHandle());
    // Letter case and options make separate bitmaps.
    ASSERT_NE(nullptr, upper.GetHandle());
    ASSERT_NE(nullptr, withOption.GetHandle());
    EXPECT_NE(first.GetHandle(), upper.GetHandle());
    EXPECT_NE(first.GetHandle(), withOption.GetHandle());
    // The three entries are "pic", "PIC" and "pic?Lighten=1"; the second reference to "pic" adds
    // none.
    EXPECT_EQ(entriesBefore + 3, GetBitmapCache().GetEntryCount());
    // One decode for the shared id ("pic?Lighten=1" asks for "pic" too).
    EXPECT_EQ(2, images_->Asked(L"pic"));
    EXPECT_EQ(1, images_->Asked(L"PIC"));

    // Letting go of one of two references must leave the bitmap to the other. The entry leaves the
    // cache with its last reference, so the count drops from 3 to 2 only after second is released
    // too.
    first.Release();
    EXPECT_TRUE(first.IsEmpty());
    EXPECT_EQ(1, second.GetEntry()->GetReferenceCount());
    EXPECT_NE(nullptr, second.GetHandle());
    EXPECT_EQ(entriesBefore + 3, GetBitmapCache().GetEntryCount());
    second.Release();
    EXPECT_EQ(entriesBefore + 2, GetBitmapCache().GetEntryCount());
    upper.Release();
    withOption.Release();
    EXPECT_EQ(entriesBefore, GetBitmapCache().GetEntryCount());
}

TEST_F(BitmapCacheTest, OpaqueImagesAre24BitsAndImagesWithAlpha32)
{
    std::vector<COLORREF> grid = {kRed, kBlue, RGB(1, 2, 3), RGB(250, 251, 252)};
    images_->Set(L"opaque.gif", MakeGif(2, 2, grid));
    images_->Set(L"alpha.png", MakePng(2, 1, {Rgba {kRed, 255}, Rgba {RGB(0, 200, 0), 0}}));
    tesk_test::PngSpec animated;
    animated.width = 1;
    animated.height = 1;
    animated.colorType = 6;
    // One pixel with four samples: red, green, blue and alpha.
    animated.samples = {10, 20, 30, 255};
    // Two little-endian 32-bit numbers, 4 and 5. The second counts hundredths of a second, which
    // GetFrameTime reports as 50 milliseconds. The image is only one pixel wide, yet the frame
    // count is still reported as 4.
    const char frames[8] = {4, 0, 0, 0, 5, 0, 0, 0};  // 4 frames, 50 ms each
    animated.chunksBeforeImage.push_back({"pAni", Bytes(frames, sizeof(frames))});
    images_->Set(L"strip.png", tesk_test::WritePng(animated));

    BitmapRef opaque;
    opaque.Load(L"opaque.gif");
    EXPECT_EQ(24, BitmapDepth(opaque.GetHandle()));
    EXPECT_FALSE(opaque.HasAlpha());
    EXPECT_EQ(2, opaque.GetSize().cx);
    EXPECT_EQ(2, opaque.GetSize().cy);
    EXPECT_EQ(1, opaque.GetFrameCount());
    EXPECT_EQ(0, opaque.GetFrameTime());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(grid[i], BitmapPixel(opaque.GetHandle(), i % 2, i / 2).color) << i;

    BitmapRef alpha;
    alpha.Load(L"alpha.png");
    EXPECT_EQ(32, BitmapDepth(alpha.GetHandle()));
    EXPECT_TRUE(alpha.HasAlpha());
    EXPECT_EQ(kRed, BitmapPixel(alpha.GetHandle(), 0, 0).color);
    EXPECT_EQ(255, BitmapPixel(alpha.GetHandle(), 0, 0).alpha);
    // Only the alpha of the fully transparent pixel is checked, not its colour.
    EXPECT_EQ(0, BitmapPixel(alpha.GetHandle(), 1, 0).alpha);

    BitmapRef strip;
    strip.Load(L"strip.png");
    EXPECT_EQ(4, strip.GetFrameCount());
    EXPECT_EQ(50, strip.GetFrameTime());

    // A reference that was never loaded answers with harmless defaults. It reports one frame, not
    // zero, as a still image does.
    const BitmapRef empty;
    EXPECT_EQ(nullptr, empty.GetHandle());
    EXPECT_EQ(0, empty.GetSize().cx);
    EXPECT_EQ(0, empty.GetSize().cy);
    EXPECT_FALSE(empty.HasAlpha());
    EXPECT_EQ(1, empty.GetFrameCount());
    EXPECT_EQ(0, empty.GetFrameTime());
}

TEST_F(BitmapCacheTest, AFailedLoadGivesNothingAndIsNotRetriedUntilUnloadAll)
{
    // Starts with a GIF signature, so the provider does deliver bytes and it is the decoding that
    // fails. For "missing" there is nothing to deliver.
    images_->Set(L"garbage", Bytes("GIF89a but not really an image at all"));
    const wchar_t* const ids[] = {L"missing", L"garbage", L"file:#bad"};
    // Held throughout: an entry remembers its failure while it is referenced.
    BitmapRef held[3];
    for (int i = 0; i < 3; ++i) {
        const wchar_t* id = ids[i];
        SCOPED_TRACE(id);
        BitmapRef& bitmap = held[i];
        // Load succeeds even for an image that cannot be had; the failure shows only as a null
        // handle and a size of 0 x 0.
        ASSERT_TRUE(bitmap.Load(id));
        DibCanvas canvas(6, 6, 32);
        // Every getter and both ways of drawing are repeated, because each of them could start
        // another load. The request counts after the loop show that none did.
        for (int attempt = 0; attempt < 3; ++attempt) {
            EXPECT_EQ(nullptr, bitmap.GetHandle());
            EXPECT_EQ(0, bitmap.GetSize().cx);
            EXPECT_EQ(0, bitmap.GetSize().cy);
            EXPECT_FALSE(bitmap.HasAlpha());
            EXPECT_EQ(1, bitmap.GetFrameCount());
            bitmap.Draw(canvas.Dc(), 0, 0, 6, 6, 0, 0, 4, 4, kStretchStretch, kStretchTile, 255);
            bitmap.DrawWhole(canvas.Dc(), 0, 0, 6, 6, kStretchCenter, kStretchCenter, 255);
        }
        EXPECT_TRUE(IsUntouched(canvas, 6, 6));
    }
    EXPECT_EQ(1, images_->Asked(L"missing"));
    EXPECT_EQ(1, images_->Asked(L"garbage"));

    // The image appears, but the failure stands until the next settings change.
    BitmapRef missing;
    missing.Load(L"missing");
    // Being the same entry, the new reference takes over the remembered failure as well.
    EXPECT_EQ(held[0].GetEntry(), missing.GetEntry());
    images_->Set(L"missing", MakeGif(2, 2, Solid(2, 2, kBlue)));
    EXPECT_EQ(nullptr, missing.GetHandle());
    EXPECT_EQ(1, images_->Asked(L"missing"));
    // Forgets the failure along with the decoded bitmaps, so the next GetHandle asks the provider
    // a second time and finds the image.
    UnloadAllBitmaps();
    ASSERT_NE(nullptr, missing.GetHandle());
    EXPECT_EQ(2, images_->Asked(L"missing"));
    EXPECT_EQ(kBlue, BitmapPixel(missing.GetHandle(), 1, 1).color);
}

TEST_F(BitmapCacheTest, ASettingsChangeDecodesCachedBitmapsAgainOnNextUse)
{
    images_->Set(L"pic", MakeGif(2, 2, Solid(2, 2, kRed)));
    BitmapRef cached;
    cached.Load(L"pic");
    ASSERT_NE(nullptr, cached.GetHandle());
    EXPECT_EQ(1, images_->Asked(L"pic"));

    images_->Set(L"pic", MakeGif(2, 2, Solid(2, 2, kBlue)));
    // SendMessageW returns only after the window has handled the message, so no message loop is
    // needed before looking at the result.
    SendMessageW(GetSettingsWatcherWindow(), WM_SETTINGCHANGE, 0, 0);
    // The reference was not loaded again. Its entry stayed in place and fetches the image anew
    // when the handle is asked for.
    ASSERT_NE(nullptr, cached.GetHandle());
    EXPECT_EQ(2, images_->Asked(L"pic"));
    EXPECT_EQ(kBlue, BitmapPixel(cached.GetHandle(), 1, 1).color);
}

TEST_F(BitmapCacheTest, UnloadAllDecodesAgainOnNextUseButKeepsBitmapsMadeFromBytes)
{
    images_->Set(L"pic", MakeGif(2, 2, Solid(2, 2, kRed)));
    BitmapRef cached;
    cached.Load(L"pic");
    ASSERT_NE(nullptr, cached.GetHandle());
    BitmapRef fromBytes;
    const Bytes png = MakePng(1, 1, {Rgba {kBlue, 255}});
    ASSERT_TRUE(fromBytes.LoadFromData(png.data(), static_cast<int32_t>(png.size())));
    HBITMAP bytesHandle = fromBytes.GetHandle();
    ASSERT_NE(nullptr, bytesHandle);
    // Counts both bitmaps, the one from the cache and the one from bytes.
    const int32_t live = GetLiveDecodedBitmapCount();

    images_->Set(L"pic", MakeGif(2, 2, Solid(2, 2, kBlue)));
    UnloadAllBitmaps();
    // Only the cached bitmap is dropped, and at once. The one made from bytes has no id to load it
    // from again, so it has to survive with the same handle.
    EXPECT_EQ(live - 1, GetLiveDecodedBitmapCount());
    EXPECT_EQ(bytesHandle, fromBytes.GetHandle());
    EXPECT_EQ(kBlue, BitmapPixel(bytesHandle, 0, 0).color);

    // Decoded again from what the resource holds now.
    ASSERT_NE(nullptr, cached.GetHandle());
    EXPECT_EQ(2, images_->Asked(L"pic"));
    EXPECT_EQ(kBlue, BitmapPixel(cached.GetHandle(), 0, 0).color);
    EXPECT_EQ(live, GetLiveDecodedBitmapCount());
}

TEST_F(BitmapCacheTest, BitmapsMadeFromBytesAreDecodedAtOnceAndNeverShared)
{
    const Bytes gif = MakeGif(3, 1, {kRed, kBlue, kRed});
    const int32_t entries = GetBitmapCache().GetEntryCount();
    const int32_t live = GetLiveDecodedBitmapCount();
    BitmapRef a;
    BitmapRef b;
    ASSERT_TRUE(a.LoadFromData(gif.data(), static_cast<int32_t>(gif.size())));
    ASSERT_TRUE(b.LoadFromData(gif.data(), static_cast<int32_t>(gif.size())));
    // Counted before any handle is asked for, which shows that the decoding happens inside
    // LoadFromData. Equal bytes still give two bitmaps, and neither takes a cache entry.
    EXPECT_EQ(live + 2, GetLiveDecodedBitmapCount());
    EXPECT_NE(a.GetHandle(), b.GetHandle());
    EXPECT_EQ(entries, GetBitmapCache().GetEntryCount());
    EXPECT_EQ(kBlue, BitmapPixel(a.GetHandle(), 1, 0).color);
    EXPECT_EQ(3, a.GetSize().cx);

    // A valid PNG signature with no usable chunks after it. As with Load, the call succeeds and
    // the handle stays null; the same goes for no data at all.
    const char junk[] = "\x89PNG\r\n\x1a\n truncated";
    BitmapRef bad;
    ASSERT_TRUE(bad.LoadFromData(junk, static_cast<int32_t>(sizeof(junk))));
    EXPECT_EQ(nullptr, bad.GetHandle());
    EXPECT_EQ(0, bad.GetSize().cx);
    ASSERT_TRUE(bad.LoadFromData(nullptr, 0));
    EXPECT_EQ(nullptr, bad.GetHandle());

    a.Release();
    b.Release();
    // Back at the starting count although bad is still held, since its failed loads left no
    // decoded bitmap behind.
    EXPECT_EQ(live, GetLiveDecodedBitmapCount());
}

TEST_F(BitmapCacheTest, CopiesAndMovesCountTheirReferences)
{
    images_->Set(L"pic", MakeGif(1, 1, {kRed}));
    const int32_t entries = GetBitmapCache().GetEntryCount();
    BitmapRef original;
    original.Load(L"pic");
    // A plain pointer that adds no reference. It may be used only while original or one of its
    // copies holds the entry.
    CachedBitmap* entry = original.GetEntry();
    {
        BitmapRef copy(original);
        EXPECT_EQ(entry, copy.GetEntry());
        EXPECT_EQ(2, entry->GetReferenceCount());
        BitmapRef assigned;
        assigned = copy;
        EXPECT_EQ(3, entry->GetReferenceCount());
        // Assigning a reference to itself must neither add a count nor lose one.
        assigned = assigned;
        EXPECT_EQ(3, entry->GetReferenceCount());
        // Moving hands the reference over: assigned becomes empty and the count stays at 3.
        // Overwriting moved with an empty reference then brings it to 2, and the end of the block
        // releases copy, leaving 1.
        BitmapRef moved(std::move(assigned));
        EXPECT_TRUE(assigned.IsEmpty());
        EXPECT_EQ(3, entry->GetReferenceCount());
        moved = BitmapRef();
        EXPECT_EQ(2, entry->GetReferenceCount());
    }
    EXPECT_EQ(1, entry->GetReferenceCount());
    // Loading another id lets go of the first.
    original.Load(L"other");
    // Just one entry more than at the start: "other" came in and "pic" went out. An id without an
    // image still gets an entry.
    EXPECT_EQ(entries + 1, GetBitmapCache().GetEntryCount());
    original.Release();
    EXPECT_EQ(entries, GetBitmapCache().GetEntryCount());
}

TEST_F(BitmapCacheTest, GdiObjectsAreBackAtTheirCountAfterLoadAndReleaseCycles)
{
    images_->Set(L"opaque", MakeGif(4, 3, Solid(4, 3, kRed)));
    images_->Set(L"alpha", MakePng(3, 3, std::vector<Rgba>(9, Rgba {kBlue, 128})));
    const Bytes gif = MakeGif(2, 2, Solid(2, 2, kBlue));
    DibCanvas canvas(16, 16, 32);
    // One round through every kind of bitmap: opaque with options, with alpha and an option,
    // missing, and made from bytes. Each is drawn in all four stretch modes at opacity 200, so
    // that blending is needed as well.
    auto cycle = [&] {
        BitmapRef a;
        BitmapRef b;
        BitmapRef c;
        BitmapRef d;
        a.Load(L"opaque?TintColor=#00FF00,FlipHorizontal=true");
        b.Load(L"alpha?Lighten=20");
        c.Load(L"missing");
        d.LoadFromData(gif.data(), static_cast<int32_t>(gif.size()));
        const StretchMode modes[] = {kStretchCenter, kStretchStretch, kStretchTile, kStretchNineGrid};
        for (StretchMode mode : modes) {
            for (const BitmapRef* bitmap : {&a, &b, &c, &d})
                bitmap->DrawWhole(canvas.Dc(), 1, 1, 14, 14, mode, mode, 200);
        }
        // Decoding a and b again after the unload covers the case of an entry that gets a second
        // bitmap. The references release everything when the lambda returns.
        UnloadAllBitmaps();
        a.GetHandle();
        b.GetHandle();
    };
    cycle();  // first-use objects (stock objects, the cache) settle here
    // Taken after the warm-up round; before it, objects that are created once and kept would look
    // like leaks.
    const DWORD gdiObjects = tesk_test::CountGdiObjects();
    {
        // The count sees a single object come and go.
        GdiObject probe;
        ASSERT_TRUE(probe.CreateSolidBrush(kRed));
        ASSERT_EQ(gdiObjects + 1, tesk_test::CountGdiObjects());
    }
    const int32_t live = GetLiveDecodedBitmapCount();
    const int32_t dibs = GetLiveDibSectionCount();
    // Repeated so that even one object lost per round adds up to 50.
    for (int i = 0; i < 50; ++i)
        cycle();
    EXPECT_EQ(gdiObjects, tesk_test::CountGdiObjects());
    EXPECT_EQ(live, GetLiveDecodedBitmapCount());
    EXPECT_EQ(dibs, GetLiveDibSectionCount());
}

TEST_F(BitmapCacheTest, ShutdownDeletesTheBitmapsOfReferencesStillHeld)
{
    images_->Set(L"pic", MakeGif(2, 2, Solid(2, 2, kRed)));
    const int32_t live = GetLiveDecodedBitmapCount();
    BitmapRef held;
    held.Load(L"pic");
    HBITMAP handle = held.GetHandle();
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(live + 1, GetLiveDecodedBitmapCount());

    // The provider goes before the framework does, while the bitmap decoded from its image is
    // still held.
    images_.reset();
    TeskApplication::Shutdown();
    EXPECT_EQ(live, GetLiveDecodedBitmapCount());
    // GetObjectType returns 0 for a handle that no longer names a GDI object, so the bitmap was
    // really deleted and not just dropped from the count.
    EXPECT_EQ(0u, GetObjectType(handle));
    // The holder outlived the framework: letting go must still be safe.
    held.Release();
    EXPECT_TRUE(held.IsEmpty());

    // Started again, the framework must come up with an empty cache, with nothing left over from
    // the entry that was held across the shutdown.
    ASSERT_TRUE(TeskApplication::Initialize(false));
    EXPECT_EQ(0, GetBitmapCache().GetEntryCount());
}

}  // namespace
}  // namespace tesk
