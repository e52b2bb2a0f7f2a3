/*
 * Checks switch declaration, lookup and number formatting inside the test process itself. The
 * tests share one process-wide configuration, and switches declared by one test remain for the
 * next, so each test uses switch names of its own. Handles come from the declare functions, while
 * SetSwitchValue changes entries behind them, and the tests then read the handles again to see the
 * change. The host hook linked into the program supplies the forced "Test.Override" value.
 */
#include "UtilLib/ConfigSwitch.h"
#include "UtilLib/RuntimeCfg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <string>

namespace utillib {

namespace {

// The test program has no config.xml beside it: the first declaration loads
// an empty configuration and the declared defaults apply.
TEST(ConfigSwitch, UndeclaredHandleReadsZero)
{
    // A default-constructed handle refers to no entry, so reads must fall back to zero rather than
    // follow it.
    ConfigSwitch sw;
    EXPECT_FALSE(sw.IsDeclared());
    EXPECT_EQ(0, sw.GetValue().value);
    EXPECT_EQ(0, SwitchLevel(sw));
}

TEST(ConfigSwitch, DeclarationsAddDefaultsOnce)
{
    ConfigSwitch a = DeclareIntSwitch(L"Test.Int", 42);
    EXPECT_TRUE(IsConfigLoaded());
    ASSERT_TRUE(a.IsDeclared());
    EXPECT_EQ(SwitchKindInt, a.GetValue().kind);
    EXPECT_EQ(42, a.GetValue().value);
    EXPECT_STREQ(L"42", a.GetValue().text);

    // A second declaration finds the first entry, whatever its kind and default.
    ConfigSwitch b = DeclareBoolSwitch(L"Test.Int", true);
    // The bool declaration with default true changes nothing: the entry is still an int with 42.
    EXPECT_EQ(SwitchKindInt, b.GetValue().kind);
    EXPECT_EQ(42, b.GetValue().value);

    ConfigSwitch t;
    DeclareTraceSwitch(t, L"Test.Trace");
    EXPECT_EQ(SwitchKindTrace, t.GetValue().kind);
    EXPECT_EQ(0, t.GetValue().value);
    ConfigSwitch on = DeclareBoolSwitch(L"Test.Bool", true);
    EXPECT_EQ(1, on.GetValue().value);
    ConfigSwitch neg = DeclareIntSwitch(L"Test.Negative", -5);
    EXPECT_STREQ(L"-5", neg.GetValue().text);

    // Names are case-sensitive.
    ConfigSwitch other = DeclareIntSwitch(L"test.int", 7);
    EXPECT_EQ(7, other.GetValue().value);
}

TEST(ConfigSwitch, HandlesSeeLaterSetsAndSurviveGrowth)
{
    ConfigSwitch sw = DeclareTraceSwitch(L"Test.Level");
    // Enough additions to make the switch table grow many times. A handle that pointed into
    // storage that moves would be stale by the checks below.
    for (int i = 0; i < 200; ++i)
        DeclareIntSwitch((L"Test.Filler" + std::to_wstring(i)).c_str(), i);
    Diagnostics& d = GetRuntimeCfg().GetDiagnostics();
    // The kind passed here counts only when the entry has to be created, as for Test.New further
    // down.
    ASSERT_EQ(S_OK, SetSwitchValue(d, L"Test.Level", 4, SwitchKindInt));
    EXPECT_EQ(SwitchKindTrace, sw.GetValue().kind);  // an existing entry keeps its kind
    EXPECT_EQ(4, sw.GetValue().value);
    EXPECT_STREQ(L"4", sw.GetValue().text);
    EXPECT_EQ(4, SwitchLevel(sw));

    ASSERT_EQ(S_OK, SetSwitchValue(d, L"Test.New", 2, SwitchKindBool));
    EXPECT_EQ(SwitchKindBool, d.Switches().at(L"Test.New").kind);
    EXPECT_EQ(E_INVALIDARG, SetSwitchValue(d, L"", 1, SwitchKindInt));
}

TEST(ConfigSwitch, NumberTextIsWhatPercentLdWrites)
{
    // INT32_MIN is the awkward value: its magnitude does not fit in an int32_t, so plain negation
    // would overflow. Its neighbour and the powers of ten check the digit count.
    for (int32_t value : {0, 7, -1, 10, -10, 123456789, INT32_MAX, INT32_MIN, INT32_MIN + 1}) {
        SCOPED_TRACE(value);
        SwitchValue sv {};
        // Filling the buffer with a visible character exposes a missing terminator, which a zeroed
        // buffer would hide.
        std::fill(std::begin(sv.text), std::end(sv.text), L'x');
        SetSwitchNumber(sv, value);
        wchar_t expected[kSwitchTextChars];
        swprintf(expected, kSwitchTextChars, L"%ld", static_cast<long>(value));
        EXPECT_EQ(value, sv.value);
        EXPECT_STREQ(expected, sv.text);
    }
}

TEST(ConfigSwitch, EmptyNameIsNeverDeclared)
{
    ConfigSwitch sw = DeclareIntSwitch(L"", 3);
    EXPECT_FALSE(sw.IsDeclared());
    // The refused declaration must not leave an entry behind under the empty name either.
    EXPECT_EQ(0u, GetRuntimeCfg().GetDiagnostics().Switches().count(L""));
}

}  // namespace

namespace {

TEST(ConfigSwitch, HostOverridesApplyToTheLoadedConfiguration)
{
    ConfigSwitch sw = DeclareTraceSwitch(L"Test.Override");
    // The hook adds the entry when the configuration is loaded, so this declaration finds it with
    // 3 and does not add its own default.
    EXPECT_EQ(3, sw.GetValue().value) << "the override beats the declared default";
    EXPECT_EQ(SwitchKindTrace, sw.GetValue().kind);
}

}  // namespace

}  // namespace utillib
