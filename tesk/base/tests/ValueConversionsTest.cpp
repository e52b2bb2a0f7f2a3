/*
 * Checks the conversions between wide text and integers, floats, booleans and date-times, mostly
 * through tables of input, expected success flag and expected result. A loop passes each row to
 * one parser, with SCOPED_TRACE naming the input so that a failing row can be found. Before most
 * of these calls the flag is preset to the opposite of what the row expects, so a parser that
 * forgets to write it fails in both directions. The formatting functions are checked against exact
 * text, and floats and date-times also go through a parse and format pair.
 */
#include "tesk/base/ValueConversions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace tesk {

TEST(DigitValues, BothBases)
{
    // Besides valid digits, the rows hold the direct neighbours of the accepted ranges: '/' and
    // ':' enclose '0' to '9', '@' precedes 'A' and '`' precedes 'a'. A range check that is off by
    // one accepts one of them.
    const std::pair<wchar_t, int> hex[] = {{L'0', 0}, {L'9', 9}, {L'a', 10}, {L'F', 15}, {L'g', -1}, {L'G', -1},
        {L'/', -1}, {L':', -1}, {L'@', -1}, {L'`', -1}, {L'\0', -1}};
    // The unit is printed as a number because the zero unit and punctuation are hard to read in a
    // failure message.
    for (const auto& c : hex)
        EXPECT_EQ(c.second, HexDigitValue(c.first)) << static_cast<int>(c.first);
    EXPECT_EQ(7, DecimalDigitValue(L'7'));
    EXPECT_EQ(-1, DecimalDigitValue(L'a'));
    EXPECT_EQ(-1, DecimalDigitValue(L'\x0663'));  // Arabic-Indic three is not a digit here
}

TEST(ParseInt, Table)
{
    struct Case {
        const wchar_t* text;
        bool ok;
        int32_t value;
    };
    // Decimal text must fit the signed range, so 2147483648 fails while -2147483648 passes.
    // Hexadecimal text is instead taken as a 32-bit pattern of up to eight digits: 0XFFFFFFFF
    // gives -1 and 0x80000000 gives INT_MIN. The whole text has to be the number, so spaces, a
    // plus sign or a trailing unit make it fail.
    const Case cases[] = {
        {L"0", true, 0},
        {L"007", true, 7},
        {L"2147483647", true, INT_MAX},
        {L"2147483648", false, 0},
        {L"99999999999", false, 0},
        {L"-2147483648", true, INT_MIN},
        {L"-2147483649", false, 0},
        {L"-0", true, 0},
        {L"-", false, 0},
        {L"0x7fffffff", true, INT_MAX},
        {L"0XFFFFFFFF", true, -1},
        {L"0x80000000", true, INT_MIN},
        {L"0x000000001", false, 0},  // nine digits, even with leading zeros
        {L"0x", false, 0},
        {L"0xG", false, 0},
        {L"0x1g", false, 0},
        {L"-0x10", false, 0},  // no signed hexadecimal
        {L"12px", false, 0},
        {L" 5", false, 0},
        {L"5 ", false, 0},
        {L"+5", false, 0},
        {L"", false, 0},
        {nullptr, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : L"(null)");
        bool ok = !c.ok;
        const int32_t value = ParseInt(c.text, ok);
        EXPECT_EQ(c.ok, ok);
        // The result is compared on success only; this table makes no promise about the number
        // returned with a failure.
        if (c.ok) {
            EXPECT_EQ(c.value, value);
        }
    }
}

TEST(ParseIntPrefix, StopsAtTheFirstForeignUnit)
{
    struct Case {
        const wchar_t* text;
        bool ok;
        int32_t value;
        // Units read from the start of the text, including a minus sign or the 0x prefix: "-3,4"
        // consumes 2 and "0x1fz" consumes 4.
        int32_t consumed;
    };
    // Unlike ParseInt, a foreign unit after at least one digit ends the number without failing it.
    // In "0x12345678.5" the count is 10: two units of prefix and eight digits.
    const Case cases[] = {
        {L"12px", true, 12, 2},
        {L"-3,4", true, -3, 2},
        {L"0x1fz", true, 0x1f, 4},
        {L"0x12345678.5", true, 0x12345678, 10},
        {L"0z", true, 0, 1},  // a leading 0 without x is decimal
        {L"px", false, 0, 0},
        {L"-x", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = !c.ok;
        // Starting at -1 shows that a failed parse really sets the count to 0 and does not just
        // leave it alone.
        int32_t consumed = -1;
        const int32_t value = ParseIntPrefix(c.text, consumed, ok);
        EXPECT_EQ(c.ok, ok);
        EXPECT_EQ(c.consumed, consumed);
        if (c.ok) {
            EXPECT_EQ(c.value, value);
        }
    }
}

TEST(ParseInt, RangeCheckedVariants)
{
    bool ok = false;
    EXPECT_EQ(0, ParseNonNegativeInt(L"0", ok));
    EXPECT_TRUE(ok);
    // A rejected value comes back as 0, which is also a valid result, so the caller has to look at
    // the flag.
    EXPECT_EQ(0, ParseNonNegativeInt(L"-1", ok));
    EXPECT_FALSE(ok);

    // Here the fallback is 1, the smallest value in range, whether the text is out of range or no
    // number at all.
    EXPECT_EQ(1, ParsePositiveInt(L"0", ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(1, ParsePositiveInt(L"-5", ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(1, ParsePositiveInt(L"x", ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(9, ParsePositiveInt(L"9", ok));
    EXPECT_TRUE(ok);

    // Both ends of 0 to 255 are tried in decimal and hexadecimal: 0xff is 255 and passes, 0x100 is
    // 256 and fails.
    const std::pair<const wchar_t*, bool> bytes[] = {
        {L"0", true}, {L"255", true}, {L"0xff", true}, {L"256", false}, {L"-1", false}, {L"0x100", false}};
    for (const auto& c : bytes) {
        SCOPED_TRACE(c.first);
        const int32_t value = ParseByte(c.first, ok);
        EXPECT_EQ(c.second, ok);
        if (!c.second) {
            EXPECT_EQ(0, value);
        }
    }
}

TEST(FormatInt, PlainDecimal)
{
    WideString s;
    // INT_MIN has no positive counterpart in 32 bits, so formatting by negating the value first
    // would overflow.
    ASSERT_TRUE(FormatInt(INT_MIN, s));
    EXPECT_STREQ(L"-2147483648", s.CStr());
    ASSERT_TRUE(FormatInt(1234567, s));  // never grouped
    EXPECT_STREQ(L"1234567", s.CStr());
}

TEST(ParseFloat, InvariantLocale)
{
    struct Case {
        const wchar_t* text;
        bool ok;
        float value;
    };
    // Spaces around the number are accepted, which ParseInt refuses. A comma fails in every
    // position, so "1,000" is neither 1 nor 1000.
    const Case cases[] = {
        {L"1.5", true, 1.5f}, {L"-0.25", true, -0.25f}, {L"3", true, 3.0f}, {L"1e3", true, 1000.0f},
        {L" 2.5 ", true, 2.5f}, {L"1,5", false, 0.0f},  // not a thousands separator, not a decimal comma
        {L"1,000", false, 0.0f}, {L"1.5x", false, 0.0f}, {L"abc", false, 0.0f}, {L"", false, 0.0f},
        {nullptr, false, 0.0f}, {L"1e39", false, 0.0f},  // beyond float
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : L"(null)");
        bool ok = !c.ok;
        const float value = ParseFloat(c.text, ok);
        EXPECT_EQ(c.ok, ok);
        // Compared in failing rows too: a failed parse returns 0.
        EXPECT_FLOAT_EQ(c.value, value);
    }
}

TEST(FormatFloat, InvariantLocaleRoundTrip)
{
    WideString s;
    // 1.5 and -1234.5 are exact in binary, so the expected text needs no allowance for rounding.
    ASSERT_TRUE(FormatFloat(1.5f, s));
    EXPECT_STREQ(L"1.5", s.CStr());
    ASSERT_TRUE(FormatFloat(-1234.5f, s));
    EXPECT_STREQ(L"-1234.5", s.CStr());
    bool ok = false;
    EXPECT_FLOAT_EQ(-1234.5f, ParseFloat(s.CStr(), ok));
    EXPECT_TRUE(ok);
}

TEST(ParseBool, ExactWordsAfterLeadingSpace)
{
    struct Case {
        const wchar_t* text;
        bool ok;
        bool value;
    };
    // White space is skipped before the word but not after it, and case matters: "  true" passes,
    // "true " and "True" do not.
    const Case cases[] = {
        {L"true", true, true},
        {L"  true", true, true},
        {L"\tfalse", true, false},
        {L"True", false, false},
        {L"true ", false, false},
        {L"TRUE", false, false},
        {L"1", false, false},
        {L"", false, false},
        {L"  ", false, false},
        {nullptr, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : L"(null)");
        bool ok = !c.ok;
        // The value is compared in failing rows as well, so a rejected text must give false.
        EXPECT_EQ(c.value, ParseBool(c.text, ok));
        EXPECT_EQ(c.ok, ok);
    }
    EXPECT_STREQ(L"true", FormatBool(true));
    EXPECT_STREQ(L"false", FormatBool(false));
}

TEST(ParseFixedDigits, ExactlyNDigits)
{
    bool ok = false;
    // Exactly four units are read; the "-01" behind them is neither consumed nor an error.
    EXPECT_EQ(2012, ParseFixedDigits(ok, L"2012-01", 4));
    EXPECT_TRUE(ok);
    EXPECT_EQ(7, ParseFixedDigits(ok, L"07", 2));
    EXPECT_TRUE(ok);
    ParseFixedDigits(ok, L"1", 2);  // the terminator is not a digit
    EXPECT_FALSE(ok);
    ParseFixedDigits(ok, L"1a", 2);
    EXPECT_FALSE(ok);
    ParseFixedDigits(ok, nullptr, 1);
    EXPECT_FALSE(ok);
}

TEST(ParseIsoDateTime, AcceptedAndRejectedForms)
{
    struct Case {
        const wchar_t* text;
        bool ok;
        WORD year, month, day, hour, minute, second, dayOfWeek;
    };
    // A missing month or day becomes 1 and a missing time becomes midnight, so "2012" is
    // 2012-01-01. The last column is the weekday with Sunday as 0, which the parser has to work
    // out from the date: 2012-02-29 is a Wednesday, 3. Fields have a fixed width, so "2012-1"
    // fails.
    const Case cases[] = {
        {L"2012", true, 2012, 1, 1, 0, 0, 0, 0},
        {L"2012-03", true, 2012, 3, 1, 0, 0, 0, 4},
        {L"2012-02-29", true, 2012, 2, 29, 0, 0, 0, 3},
        {L"2012-02-29T13:05", true, 2012, 2, 29, 13, 5, 0, 3},
        {L"2012-02-29T13:05:59", true, 2012, 2, 29, 13, 5, 59, 3},
        {L"1601-01-01T00:00:00", true, 1601, 1, 1, 0, 0, 0, 1},
        {L"9999-12-31T23:59:59", true, 9999, 12, 31, 23, 59, 59, 5},
        {L"2012-02-29T13:05:59 local", true, 2012, 2, 29, 13, 5, 59, 3},  // other text after seconds
        {L"2010-02-29", false, 0, 0, 0, 0, 0, 0, 0},                      // not a leap year
        {L"2011-04-31", false, 0, 0, 0, 0, 0, 0, 0},
        {L"2012-02-29T13", false, 0, 0, 0, 0, 0, 0, 0},  // ":" missing
        {L"1600", false, 0, 0, 0, 0, 0, 0, 0},
        {L"10000", false, 0, 0, 0, 0, 0, 0, 0},
        {L"201", false, 0, 0, 0, 0, 0, 0, 0},
        {L"2012-13", false, 0, 0, 0, 0, 0, 0, 0},
        {L"2012-00", false, 0, 0, 0, 0, 0, 0, 0},
        {L"2012-1", false, 0, 0, 0, 0, 0, 0, 0},
        {L"2012-01-32", false, 0, 0, 0, 0, 0, 0, 0},
        {L"2012-01-01T24:00", false, 0, 0, 0, 0, 0, 0, 0},
        {L"2012-01-01T23:60", false, 0, 0, 0, 0, 0, 0, 0},
        {L"2012-01-01T23:59:60", false, 0, 0, 0, 0, 0, 0, 0},
        {L"2012-01-01 12:00", false, 0, 0, 0, 0, 0, 0, 0},
        {L"20120101", false, 0, 0, 0, 0, 0, 0, 0},  // basic form
        {L"2012-01-01T12:00Z", false, 0, 0, 0, 0, 0, 0, 0},
        {L"2012-01-01T12:00:00Z", false, 0, 0, 0, 0, 0, 0, 0},  // zone
        {L"2012-01-01T12:00:00+02:00", false, 0, 0, 0, 0, 0, 0, 0},
        {L"2012-01-01T12:00:00-05:00", false, 0, 0, 0, 0, 0, 0, 0},
        {L"2012-01-01T12:00:00.123", false, 0, 0, 0, 0, 0, 0, 0},  // fraction
        {L"2012-01-01T12:00:00,5", false, 0, 0, 0, 0, 0, 0, 0},
        {L"", false, 0, 0, 0, 0, 0, 0, 0},
        {nullptr, false, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : L"(null)");
        SYSTEMTIME time;
        // The filler makes fields that the parser leaves unwritten visible, such as the
        // milliseconds, which no input form carries.
        memset(&time, 0xAB, sizeof(time));
        bool ok = !c.ok;
        // The outcome is reported twice, as return value and through the flag, and both have to
        // agree.
        EXPECT_EQ(c.ok, ParseIsoDateTime(c.text, time, ok));
        EXPECT_EQ(c.ok, ok);
        if (c.ok) {
            EXPECT_EQ(c.year, time.wYear);
            EXPECT_EQ(c.month, time.wMonth);
            EXPECT_EQ(c.day, time.wDay);
            EXPECT_EQ(c.hour, time.wHour);
            EXPECT_EQ(c.minute, time.wMinute);
            EXPECT_EQ(c.second, time.wSecond);
            EXPECT_EQ(0, time.wMilliseconds);
            EXPECT_EQ(c.dayOfWeek, time.wDayOfWeek);
        } else {
            const SYSTEMTIME zero = {};
            // A failure clears the whole structure, including fields parsed before the error.
            // Comparing bytes works because SYSTEMTIME consists of eight WORDs without padding.
            EXPECT_EQ(0, memcmp(&zero, &time, sizeof(time)));
        }
    }
}

TEST(ParseIsoDateTime, RoundTripsWithFormatIsoDateTime)
{
    SYSTEMTIME time;
    bool ok = false;
    // The input is in the full form with seconds, the form FormatIsoDateTime writes; a shorter
    // accepted form would not come back unchanged.
    ASSERT_TRUE(ParseIsoDateTime(L"2026-12-17T04:35:00", time, ok));
    WideString text;
    ASSERT_TRUE(text.FormatIsoDateTime(time));
    EXPECT_STREQ(L"2026-12-17T04:35:00", text.CStr());
}

}  // namespace tesk
