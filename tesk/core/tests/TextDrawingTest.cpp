/*
 * Checks text measuring, the choice of DrawText flags, and drawing. Sizes depend on the fonts of
 * the machine, so measurements are compared with each other and not with fixed numbers. Drawing
 * goes to a bitmap in memory, whose pixels are scanned for the rectangle the text covers, and that
 * rectangle is compared with the target area. The flag test needs neither fonts nor the
 * application, so it runs without the fixture.
 */
#include "tesk/core/graphics/TextDrawing.h"
#include "tesk/base/OsVersion.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/tests/ApplicationScope.h"
#include "tesk/core/tests/DibCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tesk {
namespace {

using tesk_test::DibCanvas;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Stands in for the system's version query and reports Windows NT 4.0, which is older than Windows
// 2000.
BOOL WINAPI ReportWindowsNt4(OSVERSIONINFOW* record)
{
    record->dwMajorVersion = 4;
    record->dwMinorVersion = 0;
    record->dwPlatformId = VER_PLATFORM_WIN32_NT;
    return TRUE;
}

// The inked columns and rows of everything not white.
RECT InkBounds(const DibCanvas& canvas, int32_t width, int32_t height)
{
    // Starts inside out so that the first inked pixel sets all four sides. Right and bottom lie
    // one past the ink: a single pixel at (10, 5) gives {10, 5, 11, 6}. A blank canvas keeps the
    // start values, so left is not less than right, which callers use to detect that nothing was
    // drawn.
    RECT ink {width, height, -1, -1};
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (canvas.Pixel(x, y) != kWhite) {
                ink.left = std::min<LONG>(ink.left, x);
                ink.top = std::min<LONG>(ink.top, y);
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
        }
    }
    return ink;
}

class TextDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(application_.IsInitialized());
        ASSERT_TRUE(font_.Assign(L"Tahoma", 12.0f, false, 700, false));
        // Differs from font_ only in the italic argument.
        ASSERT_TRUE(italic_.Assign(L"Tahoma", 12.0f, true, 700, false));
    }
    // First, so it ends last: the shutdown frees the font cache the fonts
    // below were made in, which would otherwise outlive the test.
    tesk_test::ApplicationScope application_;
    FontRef font_;
    FontRef italic_;
};

TEST_F(TextDrawingTest, EmptyTextHasNoWidthAndTheHeightOfALine)
{
    const SIZE line = MeasureText(L"Hg", nullptr, font_.GetHandle(), false, false);
    // Empty and null text still report the height of a line, so a layout can keep the room for a
    // text that is not there yet.
    const SIZE empty = MeasureText(L"", nullptr, font_.GetHandle(), false, false);
    EXPECT_GT(line.cx, 0);
    EXPECT_EQ(0, empty.cx);
    EXPECT_EQ(line.cy, empty.cy);
    EXPECT_EQ(line.cy, MeasureText(nullptr, nullptr, font_.GetHandle(), false, false).cy);

    // Half the text gives the width to wrap at. "aa bb aa bb" then cannot fit on one line, so the
    // result has to be at least two lines high.
    const int32_t half = MeasureText(L"aa bb", nullptr, font_.GetHandle(), false, false).cx;
    const SIZE wrapped = MeasureWrappedText(L"aa bb aa bb", half, nullptr, font_.GetHandle(), false, false);
    EXPECT_LE(wrapped.cx, half);
    EXPECT_GE(wrapped.cy, 2 * line.cy) << "wraps at the width";

    // With prefix processing "&File" is measured as "File"; without it the "&" is a character with
    // its own width.
    const SIZE prefixed = MeasureText(L"&File", nullptr, font_.GetHandle(), true, false);
    const SIZE plain = MeasureText(L"&File", nullptr, font_.GetHandle(), false, false);
    EXPECT_LT(prefixed.cx, plain.cx) << "the prefix takes no room when processed";

    TEXTMETRICW metrics {};
    DibCanvas canvas(4, 4, 32);
    SelectObject(canvas.Dc(), italic_.GetHandle());
    GetTextMetricsW(canvas.Dc(), &metrics);
    // A font should not be deleted while it is selected into a device context, so the stock font
    // goes back in after each use.
    SelectObject(canvas.Dc(), GetStockObject(SYSTEM_FONT));
    // The system may supply a substitute for the requested font, so the check runs only when the
    // selected face really is italic.
    if (metrics.tmItalic) {
        RECT rect {0, 0, 0, 0};
        SelectObject(canvas.Dc(), italic_.GetHandle());
        // DT_CALCRECT draws nothing and only enlarges the rectangle to the text, which gives the
        // plain width to compare with. The division rounds down: a width of 20 and an average
        // character of 9 make 20 + 4 = 24.
        DrawTextExW(canvas.Dc(), const_cast<wchar_t*>(L"Hg"), -1, &rect, DT_CALCRECT | DT_NOPREFIX, nullptr);
        SelectObject(canvas.Dc(), GetStockObject(SYSTEM_FONT));
        EXPECT_EQ(rect.right + metrics.tmAveCharWidth / 2,
            MeasureText(L"Hg", canvas.Dc(), italic_.GetHandle(), false, false).cx)
            << "italic text gets half an average character more";
    }
}

TEST(TextDrawFlags, MnemonicsAlignmentAndDirection)
{
    struct Case {
        int32_t mnemonic;
        int32_t alignment;
        bool rightToLeft;
        bool wrap;
        UINT flags;
    };
    // Leading and trailing follow the reading direction: right-to-left leading text gets DT_RIGHT,
    // and right-to-left trailing text gets none because it ends at the left. Centred text stays
    // centred both ways. DT_RTLREADING is added whenever the direction is right to left.
    const Case cases[] = {
        {kMnemonicNone, kAlignLeading, false, false, DT_NOPREFIX},
        {kMnemonicShown, kAlignLeading, false, false, 0},
        {kMnemonicHidden, kAlignLeading, false, false, DT_HIDEPREFIX},
        {kMnemonicShown, kAlignCenter, false, true, DT_CENTER | DT_WORDBREAK},
        {kMnemonicShown, kAlignTrailing, false, false, DT_RIGHT},
        {kMnemonicShown, kAlignLeading, true, false, DT_RIGHT | DT_RTLREADING},
        {kMnemonicShown, kAlignTrailing, true, false, DT_RTLREADING},
        {kMnemonicShown, kAlignCenter, true, false, DT_CENTER | DT_RTLREADING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mnemonic << " " << c.alignment << " " << c.rightToLeft);
        EXPECT_EQ(c.flags, GetTextDrawFlags(c.mnemonic, c.alignment, 0, c.rightToLeft, c.wrap));
    }
    // Flags passed in by the caller are kept and combined with the ones derived from the other
    // arguments.
    EXPECT_EQ(DT_SINGLELINE | DT_NOPREFIX, GetTextDrawFlags(kMnemonicNone, kAlignLeading, DT_SINGLELINE, false, false));

    SetOsVersionSource(ReportWindowsNt4);
    EXPECT_EQ(0u, GetTextDrawFlags(kMnemonicHidden, kAlignLeading, 0, false, false))
        << "before Windows 2000 the underline is shown";
    // The source is global, so leaving it set would make later tests see the old version. The
    // check above does not leave the function on failure, so this line is still reached.
    SetOsVersionSource(nullptr);
}

TEST_F(TextDrawingTest, DrawsInsideTheRectangleWithItsAlignment)
{
    constexpr int32_t kWidth = 120;
    constexpr int32_t kHeight = 60;
    DibCanvas canvas(kWidth, kHeight, 32);
    // Smaller than the canvas on all sides, so ink outside the area would be seen.
    const RECT area {10, 5, 110, 55};
    DrawTextInRect(canvas.Dc(), L"Wm", font_.GetHandle(), kMnemonicNone, ColorValue(RGB(200, 0, 0)), kAlignLeading, 0,
        0, false, false, area);
    RECT ink = InkBounds(canvas, kWidth, kHeight);
    ASSERT_LT(ink.left, ink.right) << "something was drawn";
    EXPECT_GE(ink.left, area.left);
    // The few pixels of tolerance leave room for the blank space a font puts before its first
    // letter.
    EXPECT_LT(ink.left, area.left + 5) << "leading: at the left";
    EXPECT_LT(ink.bottom, 35) << "top aligned";
    // Font smoothing can blend the edges of letters with the background, so one pixel of the exact
    // colour in the middle row is enough.
    bool red = false;
    for (int32_t x = ink.left; x < ink.right && !red; ++x)
        red = canvas.Pixel(x, (ink.top + ink.bottom) / 2) == RGB(200, 0, 0);
    EXPECT_TRUE(red) << "in the text colour";
    EXPECT_EQ(kWhite, canvas.Pixel(0, 0)) << "background untouched (transparent mode)";

    // Removes the ink of the previous drawing, which would otherwise count towards the new bounds.
    canvas.Clear(kWhite);
    DrawTextInRect(
        canvas.Dc(), L"Wm", font_.GetHandle(), kMnemonicNone, ColorValue(0), kAlignTrailing, 2, 0, true, false, area);
    ink = InkBounds(canvas, kWidth, kHeight);
    EXPECT_LT(ink.left, area.left + 5) << "right-to-left trailing text sits at the left edge";
    EXPECT_GT(ink.bottom, 45) << "bottom aligned";
    EXPECT_LE(ink.bottom, area.bottom);

    canvas.Clear(kWhite);
    DrawTextInRect(canvas.Dc(), L"Wm", font_.GetHandle(), kMnemonicNone, ColorValue::Transparent(), kAlignLeading, 0, 0,
        false, false, area);
    ink = InkBounds(canvas, kWidth, kHeight);
    // On a blank canvas the bounds keep their start values, left 120 and right -1.
    EXPECT_GE(ink.left, ink.right) << "transparent text draws nothing";
}

}  // namespace
}  // namespace tesk
