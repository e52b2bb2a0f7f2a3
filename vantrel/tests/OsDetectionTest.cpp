/*
 * Checks how Windows versions are recognised, described and mapped to the tags that select ini
 * keys such as PATHX64. ClassifyOs is tested with version facts made up by Nt and Win9x, so
 * systems other than the running one can be covered. DetectOs has to ask the real system instead.
 * The resulting type and flags are what DescribeOs turns into banner text and SelectOsTagFromValue
 * turns into a tag. DescribeOs also depends on the process-wide service pack, which has to be set
 * before the call.
 */
#include "vantrel/OsDetection.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// Builds the facts of an NT system. The service pack is given both as number and as text, and the
// two should agree, as on a real system.
OsVersionFacts Nt(DWORD major, DWORD minor, BYTE product, WORD spMajor, const char* spText, bool is64)
{
    OsVersionFacts f;
    f.platformId = VER_PLATFORM_WIN32_NT;
    f.major = major;
    f.minor = minor;
    f.productType = product;
    f.servicePackMajor = spMajor;
    f.servicePackText = spText;
    f.native64Bit = is64;
    return f;
}

// The 9x systems share major version 4 and differ by minor version: 0 is 95, 10 is 98 and 90 is
// ME. The other facts keep their defaults.
OsVersionFacts Win9x(DWORD minor)
{
    OsVersionFacts f;
    f.platformId = VER_PLATFORM_WIN32_WINDOWS;
    f.major = 4;
    f.minor = minor;
    return f;
}

}  // namespace

TEST(ClassifyOs, EveryWindowsVersion)
{
    struct Case {
        const char* what;
        OsVersionFacts facts;
        OsType type;
        DWORD flags;
        int servicePack;  // -1: left untouched
    };
    // Pairs of rows mark the limits. XP has no firewall flag with service pack 1 but has it with
    // 3, while Vista and later have it even with 0. Version 5.2 as a 64-bit workstation is XP, and
    // as a server without service pack it is 2003. Version 5.3 is unknown and gets no flags,
    // although its facts say 64-bit.
    const Case cases[] = {
        {"95", Win9x(0), kOsWin95, 0, -1},
        {"98", Win9x(10), kOsWin98, 0, -1},
        {"ME", Win9x(90), kOsWinMe, 0, -1},
        {"NT4", Nt(4, 0, VER_NT_WORKSTATION, 6, "Service Pack 6", false), kOsNt4, 0, -1},
        {"2000 SP4", Nt(5, 0, VER_NT_WORKSTATION, 4, "Service Pack 4", false), kOsWin2000, 0, -1},
        {"XP SP1", Nt(5, 1, VER_NT_WORKSTATION, 1, "Service Pack 1", false), kOsWinXp, 0, 1},
        {"XP SP3", Nt(5, 1, VER_NT_WORKSTATION, 3, "Service Pack 3", false), kOsWinXp, kOsFlagFirewall, 3},
        {"XP x64", Nt(5, 2, VER_NT_WORKSTATION, 2, "Service Pack 2", true), kOsWinXp, kOsFlagFirewall | kOsFlag64Bit,
            2},
        {"2003 x64 no SP", Nt(5, 2, VER_NT_SERVER, 0, "", true), kOsServer2003, kOsFlag64Bit, 0},
        {"2003 DC SP1", Nt(5, 2, VER_NT_DOMAIN_CONTROLLER, 1, "Service Pack 1", false), kOsWinXp, 0, 1},
        {"5.3", Nt(5, 3, VER_NT_WORKSTATION, 0, "", true), kOsUnknown, 0, 0},
        {"Vista", Nt(6, 0, VER_NT_WORKSTATION, 2, "Service Pack 2", false), kOsVistaOrLater, kOsFlagFirewall, 2},
        {"7 x64", Nt(6, 1, VER_NT_WORKSTATION, 1, "Service Pack 1", true), kOsVistaOrLater,
            kOsFlagFirewall | kOsFlag64Bit, 1},
        {"SP text exactly the prefix", Nt(6, 1, VER_NT_WORKSTATION, 0, "Service Pack ", false), kOsVistaOrLater,
            kOsFlagFirewall, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with bits set, so a result of 0 proves that ClassifyOs writes the flags instead
        // of adding to them.
        DWORD flags = 0xFFFF;
        int servicePack = 99;
        EXPECT_EQ(c.type, ClassifyOs(c.facts, flags, servicePack));
        EXPECT_EQ(c.flags, flags);
        EXPECT_EQ(c.servicePack, servicePack);
    }
    OsVersionFacts other;
    // A platform that is neither NT nor 9x is unknown, whatever its version numbers are.
    other.platformId = VER_PLATFORM_WIN32s;
    DWORD flags = 0;
    int servicePack = 0;
    EXPECT_EQ(kOsUnknown, ClassifyOs(other, flags, servicePack));
}

TEST(DetectOs, UnderWineIsWindows7x64)
{
    // Depends on the system the test runs on: it passes where a 64-bit Vista or later is reported.
    // The starting 0xFF must be replaced by 3.
    DWORD flags = 0xFF;
    EXPECT_EQ(kOsVistaOrLater, DetectOs(&flags));
    EXPECT_EQ(kOsFlagFirewall | kOsFlag64Bit, flags);
    EXPECT_TRUE(IsNative64Bit());
    // A caller that needs only the type may pass a null pointer for the flags.
    EXPECT_EQ(kOsVistaOrLater, DetectOs(nullptr));
}

TEST(DescribeOs, BannerTexts)
{
    std::string version;
    std::string flagsText;
    // DescribeOs has no parameter for the service pack, so each change of the expected text needs
    // this call first. The last block below relies on the 0 set before it.
    SetCurrentServicePack(2);
    DescribeOs(kOsVistaOrLater, kOsFlagFirewall | kOsFlag64Bit, version, flagsText);
    // The two flags end up in different texts: 64-bit adds "(x64)" to the version, and the
    // firewall adds its word after the hexadecimal flags.
    EXPECT_EQ("Windows Vista(x64) Service Pack 2", version);
    EXPECT_EQ("0x00000003(FireWall)", flagsText);

    SetCurrentServicePack(3);
    DescribeOs(kOsWinXp, kOsFlagFirewall, version, flagsText);
    EXPECT_EQ("Windows XP Service Pack 3", version);
    EXPECT_EQ("0x00000001(FireWall)", flagsText);

    SetCurrentServicePack(0);
    // An unknown type has no name, so a hexadecimal number takes its place in the version text.
    DescribeOs(kOsUnknown, 0, version, flagsText);
    EXPECT_EQ("0x00000000 Service Pack 0", version);
    EXPECT_EQ("0x00000000", flagsText);

    DescribeOs(kOsWin2000, 0, version, flagsText);
    EXPECT_EQ("Windows 2000 Service Pack 0", version);
}

TEST(SelectOsTag, DefaultTagsForEveryTypeAndBitness)
{
    struct Case {
        OsType type;
        DWORD flags;
        const char* tag;
    };
    // These tags apply when the ini gives no OS entries. The 64-bit flag leads to X64, the three
    // 9x types to 9X and the rest, the unknown type included, to NT. The firewall flag has no
    // influence: flags 3 give X64 because of the 64-bit bit, flags 1 give NT.
    const Case cases[] = {
        {kOsUnknown, 0, "NT"},
        {kOsWin95, 0, "9X"},
        {kOsWin98, 0, "9X"},
        {kOsWinMe, 0, "9X"},
        {kOsNt4, 0, "NT"},
        {kOsWin2000, 0, "NT"},
        {kOsWinXp, 0, "NT"},
        {kOsWinXp, kOsFlag64Bit, "X64"},
        {kOsServer2003, kOsFlag64Bit, "X64"},
        {kOsVistaOrLater, 3, "X64"},
        {kOsVistaOrLater, 1, "NT"},
    };
    for (const Case& c : cases) {
        // Puts type and flags into one number; the flags stay below 10, so they are its last
        // digit.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + static_cast<int>(c.flags));
        EXPECT_EQ(c.tag, SelectOsTagFromValue("", c.type, c.flags));
    }
}

TEST(SelectOsTag, OsEntriesForEveryTypeAndBitness)
{
    struct Case {
        const char* os;
        OsType type;
        bool is64;
        const char* tag;
    };
    // Each entry is a tag, a colon and a comma-separated list of system names, compared without
    // regard to case. A 64-bit system prefers a name ending in X64 wherever it stands and falls
    // back to a plain name; a 32-bit system ignores the X64 names. So "S:2003X64" gives S only on
    // 64-bit. If nothing matches, the default tag is used, as for "S:XP" on a 64-bit 2003.
    const Case cases[] = {
        {"WA:XP;WB:VISTA;WC:VISTAX64", kOsVistaOrLater, true, "WC"},
        {"WA:XP;WB:VISTA;WC:VISTAX64", kOsVistaOrLater, false, "WB"},
        {"WA:VISTA", kOsVistaOrLater, true, "WA"},
        {"WA:VISTA;WB:vista", kOsVistaOrLater, true, "WB"},   // the last plain name on 64-bit
        {"WA:VISTA;WB:vista", kOsVistaOrLater, false, "WA"},  // the first on 32-bit
        {"WC:VISTAX64;WB:VISTA", kOsVistaOrLater, true, "WC"},
        {"WA:XP,VISTA", kOsVistaOrLater, false, "WA"},
        {"WA;WB:NT", kOsNt4, false, "NT"},   // entry without ':' ends the walk
        {"WA:;WB:NT", kOsNt4, false, "NT"},  // nothing after ':' too
        {"WB:NT", kOsNt4, false, "WB"},
        {"K:2k", kOsWin2000, false, "K"},
        {"X:XP;Y:XPX64", kOsWinXp, true, "Y"},
        {"X:XP;Y:XPX64", kOsWinXp, false, "X"},
        {"S:2003;T:2003X64", kOsServer2003, true, "T"},
        {"S:2003", kOsServer2003, true, "S"},
        {"S:2003X64", kOsServer2003, false, "NT"},
        {"S:XP", kOsServer2003, true, "X64"},
        {"A:XP,2003,VISTA", kOsWin98, false, "9X"},  // 9x has no names
        {"A:VISTA", kOsWinXp, false, "NT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.os) + (c.is64 ? " x64" : " x86"));
        EXPECT_EQ(c.tag, SelectOsTagFromValue(c.os, c.type, c.is64 ? kOsFlag64Bit | kOsFlagFirewall : 0));
    }
}
