/*
 * Checks the helpers that turn a font, a colour and an alignment into the rich edit control's
 * format structures, find the access key in a caption and judge a library version. Most tests are
 * tables of inputs and expected fields, run against pure conversions. The version test at the end
 * differs: it loads the real library and switches a process-wide override off, so it has to
 * restore the override afterwards.
 */
#include "tesk/controls/text/RichEditFormats.h"
#include "tesk/controls/text/RichEditLibrary.h"
#include "tesk/core/graphics/FontCache.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace tesk {
namespace {

TEST(RichEditFormatsTest, CharacterFormatCarriesTheFontAndColourInTwips)
{
    struct Case {
        float size;
        bool italic;
        bool underline;
        int32_t weight;
        LONG height;
        DWORD effects;
    };
    // Heights are points times 20: 8.5 gives 170, and 10.33 gives 206.6, stored as 206. The weight
    // travels in its own field, so the row with weight 700 expects no CFE_BOLD among its effects.
    const Case cases[] = {
        {9.0f, false, false, 400, 180, CFE_AUTOBACKCOLOR},
        {9.0f, true, false, 700, 180, CFE_AUTOBACKCOLOR | CFE_ITALIC},
        {12.0f, false, true, 400, 240, CFE_AUTOBACKCOLOR | CFE_UNDERLINE},
        {8.5f, true, true, 600, 170, CFE_AUTOBACKCOLOR | CFE_ITALIC | CFE_UNDERLINE},
        {10.33f, false, false, 400, 206, CFE_AUTOBACKCOLOR},  // truncated, not rounded
    };
    // Every height in the table depends on this factor, so the test stops here if it differs.
    ASSERT_EQ(20, GetTwipsPerPoint()) << "the test prefix's screen is 96 dpi";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const CHARFORMAT2W format = BuildRichEditCharFormat(
            L"Tahoma", c.size, c.italic, c.weight, c.underline, ColorValue::FromRgb(0x12, 0x34, 0x56));
        EXPECT_EQ(116u, format.cbSize);
        EXPECT_EQ(0xFC480006u, format.dwMask);
        EXPECT_EQ(c.effects, format.dwEffects);
        EXPECT_EQ(c.height, format.yHeight);
        EXPECT_EQ(c.weight, format.wWeight);
        EXPECT_EQ(ColorValue::FromRgb(0x12, 0x34, 0x56).ToColorRef(), format.crTextColor);
        EXPECT_STREQ(L"Tahoma", format.szFaceName);
        EXPECT_EQ(0, format.yOffset);
        EXPECT_EQ(0, format.bCharSet);
        EXPECT_EQ(0u, format.crBackColor);
    }

    const wchar_t* longFace = L"A face name that is longer than thirty-two characters";
    const CHARFORMAT2W cut = BuildRichEditCharFormat(longFace, 9.0f, false, 400, false, ColorValue(0));
    EXPECT_EQ(31u, wcslen(cut.szFaceName)) << "the field holds 32 units with the terminator";
    EXPECT_EQ(0, wcsncmp(longFace, cut.szFaceName, 31));
    // A missing face name gives an empty field and no failure.
    const CHARFORMAT2W none = BuildRichEditCharFormat(nullptr, 9.0f, false, 400, false, ColorValue(0));
    EXPECT_STREQ(L"", none.szFaceName);
}

TEST(RichEditFormatsTest, ParagraphFormatAlignsAndMirrorsForRightToLeft)
{
    struct Case {
        int32_t alignment;
        bool rightToLeft;
        WORD expected;
    };
    // Right to left swaps 0 and 2 and leaves the centre alone, so the same input 0 means left in
    // one direction and right in the other.
    const Case cases[] = {
        {0, false, PFA_LEFT},
        {1, false, PFA_CENTER},
        {2, false, PFA_RIGHT},
        {0, true, PFA_RIGHT},
        {1, true, PFA_CENTER},
        {2, true, PFA_LEFT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alignment << (c.rightToLeft ? " rtl" : " ltr"));
        const PARAFORMAT2 format = BuildRichEditParaFormat(c.alignment, c.rightToLeft);
        EXPECT_EQ(188u, format.cbSize);
        EXPECT_EQ(0x8001003Fu, format.dwMask);
        EXPECT_EQ(c.expected, format.wAlignment);
        EXPECT_EQ(c.rightToLeft ? PFE_RTLPARA : 0, format.wEffects);
        EXPECT_EQ(1, format.cTabCount);
        // One tab stop at 720 twips, which is half an inch, and the rest of the array is zero.
        EXPECT_EQ(720, format.rgxTabs[0]);
        EXPECT_EQ(0, format.rgxTabs[1]);
        EXPECT_EQ(0, format.dxStartIndent);
        EXPECT_EQ(0, format.wNumbering);
    }
}

TEST(RichEditFormatsTest, CharacterFormatGivesBackTheSameFont)
{
    const CHARFORMAT2W format = BuildRichEditCharFormat(L"Tahoma", 11.0f, true, 700, true, ColorValue(0));
    FontRef fromFormat;
    ASSERT_TRUE(CharFormatToFont(format, fromFormat));
    FontRef direct;
    ASSERT_TRUE(direct.Assign(L"Tahoma", 11.0f, true, 700, true));
    // Comparing the cache entries is stricter than comparing the fonts' looks: 11 points must
    // survive the way through 220 twips exactly, or a second entry would appear.
    EXPECT_EQ(direct.GetCachedFont(), fromFormat.GetCachedFont()) << "one cached font for one description";
}

TEST(RichEditFormatsTest, AcceleratorPositionCountsTheStrippedText)
{
    struct Case {
        const wchar_t* text;
        int32_t position;
    };
    // Positions count the text as shown. "Tom && &Jerry" becomes "Tom & Jerry", where J is at 6. A
    // line break of two characters counts as one, so c in the fourth row is at 3. A doubled
    // ampersand is a character and a trailing one marks nothing.
    const Case cases[] = {
        {L"&Print", 0},
        {L"Save &as", 5},
        {L"Tom && &Jerry", 6},
        {L"a\r\nb&c", 3},
        {L"a\rb&c", 3},
        {L"&&", -1},
        {L"trailing&", -1},
        {L"none", -1},
        {L"", -1},
        {nullptr, -1},
        {L"&&&x", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : L"(null)");
        EXPECT_EQ(c.position, FindAcceleratorPosition(c.text));
    }
}

TEST(RichEditFormatsTest, RichEditVersionsCompareAsPairs)
{
    struct Case {
        uint16_t major;
        uint16_t minor;
        bool usable;
    };
    // The lowest usable pair is 5.30. Comparing the minor numbers alone would accept 4.99 and
    // refuse 6.0.
    const Case cases[] = {
        {5, 0, false},
        {5, 30, true},
        {5, 31, true},
        {4, 99, false},
        {3, 0, false},
        {6, 0, true},  // newer than 5.0, whatever its minor version
        {6, 2, true},
        {0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
        EXPECT_EQ(c.usable, IsRichEditFileVersionUsable(c.major, c.minor));
    }
}

TEST(RichEditFormatsTest, TheLoadedRichEditLibraryPassesTheVersionTest)
{
    ASSERT_NE(nullptr, LoadLibraryW(L"riched20.dll"));
    // With -1 no fixed answer is in force and the real file version is read. The call returns the
    // earlier setting.
    const int32_t saved = SetRichEditVersionUsableForTesting(-1);
    // Without msftedit.dll the riched20.dll file version decides (5.30 here).
    EXPECT_EQ(nullptr, GetModuleHandleW(L"msftedit.dll"));
    EXPECT_TRUE(IsRichEditVersionUsable());
    SetRichEditVersionUsableForTesting(saved);
}

}  // namespace
}  // namespace tesk
