/*
 * Tests, compares and searches zero-terminated wide texts in place, without allocating or keeping
 * any state. Null is dealt with before the C runtime is called, since wcslen, wcscmp and their
 * relatives do not accept it. The larger functions build on the small ones: the comparisons settle
 * empty texts through StrIsEmpty, and the blank test relies on StrSkipSpaces. Only StrCopyBounded
 * writes to a caller's buffer.
 */
#include "tesk/base/TextFunctions.h"

#include <windows.h>

#include <cwchar>
#include <cwctype>

namespace tesk {

namespace {

const wchar_t* OrEmpty(const wchar_t* text)
{
    return text ? text : L"";
}

}  // namespace

int32_t StrLength(const wchar_t* text)
{
    return text ? static_cast<int32_t>(wcslen(text)) : 0;
}

int32_t StrLengthBounded(const wchar_t* text, int32_t max)
{
    int32_t length = 0;
    if (text) {
        // The bound is tested before the unit is read, so a buffer of max units needs no
        // terminator. A max of 0 or less gives 0.
        while (length < max && text[length] != L'\0')
            ++length;
    }
    return length;
}

int32_t AnsiStrLengthBounded(const char* bytes, int32_t max)
{
    int32_t length = 0;
    if (bytes) {
        while (length < max && bytes[length] != '\0')
            ++length;
    }
    return length;
}

bool StrIsEmpty(const wchar_t* text)
{
    return !text || *text == L'\0';
}

bool StrIsBlank(const wchar_t* text)
{
    // StrSkipSpaces passes null through, and StrIsEmpty counts that as empty, so null is blank
    // too.
    return StrIsEmpty(StrSkipSpaces(text));
}

bool CharIsSpace(wchar_t unit)
{
    return iswspace(unit) != 0;
}

bool CharIsControl(wchar_t unit)
{
    return iswcntrl(unit) != 0;
}

bool CharIsLatin1(wchar_t unit)
{
    return unit < 256;
}

bool CharIsAscii(wchar_t unit)
{
    return unit < 128;
}

wchar_t CharToUpper(wchar_t unit)
{
    return static_cast<wchar_t>(towupper(unit));
}

wchar_t CharToUpperEveryLetter(wchar_t unit)
{
    wchar_t buffer[1] = {unit};
    // The call works in place on a counted buffer, so one unit without a terminator is enough.
    CharUpperBuffW(buffer, 1);
    return buffer[0];
}

bool StrEquals(const wchar_t* a, const wchar_t* b)
{
    if (a == b)
        return true;
    // Once either text is empty, they are equal only if both are, which makes null and "" match
    // and keeps null away from wcscmp.
    if (StrIsEmpty(a) || StrIsEmpty(b))
        return StrIsEmpty(a) && StrIsEmpty(b);
    return wcscmp(a, b) == 0;
}

bool StrEqualsNoCase(const wchar_t* a, const wchar_t* b)
{
    if (a == b)
        return true;
    if (StrIsEmpty(a) || StrIsEmpty(b))
        return StrIsEmpty(a) && StrIsEmpty(b);
    return _wcsicmp(a, b) == 0;
}

int StrCompareNoCase(const wchar_t* a, const wchar_t* b)
{
    if (StrEqualsNoCase(a, b))
        return 0;
    // Two empty texts have already compared equal above, so here the other text is known to be
    // non-empty.
    if (StrIsEmpty(a))
        return -1;
    if (StrIsEmpty(b))
        return 1;
    return _wcsicmp(a, b);
}

bool StrIsPrefixOf(const wchar_t* prefix, const wchar_t* text)
{
    prefix = OrEmpty(prefix);
    text = OrEmpty(text);
    for (; *prefix != L'\0'; ++prefix, ++text) {
        // If text is the shorter one, its terminator differs from the current prefix unit, so the
        // loop stops before reading beyond it.
        if (*prefix != *text)
            return false;
    }
    return true;
}

bool StrStartsWith(const wchar_t* text, const wchar_t* prefix)
{
    if (StrIsEmpty(prefix))
        return true;
    if (StrIsEmpty(text))
        return false;
    return StrIsPrefixOf(prefix, text);
}

bool StrStartsWithNoCase(const wchar_t* text, const wchar_t* prefix)
{
    if (StrIsEmpty(prefix))
        return true;
    if (StrIsEmpty(text))
        return false;
    return _wcsnicmp(text, prefix, wcslen(prefix)) == 0;
}

bool StrHasSuffix(const wchar_t* suffix, const wchar_t* text, bool matchCase)
{
    if (StrIsEmpty(suffix))
        return true;
    if (StrIsEmpty(text))
        return false;
    const size_t suffixLength = wcslen(suffix);
    const size_t textLength = wcslen(text);
    if (suffixLength > textLength)
        return false;
    // For "image.png" and ".png" the lengths are 9 and 4, so the tail starts at index 5. The
    // length check above keeps this subtraction from wrapping around.
    const wchar_t* tail = text + (textLength - suffixLength);
    return matchCase ? wcscmp(tail, suffix) == 0 : _wcsicmp(tail, suffix) == 0;
}

bool StrEndsWith(const wchar_t* text, const wchar_t* suffix)
{
    return StrHasSuffix(suffix, text, true);
}

int32_t StrFind(const wchar_t* text, const wchar_t* pattern)
{
    // Tested before the text, so an empty pattern is found at 0 even in a null text.
    if (StrIsEmpty(pattern))
        return 0;
    if (StrIsEmpty(text))
        return -1;
    const wchar_t* found = wcsstr(text, pattern);
    return found ? static_cast<int32_t>(found - text) : -1;
}

int32_t StrFindChar(const wchar_t* text, wchar_t unit)
{
    if (!text)
        return -1;
    // The loop ends at the terminator without comparing it, so searching for a zero unit gives -1.
    for (const wchar_t* p = text; *p != L'\0'; ++p) {
        if (*p == unit)
            return static_cast<int32_t>(p - text);
    }
    return -1;
}

const wchar_t* StrSkipSpaces(const wchar_t* text)
{
    if (text) {
        while (*text != L'\0' && CharIsSpace(*text))
            ++text;
    }
    return text;
}

const wchar_t* StrFindSpace(const wchar_t* text)
{
    if (text) {
        while (*text != L'\0' && !CharIsSpace(*text))
            ++text;
    }
    return text;
}

int32_t StrCopyBounded(wchar_t* destination, const wchar_t* source, int32_t size)
{
    if (!destination || size <= 0)
        return 0;
    source = OrEmpty(source);
    int32_t copied = 0;
    // One unit is held back for the terminator: with size 4, "abcdef" is stored as "abc" and 3 is
    // returned. A cut-off copy is not reported in any other way.
    while (copied < size - 1 && source[copied] != L'\0') {
        destination[copied] = source[copied];
        ++copied;
    }
    destination[copied] = L'\0';
    return copied;
}

wchar_t FindMnemonicChar(const wchar_t* text)
{
    if (!text)
        return 0;
    for (const wchar_t* p = text; *p != L'\0'; ++p) {
        if (*p != L'&')
            continue;
        if (p[1] == L'&') {
            // Stepping onto the second ampersand here lets the loop's own increment pass it, so it
            // cannot start a mnemonic: "A && &b" gives B.
            ++p;  // "&&" is a literal ampersand
            continue;
        }
        // A lone ampersand at the end of the text names no key and gives 0.
        return p[1] == L'\0' ? 0 : CharToUpperEveryLetter(p[1]);
    }
    return 0;
}

}  // namespace tesk
