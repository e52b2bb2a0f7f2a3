/*
 * Converts colour text to ColorValue numbers and back, and resolves those numbers to COLORREFs for
 * drawing. Parsing tries "#rrggbb", then the built-in table, then the named-colour list, so a
 * listed name spelled exactly like a built-in one is shadowed by it. Resolving goes by the range
 * the number falls in: literals carry their own channels, system and theme colours come from the
 * caches, and references are looked up in the shared list at the moment of the call. A reference
 * therefore follows later changes to its entry, while a blend gives a plain literal that no longer
 * does.
 */
#include "tesk/core/graphics/ColorValue.h"

#include "tesk/base/NameValueTable.h"
#include "tesk/base/TextFunctions.h"
#include "tesk/core/graphics/ColorCaches.h"
#include "tesk/core/graphics/ColorResourceList.h"

#include <algorithm>

namespace tesk {

namespace {

// Table order matters: GetName gives the first name of a value.
const NameValueEntry kBuiltInColors[] = {
    {L"Transparent", ColorValue::kTransparent},
    {L"SysScrollBar", -1},
    {L"SysBackground", -2},
    {L"SysActiveCaption", -3},
    {L"SysInactiveCaption", -4},
    {L"SysMenu", -5},
    {L"SysWindow", -6},
    {L"SysWindowFrame", -7},
    {L"SysMenuText", -8},
    {L"SysWindowText", -9},
    {L"SysCaptionText", -10},
    {L"SysActiveBorder", -11},
    {L"SysInactiveBorder", -12},
    {L"SysAppWorkspace", -13},
    {L"SysHighlight", -14},
    {L"SysHighlightText", -15},
    {L"SysBtnFace", -16},
    {L"SysBtnShadow", -17},
    {L"SysGrayText", -18},
    {L"SysBtnText", -19},
    {L"SysInactiveCaptionText", -20},
    {L"SysBtnHighlight", -21},
    {L"Sys3dDarkShadow", -22},
    {L"Sys3dLight", -23},
    {L"SysInfoText", -24},
    {L"SysInfoBk", -25},
    {L"ThemeEditActiveBorder", -26},
    {L"ThemeEditInactiveBorder", -27},
    {L"ThemeDropDownActiveBorder", -28},
    {L"ThemeDropDownInactiveBorder", -29},
    {L"ThemeSliderTickMark", -30},
    {L"White", 0xFFFFFF},
    {L"LightGray", 0xD3D3D3},
    {L"Gray", 0x808080},
    {L"DarkGray", 0xA9A9A9},
    {L"Black", 0},
    {L"Red", 0xFF},
    {L"Green", 0xFF00},
    {L"Blue", 0xFF0000},
    {L"Yellow", 0xFFFF},
    {L"Cyan", 0xFFFF00},
    {L"Magenta", 0xFF00FF},
    {L"Orange", 0xA5FF},
    {L"Brown", 0x2A2AA5},
    {L"Purple", 0x800080},
};
constexpr int32_t kBuiltInColorCount = sizeof(kBuiltInColors) / sizeof(kBuiltInColors[0]);
static_assert(kBuiltInColorCount == 45, "45 built-in colour names");

int HexDigitValue(wchar_t unit)
{
    if (unit >= L'0' && unit <= L'9')
        return unit - L'0';
    if (unit >= L'a' && unit <= L'f')
        return unit - L'a' + 10;
    if (unit >= L'A' && unit <= L'F')
        return unit - L'A' + 10;
    return -1;
}

// Literal channels of a value for mixing: Transparent counts as black.
COLORREF ResolveForMixing(ColorValue value)
{
    return value.IsTransparent() ? 0 : StripColorFlags(value.ToColorRef());
}

}  // namespace

ColorValue ColorValue::Parse(const wchar_t* text, bool& ok)
{
    return ParseColor(text, ok);
}

COLORREF ColorValue::ToColorRef() const
{
    // Transparent has no COLORREF of its own and comes out as black with the palette flag. Callers
    // that must draw nothing have to ask IsTransparent first.
    if (value_ == kTransparent)
        return kPaletteRelative;
    if (IsLiteral())
        return static_cast<COLORREF>(value_) | kPaletteRelative;
    // Maps -1 to index 0 and -25 to index 24.
    if (IsSystemColor())
        return GetCachedSysColor(-value_ - 1);
    // kFirstThemeColor is negative, so this subtracts 26: -26 gives theme colour 0 and -30 gives
    // 4.
    if (IsThemeColor())
        return GetCachedThemeColor(-value_ + kFirstThemeColor);
    const int32_t index = GetResourceIndex();
    if (index < 0)
        return kPaletteRelative;
    // A stored value that is itself a reference is taken as it stands: chains of
    // named colours are not followed (nothing creates them).
    const ColorValue stored = GetColorResourceList().At(index)->value;
    if (stored.value_ == kTransparent)
        return kPaletteRelative;
    return static_cast<COLORREF>(stored.value_) | kPaletteRelative;
}

bool ColorValue::IsTransparent() const
{
    if (value_ == kTransparent)
        return true;
    const int32_t index = GetResourceIndex();
    return index >= 0 && GetColorResourceList().At(index)->value.value_ == kTransparent;
}

// The count is checked on every call because the list can be cleared while ColorValues still refer
// to it. Such a stale reference gives -1, and ToColorRef then resolves it to black.
int32_t ColorValue::GetResourceIndex() const
{
    if (!IsNamedColor())
        return -1;
    // For example, -33 gives -31 + 33 = 2, which is valid once the list holds at least three
    // entries.
    const int32_t index = kFirstNamedColor - value_;
    return index < GetColorResourceList().GetCount() ? index : -1;
}

// For a named colour the text belongs to the list entry, so copy it if it must outlive a change to
// the list.
const wchar_t* ColorValue::GetName() const
{
    const int32_t index = GetResourceIndex();
    if (index >= 0)
        return GetColorResourceList().At(index)->name.CStr();
    return LookupNameByValue(value_, kBuiltInColors, kBuiltInColorCount);
}

ColorValue ParseColor(const wchar_t* text, bool& ok)
{
    ok = false;
    if (StrIsEmpty(text))
        return ColorValue::Transparent();
    // CLR_INVALID cannot collide with a parsed colour: RGB leaves the top byte zero, so even
    // "#FFFFFF" gives 0x00FFFFFF.
    const COLORREF hex = ParseHexColor(text);
    if (hex != CLR_INVALID) {
        ok = true;
        return ColorValue(static_cast<int32_t>(hex));
    }
    bool found = false;
    const int32_t builtIn = LookupValueByName(text, kBuiltInColors, kBuiltInColorCount, found);
    if (found) {
        ok = true;
        return ColorValue(builtIn);
    }
    // The result is a reference and not the entry's present value: entry 2 becomes -33, and a
    // later Set under the same name shows through it.
    const int32_t named = GetColorResourceList().Find(text);
    if (named >= 0) {
        ok = true;
        return ColorValue(ColorValue::kFirstNamedColor - named);
    }
    return ColorValue(0xFFFFFF);
}

bool FormatColor(ColorValue value, WideString& out)
{
    const wchar_t* name = value.GetName();
    if (!StrIsEmpty(name))
        return out.Assign(name);
    // Reached when no name fits, so 0x0000FF is written as "Red" but 0x0000FE as "#FE0000". A
    // reference past the end of the list is written as "#000000".
    const COLORREF color = value.ToColorRef();
    return out.Format(L"#%1!.2X!%2!.2X!%3!.2X!", static_cast<unsigned>(GetRValue(color)),
        static_cast<unsigned>(GetGValue(color)), static_cast<unsigned>(GetBValue(color)));
}

ColorValue BlendColors(ColorValue a, ColorValue b, int32_t weight)
{
    // With the weight in 0..255 both factors in mix stay non-negative, so each channel lands in
    // 0..255 and the cast to BYTE loses nothing.
    weight = std::min(std::max(weight, 0), 255);
    const COLORREF first = ResolveForMixing(a);
    const COLORREF second = ResolveForMixing(b);
    // Weight 255 gives x exactly and weight 0 gives y. At 128, mixing 255 with 0 gives 255 * 128 /
    // 255 = 128.
    const auto mix = [weight](int x, int y) { return static_cast<BYTE>((x * weight + y * (255 - weight)) / 255); };
    return ColorValue::FromRgb(mix(GetRValue(first), GetRValue(second)), mix(GetGValue(first), GetGValue(second)),
        mix(GetBValue(first), GetBValue(second)));
}

COLORREF ParseHexColor(const wchar_t* text)
{
    // Counting up to 8 is enough to tell exactly seven characters from a longer text.
    if (StrLengthBounded(text, 8) != 7 || text[0] != L'#')
        return CLR_INVALID;
    int channels[3];
    // Channel i takes the digits at 1 + 2i and 2 + 2i. "#FF8000" gives 255, 128 and 0, which RGB
    // packs as 0x000080FF with red in the low byte.
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigitValue(text[1 + 2 * i]);
        const int low = HexDigitValue(text[2 + 2 * i]);
        if (high < 0 || low < 0)
            return CLR_INVALID;
        channels[i] = high * 16 + low;
    }
    return RGB(channels[0], channels[1], channels[2]);
}

}  // namespace tesk
