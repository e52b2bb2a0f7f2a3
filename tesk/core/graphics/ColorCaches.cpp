/*
 * Keeps system and theme colours in fixed slots that are filled on demand. A lookup checks the
 * index, reads the colour if its slot still holds kNotRead, and answers from the slot from then
 * on. Theme colours come from a table of theme properties and fall back to the system colour
 * cache.
 */
#include "tesk/core/graphics/ColorCaches.h"

#include "tesk/core/graphics/ThemeHandle.h"
#include "tesk/core/runtime/TeskGlobalObject.h"

#include <vssym32.h>

namespace tesk {

namespace {

// Marks an empty slot. GetSysColor's values have a zero high byte, so none of them can be taken
// for it.
constexpr COLORREF kNotRead = 0xFFFFFFFFu;

template <int32_t N>
struct ColorSlots {
    ColorSlots() noexcept { Reset(); }
    void Reset()
    {
        for (COLORREF& slot : slots)
            slot = kNotRead;
    }
    COLORREF slots[N];
};

using SysColorCache = ColorSlots<25>;
using ThemeColorCache = ColorSlots<5>;

TeskGlobalObject<SysColorCache> g_sysColorCache;
TeskGlobalObject<ThemeColorCache> g_themeColorCache;
ThemeColorWindowSource g_themeColorWindowSource = nullptr;

struct ThemeColorEntry {
    const wchar_t* themeClass;
    int part;
    int state;
    int property;
    int fallbackSysColor;
};

// The row number is the index given to GetCachedThemeColor, so the order matters, and the row
// count has to agree with ThemeColorCache and its range check.
const ThemeColorEntry kThemeColors[] = {
    {L"Edit", 0, 1, TMT_BORDERCOLOR, COLOR_ACTIVEBORDER},
    {L"Edit", 0, 4, TMT_BORDERCOLOR, COLOR_INACTIVEBORDER},
    {L"ComboBox", 0, 1, TMT_BORDERCOLOR, COLOR_ACTIVEBORDER},
    {L"ComboBox", 0, 4, TMT_BORDERCOLOR, COLOR_INACTIVEBORDER},
    {L"TrackBar", 9, 1, TMT_COLOR, COLOR_3DDKSHADOW},
};
static_assert(TMT_BORDERCOLOR == 3801 && TMT_COLOR == 204, "theme colour properties");

COLORREF ReadThemeColor(const ThemeColorEntry& entry)
{
    ThemeHandle theme;
    COLORREF color = 0;
    // Asked for at each read, so a source installed later serves the slots not yet filled; those
    // already filled keep their colour until a reset.
    const HWND window = g_themeColorWindowSource ? g_themeColorWindowSource() : nullptr;
    if (theme.Open(window, entry.themeClass) &&
        SUCCEEDED(theme.GetColor(entry.part, entry.state, entry.property, &color)))
        return color;
    return GetCachedSysColor(entry.fallbackSysColor);
}

}  // namespace

COLORREF GetCachedSysColor(int32_t index)
{
    if (index < 0 || index >= 25)
        return 0;
    COLORREF& slot = g_sysColorCache.Get().slots[index];
    if (slot == kNotRead)
        slot = GetSysColor(index);
    return slot;
}

COLORREF GetCachedThemeColor(int32_t index)
{
    if (index < 0 || index >= 5)
        return 0;
    COLORREF& slot = g_themeColorCache.Get().slots[index];
    if (slot == kNotRead)
        slot = ReadThemeColor(kThemeColors[index]);
    return slot;
}

void ResetColorCaches()
{
    // Both caches are reset together because a theme slot may hold a system colour taken as its
    // fallback.
    g_sysColorCache.Get().Reset();
    g_themeColorCache.Get().Reset();
}

void SetThemeColorWindowSource(ThemeColorWindowSource source)
{
    g_themeColorWindowSource = source;
}

}  // namespace tesk
