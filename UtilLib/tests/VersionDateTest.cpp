/*
 * Tests version parsing, comparison of system times, conversion from local time to UTC, and the
 * reading of ISO and United States date texts, mostly through tables that pair an input with its
 * HRESULT and value. Time builds the expected values and ExpectTime compares them through
 * CompareSystemTime, which ignores the day of the week. Several outputs are filled with nines or a
 * byte pattern before the call, so a field left unwritten shows up. Local-time expectations are
 * computed from the machine's own zone and so do not depend on where the tests run.
 */
#include "UtilLib/DateTimeUtil.h"
#include "UtilLib/FileVersion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

namespace utillib {

namespace {

SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms = 0, WORD dow = 0)
{
    SYSTEMTIME t = {};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    t.wMilliseconds = ms;
    t.wDayOfWeek = dow;
    return t;
}

void ExpectTime(const SYSTEMTIME& expected, const SYSTEMTIME& actual)
{
    EXPECT_EQ(0, CompareSystemTime(&expected, &actual))
        << actual.wYear << "-" << actual.wMonth << "-" << actual.wDay << " " << actual.wHour << ":" << actual.wMinute
        << ":" << actual.wSecond;
}

}  // namespace

// Leading blanks and one "v" in either case are skipped, then two to four numbers are read and
// text after them is ignored. A single number is a format error.
TEST(FileVersion, Parse)
{
    struct Case {
        const wchar_t* text;
        HRESULT hr;
        FileVersion4 expected;
    };
    const Case cases[] = {
        {L" v 5.1", S_OK, {5, 1, 0, 0}},
        {L"V5.1.2", S_OK, {5, 1, 2, 0}},
        {L"1.2.3.4", S_OK, {1, 2, 3, 4}},
        {L"\t 10.20.30.40 trailing", S_OK, {10, 20, 30, 40}},
        {L"4294967295.0", S_OK, {4294967295u, 0, 0, 0}},
        {L"5", HRESULT_FROM_WIN32(ERROR_BAD_FORMAT), {0, 0, 0, 0}},
        {L"", HRESULT_FROM_WIN32(ERROR_BAD_FORMAT), {0, 0, 0, 0}},
        {L"vv1.2", HRESULT_FROM_WIN32(ERROR_BAD_FORMAT), {0, 0, 0, 0}},
        {L"a.b", HRESULT_FROM_WIN32(ERROR_BAD_FORMAT), {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The nines show that clearing happens even when parsing fails: the rows with an error
        // still expect four zeros.
        FileVersion4 version = {9, 9, 9, 9};
        EXPECT_EQ(c.hr, ParseVersion(&version, c.text, true));
        EXPECT_EQ(c.expected.major, version.major);
        EXPECT_EQ(c.expected.minor, version.minor);
        EXPECT_EQ(c.expected.build, version.build);
        EXPECT_EQ(c.expected.revision, version.revision);
    }
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_BAD_FORMAT), static_cast<HRESULT>(0x8007000B));

    // Without clearing, the numbers not read keep their old values.
    FileVersion4 version = {9, 9, 9, 9};
    // "5.1" supplies two numbers, so build and revision keep their nines when the last argument is
    // false.
    EXPECT_EQ(S_OK, ParseVersion(&version, L"5.1", false));
    EXPECT_EQ(5u, version.major);
    EXPECT_EQ(1u, version.minor);
    EXPECT_EQ(9u, version.build);
    EXPECT_EQ(9u, version.revision);
    EXPECT_EQ(E_POINTER, ParseVersion(&version, nullptr, true));

    ClearVersion(&version);
    EXPECT_EQ(0u, version.major + version.minor + version.build + version.revision);
}

// The largest unit that differs decides. August 1 at midnight is later than July 31 at
// 23:59:59.999, although its day, hour, minute, second and millisecond are all smaller. Times that
// differ only in the weekday, 3 against 5, are equal.
TEST(SystemTimes, Compare)
{
    struct Case {
        SYSTEMTIME a;
        SYSTEMTIME b;
        int order;
    };
    const Case cases[] = {
        {Time(2009, 7, 1, 10, 20, 30, 0, 3), Time(2009, 7, 1, 10, 20, 30, 0, 5), 0},
        {Time(2009, 7, 1, 10, 20, 30), Time(2010, 1, 1, 0, 0, 0), -1},
        {Time(2009, 8, 1, 0, 0, 0), Time(2009, 7, 31, 23, 59, 59, 999), 1},
        {Time(2009, 7, 1, 10, 20, 30, 1), Time(2009, 7, 1, 10, 20, 30, 0), 1},
        {Time(2009, 7, 1, 10, 20, 29, 999), Time(2009, 7, 1, 10, 20, 30, 0), -1},
        {Time(2009, 7, 1, 11, 0, 0), Time(2009, 7, 1, 10, 59, 59), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.order, CompareSystemTime(&c.a, &c.b));
    SYSTEMTIME t = Time(2009, 1, 1, 0, 0, 0);
    // One null pointer gives -2, a value outside the three order results, while two nulls count as
    // equal.
    EXPECT_EQ(-2, CompareSystemTime(&t, nullptr));
    EXPECT_EQ(-2, CompareSystemTime(nullptr, &t));
    EXPECT_EQ(0, CompareSystemTime(nullptr, nullptr));
}

TEST(SystemTimes, LocalToUtcAddsTheZonesCurrentBias)
{
    TIME_ZONE_INFORMATION zone = {};
    DWORD which = ::GetTimeZoneInformation(&zone);
    // Windows defines UTC as local time plus the bias in minutes. The daylight or standard part is
    // added according to what is in force now, not on the date being converted.
    LONG bias = zone.Bias +
        (which == TIME_ZONE_ID_DAYLIGHT          ? zone.DaylightBias
                : which == TIME_ZONE_ID_STANDARD ? zone.StandardBias
                                                 : 0);
    // One winter and one summer date: a conversion that applied the rule of the date itself would
    // miss one of them in a zone with daylight saving.
    for (const SYSTEMTIME& local : {Time(2009, 1, 15, 12, 0, 0), Time(2009, 7, 1, 10, 20, 30, 250)}) {
        SYSTEMTIME utc = {};
        ASSERT_EQ(S_OK, LocalToUtc(local, &utc));
        FILETIME localFile;
        ASSERT_TRUE(::SystemTimeToFileTime(&local, &localFile));
        ULARGE_INTEGER units;
        units.LowPart = localFile.dwLowDateTime;
        units.HighPart = localFile.dwHighDateTime;
        // FILETIME counts units of 100 ns, ten million to the second. A zone one hour ahead of UTC
        // has a bias of -60, which moves the value back by 36,000,000,000 units.
        units.QuadPart += static_cast<LONGLONG>(bias) * 60 * 10000000LL;
        FILETIME expectedFile = {units.LowPart, units.HighPart};
        SYSTEMTIME expected = {};
        ASSERT_TRUE(::FileTimeToSystemTime(&expectedFile, &expected));
        ExpectTime(expected, utc);
    }
}

// A zone offset is subtracted: 22:20:30-05 becomes 03:20:30 on the next day. With "keep" set, a
// time without a zone comes back as written instead of being converted from local time, and an
// unknown zone letter is tolerated. The rows for 1500 lie before 1601, where FILETIME begins, and
// come back unchanged.
TEST(IsoDateTime, Forms)
{
    struct Case {
        const wchar_t* text;
        bool keep;
        HRESULT hr;
        SYSTEMTIME expected;
    };
    const Case cases[] = {
        {L"2009-07-01T10:20:30Z", false, S_OK, Time(2009, 7, 1, 10, 20, 30)},
        {L"2009-07-01T10:20:30Z", true, S_OK, Time(2009, 7, 1, 10, 20, 30)},
        {L"20090701T102030+02", false, S_OK, Time(2009, 7, 1, 8, 20, 30)},
        {L"20090701T102030+02", true, S_OK, Time(2009, 7, 1, 8, 20, 30)},
        {L"2009-07-01T22:20:30-05", false, S_OK, Time(2009, 7, 2, 3, 20, 30)},
        {L"2009-07-01T01:00:00+0230", false, S_OK, Time(2009, 6, 30, 23, 0, 0)},
        {L"2009-07-01T10:20:30X", false, E_INVALIDARG, {}},
        {L"2009-07-01T10:20:30X", true, S_OK, Time(2009, 7, 1, 10, 20, 30)},
        {L"2009-07-01T10:20:30+x", false, E_INVALIDARG, {}},
        {L"2009-07-01T10:20:30", true, S_OK, Time(2009, 7, 1, 10, 20, 30)},
        {L"1500-01-01T00:00:00", false, S_OK, Time(1500, 1, 1, 0, 0, 0)},
        {L"1500-01-01T00:00:00+05", false, S_OK, Time(1500, 1, 1, 0, 0, 0)},
        {L"2009-07-01", false, E_INVALIDARG, {}},
        {L"2009-07-01T10:20", false, E_INVALIDARG, {}},
        {L"", false, E_INVALIDARG, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " keep=" << c.keep);
        SYSTEMTIME t;
        // The pattern exposes a field the parser forgot to set. After a failure the contents are
        // not checked, so callers get no promise about them.
        std::memset(&t, 0xCC, sizeof(t));
        EXPECT_EQ(c.hr, ParseIsoDateTime(c.text, std::wcslen(c.text), &t, c.keep));
        if (c.hr == S_OK)
            ExpectTime(c.expected, t);
    }

    // Only `length` units are read: the zone past it is not seen.
    const wchar_t* text = L"2009-07-01T10:20:30Zjunk";
    SYSTEMTIME t = {};
    // Twenty units reach exactly to the "Z", so the text is read as UTC and "junk" is not
    // examined.
    EXPECT_EQ(S_OK, ParseIsoDateTime(text, 20, &t, false));
    ExpectTime(Time(2009, 7, 1, 10, 20, 30), t);
}

TEST(IsoDateTime, ZonelessTimesAreLocal)
{
    SYSTEMTIME t = {};
    ASSERT_EQ(S_OK, ParseIsoDateTime(L"2009-07-01T10:20:30", 19, &t, false));
    SYSTEMTIME expected = {};
    ASSERT_EQ(S_OK, LocalToUtc(Time(2009, 7, 1, 10, 20, 30), &expected));
    ExpectTime(expected, t);
}

// A date without a time means midnight, and hours may be written with AM or on the 24-hour clock.
TEST(DateText, UnitedStatesForms)
{
    struct Case {
        const wchar_t* text;
        HRESULT hr;
        SYSTEMTIME expected;
    };
    const Case cases[] = {
        {L"7/1/2009 10:20:30 AM", S_OK, Time(2009, 7, 1, 10, 20, 30)},
        {L"12/31/1999", S_OK, Time(1999, 12, 31, 0, 0, 0)},
        {L"July 4, 2010 18:05", S_OK, Time(2010, 7, 4, 18, 5, 0)},
        {L"not a date", E_INVALIDARG, {}},
        {L"", E_INVALIDARG, {}},
    };
    for (const auto& c : cases) {
        SYSTEMTIME t;
        // Because the output starts as a pattern, zeros found after a failure must have been
        // written by the call.
        std::memset(&t, 0xCC, sizeof(t));
        EXPECT_EQ(c.hr, ParseDateText(c.text, &t)) << c.text;
        if (c.hr == S_OK) {
            ExpectTime(c.expected, t);
        } else {
            SYSTEMTIME zero = {};
            EXPECT_EQ(0, std::memcmp(&zero, &t, sizeof(t))) << "zeroed first";
        }
    }
}

}  // namespace utillib
