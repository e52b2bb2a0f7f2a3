/*
 * Exercises WideString from its memory block upwards: growth, editing, conversion, formatting,
 * token reading, and loading from resources, clipboard and registry, then direct access through
 * WideStringBuffer. Tests that expect an error code first set the last error to 0xDEADBEEF, so the
 * code they find must come from the call. Strings often start as "old" or "previous" to show what
 * a failure does to them: rejected edits and token reads keep the text, while failed conversions,
 * formats and loads leave it empty. Several tests pass a pointer into the string's own text, which
 * must survive the change being made.
 */
#include "tesk/base/WideString.h"
#include "tesk/base/TeskApplication.h"
#include "tesk/base/tests/TestHolders.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace tesk {

namespace {

// US English as a locale, which supplies the comma groups and decimal point in the expected texts;
// the constant below names the same language for resource lookup.
const LCID kEnglish = 0x409;
const WORD kEnglishLanguage = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// Copies by length and not up to the terminator, so a wrong length or an embedded zero shows up in
// a comparison.
std::wstring Text(const WideString& s)
{
    return std::wstring(s.CStr(), s.GetLength());
}

// A count of -1 means that the text is measured up to its terminator.
WideString Make(const wchar_t* text)
{
    return WideString(text, -1);
}

// Empties the clipboard and puts size bytes of data on it in the format; the
// clipboard owns the memory once it took it. No data leaves it empty.
bool PutOnClipboard(HWND window, UINT format, const void* data, size_t size)
{
    if (!OpenClipboard(window))
        return false;
    // Closes the clipboard on every return below. Left open, it would stay blocked for other
    // windows.
    struct Closer {
        ~Closer() { CloseClipboard(); }
    } closer;
    // Emptying also makes the window the clipboard owner, which SetClipboardData relies on, so it
    // has to come before the data is placed.
    EmptyClipboard();
    if (!data)
        return true;
    // SetClipboardData expects movable memory, which is why the block has to be locked to get an
    // address. Until the clipboard takes it, the holder frees it on each failure path.
    win32::UniqueGlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, size));
    if (!memory)
        return false;
    void* target = GlobalLock(memory.get());
    if (!target)
        return false;
    std::memcpy(target, data, size);
    // The block must be unlocked before it is handed to the clipboard.
    GlobalUnlock(memory.get());
    if (!SetClipboardData(format, memory.get()))
        return false;
    // The system owns the block from here on; without the release the holder would free memory
    // that the clipboard still uses.
    memory.release();
    return true;
}

}  // namespace

TEST(WideString, DefaultIsEmptyTextNotNull)
{
    WideString s;
    // Callers may read CStr() without a null check even when nothing is allocated, as the capacity
    // of 0 shows.
    ASSERT_NE(nullptr, s.CStr());
    EXPECT_STREQ(L"", s.CStr());
    EXPECT_EQ(0, s.GetLength());
    EXPECT_EQ(0, s.GetCapacity());
}

TEST(WideString, GrowthDoublesWithFloorOf16Units)
{
    struct Step {
        int32_t reserve;
        int32_t capacity;
    };
    // The steps run in order on one string, so each capacity depends on the one before. Reserving
    // 40 with 32 present doubles to 64; reserving 200 with 64 present exceeds the doubled 128 and
    // gets exactly 200.
    const Step steps[] = {
        {0, 0},     // nothing allocated
        {1, 16},    // floor
        {16, 16},   // fits
        {17, 32},   // doubled
        {40, 64},   // doubled beats need
        {200, 200}  // need beats doubling
    };
    WideString s;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.reserve);
        ASSERT_TRUE(s.Reserve(step.reserve));
        EXPECT_EQ(step.capacity, s.GetCapacity());
    }
}

TEST(WideString, GrowthKeepsTextAndClearKeepsBlock)
{
    WideString s = Make(L"0123456789abcdef");
    // Sixteen units of text fill a capacity of 16, so the capacity does not count the terminator.
    EXPECT_EQ(16, s.GetCapacity());
    ASSERT_TRUE(s.Append(L"g"));
    EXPECT_EQ(L"0123456789abcdefg", Text(s));
    EXPECT_EQ(32, s.GetCapacity());
    // Clear drops the text but keeps the 32 units for reuse; Free below gives the block back.
    s.Clear();
    EXPECT_EQ(0, s.GetLength());
    EXPECT_EQ(32, s.GetCapacity());
    EXPECT_STREQ(L"", s.CStr());
    s.Free();
    EXPECT_EQ(0, s.GetCapacity());
}

TEST(WideString, NegativeReserveIsInvalid)
{
    WideString s;
    SetLastError(0xDEADBEEF);
    EXPECT_FALSE(s.Reserve(-1));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST(WideString, HugeRequestFailsWithOutOfMemoryAndKeepsText)
{
    WideString s = Make(L"keep");
    SetLastError(0xDEADBEEF);
    EXPECT_FALSE(s.Reserve(INT_MAX));
    EXPECT_EQ(static_cast<DWORD>(ERROR_OUTOFMEMORY), GetLastError());
    SetLastError(0xDEADBEEF);
    // The length would be 4 + 2147483645 = 2147483649, beyond INT_MAX. The sum must be caught
    // before it wraps to a negative length.
    EXPECT_FALSE(s.AppendRepeated(L'x', INT_MAX - 2));
    EXPECT_EQ(static_cast<DWORD>(ERROR_OUTOFMEMORY), GetLastError());
    EXPECT_EQ(L"keep", Text(s));
}

TEST(WideString, AssignAppendPrependUseTheCountUnchanged)
{
    WideString s;
    // A count that is not -1 is taken as given, so only three of the six units are copied.
    ASSERT_TRUE(s.Assign(L"abcdef", 3));
    EXPECT_EQ(L"abc", Text(s));
    ASSERT_TRUE(s.Append(L"xyz", 2));
    EXPECT_EQ(L"abcxy", Text(s));
    ASSERT_TRUE(s.Prepend(L"123", -1));
    EXPECT_EQ(L"123abcxy", Text(s));
    // Embedded zeros are copied when the count says so.
    ASSERT_TRUE(s.Assign(L"a\0b", 3));
    // The length includes the embedded zero, and CharAt(2) reaches the unit behind it, where C
    // string functions would have stopped.
    EXPECT_EQ(3, s.GetLength());
    EXPECT_EQ(L'b', s.CharAt(2));
    ASSERT_TRUE(s.Append(nullptr, 5));  // null is empty text whatever the count
    EXPECT_EQ(3, s.GetLength());
    ASSERT_TRUE(s.Assign(nullptr, -1));
    EXPECT_EQ(0, s.GetLength());
}

TEST(WideString, CountBelowMinusOneIsInvalid)
{
    WideString s = Make(L"old");
    SetLastError(0xDEADBEEF);
    // Negative counts other than -1 are refused before anything is changed, so the old text
    // survives.
    EXPECT_FALSE(s.Assign(L"new", -2));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    EXPECT_EQ(L"old", Text(s));
}

TEST(WideString, SelfAppendDoublesAcrossGrowth)
{
    // 10 units: the doubled text needs a new block while the source is the old one.
    WideString s = Make(L"0123456789");
    // 10 + 10 units exceed the capacity of 16. If the old block were freed before the copy, the
    // source pointer would dangle.
    ASSERT_TRUE(s.Append(s.CStr(), -1));
    EXPECT_EQ(L"01234567890123456789", Text(s));
    // Again with room to spare: no growth, same result.
    ASSERT_TRUE(s.Reserve(100));
    ASSERT_TRUE(s.Assign(L"abc"));
    ASSERT_TRUE(s.Append(s));
    EXPECT_EQ(L"abcabc", Text(s));
}

TEST(WideString, PrependAndAssignFromOwnSubstring)
{
    WideString s = Make(L"hello world");
    ASSERT_TRUE(s.Reserve(64));
    // The source is "world" at offset 6 of the same block. With 64 units reserved there is no new
    // block, so making room at the front shifts the very text that is being copied.
    ASSERT_TRUE(s.Prepend(s.CStr() + 6, 5));
    EXPECT_EQ(L"worldhello world", Text(s));
    // Now "hello" at offset 5 has to move to the start of its own block, so the old text must not
    // be cut before the copy is done.
    ASSERT_TRUE(s.Assign(s.CStr() + 5, 5));
    EXPECT_EQ(L"hello", Text(s));
    ASSERT_TRUE(s.Append(s.CStr() + 1, 3));
    EXPECT_EQ(L"helloell", Text(s));
}

TEST(WideString, PointsIntoCoversTextAndTerminatorOnly)
{
    WideString s = Make(L"abc");
    EXPECT_TRUE(s.PointsInto(s.CStr()));
    // Offset 3 is the terminator and still counts as inside. Offset 4 does not, although it lies
    // within the 16 allocated units.
    EXPECT_TRUE(s.PointsInto(s.CStr() + 3));
    EXPECT_FALSE(s.PointsInto(s.CStr() + 4));
    // The address decides, not the content: an equal literal elsewhere is outside.
    EXPECT_FALSE(s.PointsInto(L"abc"));
    EXPECT_FALSE(WideString().PointsInto(L""));
}

TEST(WideString, CopyMoveAndMoveTo)
{
    WideString a = Make(L"text");
    WideString b(a);
    // A copy gets a block of its own, so changing one string leaves the other alone.
    EXPECT_NE(a.CStr(), b.CStr());
    EXPECT_EQ(L"text", Text(b));
    WideString c(a, 2);
    EXPECT_EQ(L"te", Text(c));
    const wchar_t* block = a.CStr();
    a.MoveTo(c);
    // The block itself changes hands: c now has the address that a had, its own "te" is gone, and
    // a is left without a block.
    EXPECT_EQ(block, c.CStr());
    EXPECT_EQ(0, a.GetCapacity());
    WideString d(std::move(c));
    EXPECT_EQ(block, d.CStr());
    // Reading c after the move is intended: a moved-from string is empty.
    EXPECT_EQ(0, c.GetLength());
}

TEST(WideString, RepeatedUnits)
{
    WideString s = Make(L"x");
    ASSERT_TRUE(s.AppendRepeated(L'-', 3));
    ASSERT_TRUE(s.PrependRepeated(L'+', 2));
    EXPECT_EQ(L"++x---", Text(s));
    // A count of zero succeeds and changes nothing.
    EXPECT_TRUE(s.AppendRepeated(L'-', 0));
    EXPECT_EQ(L"++x---", Text(s));

    struct Bad {
        wchar_t unit;
        int32_t count;
    };
    // A zero unit is refused because it would end the text early for readers of CStr(); a negative
    // count has no meaning. Both functions must reject both cases and leave the string as it was.
    for (const Bad& bad : {Bad {L'\0', 1}, Bad {L'a', -1}}) {
        SetLastError(0xDEADBEEF);
        EXPECT_FALSE(s.AppendRepeated(bad.unit, bad.count));
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
        SetLastError(0xDEADBEEF);
        EXPECT_FALSE(s.PrependRepeated(bad.unit, bad.count));
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    }
    EXPECT_EQ(L"++x---", Text(s));
}

TEST(WideString, ShorteningOperations)
{
    enum Op { TruncateTo, RemoveTail, RemoveHead };
    struct Case {
        Op op;
        int32_t n;
        const wchar_t* expected;
    };
    // For TruncateTo, n is the length to keep, and a value that is negative or above the length
    // changes nothing. For the other two, n is the number of units to drop: too many empties the
    // string, zero or less does nothing.
    const Case cases[] = {
        {TruncateTo, 3, L"abc"},
        {TruncateTo, 6, L"abcdef"},
        {TruncateTo, 9, L"abcdef"},
        {TruncateTo, 0, L""},
        {TruncateTo, -1, L"abcdef"},
        {RemoveTail, 2, L"abcd"},
        {RemoveTail, 6, L""},
        {RemoveTail, 99, L""},
        {RemoveTail, 0, L"abcdef"},
        {RemoveTail, -3, L"abcdef"},
        {RemoveHead, 2, L"cdef"},
        {RemoveHead, 6, L""},
        {RemoveHead, 99, L""},
        {RemoveHead, 0, L"abcdef"},
        {RemoveHead, -3, L"abcdef"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.op << " " << c.n);
        WideString s = Make(L"abcdef");
        switch (c.op) {
        case TruncateTo:
            s.Truncate(c.n);
            break;
        case RemoveTail:
            s.RemoveTail(c.n);
            break;
        case RemoveHead:
            s.RemoveHead(c.n);
            break;
        }
        EXPECT_EQ(c.expected, Text(s));
        // Each shortening has to put the terminator at the new end, including when nothing is
        // left.
        EXPECT_EQ(L'\0', s.CStr()[s.GetLength()]);
    }
    // The same calls on a string that has no block at all must not touch memory.
    WideString empty;
    empty.RemoveHead(3);
    empty.RemoveTail(3);
    empty.Truncate(0);
    EXPECT_EQ(0, empty.GetLength());
}

TEST(WideString, TrimUsesIswspace)
{
    // U+3000, the ideographic space, is white space to iswspace, so it goes with the line feed at
    // the end. The space between a and b is inside the text and stays.
    WideString s = Make(L" \t\r\n a b \x3000\n");
    WideString left(s), right(s);
    left.TrimLeft();
    right.TrimRight();
    s.Trim();
    EXPECT_EQ(L"a b \x3000\n", Text(left));
    EXPECT_EQ(L" \t\r\n a b", Text(right));
    EXPECT_EQ(L"a b", Text(s));
    WideString blank = Make(L"   ");
    blank.Trim();
    EXPECT_EQ(0, blank.GetLength());
}

TEST(WideString, CaseMappingInPlace)
{
    WideString s = Make(L"MiXeD 123");
    s.MakeLower();
    EXPECT_EQ(L"mixed 123", Text(s));
    s.MakeUpper();
    EXPECT_EQ(L"MIXED 123", Text(s));
    WideString empty;
    // With no block there is nothing to map in place, and the call must leave the empty text
    // readable.
    empty.MakeUpper();
    EXPECT_STREQ(L"", empty.CStr());
}

TEST(WideString, UnitFilters)
{
    WideString s = Make(L"a-b-c");
    s.ReplaceChar(L'-', L'+');
    EXPECT_EQ(L"a+b+c", Text(s));
    // Replacing by the zero unit removes the matches and closes the gaps. Written literally, it
    // would end the text after "a".
    s.ReplaceChar(L'+', L'\0');
    EXPECT_EQ(L"abc", Text(s));
    s.RemoveChar(L'b');
    EXPECT_EQ(L"ac", Text(s));

    // U+00E9 lies within Latin-1 but outside ASCII, U+0100 is the first unit past Latin-1 and
    // U+20AC is far beyond. The two filters therefore differ in the first of these only.
    WideString latin = Make(L"a\x00e9\x0100z\x20ac");
    WideString ascii(latin);
    latin.KeepLatin1();
    ascii.KeepAscii();
    EXPECT_EQ(L"a\x00e9z", Text(latin));
    EXPECT_EQ(L"az", Text(ascii));
}

TEST(WideString, StripMnemonics)
{
    // An ampersand is dropped and the unit after it is kept, whatever it is. In "&&&x" the first
    // pair leaves "&" and the third ampersand goes, giving "&x"; one at the very end just
    // disappears.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"&File", L"File"},
        {L"A&&B", L"A&B"},
        {L"End&", L"End"},
        {L"&&&x", L"&x"},
        {L"&", L""},
        {L"plain", L"plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        WideString s = Make(c.first);
        EXPECT_TRUE(s.StripMnemonics());
        EXPECT_EQ(c.second, Text(s));
    }
}

TEST(WideString, Replace)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* search;
        const wchar_t* replacement;
        const wchar_t* expected;
    };
    // The search continues behind each match in the original text, so inserted text is not
    // searched again: "a&&&b" turns its first pair into "&", the third ampersand finds no partner,
    // and "a&&b" remains.
    const Case cases[] = {
        {L"a&&&b", L"&&", L"&", L"a&&b"},  // left to right, non-overlapping
        {L"aaaa", L"aa", L"b", L"bb"},
        {L"x.y.z", L".", L"--", L"x--y--z"},  // grows
        {L"one two one", L"one", L"1", L"1 two 1"},
        {L"abc", L"b", nullptr, L"ac"},  // null replacement is empty
        {L"abc", L"", L"x", L"abc"},     // empty search changes nothing
        {L"abc", nullptr, L"x", L"abc"},
        {L"abc", L"zz", L"x", L"abc"},
        {L"Abc", L"a", L"x", L"Abc"},  // case-sensitive
        {L"", L"a", L"x", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WideString s = Make(c.text);
        EXPECT_TRUE(s.Replace(c.search, c.replacement));
        EXPECT_EQ(c.expected, Text(s));
    }
}

TEST(WideString, ReplaceGrowsLikeAnyOtherEdit)
{
    WideString s = Make(L"0123456789abcdef");  // a full 16-unit block
    // The result has 17 units, one more than the block holds.
    ASSERT_TRUE(s.Replace(L"f", L"fg"));
    EXPECT_EQ(L"0123456789abcdefg", Text(s));
    EXPECT_EQ(32, s.GetCapacity());  // doubled, not just the 17 units needed

    WideString roomy = Make(L"a-b-c");
    ASSERT_TRUE(roomy.Reserve(64));
    ASSERT_TRUE(roomy.Replace(L"-", nullptr));
    EXPECT_EQ(L"abc", Text(roomy));
    EXPECT_EQ(64, roomy.GetCapacity());  // a shorter result keeps the block's room
}

TEST(WideString, ReplaceWithOwnText)
{
    WideString s = Make(L"ab-ab");
    // The replacement is the whole string, "ab-ab", and must be used as it was before the edit:
    // "ab" + "ab-ab" + "ab". Editing in place while reading it would mix old and new text.
    ASSERT_TRUE(s.Replace(L"-", s.CStr()));  // replacement lies inside the string
    EXPECT_EQ(L"abab-abab", Text(s));
    WideString t = Make(L"xyx");
    ASSERT_TRUE(t.Replace(t.CStr() + 2, L"_"));  // search "x" taken from the string itself
    EXPECT_EQ(L"_y_", Text(t));
}

TEST(WideString, CodePageConversions)
{
    WideString s = Make(L"old");
    // The input mixes one, two and three byte sequences: ten bytes become seven units, so the
    // length cannot be taken from the byte count.
    ASSERT_TRUE(s.AssignFromUtf8("h\xC3\xA9llo \xE2\x82\xAC", -1));
    EXPECT_EQ(L"h\x00e9llo \x20ac", Text(s));
    // The count is in bytes of the source, not in resulting units.
    ASSERT_TRUE(s.AssignFromUtf8("abcdef", 3));
    EXPECT_EQ(L"abc", Text(s));
    // Byte E9 stands alone here and is U+00E9 in code page 1252; in UTF-8 it would begin a longer
    // sequence.
    ASSERT_TRUE(s.AssignFromCodePage(1252, "caf\xE9", -1));
    EXPECT_EQ(L"caf\x00e9", Text(s));
    ASSERT_TRUE(s.AssignFromAnsi("plain", -1));
    EXPECT_EQ(L"plain", Text(s));
    // Null is empty text whatever the count, and the call succeeds.
    EXPECT_TRUE(s.AssignFromUtf8(nullptr, 5));
    EXPECT_EQ(0, s.GetLength());
    // Text is put back first, so that the zero count below is seen to empty the string and not
    // just to leave it empty.
    ASSERT_TRUE(s.Assign(L"old"));
    EXPECT_TRUE(s.AssignFromUtf8("abc", 0));
    EXPECT_EQ(0, s.GetLength());
}

TEST(WideString, FailedConversionLeavesEmptyWithSystemError)
{
    WideString s = Make(L"old");
    SetLastError(0xDEADBEEF);
    EXPECT_FALSE(s.AssignFromCodePage(0xFFFF, "abc", -1));  // no such code page
    // The exact code is left to the system; it only has to be a real one, neither zero nor the
    // marker set above.
    EXPECT_NE(0u, GetLastError());
    EXPECT_NE(0xDEADBEEFu, GetLastError());
    EXPECT_EQ(0, s.GetLength());
}

TEST(WideString, FormatUsesMessageInserts)
{
    WideString s;
    // Inserts are numbered and carry their printf type between exclamation marks. Without a type,
    // as in %1 further down, the argument is wide text, so the types given must match the
    // arguments passed.
    ASSERT_TRUE(s.Format(L"%1!u! items", 42u));
    EXPECT_EQ(L"42 items", Text(s));
    ASSERT_TRUE(s.Format(L"%1!.2u!", 5u));
    EXPECT_EQ(L"05", Text(s));
    ASSERT_TRUE(s.Format(L"%1_0x%2!08x!", L"__Tesk_WndClass_X", 0x1234u));
    EXPECT_EQ(L"__Tesk_WndClass_X_0x00001234", Text(s));
    // The numbers select the arguments, so a template can use them in another order than they are
    // passed.
    ASSERT_TRUE(s.Format(L"%2-%1", L"a", L"b"));
    EXPECT_EQ(L"b-a", Text(s));
    ASSERT_TRUE(s.AppendFormat(L"[%1!d!]", -7));
    EXPECT_EQ(L"b-a[-7]", Text(s));
    // A null or empty template is not an error; it gives empty text.
    ASSERT_TRUE(s.Format(nullptr));
    EXPECT_EQ(0, s.GetLength());
    ASSERT_TRUE(s.Assign(L"x"));
    ASSERT_TRUE(s.Format(L""));
    EXPECT_EQ(0, s.GetLength());
}

TEST(WideString, FormatInteger)
{
    struct Case {
        bool grouped;
        int32_t value;
        const wchar_t* expected;
    };
    // INT_MIN appears with and without grouping because its magnitude, 2147483648, does not fit a
    // signed 32-bit value.
    const Case cases[] = {
        {false, 0, L"0"},
        {false, -42, L"-42"},
        {false, INT_MIN, L"-2147483648"},
        {false, INT_MAX, L"2147483647"},
        {true, 999, L"999"},
        {true, 1234567, L"1,234,567"},
        {true, -1234, L"-1,234"},
        {true, INT_MIN, L"-2,147,483,648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        WideString s;
        ASSERT_TRUE(s.FormatInteger(c.grouped, kEnglish, c.value));
        EXPECT_EQ(c.expected, Text(s));
    }
}

TEST(WideString, FormatIntegerTakesGroupingAndSeparatorFromTheLocale)
{
    struct Case {
        LCID locale;
        const wchar_t* expected;
    };
    // The same number is cut differently: 567, then 34, then 12 for Hindi, but 567, 234 and 1 for
    // German.
    const Case cases[] = {
        {0x439, L"-12,34,567"},  // Hindi groups "3;2;0": three digits, then pairs
        {0x407, L"-1.234.567"},  // German separates thousands with "."
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        WideString s;
        ASSERT_TRUE(s.FormatInteger(true, c.locale, -1234567));
        EXPECT_EQ(c.expected, Text(s));
    }
}

TEST(WideString, FormatIsoDateTime)
{
    struct Case {
        SYSTEMTIME time;
        const wchar_t* expected;
    };
    // Builds a time whose milliseconds and weekday are set to values that must have no effect: 999
    // must not round the seconds up, and the weekday is not checked against the date.
    auto at = [](WORD y, WORD mo, WORD d, WORD h, WORD mi, WORD s) {
        SYSTEMTIME t = {};
        t.wYear = y;
        t.wMonth = mo;
        t.wDay = d;
        t.wHour = h;
        t.wMinute = mi;
        t.wSecond = s;
        t.wMilliseconds = 999;
        t.wDayOfWeek = 6;
        return t;
    };
    // A null expectation marks a time that must be refused. Each field is checked for its own
    // range only, with both ends of the year range, 1601 and 9999, still accepted.
    const Case cases[] = {
        {at(2009, 2, 30, 12, 0, 0), L"2009-02-30T12:00:00"},  // no calendar check
        {at(1601, 1, 1, 0, 0, 0), L"1601-01-01T00:00:00"},
        {at(9999, 12, 31, 23, 59, 59), L"9999-12-31T23:59:59"},
        {at(1600, 1, 1, 0, 0, 0), nullptr},
        {at(10000, 1, 1, 0, 0, 0), nullptr},
        {at(2000, 0, 1, 0, 0, 0), nullptr},
        {at(2000, 13, 1, 0, 0, 0), nullptr},
        {at(2000, 1, 0, 0, 0, 0), nullptr},
        {at(2000, 1, 32, 0, 0, 0), nullptr},
        {at(2000, 1, 1, 24, 0, 0), nullptr},
        {at(2000, 1, 1, 0, 60, 0), nullptr},
        {at(2000, 1, 1, 0, 0, 60), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time.wYear << "-" << c.time.wMonth << "-" << c.time.wDay << " "
                                        << c.time.wHour << ":" << c.time.wMinute << ":" << c.time.wSecond);
        WideString s = Make(L"previous");
        SetLastError(0xDEADBEEF);
        if (c.expected) {
            ASSERT_TRUE(s.FormatIsoDateTime(c.time));
            EXPECT_EQ(c.expected, Text(s));
        } else {
            EXPECT_FALSE(s.FormatIsoDateTime(c.time));
            EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_DATA), GetLastError());
            // A refused time clears the previous text, so a caller that ignores the result cannot
            // show an old date.
            EXPECT_EQ(0, s.GetLength());
        }
    }
}

TEST(WideString, FormatDateAndTimeWithExplicitPictures)
{
    SYSTEMTIME t = {};
    t.wYear = 2012;
    t.wMonth = 2;
    t.wDay = 29;
    t.wHour = 13;
    t.wMinute = 5;
    t.wSecond = 9;
    WideString s;
    // Quoted parts of a picture are copied literally, so the separators are fixed by the picture.
    ASSERT_TRUE(s.FormatDate(kEnglish, 0, &t, L"yyyy'/'MM'/'dd"));
    EXPECT_EQ(L"2012/02/29", Text(s));
    ASSERT_TRUE(s.FormatTime(kEnglish, 0, &t, L"HH':'mm':'ss"));
    EXPECT_EQ(L"13:05:09", Text(s));

    // The picture may come from the string being formatted.
    ASSERT_TRUE(s.Assign(L"yyyy"));
    // The picture lies in the buffer that receives the result, so the old text must stay intact
    // until formatting is done.
    ASSERT_TRUE(s.FormatDate(kEnglish, 0, &t, s.CStr()));
    EXPECT_EQ(L"2012", Text(s));

    // No time: now; the year can only be the current one.
    SYSTEMTIME now;
    // Without a time the system formats the local date, so the expected year is taken from local
    // time too.
    GetLocalTime(&now);
    ASSERT_TRUE(s.FormatDate(kEnglish, 0, nullptr, L"yyyy"));
    EXPECT_EQ(std::to_wstring(now.wYear), Text(s));

    SYSTEMTIME bad = t;
    // Month 13 is rejected, and the failure leaves the string empty.
    bad.wMonth = 13;
    ASSERT_TRUE(s.Assign(L"previous"));
    EXPECT_FALSE(s.FormatDate(kEnglish, 0, &bad, L"yyyy"));
    EXPECT_EQ(0, s.GetLength());
}

TEST(WideString, FormatByteCount)
{
    struct Case {
        uint64_t count;
        const wchar_t* bytesTemplate;
        const wchar_t* expected;
    };
    // The largest unit that gives at least 1 is chosen, with about three digits shown: 1536 is
    // 1.50 KB, 10752 is 10.5 KB and 102912 is 100 KB. Values are cut, not rounded, so 1048575
    // stays 1023 KB and does not become 1024. Gigabytes are the last unit, hence 5120 GB. In a
    // template "#" stands for the number and "##" for a literal "#".
    const Case cases[] = {
        {0, nullptr, L"0 bytes"},
        {1023, nullptr, L"1,023 bytes"},
        {1023, L"", L"1,023 bytes"},
        {1024, nullptr, L"1 KB"},
        {1536, nullptr, L"1.50 KB"},
        {1034, nullptr, L"1 KB"},  // fraction rounds down to 0: no separator
        {10 * 1024 + 512, nullptr, L"10.5 KB"},
        {100 * 1024 + 512, nullptr, L"100 KB"},  // 100 and above: no fraction
        {1048575, nullptr, L"1023 KB"},
        {1048576, nullptr, L"1 MB"},
        {15 * 1048576 + 524288, nullptr, L"15.5 MB"},
        {1073741823, nullptr, L"1023 MB"},
        {1073741824, nullptr, L"1 GB"},
        {5ull * 1024 * 1073741824, nullptr, L"5120 GB"},
        {7, L"##1 #", L"#1 7"},
        {7, L"# of #", L"7 of 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        WideString s;
        // Null templates select the built-in wording, and so does the empty bytes template in one
        // of the rows.
        ASSERT_TRUE(s.FormatByteCount(kEnglish, c.count, c.bytesTemplate, nullptr, nullptr, nullptr));
        EXPECT_EQ(c.expected, Text(s));
    }
    WideString s;
    // Each unit has a template of its own, and the size decides which one is used: 2048 bytes take
    // the first of the three.
    ASSERT_TRUE(s.FormatByteCount(kEnglish, 2048, nullptr, L"#K", L"#M", L"#G"));
    EXPECT_EQ(L"2K", Text(s));
    ASSERT_TRUE(s.FormatByteCount(kEnglish, 3 * 1048576, nullptr, L"#K", L"#M", L"#G"));
    EXPECT_EQ(L"3M", Text(s));
    ASSERT_TRUE(s.FormatByteCount(kEnglish, 3 * 1073741824ull, nullptr, L"#K", L"#M", L"#G"));
    EXPECT_EQ(L"3G", Text(s));
}

TEST(WideString, FormatScaledValueUsesLocaleSeparator)
{
    WideString s;
    // A unit of 1 leaves no remainder, so no fraction appears.
    ASSERT_TRUE(FormatScaledValue(kEnglish, 150, 1, s));
    EXPECT_EQ(L"150", Text(s));
    ASSERT_TRUE(FormatScaledValue(kEnglish, 1005, 1000, s));
    EXPECT_EQ(L"1", Text(s));  // 0.005 gives fraction 0
    // The remainder 50 of 1000 is 5 hundredths and needs its leading zero: "1.05", not "1.5".
    ASSERT_TRUE(FormatScaledValue(kEnglish, 1050, 1000, s));
    EXPECT_EQ(L"1.05", Text(s));
    const LCID german = 0x407;
    ASSERT_TRUE(FormatScaledValue(german, 1536, 1024, s));
    wchar_t separator[5] = {};
    // The decimal separator is asked of the system, so the expectation is not tied to a particular
    // character.
    ASSERT_GT(GetLocaleInfoW(german, LOCALE_SDECIMAL, separator, 5), 0);
    EXPECT_EQ(std::wstring(L"1") + separator + L"50", Text(s));
}

TEST(WideString, ParseLocaleGrouping)
{
    struct Case {
        const wchar_t* text;
        bool ok;
        UINT value;
    };
    // The digits are joined into one number. A closing "0" means that the last group repeats and
    // is dropped, so "3;0" gives 3; where it is absent a zero is appended instead, so "3" gives 30
    // and "3;2" gives 320.
    const Case cases[] = {
        {L"3;0", true, 3},
        {L"3;2;0", true, 32},
        {L"3", true, 30},
        {L"3;2", true, 320},
        {L"0", true, 0},
        {L"3;x", false, 0},
        {L"3,0", false, 0},
        {nullptr, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : L"(null)");
        bool ok = !c.ok;
        const UINT value = ParseLocaleGrouping(c.text, ok);
        EXPECT_EQ(c.ok, ok);
        if (c.ok) {
            EXPECT_EQ(c.value, value);
        }
    }
}

TEST(WideString, WriteDecimalDigitsPadsAndCuts)
{
    // The filler shows which units are written: exactly as many as asked for, with no terminator
    // added behind them.
    wchar_t buffer[8] = {L'#', L'#', L'#', L'#', L'#', L'#', L'#', L'\0'};
    WriteDecimalDigits(4, buffer, 42);
    EXPECT_STREQ(L"0042###", buffer);
    // 12345 is cut to its last two digits, "45"; the "42" behind them is left from the call
    // before.
    WriteDecimalDigits(2, buffer, 12345);  // the last digits, the last digit last
    EXPECT_STREQ(L"4542###", buffer);
}

TEST(WideString, ReadTokenWithSeparator)
{
    struct Case {
        const wchar_t* text;
        wchar_t separator;
        const wchar_t* token;
        const wchar_t* rest;
        DWORD error;
    };
    // With a separator, spaces around a token are dropped but inner ones stay, and each separator
    // needs a token on both sides. With L'\0' white space itself separates. Text holding nothing
    // but white space is the end of the list, which has its own error code to tell it from a
    // malformed list.
    const Case cases[] = {
        {L"  a b ,c", L',', L"a b", L"c", 0},
        {L"a, b", L',', L"a", L"b", 0},
        {L"last  ", L',', L"last", L"", 0},
        {L"a,", L',', nullptr, nullptr, ERROR_INVALID_PARAMETER},
        {L"a,   ", L',', nullptr, nullptr, ERROR_INVALID_PARAMETER},
        {L", a", L',', nullptr, nullptr, ERROR_INVALID_PARAMETER},
        {L"   ", L',', nullptr, nullptr, ERROR_NO_MORE_FILES},
        {L"", L',', nullptr, nullptr, ERROR_NO_MORE_FILES},
        {L"  one\ttwo", L'\0', L"one", L"two", 0},
        {L"one", L'\0', L"one", L"", 0},
        {L" \t ", L'\0', nullptr, nullptr, ERROR_NO_MORE_FILES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WideString s = Make(L"previous");
        const wchar_t* cursor = c.text;
        SetLastError(0xDEADBEEF);
        const bool ok = s.ReadToken(cursor, c.separator);
        if (c.token) {
            ASSERT_TRUE(ok);
            EXPECT_EQ(c.token, Text(s));
            // On success the cursor stands at the start of the next token, past the separator and
            // the spaces after it.
            EXPECT_STREQ(c.rest, cursor);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(c.error, GetLastError());
            // This compares addresses, not text: a failed read must not move the cursor.
            EXPECT_EQ(c.text, cursor);
            EXPECT_EQ(L"previous", Text(s));
        }
    }
}

TEST(WideString, ReadTokenWalksToTheEnd)
{
    const wchar_t* cursor = L"alpha, beta ,gamma";
    WideString token;
    std::wstring seen;
    for (;;) {
        // Reset before each read, so the code checked after the loop belongs to the read that
        // ended it.
        SetLastError(0xDEADBEEF);
        if (!token.ReadToken(cursor, L','))
            break;
        // The brackets make stray spaces or empty tokens visible in the collected text.
        seen += L"[" + Text(token) + L"]";
    }
    // A malformed list would stop the loop as well; the code proves that the walk reached the end.
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_MORE_FILES), GetLastError());
    EXPECT_EQ(L"[alpha][beta][gamma]", seen);
}

TEST(WideString, ReadTokenFromOwnTextEndsTheWalk)
{
    WideString s = Make(L"first second");
    const wchar_t* cursor = s.CStr();
    ASSERT_TRUE(s.ReadToken(cursor, L'\0'));
    EXPECT_EQ(L"first", Text(s));
    EXPECT_EQ(nullptr, cursor);  // the old text is gone; no dangling cursor
    SetLastError(0xDEADBEEF);
    // A null cursor counts as the end of the list, so a loop over the string's own text stops in
    // the ordinary way.
    EXPECT_FALSE(s.ReadToken(cursor, L'\0'));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_MORE_FILES), GetLastError());
}

TEST(WideString, LoadStringResource)
{
    // The strings are looked up in the resources of the running test program itself.
    HMODULE self = GetModuleHandleW(nullptr);
    struct Case {
        UINT id;
        bool ok;
        const wchar_t* text;
    };
    // String resources are stored in blocks of 16 ids. 101 and 102 share the block from 96 to 111,
    // so the unused 102 is found as an empty slot and succeeds with empty text, while the lookup
    // of 5000 fails.
    const Case cases[] = {
        {101, true, L"first in block"},
        {103, true, L"after a gap"},
        {102, true, L""},  // an empty slot in an existing block
        {115, true, L"last in block"},
        {116, true, L"next block"},
        {0, true, L""},
        {5000, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        WideString s = Make(L"previous");
        EXPECT_EQ(c.ok, s.LoadStringResource(self, c.id, kEnglishLanguage));
        // A failed load must clear "previous", not keep it.
        EXPECT_EQ(c.ok ? c.text : L"", Text(s));
    }
}

TEST(WideString, FrameworkStringsNeedAResourceModule)
{
    // The test depends on no resource module being set in this process; a test that sets one has
    // to undo it.
    ASSERT_EQ(nullptr, TeskApplication::GetResourceModule());
    WideString s = Make(L"previous");
    SetLastError(0xDEADBEEF);
    EXPECT_FALSE(s.LoadFrameworkString(101));
    EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND), GetLastError());
    EXPECT_EQ(0, s.GetLength());
    SetLastError(0xDEADBEEF);
    // The function returns the string itself and so has no success flag. The last error is what
    // tells a failed load from a string that is really empty.
    WideString fromResource = WideString::ConstructFromResource(101);
    EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND), GetLastError());
    EXPECT_EQ(0, fromResource.GetLength());
}

TEST(WideString, ClipboardNeedsAWindow)
{
    WideString s = Make(L"previous");
    SetLastError(0xDEADBEEF);
    // A null window is refused as an invalid argument, and the old text is cleared all the same.
    EXPECT_FALSE(s.AssignFromClipboard(nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    EXPECT_EQ(0, s.GetLength());
}

TEST(WideString, ClipboardRoundTrip)
{
    // A message-only window is never shown, yet it can own the clipboard.
    UniqueWindow window(CreateWindowExW(0, L"STATIC", L"clip", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    ASSERT_TRUE(window);
    const wchar_t text[] = L"clip\x00e9 text";
    // The size is in bytes and includes the terminator, which the clipboard text formats require.
    ASSERT_TRUE(PutOnClipboard(window.get(), CF_UNICODETEXT, text, sizeof(text)));

    WideString s;
    EXPECT_TRUE(s.AssignFromClipboard(window.get()));
    EXPECT_EQ(text, Text(s));

    // ANSI text comes through the ANSI code page.
    const char ansi[] = "ansi text";
    ASSERT_TRUE(PutOnClipboard(window.get(), CF_TEXT, ansi, sizeof(ansi)));
    EXPECT_TRUE(s.AssignFromClipboard(window.get()));
    EXPECT_EQ(L"ansi text", Text(s));

    // No text on the clipboard: success with empty text.
    ASSERT_TRUE(PutOnClipboard(window.get(), CF_TEXT, nullptr, 0));
    EXPECT_TRUE(s.AssignFromClipboard(window.get()));
    EXPECT_EQ(0, s.GetLength());
}

TEST(WideString, RegistryRoundTrip)
{
    ScratchRegistryKey scratch(L"Software\\TeskBaseTests\\WideStringRegistry");
    const wchar_t* subkey = scratch.Get();
    // The accented letter shows that the value keeps its wide text on the way through the
    // registry.
    WideString written = Make(L"Laser \x00e9 Printer");
    ASSERT_TRUE(written.WriteRegistry(HKEY_CURRENT_USER, subkey, L"Name"));
    WideString read = Make(L"previous");
    ASSERT_TRUE(read.ReadRegistry(HKEY_CURRENT_USER, subkey, L"Name"));
    EXPECT_EQ(Text(written), Text(read));

    // The value name may come from the string being read into.
    ASSERT_TRUE(read.Assign(L"Name"));
    // The name lies in the buffer that receives the value, so it must remain readable until the
    // registry has been queried.
    ASSERT_TRUE(read.ReadRegistry(HKEY_CURRENT_USER, subkey, read.CStr()));
    EXPECT_EQ(Text(written), Text(read));

    EXPECT_FALSE(read.ReadRegistry(HKEY_CURRENT_USER, subkey, L"Missing"));
    // A missing value fails and also clears the text read before.
    EXPECT_EQ(0, read.GetLength());
}

TEST(WideStringBuffer, ResizesExactlyAndShortens)
{
    WideString s = Make(L"abcdef");
    {
        // Constructing the buffer sets the length of s to exactly 3 and keeps the units that still
        // fit.
        WideStringBuffer buffer(s, 3);
        ASSERT_NE(nullptr, buffer.Get());
        EXPECT_EQ(3, s.GetLength());
        EXPECT_EQ(L"abc", Text(s));
        // Get() points into the block of s, so the write changes the string directly.
        buffer.Get()[0] = L'X';
        buffer.SetLength(5);  // not below the length: nothing
        EXPECT_EQ(3, s.GetLength());
        // SetLength can shorten after a write, as when fewer units were filled than requested:
        // "Xbc" becomes "Xb".
        buffer.SetLength(2);
    }
    EXPECT_EQ(L"Xb", Text(s));
    {
        // 40 units do not fit the block of 16, so the buffer has to grow it and carry the old text
        // over.
        WideStringBuffer buffer(s, 40);
        ASSERT_NE(nullptr, buffer.Get());
        EXPECT_EQ(40, s.GetLength());
        // The terminator stands behind the full requested length, not behind the two old units.
        EXPECT_EQ(L'\0', s.CStr()[40]);
        EXPECT_EQ(L'X', buffer.Get()[0]);
    }
    WideStringBuffer cleared(s, 0);
    // For length 0 a null pointer is the normal result, so null alone does not mean failure when
    // nothing was requested.
    EXPECT_EQ(nullptr, cleared.Get());
    EXPECT_EQ(0, s.GetLength());
}

}  // namespace tesk
