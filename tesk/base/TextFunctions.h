#pragma once

// Predicates and scanners on zero-terminated UTF-16 texts. Every function takes
// null for a text and treats it as the empty text unless its comment says
// otherwise. White space is what iswspace reports.

#include <cstdint>

namespace tesk {

int32_t StrLength(const wchar_t* text);
int32_t StrLengthBounded(const wchar_t* text, int32_t max);
int32_t AnsiStrLengthBounded(const char* bytes, int32_t max);

bool StrIsEmpty(const wchar_t* text);
bool StrIsBlank(const wchar_t* text);

bool CharIsSpace(wchar_t unit);
bool CharIsControl(wchar_t unit);
bool CharIsLatin1(wchar_t unit);
bool CharIsAscii(wchar_t unit);
// The runtime's wide upper-casing, which maps only a to z in the default locale.
wchar_t CharToUpper(wchar_t unit);
// The system's upper-casing, which maps the letters of every script: access keys
// use it, so a key matches in either case whatever the label's alphabet.
wchar_t CharToUpperEveryLetter(wchar_t unit);

// The framework's name comparison: exact and case-sensitive; null equals "".
bool StrEquals(const wchar_t* a, const wchar_t* b);
bool StrEqualsNoCase(const wchar_t* a, const wchar_t* b);
// Empty sorts before non-empty; otherwise the sign of a case-insensitive compare.
int StrCompareNoCase(const wchar_t* a, const wchar_t* b);

bool StrIsPrefixOf(const wchar_t* prefix, const wchar_t* text);
bool StrStartsWith(const wchar_t* text, const wchar_t* prefix);
bool StrStartsWithNoCase(const wchar_t* text, const wchar_t* prefix);
bool StrHasSuffix(const wchar_t* suffix, const wchar_t* text, bool matchCase);
bool StrEndsWith(const wchar_t* text, const wchar_t* suffix);

// Index of the first occurrence, 0 for an empty pattern, -1 when absent.
int32_t StrFind(const wchar_t* text, const wchar_t* pattern);
int32_t StrFindChar(const wchar_t* text, wchar_t unit);

// Both keep null as null.
const wchar_t* StrSkipSpaces(const wchar_t* text);
const wchar_t* StrFindSpace(const wchar_t* text);

// Copies at most size - 1 units, always terminates; returns the units copied.
int32_t StrCopyBounded(wchar_t* destination, const wchar_t* source, int32_t size);

// The mnemonic after the first single "&", upper-cased by CharToUpperEveryLetter, or 0.
wchar_t FindMnemonicChar(const wchar_t* text);

}  // namespace tesk
