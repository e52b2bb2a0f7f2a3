/*
 * Checks how program names are classified as hosts, how module paths and version texts are read,
 * and how strings are duplicated. The name lookups are tested twice: with literal paths from a
 * table, and for the running program, which a null module stands for. The version tests depend on
 * how the test program is built, since they expect its own resource to say 1.2.3.4.
 */
#include "UtilLib/HostProcess.h"
#include "UtilLib/ModuleVersion.h"
#include "testsupport/Files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace utillib {

TEST(HostProcess, Tables)
{
    struct Case {
        const wchar_t* file;
        bool known;
        const wchar_t* mapped;
        bool skipped;
    };
    // The lookups ignore folder, extension and letter case, and accept either slash. Known, mapped
    // and skipped are independent answers: tkp is mapped but not known, REGSVR32 is known but not
    // mapped. The whole base name must match, so ovapp2 is not taken for ovapp, and the dot in the
    // folder x.y does not count as an extension.
    const Case cases[] = {
        {L"C:\\Program Files\\Tarnell\\OvApp.exe", true, L"ovapplb", false},
        {L"ovsrvc.exe", true, L"ovsrvclb", false},
        {L"C:\\Windows\\System32\\REGSVR32.EXE", true, nullptr, false},
        {L"ovsetup", true, nullptr, false},
        {L"D:/bin/ovctxth.exe", true, L"ovctxthl", false},
        {L"tkp.exe", false, L"tkplb", false},
        {L"vozade.exe", false, nullptr, true},
        {L"C:\\x.y\\VOZADE", false, nullptr, true},
        {L"ovapp2.exe", false, nullptr, false},
        {L"Lumora.exe", false, nullptr, false},
        {L"", false, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(c.known, IsKnownHostName(c.file));
        const wchar_t* mapped = MappedHostName(c.file);
        if (c.mapped == nullptr)
            EXPECT_EQ(nullptr, mapped);
        else
            EXPECT_STREQ(c.mapped, mapped);
        EXPECT_EQ(c.skipped, IsConfigSkippedHostName(c.file));
    }
    EXPECT_FALSE(IsKnownHostName(nullptr));
}

TEST(HostProcess, BaseNames)
{
    EXPECT_EQ(L"OvApp", ModuleBaseName(L"C:\\a.b\\OvApp.exe"));
    // Only the last extension is removed.
    EXPECT_EQ(L"archive.tar", ModuleBaseName(L"archive.tar.gz"));
    EXPECT_EQ(L"noext", ModuleBaseName(L"C:/x/noext"));
    EXPECT_EQ(L"", ModuleBaseName(nullptr));
}

TEST(HostProcess, ThisProgram)
{
    // The test program is none of the hosts.
    EXPECT_FALSE(IsKnownHostProcess(nullptr));
    EXPECT_FALSE(IsConfigSkippedHost(nullptr));
    wchar_t name[MAX_PATH] = L"untouched";
    EXPECT_FALSE(MapHostModuleName(nullptr, name, MAX_PATH));

    wchar_t path[MAX_PATH];
    DWORD length = GetModulePath(path, nullptr);
    ASSERT_GT(length, 0u);
    // The returned length leaves out the terminator, so it can be used directly as the string's
    // length.
    EXPECT_EQ(testsupport::ProgramFolder() + L"utillib_core_tests.exe", std::wstring(path, length));
}

TEST(ModuleVersion, TextsFromTheVersionResource)
{
    wchar_t path[MAX_PATH];
    ASSERT_GT(GetModulePath(path, nullptr), 0u);
    VS_FIXEDFILEINFO fixed = {};
    ASSERT_TRUE(GetFileFixedVersion(&fixed, path));
    // Each half packs two 16-bit numbers, the more significant one on top: 0x00010002 is 1.2 and
    // 0x00030004 is 3.4, which together give the text 1.2.3.4.
    EXPECT_EQ(0x00010002u, fixed.dwFileVersionMS);
    EXPECT_EQ(0x00030004u, fixed.dwFileVersionLS);

    wchar_t text[32] = {};
    EXPECT_TRUE(GetFileVersionText(text, 32, path));
    EXPECT_STREQ(L"1.2.3.4", text);
    // The product version text is the file version of the program.
    EXPECT_TRUE(GetProductVersionText(text, 32, nullptr));
    EXPECT_STREQ(L"1.2.3.4", text);

    // The fixture DLL carries no version resource.
    std::wstring fixture = testsupport::ProgramFolder() + L"boundfixture.dll";
    EXPECT_FALSE(GetFileFixedVersion(&fixed, fixture.c_str()));
    EXPECT_FALSE(GetFileVersionText(text, 32, fixture.c_str()));
    EXPECT_FALSE(GetFileVersionText(text, 32, L"C:\\no\\such\\file.exe"));

    wchar_t tiny[4];
    EXPECT_FALSE(GetFileVersionText(tiny, 4, path));
}

TEST(HostProcess, DuplicateString)
{
    // The copy belongs to the caller and goes back through FreeDuplicatedString, which is
    // therefore set as the deleter.
    std::unique_ptr<wchar_t, void (*)(wchar_t*)> copy(DuplicateString(L"text"), &FreeDuplicatedString);
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ(L"text", copy.get());
    EXPECT_EQ(nullptr, DuplicateString(nullptr));
}

}  // namespace utillib
