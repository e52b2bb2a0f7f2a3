/*
 * Finds or creates bitmap entries by id text and decodes their images when first asked for.
 * Acquire hands out an entry that is still unloaded; its getters go through GetHandle, which runs
 * Load and TakeDecoded once. Unload returns an entry to that first state, so a settings change
 * costs a new decode but leaves holders' pointers valid. The list does not count as a reference:
 * the last Release takes the entry out and deletes it.
 */
#include "tesk/core/graphics/BitmapCache.h"

#include "tesk/core/graphics/DecodeImage.h"
#include "tesk/core/graphics/ImageEffects.h"
#include "tesk/core/runtime/ResourceData.h"
#include "tesk/core/runtime/ResourceLocation.h"
#include "tesk/core/runtime/TeskGlobalObject.h"

#include <new>

namespace tesk {

namespace {

TeskGlobalObject<BitmapCache> g_bitmapCache;
// Raised in TakeDecoded and lowered in Unload, in both cases just where a bitmap really appears or
// goes.
int32_t g_liveDecodedBitmaps = 0;

}  // namespace

CachedBitmap* CachedBitmap::Create(const wchar_t* id)
{
    auto* entry = new (std::nothrow) CachedBitmap();
    if (!entry)
        return nullptr;
    if (id && *id && !entry->resourceId_.Assign(id)) {
        delete entry;
        return nullptr;
    }
    return entry;
}

CachedBitmap::~CachedBitmap()
{
    Unload();
}

HBITMAP CachedBitmap::GetHandle()
{
    if (!bitmap_ && !loadAttempted_)
        Load();
    return static_cast<HBITMAP>(bitmap_.get());
}

SIZE CachedBitmap::GetSize()
{
    BITMAP info {};
    HBITMAP bitmap = GetHandle();
    if (!bitmap || GetObjectW(bitmap, sizeof(info), &info) == 0)
        return SIZE {0, 0};
    // A negative height is turned positive: -32 is reported as 32.
    return SIZE {info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

bool CachedBitmap::HasAlpha()
{
    // Called for its side effect: hasAlpha_ holds its default until the image has been decoded.
    GetHandle();
    return hasAlpha_;
}

int32_t CachedBitmap::GetFrameCount()
{
    GetHandle();
    return frameCount_;
}

int32_t CachedBitmap::GetFrameTime()
{
    GetHandle();
    return frameTime_;
}

void CachedBitmap::Load()
{
    // Set first: a resource that is missing or unreadable is not looked for
    // again at every paint, only after the next settings change.
    loadAttempted_ = true;
    const ResourceLocation location(resourceId_.CStr());
    const ResourceData data(location, kImageResourceType);
    if (!data.GetData())
        return;
    TakeDecoded(data.GetData(), data.GetSize());
    // Done on each load, after decoding, so that the options in the id are applied again following
    // an Unload.
    if (bitmap_)
        ApplyImageOptions(static_cast<HBITMAP>(bitmap_.get()), location);
}

void CachedBitmap::LoadFromData(const void* bytes, int32_t length)
{
    Unload();
    // Has to follow Unload, which clears the flag. Left false after a failed decode, it would send
    // GetHandle to Load, and this entry may have no resource id to load from.
    loadAttempted_ = true;
    TakeDecoded(bytes, length);
}

// Expects an entry without a bitmap, as both callers ensure; replacing one here would count it
// twice. When decoding fails, the alpha and frame fields keep their defaults.
void CachedBitmap::TakeDecoded(const void* bytes, int32_t length)
{
    DecodedImage image = DecodeImage(bytes, length);
    if (!image.bitmap)
        return;
    bitmap_ = std::move(image.bitmap);
    ++g_liveDecodedBitmaps;
    hasAlpha_ = image.hasAlpha;
    frameCount_ = image.frameCount;
    frameTime_ = image.frameTime;
}

void CachedBitmap::Unload()
{
    loadAttempted_ = false;
    // Without a bitmap there is nothing to count down, so repeated calls do no harm.
    if (!bitmap_)
        return;
    bitmap_.reset();
    --g_liveDecodedBitmaps;
    hasAlpha_ = false;
    frameCount_ = 1;
    frameTime_ = 0;
}

BitmapCache::~BitmapCache()
{
    // Holders may outlive the framework (an element deleted after shutdown):
    // deleting their entries here would leave them pointing at freed memory.
    for (int32_t i = 0; i < entries_.GetCount(); ++i)
        static_cast<CachedBitmap*>(entries_.At(i))->Unload();
    entries_.FreeStorage();
}

CachedBitmap* BitmapCache::Acquire(const wchar_t* id)
{
    // Null and empty text share one entry, as the comparison below sees them as the same id.
    const wchar_t* text = id ? id : L"";
    for (int32_t i = 0; i < entries_.GetCount(); ++i) {
        auto* entry = static_cast<CachedBitmap*>(entries_.At(i));
        if (wcscmp(entry->GetResourceId().CStr(), text) == 0) {
            entry->AddReference();
            return entry;
        }
    }
    CachedBitmap* entry = CachedBitmap::Create(text);
    if (!entry)
        return nullptr;
    // The reference Create gave the entry passes to the caller. An entry that could not be listed
    // is deleted, since later lookups would not find it.
    if (!entries_.Append(entry)) {
        delete entry;
        return nullptr;
    }
    return entry;
}

CachedBitmap* BitmapCache::AddFromData(const void* bytes, int32_t length)
{
    CachedBitmap* entry = CachedBitmap::Create(nullptr);
    if (entry)
        entry->LoadFromData(bytes, length);
    return entry;
}

void BitmapCache::Release(CachedBitmap* entry)
{
    // Null is accepted, so an empty BitmapRef can release without a test of its own.
    if (!entry || entry->ReleaseReference() > 0)
        return;
    // After shutdown the entry is in no list; a new cache is not built just for this.
    if (g_bitmapCache.IsConstructed())
        g_bitmapCache.Get().entries_.Remove(entry);
    delete entry;
}

void BitmapCache::UnloadAll()
{
    for (int32_t i = 0; i < entries_.GetCount(); ++i)
        static_cast<CachedBitmap*>(entries_.At(i))->Unload();
}

BitmapCache& GetBitmapCache()
{
    return g_bitmapCache.Get();
}

void UnloadAllBitmaps()
{
    if (g_bitmapCache.IsConstructed())
        g_bitmapCache.Get().UnloadAll();
}

int32_t GetLiveDecodedBitmapCount()
{
    return g_liveDecodedBitmaps;
}

}  // namespace tesk
