/*
 * Writes small config.xml files to a temporary folder, loads each into its own RuntimeCfg, and
 * checks the switches that result. Config() wraps fragments in a full document, LoadText() writes
 * and loads it, and Loaded carries the object and the result code to the test. Switches and
 * configuration strings end up in one map, filled in document order, and the host's overrides go
 * on top. Because of that order a condition sees only what stands before it. The later tests call
 * EvaluateCondition directly to pin down parsing, name lookup and the default for failures.
 */
#include "UtilLib/RuntimeCfg.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace utillib {

namespace {

// Each test loads into a configuration object of its own; the process's
// configuration is exercised by the child-process tests.
struct Loaded {
    // Held by pointer so that a Loaded can be returned by value while the configuration itself
    // stays at one address.
    std::unique_ptr<RuntimeCfg> cfg = std::make_unique<RuntimeCfg>();
    HRESULT hr = E_FAIL;
    const SwitchMap& Map() const { return cfg->GetDiagnostics().Switches(); }
    bool Has(const wchar_t* name) const { return Map().count(name) != 0; }
    // at() throws for a missing name, so a wrong expectation fails the test instead of adding an
    // empty entry.
    const SwitchValue& At(const wchar_t* name) const { return Map().at(name); }
};

Loaded LoadText(const std::string& xml)
{
    testsupport::TempFolder dir;
    Loaded l;
    // The path returned by Write is a temporary that lives until the end of this statement, long
    // enough for the load. The folder object is gone once the function returns, so tests look only
    // at what was loaded.
    l.hr = l.cfg->LoadFromFile(dir.Write(L"config.xml", xml).c_str());
    return l;
}

// The switches stand before the strings, so a switch condition in such a document cannot refer to
// one of its strings.
std::string Config(const std::string& switches, const std::string& strings = "")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<configuration>\n <diagnostics>\n  <switches>\n" + switches +
        "  </switches>\n  <configstrings>\n" + strings + "  </configstrings>\n </diagnostics>\n</configuration>\n";
}

TEST(RuntimeCfg, SwitchKindsAndValues)
{
    Loaded l = LoadText(Config("<switch name=\"Count\" value=\"-3\"/>"
                               "<trace_switch name=\"Level\" level=\"warning\"/>"
                               "<bool_switch name=\"Flag\" state=\"on\"/>"
                               "<bool_switch name=\"Off\" state=\"OFF\"/>",
        "<configstring name=\"Str\" value=\"hello\"/>"));
    ASSERT_EQ(S_OK, l.hr);
    EXPECT_TRUE(l.cfg->IsLoaded());
    EXPECT_EQ(SwitchKindInt, l.At(L"Count").kind);
    EXPECT_EQ(-3, l.At(L"Count").value);
    EXPECT_STREQ(L"-3", l.At(L"Count").text);
    EXPECT_EQ(SwitchKindTrace, l.At(L"Level").kind);
    EXPECT_EQ(2, l.At(L"Level").value);
    // The text of a trace switch is its number, not the level name: "warning" becomes 2 and then
    // "2".
    EXPECT_STREQ(L"2", l.At(L"Level").text);
    EXPECT_EQ(SwitchKindBool, l.At(L"Flag").kind);
    EXPECT_EQ(1, l.At(L"Flag").value);
    EXPECT_EQ(0, l.At(L"Off").value);
    EXPECT_EQ(SwitchKindString, l.At(L"Str").kind);
    EXPECT_STREQ(L"hello", l.At(L"Str").text);
    // A string without leading digits gets the largest 32-bit signed value as its number.
    EXPECT_EQ(0x7FFFFFFF, l.At(L"Str").value);
    EXPECT_EQ(3, l.At(L"Test.Override").value) << "the host's overrides ran";
    EXPECT_NE(nullptr, wcsstr(l.cfg->Path(), L"config.xml"));
}

TEST(RuntimeCfg, FirstApplicableElementWins)
{
    // For "Guarded" the first element is ruled out by its condition, the second sets 2, and the
    // third comes too late. "GlobalTrace" keeps info (3) and ignores verbose (4).
    Loaded l = LoadText(Config("<trace_switch name=\"GlobalTrace\" level=\"info\"/>"
                               "<trace_switch name=\"GlobalTrace\" level=\"verbose\"/>"
                               "<switch name=\"Guarded\" value=\"1\" if=\"false\"/>"
                               "<switch name=\"Guarded\" value=\"2\"/>"
                               "<switch name=\"Guarded\" value=\"3\"/>"));
    ASSERT_EQ(S_OK, l.hr);
    EXPECT_EQ(3, l.At(L"GlobalTrace").value);
    EXPECT_EQ(2, l.At(L"Guarded").value);
}

TEST(RuntimeCfg, LevelNames)
{
    struct Case {
        const char* level;
        int32_t value;
    };
    // Names match as whole words without regard to case: "information" is longer than "info" and
    // "inf" is shorter, and both give 0. An unknown level still defines the switch, with tracing
    // off.
    const Case cases[] = {
        {"off", 0}, {"error", 1}, {"Warning", 2}, {"INFO", 3}, {"verbose", 4}, {"information", 0}, {"", 0}, {"inf", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Loaded l = LoadText(Config(std::string("<trace_switch name=\"T\" level=\"") + c.level + "\"/>"));
        ASSERT_EQ(S_OK, l.hr);
        ASSERT_TRUE(l.Has(L"T"));
        EXPECT_EQ(c.value, l.At(L"T").value);
    }
}

TEST(RuntimeCfg, ConditionsSeeEarlierSwitchesOnly)
{
    // "LaterSwitch" is really defined as 0, at the end. If it were visible earlier, "UnlessLater"
    // would be left out, so that row shows that the order counts. Subtraction groups from the
    // right: 10 - (2 - 3) is 11.
    Loaded l = LoadText(Config("<trace_switch name=\"GlobalTrace\" level=\"info\"/>"
                               "<switch name=\"IfEarlier\" value=\"1\" if=\"GlobalTrace &gt;= 3\"/>"
                               "<switch name=\"IfEarlierFalse\" value=\"1\" if=\"GlobalTrace &gt; 3\"/>"
                               "<switch name=\"IfLater\" value=\"1\" if=\"LaterSwitch == 0\"/>"
                               "<switch name=\"UnlessLater\" value=\"1\" unless=\"LaterSwitch == 0\"/>"
                               "<switch name=\"Unless\" value=\"1\" unless=\"ship\"/>"
                               "<switch name=\"RightGroup\" value=\"1\" if=\"10 - 2 - 3 == 11\"/>"
                               "<switch name=\"AndWord\" value=\"1\" if=\"0 and 0 &amp;&amp; 0 || 1\"/>"
                               "<switch name=\"BadCondition\" value=\"1\" if=\"(ship)&amp;&amp;(release)\"/>"
                               "<switch name=\"StringResult\" value=\"1\" if=\"'x'\"/>"
                               "<switch name=\"LaterSwitch\" value=\"0\"/>",
        "<configstring name=\"Mode\" value=\"fast\"/>"));
    ASSERT_EQ(S_OK, l.hr);
    EXPECT_TRUE(l.Has(L"IfEarlier"));
    EXPECT_FALSE(l.Has(L"IfEarlierFalse"));
    EXPECT_TRUE(l.Has(L"IfLater")) << "an undefined word fails, and \"if\" defaults to true";
    EXPECT_TRUE(l.Has(L"UnlessLater")) << "\"unless\" defaults to false";
    // The word "ship" must evaluate to true here; a failed evaluation would have given the default
    // false and kept the switch.
    EXPECT_FALSE(l.Has(L"Unless"));
    EXPECT_TRUE(l.Has(L"RightGroup"));
    EXPECT_FALSE(l.Has(L"AndWord")) << "0 and ((0 && 0) || 1)";
    EXPECT_TRUE(l.Has(L"BadCondition"));
    // A string as the final result counts as false. The evaluation itself worked, so the default
    // of true is not used.
    EXPECT_FALSE(l.Has(L"StringResult"));
}

TEST(RuntimeCfg, ConfigStringsAndTheirNumbers)
{
    Loaded l = LoadText(Config("<switch name=\"Before\" value=\"1\" if=\"Mode == 'fast'\"/>",
        "<configstring name=\"Num\" value=\"12abc\"/>"
        "<configstring name=\"Word\" value=\"abc\"/>"
        "<configstring name=\"Empty\" value=\"\"/>"
        "<configstring name=\"Neg\" value=\" -40\"/>"
        "<configstring name=\"Huge\" value=\"99999999999\"/>"
        "<configstring name=\"Mode\" value=\"fast\"/>"
        "<configstring name=\"Sure\" value=\"1\" if=\"Mode == 'fast' &amp;&amp; Num + 0 == 12\"/>"
        "<configstring name=\"NoNumber\" value=\"1\" if=\"Num == 12\"/>"
        "<switch name=\"WrongCollection\" value=\"1\"/>"));
    ASSERT_EQ(S_OK, l.hr);
    // The number comes from the leading part of the text: "12abc" gives 12 and " -40" gives -40
    // despite the space. Empty text gives 0, while text without digits and a number too large for
    // 32 bits both give 0x7FFFFFFF.
    EXPECT_EQ(12, l.At(L"Num").value);
    EXPECT_EQ(0x7FFFFFFF, l.At(L"Word").value);
    EXPECT_EQ(0, l.At(L"Empty").value);
    EXPECT_EQ(-40, l.At(L"Neg").value);
    EXPECT_EQ(0x7FFFFFFF, l.At(L"Huge").value);
    EXPECT_TRUE(l.Has(L"Before")) << "Mode was not defined yet: the default applies";
    EXPECT_TRUE(l.Has(L"Sure"));
    EXPECT_FALSE(l.Has(L"NoNumber")) << "\"==\" takes a string's value as 0; arithmetic reads its digits";
    // Inside configstrings only configstring elements count; a switch element there is skipped
    // without failing the load.
    EXPECT_FALSE(l.Has(L"WrongCollection"));
}

TEST(RuntimeCfg, EmptyNamesAreIgnored)
{
    // A missing name attribute is treated like an empty one. Lookup compares over the length of
    // the stored name, so an empty name in the map would match the start of any text.
    Loaded l = LoadText(Config("<switch name=\"\" value=\"5\"/>"
                               "<switch value=\"6\"/>"
                               "<switch name=\"After\" value=\"1\" if=\"anything\"/>"));
    ASSERT_EQ(S_OK, l.hr);
    EXPECT_FALSE(l.Has(L""));
    EXPECT_TRUE(l.Has(L"After")) << "\"anything\" is undefined, so the default applies";
}

TEST(RuntimeCfg, OverridesBeatTheFile)
{
    // The file sets the switch to 0 first, yet the override replaces it with 3; the rule that the
    // first element wins holds only among the file's own elements.
    Loaded l = LoadText(Config("<trace_switch name=\"Test.Override\" level=\"off\"/>"));
    ASSERT_EQ(S_OK, l.hr);
    EXPECT_EQ(3, l.At(L"Test.Override").value);
}

TEST(RuntimeCfg, UnreadableFilesApplyAnEmptyConfiguration)
{
    // The rows are an empty file, a document cut off after a complete switch, a closing tag that
    // does not match, well-formed XML with the wrong root element, and plain text. Three of them
    // contain a readable switch "A", which must not survive the failure.
    const std::string cases[] = {
        "",
        "<configuration><diagnostics><switches><switch name=\"A\" value=\"1\"/>",
        "<configuration><diagnostics><switches><switch name=\"A\" "
        "value=\"1\"/></switches></diagnostic></configuration>",
        "<other><diagnostics><switches><switch name=\"A\" value=\"1\"/></switches></diagnostics></other>",
        "not xml at all",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        Loaded l = LoadText(text);
        EXPECT_TRUE(FAILED(l.hr));
        EXPECT_TRUE(l.cfg->IsLoaded());
        EXPECT_FALSE(l.Has(L"A")) << "a partly read file is never applied";
        EXPECT_EQ(3, l.At(L"Test.Override").value);
        // The path is set only by a successful load, so it stays empty here.
        EXPECT_STREQ(L"", l.cfg->Path());
    }
    Loaded missing;
    testsupport::TempFolder dir;
    // Not left over from an earlier call: the failure comes from this load.
    ::SetLastError(0xDEADBEEF);
    // File() only forms the path and nothing was written there, so the load meets a missing file.
    missing.hr = missing.cfg->LoadFromFile(dir.File(L"config.xml").c_str());
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), missing.hr);
    EXPECT_EQ(3, missing.At(L"Test.Override").value);
}

TEST(RuntimeCfg, EvaluateCondition)
{
    // No file is loaded: conditions can be evaluated against switches set by hand.
    RuntimeCfg cfg;
    Diagnostics& d = cfg.GetDiagnostics();
    SetSwitchValue(d, L"Three", 3, SwitchKindInt);
    struct Case {
        const wchar_t* text;
        // The answer for a condition that is absent or cannot be evaluated.
        bool fallback;
        bool result;
    };
    // Null and empty text return the fallback, and so does a division by zero, shown with both
    // values. A condition that evaluates ignores it: "Three - 3" is 0, so the result is false
    // although the fallback is true.
    const Case cases[] = {{L"", true, true}, {L"", false, false}, {nullptr, true, true}, {L"three == 3", false, true},
        {L"Three - 3", true, false}, {L"5 / 0", true, true}, {L"5 / 0", false, false}, {L"'text'", true, false}};
    for (const Case& c : cases) {
        // The null check comes before wcslen. Copying character by character narrows the text,
        // which is enough for these ASCII conditions.
        SCOPED_TRACE(testing::Message() << (c.text ? std::string(c.text, c.text + wcslen(c.text)) : "(null)"));
        EXPECT_EQ(c.result, d.EvaluateCondition(c.text, c.fallback));
    }
}

// An identifier names the first switch in map order (case-sensitive name
// order) whose name, compared without regard to case over the name's own
// length, starts the text; that is neither the longest nor the shortest
// match. Each condition runs with both defaults, so a failed evaluation
// shows as the default coming back.
TEST(RuntimeCfg, IdentifierLookupTakesTheFirstMatchInMapOrder)
{
    // Upper case sorts before lower case, so the order is "CASE", "Case", "case", and "MODEL"
    // before "Mode". The literal with \x9F is split because the following "e" is a hexadecimal
    // digit and would otherwise become part of the escape.
    Loaded l = LoadText(Config("<switch name=\"Val\" value=\"0\"/>"
                               "<switch name=\"Valor\" value=\"7\"/>"
                               "<switch name=\"Level\" value=\"3\"/>"
                               "<switch name=\"Level3\" value=\"1\"/>"
                               "<switch name=\"case\" value=\"3\"/>"
                               "<switch name=\"CASE\" value=\"1\"/>"
                               "<switch name=\"Case\" value=\"2\"/>"
                               "<switch name=\"a\" value=\"1\"/>"
                               "<switch name=\"AB\" value=\"2\"/>"
                               "<switch name=\"Net.Port\" value=\"8080\"/>"
                               "<switch name=\"Port\" value=\"80\"/>"
                               "<switch name=\"Endless\" value=\"1\"/>"
                               "<switch name=\"\xC3\x84rger\" value=\"1\"/>"
                               "<switch name=\"Stra\xC3\x9F"
                               "e\" value=\"4\"/>",
        "<configstring name=\"Mode\" value=\"fast\"/>"
        "<configstring name=\"MODEL\" value=\"x1\"/>"));
    ASSERT_EQ(S_OK, l.hr);
    const Diagnostics& d = l.cfg->GetDiagnostics();
    enum Outcome { False, True, Fails };
    struct Case {
        const wchar_t* text;
        Outcome outcome;
    };
    // "Valor 1" is read as Val, or, 1, which is 0 or 1 and so true. In "Valor == 7" the same split
    // leaves "== 7" without a left operand, and the evaluation fails. "A+1 == 2" cannot match
    // "AB", so it falls through to "a" and computes 1 + 1.
    const Case cases[] = {
        // "Val" precedes "Valor" and leaves "or" as the operator.
        {L"Valor 1", True},
        {L"Valor == 7", Fails},
        // "Level" precedes "Level3"; the "3" left over is a second value.
        {L"Level3 == 1", Fails},
        {L"Level == 3", True},
        // Names equal without regard to case: upper case sorts first.
        {L"case == 1", True},
        {L"Case == 2", False},
        {L"cAsE == 1", True},
        // "AB" sorts before "a", so "ab" takes the longer name.
        {L"ab == 2", True},
        {L"a == 1", True},
        {L"A+1 == 2", True},
        // An identifier may reach past its word, and needs no white space after it.
        {L"net.port == 8080", True},
        {L"Port+1 == 81", True},
        {L"Port/2==40", True},
        {L"(port) == 80", True},
        // A name longer than the rest of the text does not match.
        {L"1 == Endl", Fails},
        {L"1 == endless", True},
        // Only ASCII letters are folded.
        {L"\u00C4rger == 1", True},
        {L"\u00C4RGER == 1", True},
        {L"\u00E4rger == 1", Fails},
        {L"STRA\u00DFE == 4", True},
        {L"STRASSE == 4", Fails},
        // Configuration strings: "MODEL" sorts before "Mode" and is longer.
        {L"model == 'x1'", True},
        {L"MODEL == 'fast'", False},
        {L"mode == 'fast'", True},
    };
    for (const Case& c : cases) {
        // The row number is printed instead of the text, since some conditions hold characters
        // outside ASCII.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const bool withTrue = d.EvaluateCondition(c.text, true);
        const bool withFalse = d.EvaluateCondition(c.text, false);
        // Different answers mean that each call returned its own default, so the evaluation
        // failed. Equal answers are the condition's real result.
        const Outcome got = withTrue != withFalse ? Fails : (withTrue ? True : False);
        EXPECT_EQ(c.outcome, got);
    }
}

// Switches set after a lookup are found by the next one.
TEST(RuntimeCfg, LookupSeesSwitchesAddedLater)
{
    Loaded l = LoadText(Config("<switch name=\"First\" value=\"1\"/>"));
    ASSERT_EQ(S_OK, l.hr);
    Diagnostics& d = l.cfg->GetDiagnostics();
    // This failed lookup comes first on purpose: if its outcome were remembered, the next check
    // would still fail.
    EXPECT_FALSE(d.EvaluateCondition(L"Later == 2", false));
    ASSERT_EQ(S_OK, SetSwitchValue(d, L"Later", 2, SwitchKindInt));
    EXPECT_TRUE(d.EvaluateCondition(L"Later == 2", false));
    // Adds a second entry beside "Later", which keeps its 2; the names differ in case and are
    // separate keys in the map.
    ASSERT_EQ(S_OK, SetSwitchValue(d, L"LATER", 5, SwitchKindInt));
    EXPECT_TRUE(d.EvaluateCondition(L"later == 5", false)) << "\"LATER\" sorts before \"Later\"";
    // Setting an existing name replaces its value, unlike a repeated element in a file.
    ASSERT_EQ(S_OK, SetSwitchValue(d, L"LATER", 6, SwitchKindInt));
    EXPECT_TRUE(d.EvaluateCondition(L"later == 6", false)) << "a changed value is seen";
}

}  // namespace

}  // namespace utillib
