/*
 * Checks the Windows version questions by replacing the function that fills the version record
 * with fakes that supply chosen numbers or fail. The record is fetched once and then kept, so a
 * new source has to be set before each new set of numbers, and a call counter shows whether the
 * source was asked again. The fixture resets the counter before a test and the source after it, so
 * no fake stays in place for later tests.
 */
#include "tesk/base/OsVersion.h"

#include <gtest/gtest.h>

namespace tesk {

namespace {

struct Record {
    DWORD platform, major, minor;
};

Record g_feed;
int g_calls;

// Answers with whatever g_feed holds at the time of the call. The build number is an arbitrary
// mark by which a test recognises this record.
BOOL WINAPI FeedRecord(OSVERSIONINFOW* record)
{
    ++g_calls;
    record->dwPlatformId = g_feed.platform;
    record->dwMajorVersion = g_feed.major;
    record->dwMinorVersion = g_feed.minor;
    record->dwBuildNumber = 1234;
    return TRUE;
}

// Fills in a plausible version 6 of NT before it fails. Code that used the record in spite of the
// failure would take the system for Vista.
BOOL WINAPI FailAfterScribbling(OSVERSIONINFOW* record)
{
    ++g_calls;
    record->dwMajorVersion = 6;
    record->dwPlatformId = VER_PLATFORM_WIN32_NT;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

class OsVersionTest : public testing::Test {
protected:
    void SetUp() override { g_calls = 0; }
    void TearDown() override { SetOsVersionSource(nullptr); }
};

}  // namespace

TEST_F(OsVersionTest, AnswersForEachWindowsVersion)
{
    struct Case {
        const char* name;
        Record record;
        bool vista, xp, w2000, win9x, w98;
    };
    // The major number decides before the minor one: 10.0 is later than XP's 5.1 although its
    // minor number is lower. Windows 98 needs both the 9x platform and minor number 10, so 4.90
    // and NT 4.10 are refused.
    const Case cases[] = {
        {"Windows 7", {VER_PLATFORM_WIN32_NT, 6, 1}, true, true, true, false, false},
        {"Vista", {VER_PLATFORM_WIN32_NT, 6, 0}, true, true, true, false, false},
        {"Windows 10", {VER_PLATFORM_WIN32_NT, 10, 0}, true, true, true, false, false},
        {"Server 2003", {VER_PLATFORM_WIN32_NT, 5, 2}, false, true, true, false, false},
        {"XP", {VER_PLATFORM_WIN32_NT, 5, 1}, false, true, true, false, false},
        {"Windows 2000", {VER_PLATFORM_WIN32_NT, 5, 0}, false, false, true, false, false},
        {"NT 4", {VER_PLATFORM_WIN32_NT, 4, 0}, false, false, false, false, false},
        {"Windows 95", {VER_PLATFORM_WIN32_WINDOWS, 4, 0}, false, false, false, true, false},
        {"Windows 98", {VER_PLATFORM_WIN32_WINDOWS, 4, 10}, false, false, false, true, true},
        {"Windows ME", {VER_PLATFORM_WIN32_WINDOWS, 4, 90}, false, false, false, true, false},
        {"NT 4.10", {VER_PLATFORM_WIN32_NT, 4, 10}, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_feed = c.record;
        // Setting the source also discards the kept record; otherwise the first case would answer
        // for all the others.
        SetOsVersionSource(&FeedRecord);
        EXPECT_EQ(c.vista, IsVistaOrLater());
        EXPECT_EQ(c.xp, IsXpOrLater());
        EXPECT_EQ(c.w2000, IsWindows2000OrLater());
        EXPECT_EQ(c.win9x, IsWin9xPlatform());
        EXPECT_EQ(c.w98, IsWindows98());
    }
}

TEST_F(OsVersionTest, RecordIsFilledOnceAndKept)
{
    g_feed = {VER_PLATFORM_WIN32_NT, 5, 0};
    SetOsVersionSource(&FeedRecord);
    EXPECT_TRUE(IsWindows2000OrLater());
    g_feed = {VER_PLATFORM_WIN32_NT, 6, 1};  // later changes are not seen
    EXPECT_FALSE(IsVistaOrLater());
    EXPECT_FALSE(IsXpOrLater());
    // Three questions were asked, but the source was called only for the first.
    EXPECT_EQ(1, g_calls);
    EXPECT_EQ(sizeof(OSVERSIONINFOW), GetOsVersionInfo().dwOSVersionInfoSize);
    // Five DWORDs make 20 bytes and the 128 wide characters of the service pack text 256, together
    // 276.
    EXPECT_EQ(276u, sizeof(OSVERSIONINFOW));
    EXPECT_EQ(1234u, GetOsVersionInfo().dwBuildNumber);
}

TEST_F(OsVersionTest, FailedQueryLeavesZeroRecordAndIsNotRepeated)
{
    SetOsVersionSource(&FailAfterScribbling);
    EXPECT_FALSE(IsVistaOrLater());
    EXPECT_FALSE(IsXpOrLater());
    EXPECT_FALSE(IsWindows2000OrLater());
    EXPECT_FALSE(IsWin9xPlatform());
    EXPECT_FALSE(IsWindows98());
    // The failure is remembered too: five questions cost one call.
    EXPECT_EQ(1, g_calls);
    const OSVERSIONINFOW& record = GetOsVersionInfo();
    // Only the size survives in the record; the values written by the failed call are wiped.
    EXPECT_EQ(sizeof(OSVERSIONINFOW), record.dwOSVersionInfoSize);
    EXPECT_EQ(0u, record.dwMajorVersion);
    EXPECT_EQ(0u, record.dwPlatformId);
}

TEST_F(OsVersionTest, RealSystemMatchesGetVersionEx)
{
    SetOsVersionSource(nullptr);
    OSVERSIONINFOW expected = {};
    expected.dwOSVersionInfoSize = sizeof(expected);
    ASSERT_TRUE(GetVersionExW(&expected));
    const OSVERSIONINFOW& record = GetOsVersionInfo();
    EXPECT_EQ(expected.dwMajorVersion, record.dwMajorVersion);
    EXPECT_EQ(expected.dwMinorVersion, record.dwMinorVersion);
    EXPECT_EQ(expected.dwPlatformId, record.dwPlatformId);
    // This program only ever runs on NT.
    EXPECT_FALSE(IsWin9xPlatform());
    // Vista is version 6.0, so any major number above 5 qualifies whatever the minor one is.
    EXPECT_EQ(expected.dwMajorVersion > 5, IsVistaOrLater());
}

}  // namespace tesk
