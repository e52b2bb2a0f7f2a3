/*
 * Runs a small child program under Debuggee and checks the texts, exit codes and ends that come
 * back. The child's first argument picks its behaviour: sending strings, telling its folder,
 * raising an exception or hanging. Tests of a whole run go through RunDebuggee; those that look at
 * a running program or at its end hold a Debuggee themselves. The hanging child has no end of its
 * own, so whatever ends it there is the runner.
 */
#include "testsupport/Debuggee.h"
#include "testsupport/Files.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

using testsupport::AnsiTexts;
using testsupport::Debuggee;
using testsupport::DebuggeeRun;
using testsupport::DebugString;
using testsupport::MarkedTexts;
using testsupport::RunDebuggee;

namespace {

std::wstring Child()
{
    // The child program has to lie in the same folder as the test program.
    return testsupport::ProgramFolder() + L"testsupport_child.exe";
}

std::vector<std::wstring> TextsOf(const std::vector<DebugString>& strings)
{
    std::vector<std::wstring> texts;
    for (const DebugString& string : strings)
        texts.push_back(string.text);
    return texts;
}

// Whether expected occur in texts in this order, other texts between them allowed.
bool InOrder(const std::vector<std::wstring>& texts, const std::vector<std::wstring>& expected)
{
    auto at = texts.begin();
    for (const std::wstring& text : expected) {
        // Each search starts behind the last match, so a text expected twice must also occur
        // twice. With nothing expected the answer is true.
        at = std::find(at, texts.end(), text);
        if (at == texts.end())
            return false;
        ++at;
    }
    return true;
}

std::string Narrow(const std::wstring& text)
{
    // Test messages go to a narrow stream, which can't take a std::wstring.
    return testsupport::ToAnsi(text);
}

// The child's narrow "caf\xe9" as this machine's code page reads it.
const std::wstring kCafe = testsupport::FromAnsi("caf\xe9");

}  // namespace

TEST(Debuggee, StringsArriveInOrderWithTheExitCode)
{
    // The last code equals the status of an access violation, yet here it is an ordinary exit code
    // and must come through unchanged. The child gets it in decimal, as 3221225477.
    for (DWORD code : {0ul, 7ul, 0xC0000005ul}) {
        SCOPED_TRACE(code);
        DebuggeeRun run = RunDebuggee(Child(), L"strings " + std::to_wstring(code), 60000);
        ASSERT_TRUE(run.started) << run.startError;
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(code, run.exitCode);
        std::vector<std::wstring> texts = TextsOf(run.strings);
        // Only the order is checked, because the system may send texts of its own in between.
        EXPECT_TRUE(InOrder(texts, {L"before", L"<begin>", L"one", L"two", kCafe, L"<end>", L"after"}))
            << Narrow(texts.empty() ? L"" : texts.front());
        // Between the markers the match must be exact. The child sends "<begin>" wide and "<end>"
        // narrow, so both kinds have to be recognised as markers.
        EXPECT_EQ((std::vector<std::wstring> {L"one", L"two", kCafe}), MarkedTexts(run.strings));
    }
}

TEST(Debuggee, NarrowStringsKeepTheirBytes)
{
    DebuggeeRun run = RunDebuggee(Child(), L"strings 0", 60000);
    ASSERT_TRUE(run.started);
    // The narrow ones come as sent, not through a conversion and back.
    std::vector<std::string> ansi = AnsiTexts(run.strings);
    // Each search starts at the previous match, which checks the order too. If "one" is missing,
    // the later searches run over an empty range and the expectations below fail.
    auto one = std::find(ansi.begin(), ansi.end(), std::string("one"));
    auto cafe = std::find(one, ansi.end(), std::string("caf\xe9"));
    EXPECT_NE(ansi.end(), cafe);
    EXPECT_NE(ansi.end(), std::find(cafe, ansi.end(), std::string("<end>")));
    // A narrow string carries both its bytes and their conversion, a wide one the text alone.
    for (const DebugString& string : run.strings) {
        if (!string.wide)
            EXPECT_EQ(testsupport::FromAnsi(string.ansi), string.text);
        else
            EXPECT_TRUE(string.ansi.empty());
    }
    // AnsiTexts must give one entry for each narrow string, also for those outside the markers,
    // such as "before".
    size_t narrow =
        std::count_if(run.strings.begin(), run.strings.end(), [](const DebugString& string) { return !string.wide; });
    EXPECT_EQ(narrow, ansi.size());
}

TEST(Debuggee, MarkedTextsAreThoseBetweenTheMarkers)
{
    struct Case {
        std::vector<std::wstring> texts;
        std::vector<std::wstring> marked;
    };
    // Texts before the first "<begin>" don't count, a stray "<end>" changes nothing, and an empty
    // text between the markers is kept. A repeated "<begin>" is not returned as a text.
    const Case cases[] = {
        {{}, {}}, {{L"a", L"b"}, {}}, {{L"<begin>", L"a", L"<end>", L"b", L"<begin>", L"c", L"<end>"}, {L"a", L"c"}},
        {{L"<begin>", L"a", L"<begin>", L"b"}, {L"a", L"b"}},  // no end: to the last
        {{L"<end>", L"a", L"<begin>", L"", L"<end>"}, {L""}},
        {{L"<begin> ", L"a"}, {}},  // the marker is the whole text
    };
    for (const Case& c : cases) {
        std::vector<DebugString> strings;
        // Built as wide strings, with no ANSI bytes, since only the text matters to this test.
        for (const std::wstring& text : c.texts)
            strings.push_back(DebugString {text, std::string(), true});
        EXPECT_EQ(c.marked, MarkedTexts(strings));
    }
}

TEST(Debuggee, RunsInTheGivenFolder)
{
    testsupport::TempFolder folder(L"tsfolder");
    ASSERT_TRUE(folder.Created());
    DebuggeeRun run = RunDebuggee(Child(), L"folder", 60000, folder.Path());
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);
    bool found = false;
    // Compared without regard to case, as Windows paths are. One match is enough, because other
    // texts may arrive as well.
    for (const DebugString& string : run.strings)
        found = found || ::lstrcmpiW(string.text.c_str(), folder.Path().c_str()) == 0;
    EXPECT_TRUE(found);
}

TEST(Debuggee, TheProgramsOwnExceptionsGoBackToIt)
{
    // The child sends "handled" and returns 5 only after RaiseException has come back to it, so a
    // run that stopped at the exception would fail here.
    DebuggeeRun run = RunDebuggee(Child(), L"raise", 60000);
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(5u, run.exitCode);
    EXPECT_TRUE(InOrder(TextsOf(run.strings), {L"handled"}));
}

TEST(Debuggee, AProgramThatCannotStartSaysWhy)
{
    const std::wstring missing = testsupport::ProgramFolder() + L"no_such_program.exe";
    DebuggeeRun run = RunDebuggee(missing, L"", 60000);
    EXPECT_FALSE(run.started);
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), run.startError);
    EXPECT_FALSE(run.finished);

    // The same failure seen through the class itself: there is no process handle, and both waits
    // answer false because there is nothing to wait for.
    Debuggee debuggee(missing, L"");
    EXPECT_FALSE(debuggee.Started());
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), debuggee.StartError());
    EXPECT_EQ(nullptr, debuggee.Process());
    EXPECT_FALSE(debuggee.WaitForExit(1000));
    EXPECT_FALSE(debuggee.WaitForOutput(L"anything", 1000));
}

TEST(Debuggee, AHangingProgramIsEndedAtTheDeadline)
{
    const ULONGLONG start = ::GetTickCount64();
    DebuggeeRun run = RunDebuggee(Child(), L"hang", 1500);
    const ULONGLONG elapsed = ::GetTickCount64() - start;
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.finished);
    EXPECT_EQ(Debuggee::kEndedExitCode, run.exitCode);
    EXPECT_TRUE(InOrder(TextsOf(run.strings), {L"hanging"}));
    // The limit is 1500 ms; 1400 leaves room for the coarse steps of GetTickCount64. The upper
    // bound is wide so that a loaded machine has time to start and end the child.
    EXPECT_GE(elapsed, 1400u);
    EXPECT_LT(elapsed, 30000u);
}

TEST(Debuggee, TextsCanBeReadWhileItRuns)
{
    Debuggee debuggee(Child(), L"hang");
    ASSERT_TRUE(debuggee.Started()) << debuggee.StartError();
    // Once this text has arrived the child is past its start and about to sleep for good, so the
    // checks below meet a live process.
    ASSERT_TRUE(debuggee.WaitForOutput(L"hanging", 60000));
    // A zero timeout only asks for the state: WAIT_TIMEOUT means that the process is still
    // running.
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), ::WaitForSingleObject(debuggee.Process(), 0));
    EXPECT_FALSE(debuggee.Exited());
    EXPECT_NE(std::wstring::npos, debuggee.Output().find(L"hanging"));
    EXPECT_TRUE(InOrder(TextsOf(debuggee.Strings()), {L"hanging"}));

    const ULONGLONG start = ::GetTickCount64();
    // The child stays alive and sends nothing more, so only the timeout can end this wait.
    EXPECT_FALSE(debuggee.WaitForOutput(L"never sent", 300));
    EXPECT_GE(::GetTickCount64() - start, 250u);

    // When this wait runs out it ends the child, so the state afterwards is final. The process
    // handle stays valid as long as debuggee does, and is signalled by then.
    EXPECT_FALSE(debuggee.WaitForExit(300));
    EXPECT_TRUE(debuggee.Exited());
    EXPECT_EQ(Debuggee::kEndedExitCode, debuggee.ExitCode());
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), ::WaitForSingleObject(debuggee.Process(), 0));
}

TEST(Debuggee, TheProgramEndsWithItsRunner)
{
    // Declared outside the block because the handle from Process() goes with the Debuggee. The
    // duplicate keeps the ended process open to questions.
    win32::UniqueKernelHandle process;
    {
        Debuggee debuggee(Child(), L"hang");
        ASSERT_TRUE(debuggee.Started());
        ASSERT_TRUE(debuggee.WaitForOutput(L"hanging", 60000));
        // SYNCHRONIZE is needed for the wait below, and the query right for reading the exit code.
        ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), debuggee.Process(), ::GetCurrentProcess(), process.put(),
            SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, 0));
    }
    // GetExitCodeProcess gives the final code only after the process has ended, so the wait comes
    // first.
    ASSERT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), ::WaitForSingleObject(process.get(), 30000));
    DWORD code = 0;
    ASSERT_TRUE(::GetExitCodeProcess(process.get(), &code));
    EXPECT_EQ(Debuggee::kEndedExitCode, code);
}

TEST(Debuggee, TheProgramEndsWhenItsLifetimePassed)
{
    // The lifetime of 1000 ms is far below the 60000 ms of the wait, so the lifetime has to be
    // what ends the child.
    Debuggee debuggee(Child(), L"hang", std::wstring(), 1000);
    ASSERT_TRUE(debuggee.Started());
    const ULONGLONG start = ::GetTickCount64();
    // Ended by the runner, not by itself.
    EXPECT_FALSE(debuggee.WaitForExit(60000));
    // Returning within 30 seconds shows that the wait itself did not run out; it is false because
    // the child was ended from outside.
    EXPECT_LT(::GetTickCount64() - start, 30000u);
    EXPECT_TRUE(debuggee.Exited());
    EXPECT_EQ(Debuggee::kEndedExitCode, debuggee.ExitCode());
}
