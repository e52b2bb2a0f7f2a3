#pragma once

// A shared handle to a cached bitmap (BitmapCache.h): elements hold one by
// value. Copies share the bitmap and count as references of their own.

#include <windows.h>

#include <cstdint>

namespace tesk {

class CachedBitmap;

// Per axis: how the source fills the destination.
enum StretchMode : int32_t {
    kStretchCenter = 0,    // one copy, centred, cut at the destination's edge
    kStretchStretch = 1,   // scaled up to the destination; never scaled down
    kStretchTile = 2,      // repeated from the destination's start
    kStretchNineGrid = 3,  // ends unscaled, the middle column or row stretched
};

class BitmapRef {
public:
    BitmapRef() noexcept = default;
    BitmapRef(const BitmapRef& other) noexcept;
    BitmapRef& operator=(const BitmapRef& other) noexcept;
    BitmapRef(BitmapRef&& other) noexcept;
    BitmapRef& operator=(BitmapRef&& other) noexcept;
    ~BitmapRef() { Release(); }

    // The shared bitmap of this resource id text (options included), loaded
    // on first use. False (and empty) only without memory: an id that names
    // nothing readable gives a bitmap of size 0 x 0.
    bool Load(const wchar_t* id);
    // A bitmap of its own decoded now from GIF or PNG bytes; false (and empty) without memory.
    bool LoadFromData(const void* bytes, int32_t length);
    void Release();

    bool IsEmpty() const { return entry_ == nullptr; }
    // Null when empty or when the bitmap cannot be loaded.
    HBITMAP GetHandle() const;
    // 0 x 0 when empty or when the bitmap cannot be loaded.
    SIZE GetSize() const;
    // 32 bpp, premultiplied, drawn with per-pixel alpha.
    bool HasAlpha() const;
    // 1 when empty.
    int32_t GetFrameCount() const;
    // Milliseconds per frame; 0 when empty.
    int32_t GetFrameTime() const;

    // The source rectangle into the destination rectangle, in the stretch
    // mode of each axis, with constant alpha 0..255. Nothing for an empty
    // destination or when there is no bitmap.
    void Draw(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t sourceX, int32_t sourceY,
        int32_t sourceWidth, int32_t sourceHeight, StretchMode horizontal, StretchMode vertical, BYTE alpha) const;
    // Draw with the whole bitmap as source.
    void DrawWhole(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, StretchMode horizontal,
        StretchMode vertical, BYTE alpha) const;

    CachedBitmap* GetEntry() const { return entry_; }

private:
    CachedBitmap* entry_ = nullptr;
};

static_assert(sizeof(BitmapRef) == sizeof(void*), "one pointer to the cached bitmap");

}  // namespace tesk
