/*
 * Shares GDI fonts between users with equal descriptions. A FontRef acquires a counted entry from
 * the process-wide cache; when its last use is released, the entry moves from the live list to a
 * small ring, from which a later request can take it back. An entry is in one of the two places,
 * never both, and that place owns it. HFONTs are made when first asked for and can be dropped at
 * any time without disturbing the entries, so callers should fetch the handle again and not store
 * it.
 */
#include "tesk/core/graphics/FontCache.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/core/graphics/DrawingPrimitives.h"
#include "tesk/core/graphics/ScreenMetrics.h"
#include "tesk/core/graphics/TextStyle.h"
#include "tesk/core/runtime/TeskGlobalObject.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace tesk {

namespace {

TeskGlobalObject<FontCache> g_fontCache;
// Counts handles made by CachedFont::GetHandle; a font obtained directly from CreateHFont is not
// included.
int32_t g_liveHFonts = 0;

// GDI draws no font taller than this; larger requests from markup are limited.
constexpr double kMaximumFontHeight = 16384.0;

}  // namespace

bool FontDescription::Equals(const FontDescription& other) const
{
    return StrEquals(face.CStr(), other.face.CStr()) && size == other.size && weight == other.weight &&
        italic == other.italic && underline == other.underline;
}

int32_t FontHeightFromPoints(float points, int32_t dpi)
{
    // 9 points at 96 dpi give 12 + 0.5, cut to 12. The result is negated at the end because GDI
    // reads a negative lfHeight as character height, without the internal leading.
    double height = std::trunc(static_cast<double>(points) * dpi / 72.0 + 0.5);
    // NaN has to go before the limits and the cast, since converting it to an integer is
    // undefined.
    if (std::isnan(height))
        height = 0.0;
    height = std::min(std::max(height, -kMaximumFontHeight), kMaximumFontHeight);
    return -static_cast<int32_t>(height);
}

HFONT FontDescription::CreateHFont() const
{
    LOGFONTW font {};
    StrCopyBounded(font.lfFaceName, face.CStr(), LF_FACESIZE);
    const int32_t dpi = IsDpiScalingOn() ? GetEffectiveDpi() : USER_DEFAULT_SCREEN_DPI;
    font.lfHeight = FontHeightFromPoints(size, dpi);
    font.lfWeight = weight;
    font.lfItalic = italic ? TRUE : FALSE;
    font.lfUnderline = underline ? TRUE : FALSE;
    font.lfQuality = IsLowColorDisplay() ? NONANTIALIASED_QUALITY : DEFAULT_QUALITY;
    return CreateFontIndirectW(&font);
}

// After DeleteHandle the next call builds the font anew, with the DPI and display depth of that
// moment.
HFONT CachedFont::GetHandle()
{
    if (!handle_) {
        handle_.reset(description_.CreateHFont());
        if (handle_)
            ++g_liveHFonts;
    }
    return static_cast<HFONT>(handle_.get());
}

void CachedFont::DeleteHandle()
{
    if (!handle_)
        return;
    handle_.reset();
    --g_liveHFonts;
}

FontCache::~FontCache()
{
    for (CachedFont*& font : ring_) {
        delete font;
        font = nullptr;
    }
    // No entry is deleted twice, because Acquire and Release keep the ring and the live list
    // disjoint.
    for (int32_t i = 0; i < live_.GetCount(); ++i)
        delete static_cast<CachedFont*>(live_.At(i));
    live_.FreeStorage();
}

FontCache& FontCache::Get()
{
    return g_fontCache.Get();
}

CachedFont* FontCache::Acquire(const FontDescription& description)
{
    for (int32_t i = 0; i < live_.GetCount(); ++i) {
        auto* font = static_cast<CachedFont*>(live_.At(i));
        if (font->description_.Equals(description)) {
            ++font->useCount_;
            return font;
        }
    }
    for (CachedFont*& slot : ring_) {
        if (slot && slot->description_.Equals(description)) {
            CachedFont* font = slot;
            // Appended before the slot is emptied, so that on failure the ring still owns the
            // font.
            if (!live_.Append(font))
                return nullptr;  // stays in its slot
            slot = nullptr;
            font->useCount_ = 1;
            return font;
        }
    }
    auto* font = new (std::nothrow) CachedFont;
    if (!font)
        return nullptr;
    font->description_.size = description.size;
    font->description_.weight = description.weight;
    font->description_.italic = description.italic;
    font->description_.underline = description.underline;
    // The two steps that can fail come last. On failure the entry is not in the live list, so it
    // can simply be deleted.
    if (!font->description_.face.Assign(description.face) || !live_.Append(font)) {
        delete font;
        return nullptr;
    }
    font->useCount_ = 1;
    return font;
}

void FontCache::Release(CachedFont* font)
{
    // Found by address before it is touched: a reference that outlived a
    // clean-up of the cache must not reach a deleted entry.
    const int32_t index = font ? live_.IndexOf(font) : -1;
    if (index < 0)
        return;
    if (--font->useCount_ > 0)
        return;
    // From here the ring takes over ownership. The entry keeps its HFONT, so taking it back from
    // the ring costs no new GDI font.
    live_.RemoveAt(index);
    for (int32_t slot = 0; slot < kRingSize; ++slot) {
        if (!ring_[slot]) {
            ring_[slot] = font;
            ringPosition_ = slot;
            return;
        }
    }
    // Advances past the slot filled last. After four releases into an empty ring the position is
    // 3, so the fifth goes to (3 + 1) % 4 = 0 and replaces the oldest entry, whose destructor
    // deletes its HFONT.
    ringPosition_ = (ringPosition_ + 1) % kRingSize;
    delete ring_[ringPosition_];
    ring_[ringPosition_] = font;
}

void FontCache::DeleteAllHFonts()
{
    for (int32_t i = 0; i < live_.GetCount(); ++i)
        static_cast<CachedFont*>(live_.At(i))->DeleteHandle();
    for (CachedFont* font : ring_) {
        if (font)
            font->DeleteHandle();
    }
}

CachedFont* FontCache::GetRingSlot(int32_t slot) const
{
    return slot >= 0 && slot < kRingSize ? ring_[slot] : nullptr;
}

int32_t GetLiveHFontCount()
{
    return g_liveHFonts;
}

bool FontRef::Assign(const wchar_t* face, float size, bool italic, int32_t weight, bool underline)
{
    // The old font is let go first. If the new description equals it, Acquire finds the same entry
    // again, live or in the ring, with its handle intact.
    Release();
    FontDescription description;
    if (!description.face.Assign(face))
        return false;
    description.size = size;
    description.weight = weight;
    description.italic = italic;
    description.underline = underline;
    font_ = FontCache::Get().Acquire(description);
    return font_ != nullptr;
}

bool FontRef::AssignSpec(const FontSpec& font)
{
    return Assign(font.face, font.size, font.italic, font.weight, font.underline);
}

HFONT FontRef::GetHandle() const
{
    return font_ ? font_->GetHandle() : nullptr;
}

void FontRef::Release()
{
    if (!font_)
        return;
    CachedFont* font = font_;
    font_ = nullptr;
    // Get builds the cache on first use, so this check keeps a late release from creating one just
    // to look for the font.
    if (g_fontCache.IsConstructed())
        FontCache::Get().Release(font);
}

}  // namespace tesk
