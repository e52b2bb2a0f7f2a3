/*
 * Checks the rules for names taken from settings before they become file paths, registry keys,
 * device names or deletions, and the conversion of a version text into one number. The functions
 * look at text alone; the tests need no files or keys.
 */
#include "vantrel/SafeNames.h"
#include "vantrel/DriverVersion.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(SafeNames, BareFileNames)
{
    struct Case {
        const char* name;
        bool ok;
    };
    // Names of dots and blanks alone are refused because Windows drops trailing dots and blanks,
    // so ".. " could end up as the parent folder. A colon is refused as well as both slashes,
    // since "C:a.sys" names a drive.
    const Case cases[] = {
        {"Qvrlnk.sys", true},
        {"a.inf", true},
        {"", false},
        {"..", false},
        {".", false},
        {"...", false},
        {".. ", false},
        {"x\\a.sys", false},
        {"x/a.sys", false},
        {"C:a.sys", false},
        {"\\a.sys", false},
        {"..\\a.sys", false},
        {"C:\\Windows\\system32\\drivers\\x.sys", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ok, IsBareFileName(c.name));
    }
}

TEST(SafeNames, FoldersStayInsideTheProgramFolder)
{
    struct Case {
        const char* folder;
        bool ok;
    };
    // Both slashes separate folders, and each part is judged alone: "a..b" is an ordinary name,
    // while a part made only of dots and blanks, like "... ", is refused. Paths with a drive or a
    // leading slash would leave the program folder.
    const Case cases[] = {
        {"", true},
        {"drivers\\amd64", true},
        {"drivers/amd64", true},
        {".\\drivers", true},
        {"a..b\\c", true},
        {"..", false},
        {"drivers\\..\\..\\Windows", false},
        {"drivers/../x", false},
        {"drivers\\... \\x", false},
        {"\\Windows", false},
        {"/Windows", false},
        {"C:\\Windows", false},
        {"C:Windows", false},
        {"\\\\server\\share", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(c.ok, IsContainedFolder(c.folder));
    }
}

TEST(SafeNames, RegistryKeyNamesAndDeviceNames)
{
    EXPECT_TRUE(IsSingleKeyName("Qvrlnk Driver"));
    // 63 characters is the longest key name accepted; 64 is refused.
    EXPECT_TRUE(IsSingleKeyName(std::string(63, 'k')));
    EXPECT_FALSE(IsSingleKeyName(std::string(64, 'k')));
    EXPECT_FALSE(IsSingleKeyName(""));
    EXPECT_FALSE(IsSingleKeyName("Microsoft\\Windows"));
    EXPECT_FALSE(IsSingleKeyName("\\"));

    EXPECT_TRUE(IsPlainDeviceName("QvrlnkDevice"));
    EXPECT_FALSE(IsPlainDeviceName(""));
    EXPECT_FALSE(IsPlainDeviceName("C:"));
    EXPECT_FALSE(IsPlainDeviceName("PhysicalDrive0\\x"));
    EXPECT_FALSE(IsPlainDeviceName("GLOBALROOT/Device"));
}

TEST(SafeNames, OnlyThePackagesOwnInfIsDeleted)
{
    struct Case {
        const char* inf;
        const char* package;
        bool keepsName;
        bool owned;
    };
    // With keepsName false only "oem", digits and ".inf" count as the package's copy, whatever the
    // package's own name is. With keepsName true the name must equal the package's inf, ignoring
    // case. Names with a folder are refused in both modes.
    const Case cases[] = {
        {"oem12.inf", "q.inf", false, true},
        {"OEM7.INF", "", false, true},
        {"oem.inf", "", false, false},
        {"oem1x.inf", "", false, false},
        {"oem12.pnf", "", false, false},
        {"oem12.inf.bak", "", false, false},
        {"usb.inf", "usb.inf", false, false},  // on Windows an own name is never a staged copy
        {"q.inf", "q.inf", true, true},
        {"Q.INF", "q.inf", true, true},
        {"usb.inf", "q.inf", true, false},
        {"q.inf", "", true, false},
        {"..\\system32\\q.inf", "q.inf", true, false},
        {"C:\\Windows\\inf\\oem1.inf", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inf) + " / " + c.package + (c.keepsName ? " keeps" : ""));
        EXPECT_EQ(c.owned, IsOwnedInfName(c.inf, c.package, c.keepsName));
    }
}

TEST(DriverVersion, DottedTextToNumber)
{
    struct Case {
        const char* text;
        DWORD number;
    };
    // The number is first part * 100 + second * 10 + third, and a fourth part is ignored. Parts
    // are not limited to one digit: 6.1.7600 gives 600 + 10 + 7600 = 8210. Each part is read up to
    // its first non-digit, and a missing or unreadable part counts as 0, so "1..3" gives 100 + 0 +
    // 3 = 103.
    const Case cases[] = {
        {"1.2.3.4", 123},
        {"6.1.7600.16385", 8210},
        {"2.5", 250},
        {"7", 700},
        {"", 0},
        {"1.2.3 (build)", 123},
        {"1a.2b.3c", 123},
        {"x.2.3", 23},
        {"10.0.0.0", 1000},
        {"1..3", 103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.number, DriverVersionNumber(c.text));
    }
}
