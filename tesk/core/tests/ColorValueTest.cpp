/*
 * Checks how colours are parsed, formatted, resolved to a COLORREF, blended and converted to and
 * from HLS. A ColorValue is one signed number: literals are plain COLORREF values, while negative
 * numbers stand for system colours, then theme colours, then entries of the global colour list
 * from -31 downwards. Resolved colours are cached and the list and theme functions are shared by
 * the whole process, so tests reset the caches before relying on them and undo their own changes
 * at the end.
 */
#include "tesk/core/graphics/ColorValue.h"
#include "tesk/core/graphics/ColorCaches.h"
#include "tesk/core/graphics/ColorResourceList.h"
#include "tesk/core/graphics/HlsColor.h"
#include "tesk/core/graphics/ThemeHandle.h"

#include <gtest/gtest.h>

#include <string>

namespace tesk {
namespace {

// Set on resolved literals, transparent and list colours, but not on system or theme colours.
constexpr COLORREF kFlag = ColorValue::kPaletteRelative;

TEST(ColorValue, ParsesHexNamesAndRefusesTheRest)
{
    struct Case {
        const wchar_t* text;
        bool ok;
        int32_t value;
    };
    // Text is red first but a COLORREF keeps red in the low byte, so #ff8000 becomes 0x0080FF. Hex
    // digits may have either case, while built-in names must match exactly. Refused text yields
    // white, except that empty or null text yields transparent. System colours are stored as
    // -(index + 1): COLOR_WINDOW is 5, hence -6.
    const Case cases[] = {
        {L"#ff8000", true, 0x0080FF},
        {L"#FF8000", true, 0x0080FF},
        {L"#000000", true, 0},
        {L"#FFFFFF", true, 0xFFFFFF},
        {L"#FF800", false, 0xFFFFFF},
        {L"#FZ8000", false, 0xFFFFFF},
        {L"#FF80000", false, 0xFFFFFF},
        {L"FF8000", false, 0xFFFFFF},
        {L"", false, ColorValue::kTransparent},
        {nullptr, false, ColorValue::kTransparent},
        {L"Red", true, 0xFF},
        {L"red", false, 0xFFFFFF},
        {L"Transparent", true, ColorValue::kTransparent},
        {L"SysScrollBar", true, -1},
        {L"SysWindow", true, -6},
        {L"SysInfoBk", true, -25},
        {L"ThemeEditActiveBorder", true, -26},
        {L"ThemeSliderTickMark", true, -30},
        {L"Brown", true, 0x2A2AA5},
        {L"Purple", true, 0x800080},
        {L" Red", false, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : L"(null)");
        // Starts as the opposite of the expected result, so a Parse that leaves it unset fails.
        bool ok = !c.ok;
        const ColorValue value = ColorValue::Parse(c.text, ok);
        EXPECT_EQ(c.ok, ok);
        EXPECT_EQ(c.value, value.GetValue());
    }
}

TEST(ColorValue, FormatsNamesBeforeHex)
{
    struct Case {
        int32_t value;
        const wchar_t* text;
    };
    // A value that has a name is written as that name; others become upper-case hex with red
    // first, so 0x123456 gives #563412.
    const Case cases[] = {
        {0x0080FF, L"#FF8000"},
        {-6, L"SysWindow"},
        {0xD3D3D3, L"LightGray"},
        {0, L"Black"},
        {ColorValue::kTransparent, L"Transparent"},
        {-30, L"ThemeSliderTickMark"},
        {0x123456, L"#563412"},
    };
    for (const Case& c : cases) {
        WideString out;
        ASSERT_TRUE(FormatColor(ColorValue(c.value), out));
        EXPECT_STREQ(c.text, out.CStr());
    }
}

TEST(ColorValue, ResolvesLiteralsWithThePaletteFlagAndSystemColoursWithout)
{
    // Colours resolved by earlier tests may still be cached.
    ResetColorCaches();
    EXPECT_EQ(0x0080FFu | kFlag, ColorValue(0x0080FF).ToColorRef());
    EXPECT_EQ(kFlag, ColorValue::Transparent().ToColorRef());
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), ColorValue(-6).ToColorRef());
    EXPECT_EQ(0u, ColorValue(-6).ToColorRef() & kFlag);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), ColorValue::System(COLOR_BTNFACE).ToColorRef());
    // This needs an empty colour list, which is why the fixture for named colours clears it after
    // each test.
    EXPECT_EQ(kFlag, ColorValue(-31).ToColorRef()) << "a named colour past the list";
    EXPECT_TRUE(ColorValue::Transparent().IsTransparent());
    EXPECT_FALSE(ColorValue(0).IsTransparent());
}

TEST(ColorValue, BlendsResolvedColoursWithTransparentAsBlack)
{
    // The weight belongs to the first colour and the second gets the rest. Transparent counts as
    // black, so white at 255 - 128 = 127 leaves 127 in each channel. The results carry no palette
    // flag.
    EXPECT_EQ(RGB(127, 127, 127),
        static_cast<COLORREF>(BlendColors(ColorValue::Transparent(), ColorValue(0xFFFFFF), 128).GetValue()));
    EXPECT_EQ(
        RGB(255, 0, 0), static_cast<COLORREF>(BlendColors(ColorValue(0xFF), ColorValue(0xFF0000), 255).GetValue()));
    EXPECT_EQ(RGB(0, 0, 255), static_cast<COLORREF>(BlendColors(ColorValue(0xFF), ColorValue(0xFF0000), 0).GetValue()));
    EXPECT_EQ(RGB(100, 50, 0),
        static_cast<COLORREF>(BlendColors(ColorValue(RGB(200, 100, 0)), ColorValue(0), 128).GetValue()));
    EXPECT_EQ(RGB(255, 0, 0), static_cast<COLORREF>(BlendColors(ColorValue(0xFF), ColorValue(0), 1000).GetValue()))
        << "weights are limited to 0..255";
}

class NamedColorsTest : public ::testing::Test {
protected:
    void TearDown() override { GetColorResourceList().Clear(); }
};

TEST_F(NamedColorsTest, NamedColoursParseAnyCaseAndResolveToTheirValue)
{
    // An entry's value is -31 minus its index, so Accent at 0 is -31 and Hidden at 1 is -32.
    ColorResourceList& list = GetColorResourceList();
    ASSERT_EQ(0, list.Set(L"Accent", ColorValue(0x102030)));
    ASSERT_EQ(1, list.Set(L"Hidden", ColorValue::Transparent()));
    EXPECT_EQ(0, list.Set(L"ACCENT", ColorValue(0x405060))) << "an existing name keeps its index";

    bool ok = false;
    const ColorValue accent = ColorValue::Parse(L"accent", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(-31, accent.GetValue());
    EXPECT_EQ(0, accent.GetResourceIndex());
    EXPECT_TRUE(accent.IsResourceReference());
    EXPECT_EQ(0x405060u | kFlag, accent.ToColorRef());
    // The name keeps the spelling it was first set with, even though a later Set changed the
    // colour.
    EXPECT_STREQ(L"Accent", accent.GetName());

    const ColorValue hidden = ColorValue::Parse(L"Hidden", ok);
    EXPECT_EQ(-32, hidden.GetValue());
    // Transparency is looked up through the list entry, not read from the number itself.
    EXPECT_TRUE(hidden.IsTransparent());
    EXPECT_EQ(kFlag, hidden.ToColorRef());

    // With two entries, -33 is the first value past the end.
    EXPECT_EQ(-1, ColorValue(-33).GetResourceIndex());
    EXPECT_EQ(-1, ColorValue::Transparent().GetResourceIndex()) << "Transparent is no reference";
    EXPECT_EQ(-1, ColorValue(-6).GetResourceIndex());
    bool builtIn = false;
    EXPECT_EQ(0xFF, ColorValue::Parse(L"Red", builtIn).GetValue()) << "built-in names come first";
}

// Visual styles stand-ins: none at all, or a theme whose colours are known.
HTHEME WINAPI OpenFakeTheme(HWND, LPCWSTR classList)
{
    return std::wstring(classList) == L"TrackBar" ? reinterpret_cast<HTHEME>(0x1234) : nullptr;
}
HRESULT WINAPI CloseFakeTheme(HTHEME)
{
    return S_OK;
}
HRESULT WINAPI GetFakeThemeColor(HTHEME, int part, int state, int property, COLORREF* color)
{
    // Only this one combination has a colour, so a lookup with any other part, state or property
    // fails and cannot pass by accident.
    if (part != 9 || state != 1 || property != 204)
        return E_INVALIDARG;
    *color = RGB(1, 2, 3);
    return S_OK;
}

TEST(ThemeColors, FallBackToTheirSystemColourWithoutVisualStyles)
{
    // No function is assigned, which acts like a system without visual styles: theme colours
    // resolve to their system colours, and opening a theme fails.
    const ThemeFunctions none;
    SetThemeFunctionsForTesting(&none);
    ResetColorCaches();
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), ColorValue(-30).ToColorRef());
    EXPECT_EQ(GetSysColor(COLOR_ACTIVEBORDER), ColorValue(-26).ToColorRef());
    EXPECT_EQ(GetSysColor(COLOR_INACTIVEBORDER), ColorValue(-29).ToColorRef());
    EXPECT_FALSE(IsThemingActive());
    ThemeHandle theme;
    EXPECT_FALSE(theme.Open(nullptr, L"Button"));
    COLORREF color = 0;
    EXPECT_EQ(E_NOTIMPL, theme.GetColor(0, 0, 0, &color));

    ThemeFunctions fake;
    fake.openThemeData = OpenFakeTheme;
    fake.closeThemeData = CloseFakeTheme;
    fake.getThemeColor = GetFakeThemeColor;
    SetThemeFunctionsForTesting(&fake);
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), ColorValue(-30).ToColorRef()) << "cached until a settings change";
    ResetColorCaches();
    EXPECT_EQ(RGB(1, 2, 3), ColorValue(-30).ToColorRef());
    EXPECT_EQ(0u, ColorValue(-30).ToColorRef() & kFlag);
    EXPECT_EQ(GetSysColor(COLOR_ACTIVEBORDER), ColorValue(-28).ToColorRef()) << "ComboBox theme missing";

    SetThemeFunctionsForTesting(nullptr);
    ResetColorCaches();
}

TEST(Hls, ConvertsBothWays)
{
    struct Case {
        COLORREF rgb;
        int32_t hue;
        int32_t lightness;
        int32_t saturation;
    };
    // All three components run from 0 to 240, with red, green and blue 80 apart in hue. Greys have
    // no hue of their own and report 0. RGB(255, 0, 128) lies halfway between magenta at 200 and
    // red at 240, hence 220.
    const Case cases[] = {
        {RGB(255, 0, 0), 0, 120, 240},
        {RGB(0, 255, 0), 80, 120, 240},
        {RGB(0, 0, 255), 160, 120, 240},
        {RGB(255, 255, 255), 0, 240, 0},
        {RGB(0, 0, 0), 0, 0, 0},
        {RGB(128, 128, 128), 0, 120, 0},
        {RGB(255, 0, 255), 200, 120, 240},
        {RGB(255, 0, 128), 220, 120, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.rgb);
        // -1 is no valid result, so an output that was not written is noticed; 0 would be a valid
        // one.
        int32_t hue = -1;
        int32_t lightness = -1;
        int32_t saturation = -1;
        RgbToHls(GetRValue(c.rgb), GetGValue(c.rgb), GetBValue(c.rgb), &hue, &lightness, &saturation);
        EXPECT_EQ(c.hue, hue);
        EXPECT_EQ(c.lightness, lightness);
        EXPECT_EQ(c.saturation, saturation);
        EXPECT_EQ(c.lightness, GetLuminance(GetRValue(c.rgb), GetGValue(c.rgb), GetBValue(c.rgb)));
        const COLORREF back = HlsToRgb(c.hue, c.lightness, c.saturation);
        // The 0 to 240 scale is coarser than a byte, so a round trip may be off by one.
        EXPECT_NEAR(GetRValue(c.rgb), GetRValue(back), 1);
        EXPECT_NEAR(GetGValue(c.rgb), GetGValue(back), 1);
        EXPECT_NEAR(GetBValue(c.rgb), GetBValue(back), 1);
    }
    int32_t lightness = 0;
    RgbToHls(10, 20, 30, nullptr, &lightness, nullptr);
    // Lightness comes from the largest and smallest channel: (30 + 10) * 240 / 510 is 18.8,
    // rounded to 19.
    EXPECT_EQ(19, lightness) << "outputs may be skipped";
    EXPECT_EQ(RGB(255, 255, 255), HlsToRgb(500, 900, 0)) << "inputs are limited to 240";
    // Hue is limited, not wrapped around the circle; wrapping -20 to 220 would give a pinkish red
    // instead of pure red.
    EXPECT_EQ(RGB(255, 0, 0), HlsToRgb(-20, 120, 240)) << "a negative hue counts as 0";
}

}  // namespace
}  // namespace tesk
