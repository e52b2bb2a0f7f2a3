#pragma once

// Shared GDI fonts: one HFONT per distinct description for the whole process,
// the four most recently released fonts kept for quick reuse, and every handle
// dropped on a settings change so that it is made again.

#include "tesk/base/PointerArray.h"
#include "tesk/base/WideString.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

struct FontSpec;

struct FontDescription {
    WideString face;
    float size = 0.0f;  // points
    int32_t weight = 400;
    bool italic = false;
    bool underline = false;

    // Faces compare exactly (case included), sizes as floats.
    bool Equals(const FontDescription& other) const;
    // The GDI font at 96 dpi (the effective DPI when DPI scaling is on); null
    // when GDI cannot make it.
    HFONT CreateHFont() const;
};

// The LOGFONT height of a size in points: 9 points give -12 at 96 dpi. Sizes
// beyond what GDI can draw are limited instead of overflowing.
int32_t FontHeightFromPoints(float points, int32_t dpi);

class CachedFont {
public:
    CachedFont() noexcept = default;
    CachedFont(const CachedFont&) = delete;
    CachedFont& operator=(const CachedFont&) = delete;
    ~CachedFont() { DeleteHandle(); }

    const FontDescription& GetDescription() const { return description_; }
    int32_t GetUseCount() const { return useCount_; }
    // Made on the first request; a failed creation is tried again next time.
    HFONT GetHandle();
    bool HasHandle() const { return static_cast<bool>(handle_); }
    void DeleteHandle();

private:
    friend class FontCache;

    FontDescription description_;
    int32_t useCount_ = 0;
    win32::UniqueGdiObject handle_;
};

class FontCache {
public:
    static constexpr int32_t kRingSize = 4;

    FontCache() noexcept = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    // Deletes the ring and every live entry with their handles.
    ~FontCache();

    // The process-wide cache, built on first use.
    static FontCache& Get();

    // A font of the description with one more use; null without memory.
    CachedFont* Acquire(const FontDescription& description);
    // One use less; at none the font moves into the ring, whose oldest entry
    // is deleted when all slots are taken. A font this cache does not hold is
    // left alone.
    void Release(CachedFont* font);
    // Every font keeps its entry but loses its HFONT (a settings change).
    void DeleteAllHFonts();
    void ResetFontHandles() { DeleteAllHFonts(); }

    int32_t GetLiveCount() const { return live_.GetCount(); }
    CachedFont* GetRingSlot(int32_t slot) const;

private:
    CachedFont* ring_[kRingSize] = {};
    int32_t ringPosition_ = 0;
    PointerArray live_;  // CachedFont*, owned, use count above 0
};

// HFONTs of the framework alive now (diagnostics).
int32_t GetLiveHFontCount();

// A shared font held by an element; empty (null) until assigned.
class FontRef {
public:
    FontRef() noexcept = default;
    FontRef(const FontRef&) = delete;
    FontRef& operator=(const FontRef&) = delete;
    ~FontRef() { Release(); }

    // Releases the held font, then holds the cache's font of the description
    // (empty without memory). False when it stays empty.
    bool Assign(const wchar_t* face, float size, bool italic, int32_t weight, bool underline);
    bool AssignSpec(const FontSpec& font);
    // Null for an empty reference.
    HFONT GetHandle() const;
    void Release();
    bool IsEmpty() const { return font_ == nullptr; }
    CachedFont* GetCachedFont() const { return font_; }

private:
    CachedFont* font_ = nullptr;
};

}  // namespace tesk
