/*
 * Feeds hand-built OsFacts records to ClassifyOsKind, ClassifyOsEdition and BuildOsInfo, so the
 * version rules can be checked for Windows releases other than the one running the tests. Facts()
 * builds a record that looks like a successful extended version query, and each test then alters
 * the few fields it is about. The last two tests use the live functions instead and compare them
 * with direct Win32 calls. Those two depend on the machine and the process: NT-based Windows, a
 * 64-bit build, and a process outside Internet Explorer's protected mode.
 */
#include "UtilLib/OsInfo.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace utillib {

namespace {

// The defaults describe a plain workstation with no service pack text, no suites and no WOW64.
// Facts not set here, such as the product info, the starter flag or the IE version, keep the
// defaults of OsFacts, so a test that needs them sets them on the returned copy.
OsFacts Facts(DWORD platform, DWORD major, DWORD minor, DWORD build, const wchar_t* csd = L"",
    BYTE productType = VER_NT_WORKSTATION, WORD suite = 0, bool wow64 = false)
{
    OsFacts facts;
    facts.versionKnown = true;
    facts.extended = true;
    facts.version.dwOSVersionInfoSize = sizeof(facts.version);
    facts.version.dwPlatformId = platform;
    facts.version.dwMajorVersion = major;
    facts.version.dwMinorVersion = minor;
    facts.version.dwBuildNumber = build;
    // szCSDVersion holds 128 characters. Copying at most 127 leaves the last one untouched, and
    // wcsncpy fills the rest of that range with zeros when the text is shorter, as it is in these
    // tests.
    std::wcsncpy(facts.version.szCSDVersion, csd, 127);
    facts.version.wProductType = productType;
    facts.version.wSuiteMask = suite;
    facts.wow64 = wow64;
    return facts;
}

constexpr DWORD kNt = VER_PLATFORM_WIN32_NT;
constexpr DWORD k9x = VER_PLATFORM_WIN32_WINDOWS;

}  // namespace

TEST(OsInfo, KindsOfEveryWindows)
{
    struct Case {
        const char* name;
        OsFacts facts;
        DWORD kind;
    };
    // On the 9x side the low word of the build separates releases: 0x07CE is 1998 and 2221 is
    // still plain 98, while the Second Edition row has 0x08AE, which is 2222. Version 5.2 is split
    // by product type and WOW64: a workstation counts as XP only with wow64 set, otherwise it is
    // Server 2003. From 6.0 on, a domain controller counts as a server. NT versions without a kind
    // of their own, such as 5.3, 6.2 and 10.0, become OsKindLaterNt.
    const Case cases[] = {
        {"Win32s", Facts(VER_PLATFORM_WIN32s, 3, 10, 0), OsKindWin32s},
        {"95", Facts(k9x, 4, 0, 950, L" A"), OsKindWindows95},
        {"95 OSR2 B", Facts(k9x, 4, 0, 1111, L" B"), OsKindWindows95Osr2},
        {"95 OSR2 C", Facts(k9x, 4, 0, 1212, L" C"), OsKindWindows95Osr2},
        {"98", Facts(k9x, 4, 10, 0x040A07CE), OsKindWindows98},
        {"98 build 2221", Facts(k9x, 4, 10, 2221), OsKindWindows98},
        {"98 SE", Facts(k9x, 4, 10, 0x040A08AE, L" A"), OsKindWindows98SecondEdition},
        {"ME", Facts(k9x, 4, 90, 3000), OsKindWindowsMe},
        {"NT 3.51", Facts(kNt, 3, 51, 1057), OsKindWindowsNt4OrOlder},
        {"NT 4.0", Facts(kNt, 4, 0, 1381, L"Service Pack 6"), OsKindWindowsNt4OrOlder},
        {"2000", Facts(kNt, 5, 0, 2195), OsKindWindows2000},
        {"XP", Facts(kNt, 5, 1, 2600), OsKindWindowsXp},
        {"XP x64, 32-bit process", Facts(kNt, 5, 2, 3790, L"", VER_NT_WORKSTATION, 0, true), OsKindWindowsXp},
        {"Server 2003", Facts(kNt, 5, 2, 3790, L"", VER_NT_SERVER), OsKindWindowsServer2003},
        {"Server 2003 in a 64-bit process", Facts(kNt, 5, 2, 3790, L"", VER_NT_WORKSTATION, 0, false),
            OsKindWindowsServer2003},
        {"5.3", Facts(kNt, 5, 3, 1), OsKindLaterNt},
        {"Vista", Facts(kNt, 6, 0, 6000), OsKindWindowsVista},
        {"Server 2008", Facts(kNt, 6, 0, 6001, L"", VER_NT_SERVER), OsKindWindowsServer2008},
        {"Server 2008 DC", Facts(kNt, 6, 0, 6001, L"", VER_NT_DOMAIN_CONTROLLER), OsKindWindowsServer2008},
        {"7", Facts(kNt, 6, 1, 7601, L"Service Pack 1"), OsKindWindows7},
        {"8", Facts(kNt, 6, 2, 9200), OsKindLaterNt},
        {"10", Facts(kNt, 10, 0, 19045), OsKindLaterNt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.kind, ClassifyOsKind(c.facts));
        // The finished record must carry the same kind as the classifier, so both routes are
        // checked for each row.
        EXPECT_EQ(c.kind, BuildOsInfo(c.facts).kind);
    }
}

TEST(OsInfo, Windows7Sp1In32BitProcessOn64BitWindows)
{
    OsFacts facts = Facts(kNt, 6, 1, 7601, L"Service Pack 1", VER_NT_WORKSTATION, VER_SUITE_SINGLEUSERTS, true);
    // The service pack numbers are separate from the text "Service Pack 1"; Facts() fills only the
    // text.
    facts.version.wServicePackMajor = 1;
    facts.version.wServicePackMinor = 0;
    facts.ieVersion = L"9.0.8112.16421";
    OsInfo info = BuildOsInfo(facts);
    EXPECT_EQ(6, info.major);
    EXPECT_EQ(1, info.minor);
    EXPECT_EQ(7601, info.build);
    EXPECT_EQ(static_cast<DWORD>(OsKindWindows7), info.kind);
    EXPECT_EQ(kWow64, info.wow64State);
    EXPECT_EQ(1, info.servicePackMajor);
    EXPECT_EQ(0, info.servicePackMinor);
    // This character comes from the end of the service pack text: '1' from "Service Pack 1", and
    // 'A' from " A" in the next test.
    EXPECT_EQ('1', info.csdCharacter);
    // Only the first two parts of "9.0.8112.16421" go into the record.
    EXPECT_EQ(9, info.ieMajor);
    EXPECT_EQ(0, info.ieMinor);
    EXPECT_EQ(VER_SUITE_SINGLEUSERTS, info.suiteMask);
    EXPECT_EQ(1, info.filled);
}

TEST(OsInfo, RecordFieldsFromTheVersion)
{
    // The build keeps its low 16 bits; a 64-bit process is never WOW64.
    OsInfo info = BuildOsInfo(Facts(k9x, 4, 10, 0x040A08AE, L" A"));
    // The high word of a 9x build repeats the version, 0x04 and 0x0A for 4.10. Without the mask
    // the build would not be 2222 (0x08AE).
    EXPECT_EQ(0x08AE, info.build);
    EXPECT_EQ('A', info.csdCharacter);
    EXPECT_EQ(kNotWow64, info.wow64State);
    EXPECT_EQ(0, info.ieMajor);

    OsFacts basic = Facts(kNt, 4, 0, 1381, L"Service Pack 3");
    // From here the record stands for a system that gave only the basic version structure. The
    // service pack number and the suite are filled in on purpose, to show that they are ignored
    // while extended is false.
    basic.extended = false;
    basic.version.wServicePackMajor = 3;
    basic.version.wSuiteMask = VER_SUITE_ENTERPRISE;
    basic.ieVersion = L"5.50.4134.0100";
    info = BuildOsInfo(basic);
    EXPECT_EQ(0, info.servicePackMajor) << "without the extended record";
    EXPECT_EQ(0, info.suiteMask);
    EXPECT_EQ(5, info.ieMajor);
    // The minor part is read as a whole number, so "5.50" gives 50 and not 5. The IE version does
    // not depend on the extended flag.
    EXPECT_EQ(50, info.ieMinor);

    // A record with no known version still comes back as filled, so that flag says the record was
    // built, not that the version was found.
    OsFacts none;
    info = BuildOsInfo(none);
    EXPECT_EQ(1, info.filled);
    EXPECT_EQ(0u, info.kind);
    EXPECT_EQ(0, info.major);
}

// Which facts decide the edition depends on the version: the product info for a 6.0 workstation,
// the flags and the personal suite for XP, the suite mask for servers, and the product options
// text where there is no extended record. Zero stands for no known edition.
TEST(OsInfo, Editions)
{
    struct Case {
        const char* name;
        OsFacts facts;
        DWORD edition;
    };
    // The product type is the number GetProductInfo reports. An N edition shares the result of its
    // base edition, for example 1 and 28 both give 17. With known set to false the type is
    // ignored, and even 1 gives 0.
    auto vista = [](DWORD productType, bool known = true) {
        OsFacts f = Facts(kNt, 6, 0, 6002);
        f.productInfoKnown = known;
        f.productInfoType = productType;
        return f;
    };
    // The flags can be set together, so their order matters: the Starter row sets all three flags
    // plus the personal suite and still gives 1, and the Tablet row also has media set and gives
    // 4.
    auto xp = [](bool starter, bool tablet, bool media, WORD suite) {
        OsFacts f = Facts(kNt, 5, 1, 2600, L"", VER_NT_WORKSTATION, suite);
        f.starter = starter;
        f.tabletPc = tablet;
        f.mediaCenter = media;
        return f;
    };
    // Clearing extended takes the product type out of play: Facts() leaves it at workstation, yet
    // "servernt" gives 12. The mixed-case and lower-case spellings show that letter case does not
    // matter.
    auto legacy = [](const wchar_t* productType) {
        OsFacts f = Facts(kNt, 4, 0, 1381);
        f.extended = false;
        f.productOptionsType = productType;
        return f;
    };
    // Datacenter rows also carry the enterprise bit, so datacenter has to be tested first. The
    // same bit maps by version: enterprise gives 12 on NT 4, 11 on 5.0 and 7 on 5.2. The blade
    // suite gives 8 alone but 9 once the terminal bit joins it.
    const Case cases[] = {
        {"Ultimate", vista(1), 17},
        {"Ultimate N", vista(28), 17},
        {"Home Basic", vista(2), 15},
        {"Home Basic N", vista(5), 15},
        {"Home Premium", vista(3), 16},
        {"Home Premium N", vista(26), 16},
        {"Enterprise", vista(4), 12},
        {"Enterprise N", vista(27), 12},
        {"Business", vista(6), 18},
        {"Business N", vista(16), 18},
        {"Starter", vista(11), 1},
        {"other product", vista(7), 0},
        {"no GetProductInfo", vista(1, false), 0},
        {"NT 4 workstation", Facts(kNt, 4, 0, 1381), 14},
        {"XP Starter", xp(true, true, true, VER_SUITE_PERSONAL), 1},
        {"XP Tablet", xp(false, true, true, 0), 4},
        {"XP Media Center", xp(false, false, true, 0), 5},
        {"XP Home", xp(false, false, false, VER_SUITE_PERSONAL), 2},
        {"XP Professional", xp(false, false, false, 0), 3},
        {"2000 Datacenter", Facts(kNt, 5, 0, 2195, L"", VER_NT_SERVER, VER_SUITE_DATACENTER | VER_SUITE_ENTERPRISE),
            10},
        {"2000 Advanced", Facts(kNt, 5, 0, 2195, L"", VER_NT_SERVER, VER_SUITE_ENTERPRISE), 11},
        {"2000 Server", Facts(kNt, 5, 0, 2195, L"", VER_NT_DOMAIN_CONTROLLER), 13},
        {"NT 4 Enterprise", Facts(kNt, 4, 0, 1381, L"", VER_NT_SERVER, VER_SUITE_ENTERPRISE), 12},
        {"NT 4 Server", Facts(kNt, 4, 0, 1381, L"", VER_NT_SERVER), 13},
        {"2003 Datacenter", Facts(kNt, 5, 2, 3790, L"", VER_NT_SERVER, VER_SUITE_DATACENTER | VER_SUITE_ENTERPRISE), 6},
        {"2003 Enterprise", Facts(kNt, 5, 2, 3790, L"", VER_NT_SERVER, VER_SUITE_ENTERPRISE), 7},
        {"2003 Web", Facts(kNt, 5, 2, 3790, L"", VER_NT_SERVER, VER_SUITE_BLADE), 8},
        {"2003 Web plus terminal", Facts(kNt, 5, 2, 3790, L"", VER_NT_SERVER, VER_SUITE_BLADE | VER_SUITE_TERMINAL), 9},
        {"2008 Standard", Facts(kNt, 6, 0, 6001, L"", VER_NT_SERVER), 9},
        {"WINNT", legacy(L"WinNT"), 14},
        {"LANMANNT", legacy(L"LANMANNT"), 13},
        {"SERVERNT", legacy(L"servernt"), 12},
        {"unknown product type", legacy(L"other"), 0},
        {"Windows 98", Facts(k9x, 4, 10, 2222), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.edition, static_cast<DWORD>(ClassifyOsEdition(c.facts)));
    }
}

TEST(OsInfo, ThisSystem)
{
    const OsInfo& info = GetOsInfo();
    EXPECT_EQ(1, info.filled);
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    // What GetVersionExW reports can depend on the program's manifest, so the expected numbers
    // come from the same call in the same process and not from constants.
    ASSERT_TRUE(::GetVersionExW(&version));
    EXPECT_EQ(version.dwMajorVersion, info.major);
    EXPECT_EQ(version.dwMinorVersion, info.minor);
    EXPECT_TRUE(IsWindows2000OrLater());
    EXPECT_FALSE(IsWindows9x());
    // This test program is 64-bit: never under WOW64.
    EXPECT_FALSE(IsWow64());
    EXPECT_EQ(kNotWow64, info.wow64State);
    // Both calls must return the same object, not an equal copy.
    EXPECT_EQ(&info, &GetOsInfo());

    // GetProductInfo exists here: bound and answered.
    DWORD edition = 0;
    EXPECT_EQ(S_OK, GetVistaEdition(&edition));
    DWORD direct = 0;
    // GetVistaEdition hands out the raw product type for version 6.0 without a service pack, not
    // one of the small edition numbers from the table above.
    ASSERT_TRUE(::GetProductInfo(6, 0, 0, 0, &direct));
    EXPECT_EQ(direct, edition);

    // Starting from true proves that the function wrote the answer. Its return value only says
    // whether the question could be answered.
    bool protectedMode = true;
    EXPECT_TRUE(IsIeProtectedMode(&protectedMode));
    EXPECT_FALSE(protectedMode);
}

TEST(OsInfo, IeProtectedModeTestLeavesIeframeAsItFoundIt)
{
    bool protectedMode = true;
    // Something else in the process may already have loaded the DLL, so the state is noted first
    // and compared afterwards instead of assuming it is absent.
    bool wasLoaded = ::GetModuleHandleW(L"ieframe.dll") != nullptr;
    EXPECT_TRUE(IsIeProtectedMode(&protectedMode));
    EXPECT_FALSE(protectedMode);
    EXPECT_EQ(wasLoaded, ::GetModuleHandleW(L"ieframe.dll") != nullptr) << "loaded for the test, freed again";

    // Already loaded by someone else: used as it is and kept.
    wchar_t system[MAX_PATH];
    ::GetSystemDirectoryW(system, MAX_PATH);
    // The full system path keeps the search order from picking another DLL of that name. The
    // handle holds a reference until the end of the test.
    win32::UniqueModule ieframe(::LoadLibraryW((std::wstring(system) + L"\\ieframe.dll").c_str()));
    if (!ieframe)
        GTEST_SKIP() << "no ieframe.dll on this system";
    protectedMode = true;
    EXPECT_TRUE(IsIeProtectedMode(&protectedMode));
    EXPECT_FALSE(protectedMode);
    // GetModuleHandleW adds no reference. If the function released one more than it took, and this
    // test held the last one, the result here would be null.
    EXPECT_EQ(ieframe.get(), ::GetModuleHandleW(L"ieframe.dll"));
}

}  // namespace utillib
