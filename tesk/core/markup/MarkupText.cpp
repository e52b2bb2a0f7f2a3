/*
 * Builds up the text content of a markup element in a string the caller owns. Character data is
 * folded against the last unit already collected, so white space split over several calls still
 * gives one space. Glyph texts are appended unfolded. Nothing is remembered here between calls;
 * the string and the flags passed in carry the state.
 */
#include "tesk/core/markup/MarkupText.h"

#include "tesk/base/TextFunctions.h"

namespace tesk {

namespace {

struct Glyph {
    const wchar_t* name;
    const wchar_t* text;
};

const Glyph kGlyphs[] = {
    {L"CopyrightMark", L"\u00A9"},
    {L"EmDash", L"\u2014"},
    {L"EnDash", L"\u2013"},
    {L"LineBreak", L"\r\n"},
    {L"NoBreakSpace", L"\u00A0"},
    {L"RegisteredMark", L"\u00AE"},
    {L"Space", L" "},
    {L"TradeMark", L"\u2122"},
};

}  // namespace

const wchar_t* FindMarkupGlyph(const wchar_t* name)
{
    for (const Glyph& glyph : kGlyphs) {
        if (StrEquals(glyph.name, name))
            return glyph.text;
    }
    return nullptr;
}

bool IsMarkupSpace(wchar_t unit)
{
    return unit == L' ' || unit == L'\t' || unit == L'\r' || unit == L'\n';
}

bool FoldMarkupText(WideString& collected, const wchar_t* characters, int32_t count, bool& appended)
{
    appended = false;
    int32_t index = 0;
    while (index < count) {
        if (IsMarkupSpace(characters[index])) {
            while (index < count && IsMarkupSpace(characters[index]))
                ++index;
            const int32_t length = collected.GetLength();
            // With "a " collected, the input "  b" adds no second space; only "b" is appended, and
            // that alone sets appended.
            if (length == 0 || IsMarkupSpace(collected.CharAt(length - 1)))
                continue;
            if (!collected.Append(L" ", 1))
                return false;
            appended = true;
            continue;
        }
        const int32_t start = index;
        while (index < count && !IsMarkupSpace(characters[index]))
            ++index;
        if (!collected.Append(characters + start, index - start))
            return false;
        appended = true;
    }
    return true;
}

bool AppendMarkupGlyph(WideString& collected, bool endsWithGlyph, const wchar_t* glyphText)
{
    // A LineBreak after "a " gives "a\r\n". When the text already ends with a glyph, trimming
    // would remove that glyph's own white space, so two LineBreaks in a row both stay.
    if (IsMarkupSpace(glyphText[0]) && !endsWithGlyph)
        TrimMarkupSpaceRight(collected);
    return collected.Append(glyphText);
}

void TrimMarkupSpaceRight(WideString& text)
{
    int32_t length = text.GetLength();
    while (length > 0 && IsMarkupSpace(text.CharAt(length - 1)))
        --length;
    text.Truncate(length);
}

}  // namespace tesk
