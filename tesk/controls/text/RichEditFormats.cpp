/*
 * Converts font and paragraph settings into the structures a rich edit control takes, and a
 * character format back into a font. Both directions scale by GetTwipsPerPoint, so a size
 * round-trips only while the DPI values stay the same. A separate scan locates the accelerator
 * character in text marked with ampersands.
 */
#include "tesk/controls/text/RichEditFormats.h"

#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/ScreenMetrics.h"

#include <cwchar>

namespace tesk {

namespace {

constexpr int32_t kTwipsPerPointAtScreenDpi = 20;
constexpr DWORD kAutoBackColor = 0x04000000;  // CFE_AUTOBACKCOLOR
constexpr int32_t kFaceNameUnits = LF_FACESIZE;

}  // namespace

int32_t GetTwipsPerPoint()
{
    const int32_t frameworkDpi = IsDpiScalingOn() ? GetEffectiveDpi() : USER_DEFAULT_SCREEN_DPI;
    const int32_t screenDpi = GetScreenDpi();
    if (screenDpi <= 0 || frameworkDpi == screenDpi)
        return kTwipsPerPointAtScreenDpi;
    // Integer division truncates: framework 96 on a 144 DPI screen gives 1920 / 144 = 13.
    const int32_t twips = kTwipsPerPointAtScreenDpi * frameworkDpi / screenDpi;
    // A vanishing scale would make every font size 0 and divide by 0 on the way back.
    return twips > 0 ? twips : 1;
}

CHARFORMAT2W BuildRichEditCharFormat(
    const wchar_t* face, float size, bool italic, int32_t weight, bool underline, ColorValue color)
{
    // Zeroed first, so a null face leaves szFaceName empty.
    CHARFORMAT2W format = {};
    format.cbSize = sizeof(format);
    format.dwMask = kRichEditCharFormatMask;
    format.dwEffects = kAutoBackColor | (italic ? CFE_ITALIC : 0) | (underline ? CFE_UNDERLINE : 0);
    format.yHeight = static_cast<LONG>(size * static_cast<float>(GetTwipsPerPoint()));
    format.wWeight = static_cast<WORD>(weight);
    format.crTextColor = color.ToColorRef();
    if (face) {
        // At most 31 characters and the terminator: the field's 32 units.
        wcsncpy(format.szFaceName, face, kFaceNameUnits - 1);
        format.szFaceName[kFaceNameUnits - 1] = L'\0';
    }
    return format;
}

PARAFORMAT2 BuildRichEditParaFormat(int32_t horizontalAlignment, bool rightToLeft)
{
    constexpr int32_t kCenter = 1;
    constexpr int32_t kRight = 2;
    PARAFORMAT2 format = {};
    format.cbSize = sizeof(format);
    format.dwMask = kRichEditParaFormatMask;
    if (horizontalAlignment == kCenter)
        format.wAlignment = PFA_CENTER;
    else if ((horizontalAlignment == kRight) != rightToLeft)
        format.wAlignment = PFA_RIGHT;
    else
        format.wAlignment = PFA_LEFT;
    format.wEffects = rightToLeft ? PFE_RTLPARA : 0;
    format.cTabCount = 1;
    format.rgxTabs[0] = kRichEditTabStopTwips;
    return format;
}

bool CharFormatToFont(const CHARFORMAT2W& format, FontRef& font)
{
    // The divisor is at least 1; at 20 twips per point, a height of 240 gives size 12.
    const float size = static_cast<float>(format.yHeight) / static_cast<float>(GetTwipsPerPoint());
    return font.Assign(format.szFaceName, size, (format.dwEffects & CFE_ITALIC) != 0, format.wWeight,
        (format.dwEffects & CFE_UNDERLINE) != 0);
}

// Returns the index in the displayed text, not in the marked source, or -1 if there is none:
// "a&&b&c" gives 3, since "&&" counts as one character.
int32_t FindAcceleratorPosition(const wchar_t* text)
{
    if (!text)
        return -1;
    int32_t count = 0;
    for (const wchar_t* p = text; *p; ++p) {
        // A CR LF pair counts as one position.
        if (p[0] == L'\r' && p[1] == L'\n') {
            ++p;
        } else if (p[0] == L'&') {
            // A lone trailing ampersand marks nothing.
            if (p[1] == L'\0')
                return -1;
            if (p[1] != L'&')
                return count;
            ++p;
        }
        ++count;
    }
    return -1;
}

}  // namespace tesk
