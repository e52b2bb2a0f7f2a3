/*
 * Compares the ToUtf8 overloads with hand-written UTF-8 bytes, covering whole strings, terminated
 * text and counted text, with broken surrogates, embedded nulls and empty input among the cases.
 */
#include "win32/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* name;
    // A string object rather than a pointer, so the embedded null case keeps its full length of
    // three units.
    std::wstring text;
    std::string utf8;
};

const Case kCases[] = {
    {"empty", L"", ""},
    {"ascii", L"Office Laser", "Office Laser"},
    {"two-byte forms", L"caf\x00E9 \x00FC", "caf\xC3\xA9 \xC3\xBC"},
    {"three-byte forms", L"\x20AC\xFFFD", "\xE2\x82\xAC\xEF\xBF\xBD"},
    {"surrogate pair", L"<\xD83D\xDE00>", "<\xF0\x9F\x98\x80>"},
    {"lone high surrogate at the end", L"a\xD83D", "a\xEF\xBF\xBD"},
    {"lone low surrogate", L"\xDE00z", "\xEF\xBF\xBDz"},
    {"surrogates in the wrong order", L"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"embedded null", std::wstring(L"a\0b", 3), std::string("a\0b", 3)},
};

TEST(Utf8, ConvertsEveryUnitOfTheString)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.utf8, win32::ToUtf8(c.text));
        // The counted overload must agree with the string one on the same units.
        EXPECT_EQ(c.utf8, win32::ToUtf8(c.text.data(), c.text.size()));
    }
}

TEST(Utf8, TerminatedTextEndsAtItsFirstNull)
{
    EXPECT_EQ("a", win32::ToUtf8(std::wstring(L"a\0b", 3).c_str()));
    EXPECT_EQ("\xE2\x82\xAC", win32::ToUtf8(L"\x20AC"));
    EXPECT_EQ("", win32::ToUtf8(L""));
    EXPECT_EQ("", win32::ToUtf8(static_cast<const wchar_t*>(nullptr)));
    // A null pointer gives "" even with a nonzero count; nothing is read.
    EXPECT_EQ("", win32::ToUtf8(nullptr, 5));
}

TEST(Utf8, CountedTextStopsAtItsCount)
{
    const wchar_t text[] = L"\x00E9t\x00E9";
    // Two of the three units: the first takes two bytes and "t" one, so three bytes come out.
    EXPECT_EQ("\xC3\xA9t", win32::ToUtf8(text, 2));
    EXPECT_EQ("", win32::ToUtf8(text, 0));
    // A pair cut in half by the count is a lone surrogate.
    EXPECT_EQ("x\xEF\xBF\xBD", win32::ToUtf8(L"x\xD83D\xDE00", 2));
}

TEST(Utf8, LongTextConvertsWhole)
{
    // Longer than any fixed buffer a caller might have guessed.
    std::wstring text;
    std::string utf8;
    // Each unit becomes three bytes, 210,000 in all.
    for (int i = 0; i < 70000; ++i) {
        text += L"\x20AC";
        utf8 += "\xE2\x82\xAC";
    }
    EXPECT_EQ(utf8, win32::ToUtf8(text));
}

}  // namespace
