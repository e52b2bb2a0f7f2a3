/*
 * Measures text with DrawTextExW in calculation mode and draws it with the same function. Drawing
 * computes its horizontal flags first, then measures the text itself when it has to be centred or
 * bottom-aligned, because the vertical position is made by moving the top of the rectangle. DC
 * settings are changed through saver objects local to each function.
 */
#include "tesk/core/graphics/TextDrawing.h"

#include "tesk/base/OsVersion.h"
#include "tesk/base/TextFunctions.h"
#include "tesk/core/graphics/GdiHolders.h"

#include <algorithm>

namespace tesk {

namespace {

constexpr int32_t kMaximumMeasureWidth = 0x7FFF;

}  // namespace

SIZE MeasureTextCore(
    const wchar_t* text, int32_t maximumWidth, HDC dc, HFONT font, bool processPrefixes, bool rightToLeft)
{
    // Declared outside the if because the DC must live until the measuring is done.
    MemoryDc ownDc;
    if (!dc) {
        if (!ownDc.Create())
            return SIZE {0, 0};
        dc = ownDc.Get();
    }
    maximumWidth = std::min(maximumWidth, kMaximumMeasureWidth);
    SelectObjectSaver selected(dc, font);
    RECT rect {0, 0, std::max(maximumWidth, 0), 0};
    UINT flags = DT_CALCRECT;
    if (maximumWidth > 0)
        flags |= DT_WORDBREAK;
    if (!processPrefixes)
        flags |= DT_NOPREFIX;
    if (rightToLeft)
        flags |= DT_RTLREADING;
    const bool empty = StrIsEmpty(text);
    // An empty text still has the height of one line.
    DrawTextExW(dc, const_cast<wchar_t*>(empty ? L"*" : text), -1, &rect, flags, nullptr);
    SIZE size {rect.right - rect.left, rect.bottom - rect.top};
    TEXTMETRICW metrics {};
    // The slant of italic glyphs can reach past the measured width, so half an average character
    // is added.
    if (GetTextMetricsW(dc, &metrics) && metrics.tmItalic)
        size.cx += metrics.tmAveCharWidth / 2;
    if (empty)
        size.cx = 0;
    return size;
}

SIZE MeasureText(const wchar_t* text, HDC dc, HFONT font, bool processPrefixes, bool rightToLeft)
{
    return MeasureTextCore(text, 0, dc, font, processPrefixes, rightToLeft);
}

SIZE MeasureWrappedText(const wchar_t* text, int32_t width, HDC dc, HFONT font, bool processPrefixes, bool rightToLeft)
{
    return MeasureTextCore(text, width, dc, font, processPrefixes, rightToLeft);
}

UINT GetTextDrawFlags(
    int32_t mnemonicMode, int32_t horizontalAlignment, UINT extraFlags, bool rightToLeft, bool wordWrap)
{
    UINT flags = extraFlags;
    if (mnemonicMode == kMnemonicNone)
        flags |= DT_NOPREFIX;
    else if (mnemonicMode == kMnemonicHidden && IsWindows2000OrLater())
        flags |= DT_HIDEPREFIX;
    // Leading and trailing swap sides for right-to-left text: trailing is right when the text runs
    // left to right, leading is right when it runs the other way.
    if (horizontalAlignment == kAlignCenter)
        flags |= DT_CENTER;
    else if ((horizontalAlignment == kAlignTrailing) != rightToLeft)
        flags |= DT_RIGHT;
    if (rightToLeft)
        flags |= DT_RTLREADING;
    if (wordWrap)
        flags |= DT_WORDBREAK;
    return flags;
}

void DrawTextInRect(HDC dc, const wchar_t* text, HFONT font, int32_t mnemonicMode, ColorValue color,
    int32_t horizontalAlignment, int32_t verticalAlignment, UINT extraFlags, bool rightToLeft, bool wordWrap,
    const RECT& rect)
{
    if (color.IsTransparent())
        return;
    const UINT flags = GetTextDrawFlags(mnemonicMode, horizontalAlignment, extraFlags, rightToLeft, wordWrap);
    RECT area = rect;
    if (verticalAlignment == 1 || verticalAlignment == 2) {
        const SIZE size = MeasureTextCore(
            text, wordWrap ? rect.right - rect.left : 0, dc, font, mnemonicMode != kMnemonicNone, rightToLeft);
        // In a 40-pixel rectangle a 16-pixel text leaves 24, so the top moves by 12 or 24. Text
        // taller than the rectangle starts at its top.
        const int32_t spare = std::max<int32_t>((rect.bottom - rect.top) - size.cy, 0);
        area.top += verticalAlignment == 1 ? spare / 2 : spare;
    }
    // Alignment 0 is TA_LEFT, TA_TOP and TA_NOUPDATECP, which DrawTextExW needs to place text by
    // the rectangle.
    TextAlignSaver align(dc, 0);
    BkModeSaver mode(dc, TRANSPARENT);
    TextColorSaver textColor(dc, color.ToColorRef());
    SelectObjectSaver selected(dc, font);
    DrawTextExW(dc, const_cast<wchar_t*>(text ? text : L""), -1, &area, flags, nullptr);
}

}  // namespace tesk
