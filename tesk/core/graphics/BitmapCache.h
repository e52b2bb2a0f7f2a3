#pragma once

// The process-wide cache of decoded bitmaps, shared by their full resource id
// text (options included, case-sensitive). Entries are reference counted by
// BitmapRef, loaded on first use and unloaded on a system settings change so
// that the next use decodes them again with the colours of the moment.

#include "tesk/base/PointerArray.h"
#include "tesk/base/WideString.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

class CachedBitmap {
public:
    // id: the resource id text; null or empty for a bitmap made from bytes.
    // Null without memory. One reference, nothing loaded.
    static CachedBitmap* Create(const wchar_t* id);
    ~CachedBitmap();
    CachedBitmap(const CachedBitmap&) = delete;
    CachedBitmap& operator=(const CachedBitmap&) = delete;

    const WideString& GetResourceId() const { return resourceId_; }

    // Loads on first use. A load that fails is not tried again until Unload:
    // null until then.
    HBITMAP GetHandle();
    // 0 x 0 when nothing could be loaded.
    SIZE GetSize();
    bool HasAlpha();
    int32_t GetFrameCount();
    int32_t GetFrameTime();

    // Decodes now; the entry then counts as loaded whatever the outcome.
    void LoadFromData(const void* bytes, int32_t length);
    // Deletes the bitmap; the next use loads again.
    void Unload();

    int32_t GetReferenceCount() const { return referenceCount_; }
    void AddReference() { ++referenceCount_; }
    // The count left.
    int32_t ReleaseReference() { return --referenceCount_; }

private:
    CachedBitmap() noexcept = default;
    void Load();
    void TakeDecoded(const void* bytes, int32_t length);

    WideString resourceId_;
    bool loadAttempted_ = false;
    bool hasAlpha_ = false;
    int32_t referenceCount_ = 1;
    win32::UniqueGdiObject bitmap_;
    int32_t frameCount_ = 1;
    int32_t frameTime_ = 0;
};

#if defined(_WIN64)
static_assert(sizeof(CachedBitmap) == 32, "id, flags, count, bitmap, frame count and time");
#else
static_assert(sizeof(CachedBitmap) == 24, "id, flags, count, bitmap, frame count and time");
#endif

class BitmapCache {
public:
    BitmapCache() noexcept = default;
    // At framework shutdown: every bitmap is deleted. Entries still held by a
    // BitmapRef stay alive, out of the list, until their last release.
    ~BitmapCache();
    BitmapCache(const BitmapCache&) = delete;
    BitmapCache& operator=(const BitmapCache&) = delete;

    // The entry of exactly this id with one more reference, or a new unloaded
    // one; null without memory.
    CachedBitmap* Acquire(const wchar_t* id);
    // A new entry decoded at once, never shared and not in the list; null without memory.
    static CachedBitmap* AddFromData(const void* bytes, int32_t length);
    // One reference less; the last one deletes the entry.
    static void Release(CachedBitmap* entry);
    // Every listed entry; entries made from bytes keep their bitmaps.
    void UnloadAll();

    int32_t GetEntryCount() const { return entries_.GetCount(); }

private:
    PointerArray entries_;
};

// Built on first use, destroyed by the framework's exit clean-up.
BitmapCache& GetBitmapCache();
// For the system settings watcher: unloads every cached bitmap. Creates no cache.
void UnloadAllBitmaps();
// Bitmaps the cache's entries hold now, loaded or made from bytes (diagnostics).
int32_t GetLiveDecodedBitmapCount();

}  // namespace tesk
