/*
 * Checks the hooks that supply this program's product folder, log module name and trace switch
 * values. They work on the caller's buffers and configuration, so the results are read back from
 * there.
 */
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "UtilLib/RuntimeCfg.h"
#include "quillonprint/HostHooks.h"

namespace {

using utillib::Diagnostics;
using utillib::RuntimeCfg;
using utillib::SetSwitchValue;
using utillib::SwitchKindInt;
using utillib::SwitchKindTrace;

TEST(HostHooks, ProductFolderAndModuleName)
{
    wchar_t folder[MAX_PATH] = L"C:\\ProgramData\\Tarnell Systems\\";
    EXPECT_EQ(S_OK, AppendProductFolder(folder, MAX_PATH));
    EXPECT_STREQ(L"C:\\ProgramData\\Tarnell Systems\\Brevio", folder);

    // Eight characters cannot hold the three of the text, the six of "Brevio" and the terminator,
    // ten in all; the failed call has to leave the text as it was.
    wchar_t tight[8] = L"ab\\";
    EXPECT_TRUE(FAILED(AppendProductFolder(tight, 8)));
    EXPECT_STREQ(L"ab\\", tight);

    EXPECT_TRUE(ShouldOpenLogFile());

    // The old name is replaced, not extended.
    wchar_t module[MAX_PATH] = L"Lumora";
    EXPECT_TRUE(OverrideLogModuleName(module, MAX_PATH));
    EXPECT_STREQ(L"BrevioPrint", module);
}

TEST(HostHooks, OverridesForceTheTraceSwitchesButKeepExistingKinds)
{
    RuntimeCfg current;
    RuntimeCfg next;
    Diagnostics& diagnostics = next.GetDiagnostics();
    // As if config.xml had turned tracing off.
    ASSERT_EQ(S_OK, SetSwitchValue(diagnostics, L"GlobalTrace", 0, SwitchKindTrace));
    ASSERT_EQ(S_OK, ApplyConfigOverrides(&current, &next));

    struct Case {
        const wchar_t* name;
        int32_t kind;
        int32_t value;
    };
    // GlobalTrace exists before the call and keeps its trace kind while its value goes from 0 to
    // 3; the other two are not set up here and come out as integers.
    const Case cases[] = {
        {L"GlobalTrace", SwitchKindTrace, 3},
        {L"QuillonPrintTrace", SwitchKindInt, 3},
        {L"OutputToLog", SwitchKindInt, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
        auto found = diagnostics.Switches().find(c.name);
        ASSERT_NE(diagnostics.Switches().end(), found);
        EXPECT_EQ(c.kind, found->second.kind);
        EXPECT_EQ(c.value, found->second.value);
    }
}

}  // namespace
