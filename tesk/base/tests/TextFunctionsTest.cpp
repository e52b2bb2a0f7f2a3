/*
 * Checks the free functions for plain null-terminated text: measuring, classifying, comparing,
 * searching, copying and finding a menu mnemonic. The functions keep no state between calls here,
 * so each test stands alone. Null is passed throughout and is mostly treated like empty text,
 * though the scanning functions hand a null back. The other recurring subject is the edge: the
 * last character inside a limit and the first one beyond it.
 */
#include "tesk/base/TextFunctions.h"

#include <gtest/gtest.h>

#include <utility>

namespace tesk {

TEST(TextFunctions, Lengths)
{
    EXPECT_EQ(0, StrLength(nullptr));
    EXPECT_EQ(3, StrLength(L"abc"));
    // The bound caps the result, and a shorter text still ends at its own terminator: "abc" gives
    // 2 with bound 2 and 3 with bound 10.
    EXPECT_EQ(2, StrLengthBounded(L"abc", 2));
    EXPECT_EQ(3, StrLengthBounded(L"abc", 10));
    EXPECT_EQ(0, StrLengthBounded(nullptr, 10));
    // Has no terminator at all, so only the bound can stop the count.
    const char unterminated[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(4, AnsiStrLengthBounded(unterminated, 4));  // never reads past max
    EXPECT_EQ(1, AnsiStrLengthBounded("a\0b", 3));
    EXPECT_EQ(0, AnsiStrLengthBounded(nullptr, 3));
}

TEST(TextFunctions, EmptyAndBlank)
{
    EXPECT_TRUE(StrIsEmpty(nullptr));
    EXPECT_TRUE(StrIsEmpty(L""));
    // A space makes text non-empty, but it would still be blank; blank also covers tabs and line
    // ends.
    EXPECT_FALSE(StrIsEmpty(L" "));
    EXPECT_TRUE(StrIsBlank(nullptr));
    EXPECT_TRUE(StrIsBlank(L" \t\r\n"));
    EXPECT_FALSE(StrIsBlank(L" x "));
}

// The pairs sit on both sides of each limit: 0x1f is a control character and the space at 0x20 is
// not, Latin-1 ends at 0xff, and ASCII ends at 0x7f.
TEST(TextFunctions, CharacterClasses)
{
    EXPECT_TRUE(CharIsSpace(L'\t'));
    EXPECT_FALSE(CharIsSpace(L'x'));
    EXPECT_TRUE(CharIsControl(L'\x1f'));
    EXPECT_FALSE(CharIsControl(L' '));
    EXPECT_TRUE(CharIsLatin1(L'\xff'));
    EXPECT_FALSE(CharIsLatin1(L'\x100'));
    EXPECT_TRUE(CharIsAscii(L'\x7f'));
    EXPECT_FALSE(CharIsAscii(L'\x80'));
    EXPECT_EQ(L'A', CharToUpper(L'a'));
    EXPECT_EQ(L'1', CharToUpper(L'1'));
}

TEST(TextFunctions, UpperCaseOfEveryLetter)
{
    // Letters outside ASCII are written as escapes, so the result does not depend on the encoding
    // the compiler assumes for the source. Upper-case letters, digits and signs must come back
    // unchanged.
    const std::pair<wchar_t, wchar_t> cases[] = {
        {L'a', L'A'}, {L'A', L'A'}, {L'1', L'1'}, {L'&', L'&'}, {L'\u00e4', L'\u00c4'},  // a with diaeresis
        {L'\u00e9', L'\u00c9'},                                                          // e with acute
        {L'\u00c9', L'\u00c9'}, {L'\u0444', L'\u0424'},                                  // Cyrillic ef
        {L'\u03c9', L'\u03a9'},                                                          // Greek omega
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(c.first));
        EXPECT_EQ(c.second, CharToUpperEveryLetter(c.first));
    }
}

TEST(TextFunctions, Equality)
{
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool exact;
        bool noCase;
    };
    // Null and empty text count as equal, whichever side is null. A text and its own prefix, such
    // as "abc" and "ab", differ, so the comparison has to reach both terminators.
    const Case cases[] = {
        {nullptr, L"", true, true},
        {L"", nullptr, true, true},
        {nullptr, nullptr, true, true},
        {L"A", L"a", false, true},
        {L"abc", L"abc", true, true},
        {L"abc", L"abd", false, false},
        {L"abc", L"ab", false, false},
        {nullptr, L"a", false, false},
        {L"a", L"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.a ? "a" : "null") << " " << (c.b ? "b" : "null"));
        EXPECT_EQ(c.exact, StrEquals(c.a, c.b));
        EXPECT_EQ(c.noCase, StrEqualsNoCase(c.a, c.b));
    }
    const wchar_t* same = L"x";
    EXPECT_TRUE(StrEquals(same, same));
}

// Case is folded before ordering: "apple" sorts before "Banana", although the code of a is higher
// than that of B. Exact results of -1 and 1 are expected only where one side is empty; elsewhere
// just the sign counts.
TEST(TextFunctions, CompareNoCase)
{
    EXPECT_EQ(0, StrCompareNoCase(L"Abc", L"aBC"));
    EXPECT_EQ(0, StrCompareNoCase(nullptr, L""));
    EXPECT_EQ(-1, StrCompareNoCase(nullptr, L"a"));
    EXPECT_EQ(1, StrCompareNoCase(L"a", L""));
    EXPECT_LT(StrCompareNoCase(L"apple", L"Banana"), 0);
    EXPECT_GT(StrCompareNoCase(L"b", L"A"), 0);
}

// The argument order differs between the functions. StrIsPrefixOf and StrHasSuffix take the part
// first and the text second, while StrStartsWith and StrEndsWith take the text first. The last
// argument of StrHasSuffix asks for matching case when true.
TEST(TextFunctions, PrefixesAndSuffixes)
{
    EXPECT_TRUE(StrIsPrefixOf(L"", L""));
    EXPECT_TRUE(StrIsPrefixOf(nullptr, L"abc"));
    EXPECT_TRUE(StrIsPrefixOf(L"ab", L"abc"));
    EXPECT_FALSE(StrIsPrefixOf(L"abcd", L"abc"));
    EXPECT_FALSE(StrIsPrefixOf(L"Ab", L"abc"));

    EXPECT_TRUE(StrStartsWith(L"", L""));
    EXPECT_TRUE(StrStartsWith(nullptr, nullptr));
    EXPECT_FALSE(StrStartsWith(L"", L"a"));
    EXPECT_TRUE(StrStartsWith(L"abc", L"ab"));
    EXPECT_FALSE(StrStartsWith(L"abc", L"AB"));
    EXPECT_TRUE(StrStartsWithNoCase(L"abc", L"AB"));
    EXPECT_FALSE(StrStartsWithNoCase(L"a", L"AB"));
    EXPECT_FALSE(StrStartsWithNoCase(nullptr, L"a"));

    EXPECT_TRUE(StrHasSuffix(L"", L"", true));
    // Here "a" is the suffix and the text is empty, so the suffix is longer than the text and
    // cannot match.
    EXPECT_FALSE(StrHasSuffix(L"a", L"", true));
    EXPECT_FALSE(StrHasSuffix(L"abcd", L"bcd", true));
    EXPECT_TRUE(StrHasSuffix(L"CD", L"abcd", false));
    EXPECT_FALSE(StrHasSuffix(L"CD", L"abcd", true));
    EXPECT_TRUE(StrEndsWith(L"file.tesk", L".tesk"));
    EXPECT_FALSE(StrEndsWith(L"file.TESK", L".tesk"));
}

TEST(TextFunctions, Finding)
{
    // An empty search text is found at position 0, even in empty or null text; -1 means not found.
    EXPECT_EQ(0, StrFind(L"", L""));
    EXPECT_EQ(0, StrFind(nullptr, nullptr));
    EXPECT_EQ(-1, StrFind(L"", L"a"));
    EXPECT_EQ(2, StrFind(L"abcabc", L"ca"));
    EXPECT_EQ(-1, StrFind(L"abc", L"C"));
    EXPECT_EQ(1, StrFindChar(L"abc", L'b'));
    EXPECT_EQ(-1, StrFindChar(L"abc", L'z'));
    EXPECT_EQ(-1, StrFindChar(nullptr, L'a'));
    // The terminator is not a character that can be found, unlike with wcschr, which returns its
    // position.
    EXPECT_EQ(-1, StrFindChar(L"abc", L'\0'));
}

TEST(TextFunctions, Scanning)
{
    // Two spaces and a tab occupy positions 0 to 2, the word 3 to 6, and the next space is at 7.
    const wchar_t* text = L"  \tword rest";
    EXPECT_EQ(text + 3, StrSkipSpaces(text));
    EXPECT_EQ(text + 7, StrFindSpace(text + 3));
    const wchar_t* blank = L"   ";
    // When nothing is found the result points at the terminator, not null, so a scanning loop can
    // continue from it without a check.
    EXPECT_EQ(blank + 3, StrSkipSpaces(blank));
    const wchar_t* word = L"word";
    EXPECT_EQ(word + 4, StrFindSpace(word));
    EXPECT_EQ(nullptr, StrSkipSpaces(nullptr));
    EXPECT_EQ(nullptr, StrFindSpace(nullptr));
}

TEST(TextFunctions, CopyBounded)
{
    wchar_t buffer[4] = {L'x', L'x', L'x', L'x'};
    // The limit counts the terminator: with 4, three characters of "abcdef" are copied and the
    // fourth place takes the null. The result is the number of characters without the terminator.
    EXPECT_EQ(3, StrCopyBounded(buffer, L"abcdef", 4));
    EXPECT_STREQ(L"abc", buffer);
    EXPECT_EQ(1, StrCopyBounded(buffer, L"z", 4));
    EXPECT_STREQ(L"z", buffer);
    EXPECT_EQ(0, StrCopyBounded(buffer, nullptr, 4));
    EXPECT_STREQ(L"", buffer);
    // A marker that shows whether the buffer was written. With a limit of 0 or -1 there is no room
    // even for a terminator, so q must stay; a limit of 1 writes the terminator alone.
    buffer[0] = L'q';
    EXPECT_EQ(0, StrCopyBounded(buffer, L"abc", 0));
    EXPECT_EQ(0, StrCopyBounded(buffer, L"abc", -1));
    EXPECT_EQ(L'q', buffer[0]);  // nothing written
    EXPECT_EQ(0, StrCopyBounded(buffer, L"abc", 1));
    EXPECT_EQ(L'\0', buffer[0]);
    EXPECT_EQ(0, StrCopyBounded(nullptr, L"abc", 4));
}

TEST(TextFunctions, MnemonicChar)
{
    // A doubled ampersand is a literal one and marks nothing. In "a&&&b" the first two form such a
    // pair and the third marks b, giving B. An ampersand at the very end has no character to mark,
    // so the result is 0, as it is for null text.
    const std::pair<const wchar_t*, wchar_t> cases[] = {
        {L"Save &As", L'A'},
        {L"&file", L'F'},
        // Letters beyond a to z are upper-cased too: '&\u00e9diter', '&\u00e4ndern', '&\u0444\u0430\u0439\u043b'.
        {L"&\u00e9diter", L'\u00c9'},
        {L"&\u00e4ndern", L'\u00c4'},
        {L"&\u00c4ndern", L'\u00c4'},
        {L"&\u0444\u0430\u0439\u043b", L'\u0424'},
        {L"Tom && Jerry", 0},
        {L"a&&&b", L'B'},
        {L"End&", 0},
        {L"none", 0},
        {L"", 0},
        {nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first ? c.first : L"(null)");
        EXPECT_EQ(c.second, FindMnemonicChar(c.first));
    }
}

}  // namespace tesk
