/*
 * Checks the trace helpers from inside and outside the process. Level names, call-site admission,
 * formatting and event types are called directly with known inputs, and the mask tests build
 * records here and read the output mask around them. What reaches the debugger is seen from
 * outside: RunTraceChild runs a child program with a scenario name, and the test compares the
 * strings it captured. The mask is shared by the whole process, so the tests that change it save
 * the value they found and put it back at the end.
 */
#include "UtilLib/TraceMessage.h"
#include "testsupport/Debuggee.h"
#include "testsupport/Files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace utillib {

namespace {

// The checks are EXPECT because ASSERT needs a function that returns void. After a failed start or
// a nonzero exit code the captured strings are therefore still filtered and handed to the caller.
std::vector<std::wstring> RunTraceChild(const wchar_t* scenario)
{
    testsupport::DebuggeeRun capture =
        testsupport::RunDebuggee(testsupport::ProgramFolder() + L"utillib_trace_child.exe", scenario, 30000);
    EXPECT_TRUE(capture.started);
    EXPECT_TRUE(capture.finished);
    EXPECT_EQ(0u, capture.exitCode);
    return testsupport::MarkedTexts(capture.strings);
}

using Strings = std::vector<std::wstring>;

}  // namespace

TEST(TraceLevels, NamesInOrderAndBack)
{
    const wchar_t* names[] = {L"off", L"error", L"warning", L"info", L"verbose"};
    for (int level = 0; level <= 4; ++level) {
        EXPECT_STREQ(names[level], TraceLevelName(level));
        // No level is -1, so a call that returned true without writing its result would fail the
        // comparison below.
        int parsed = -1;
        EXPECT_TRUE(TraceLevelFromName(names[level], &parsed));
        EXPECT_EQ(level, parsed);
    }
    EXPECT_EQ(nullptr, TraceLevelName(5));
    EXPECT_EQ(nullptr, TraceLevelName(-1));

    int parsed = -1;
    // Case does not matter, but the whole name must match: both a longer word and a prefix of
    // "info" are refused.
    EXPECT_TRUE(TraceLevelFromName(L"INFO", &parsed));
    EXPECT_EQ(3, parsed);
    EXPECT_FALSE(TraceLevelFromName(L"information", &parsed));
    EXPECT_FALSE(TraceLevelFromName(L"inf", &parsed));
    EXPECT_FALSE(TraceLevelFromName(nullptr, &parsed));
    // Exact length: characters that a linguistic comparison ignores still count.
    for (const wchar_t* longer : {L"in\u00ADfo", L"\uFEFFinfo", L"info\u200B", L"off\u00AD"}) {
        // Reset on each pass, so that the -1 found afterwards proves a refused name leaves the
        // output untouched.
        parsed = -1;
        EXPECT_FALSE(TraceLevelFromName(longer, &parsed)) << static_cast<int>(longer[0]);
        EXPECT_EQ(-1, parsed);
    }
}

// The getter passed in sets a flag, so the table fixes both the verdict and whether the module's
// switch was consulted. It is called when the switches are loaded and the global level is below
// the message level, as with global 2 and level 3.
TEST(TraceCallSite, LevelMatrix)
{
    struct Case {
        bool loaded;
        int global;
        int module;
        int level;
        bool written;
        bool moduleRead;
    };
    const Case cases[] = {
        {true, 0, 3, 3, true, true},   // the module's switch admits it
        {true, 2, 2, 3, false, true},  // neither reaches info
        {true, 3, 0, 3, true, false},  // GlobalTrace alone decides, the module is not read
        {true, 4, 0, 1, true, false}, {true, 0, 4, 4, true, true}, {true, 1, 1, 1, true, false},
        {true, 0, 0, 1, false, true}, {false, 4, 4, 1, false, false},  // before loading every switch counts as 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loaded << " " << c.global << " " << c.module << " " << c.level);
        bool moduleRead = false;
        bool written = TraceLevelAdmitted(c.level, c.loaded, c.global, [&] {
            moduleRead = true;
            return c.module;
        });
        EXPECT_EQ(c.written, written);
        EXPECT_EQ(c.moduleRead, moduleRead);
    }
}

// Each constructor sets the mask for its record and each destructor puts back what it found.
// Starting from 2, the nested records set 3, 2 and 3, and leaving the scopes gives 2, then 3, then
// 2 again.
TEST(TraceOutputMask, RecordsRestoreTheMaskTheyFound)
{
    int original = SetTraceOutputMask(TraceOutputDebugger);
    {
        TraceMessage outer(TraceLevelInfo, true, __FILE__, __LINE__);
        EXPECT_EQ(TraceOutputLogFile | TraceOutputDebugger, GetTraceOutputMask());
        {
            TraceMessage inner(TraceLevelError, false, __FILE__, __LINE__);
            EXPECT_EQ(TraceOutputDebugger, GetTraceOutputMask());
            {
                TraceMessage innermost(TraceLevelError, true, __FILE__, __LINE__);
                EXPECT_EQ(3, GetTraceOutputMask());
            }
            EXPECT_EQ(TraceOutputDebugger, GetTraceOutputMask());
        }
        EXPECT_EQ(3, GetTraceOutputMask());
        // The setter returns the mask it replaces. The 0 set here does not outlive the block:
        // "later" is destroyed first and puts back 0, then "outer" puts back the debugger mask it
        // found.
        EXPECT_EQ(3, SetTraceOutputMask(0));
        TraceMessage later(TraceLevelError, false, __FILE__, __LINE__);
    }
    EXPECT_EQ(TraceOutputDebugger, GetTraceOutputMask());
    SetTraceOutputMask(original);
}

// Records on two threads that do not nest: each puts back what it found, so
// the one that ends last leaves the other's choice in force. (A "last one out
// restores the start value" rule would not hold for such interleavings.)
TEST(TraceOutputMask, InterleavedThreadsEachRestoreWhatTheyFound)
{
    int original = SetTraceOutputMask(0);
    // The promises force one order: first built, second built, first ended, second ended. Without
    // them the records could nest or run one after the other, and the masks checked below would
    // vary.
    std::promise<void> firstBuilt, secondBuilt, firstEnded;
    std::thread first([&] {
        {
            TraceMessage record(TraceLevelInfo, true, __FILE__, __LINE__);  // finds 0, sets 3
            firstBuilt.set_value();
            secondBuilt.get_future().wait();
        }
        // Signalled after the inner scope closes, so the first record's destructor has already run
        // when the second thread reads the mask.
        firstEnded.set_value();
    });
    firstBuilt.get_future().wait();
    int whileSecondLived = -1;
    std::thread second([&] {
        TraceMessage record(TraceLevelInfo, false, __FILE__, __LINE__);  // finds 3, sets 2
        secondBuilt.set_value();
        firstEnded.get_future().wait();
        whileSecondLived = GetTraceOutputMask();
    });
    first.join();
    second.join();
    EXPECT_EQ(0, whileSecondLived);  // the first record put back the 0 it found
    EXPECT_EQ(TraceOutputLogFile | TraceOutputDebugger, GetTraceOutputMask());  // the second put back 3
    SetTraceOutputMask(original);
}

TEST(TraceFormat, CutsAtTheBufferAndKeepsTheLineEnd)
{
    auto format = [](const wchar_t* fmt, ...) {
        wchar_t buffer[TraceBufferUnits];
        va_list arguments;
        va_start(arguments, fmt);
        size_t length = FormatTraceText(buffer, fmt, arguments);
        va_end(arguments);
        EXPECT_EQ(length, std::wcslen(buffer));
        return std::wstring(buffer, length);
    };

    EXPECT_EQ(L"x=7 y=wide\r\n", format(L"x=%d y=%s\r\n", 7, L"wide"));

    // 1021 letters and the two units of the line end make 1023, the longest text that comes back
    // unchanged.
    std::wstring fits(1021, L'f');
    fits += L"\r\n";
    EXPECT_EQ(fits, format(L"%s", fits.c_str()));

    // One unit too long: of the 1024 units the last letter is dropped and the line end is kept.
    std::wstring oneMore(1022, L'g');
    oneMore += L"\r\n";
    std::wstring cut = format(L"%s", oneMore.c_str());
    ASSERT_EQ(1023u, cut.size());
    EXPECT_EQ(std::wstring(1021, L'g') + L"\r\n", cut);

    // A surrogate pair that the line end would split is left out whole.
    std::wstring pairs(1020, L'h');
    // The line end leaves room for 1021 units. After 1020 letters only the first half of a pair
    // would fit, so the result stops at 1022 units with the line end.
    for (int i = 0; i < 10; ++i)
        pairs += L"\xD83D\xDE00";
    EXPECT_EQ(std::wstring(1020, L'h') + L"\r\n", format(L"%s", pairs.c_str()));
    std::wstring shifted(1019, L'h');
    // With 1019 letters the first pair fills units 1020 and 1021 exactly, so it stays and the next
    // pair is dropped.
    for (int i = 0; i < 10; ++i)
        shifted += L"\xD83D\xDE00";
    EXPECT_EQ(std::wstring(1019, L'h') + L"\xD83D\xDE00\r\n", format(L"%s", shifted.c_str()));
}

TEST(TraceOutputs, RecordTextReachesTheDebuggerAlone)
{
    EXPECT_EQ((Strings {L"hello world 5\r\n"}), RunTraceChild(L"print"));
}

TEST(TraceOutputs, EmptyTextIsNotWritten)
{
    EXPECT_EQ((Strings {L"after\r\n"}), RunTraceChild(L"empty"));
}

TEST(TraceOutputs, LongTextIsCutTo1023UnitsEndingTheLine)
{
    Strings got = RunTraceChild(L"long");
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(1023u, got[0].size());
    EXPECT_EQ(std::wstring(1021, L'a') + L"\r\n", got[0]);
    EXPECT_EQ(L"next\r\n", got[1]);

    got = RunTraceChild(L"fits");
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(std::wstring(1021, L'b') + L"\r\n", got[0]);
}

TEST(TraceOutputs, MaskSelectsTheDebugger)
{
    EXPECT_EQ((Strings {L"shown\r\n", L"record\r\n"}), RunTraceChild(L"mask"));
}

TEST(TraceOutputs, EventSourceRecordsStillReachTheDebugger)
{
    // Level 4 has no event type of its own (EventTypeForTraceLevel gives 0), yet its text is still
    // expected at the debugger.
    EXPECT_EQ((Strings {L"event level 1\r\n", L"event level 4\r\n"}), RunTraceChild(L"eventsource"));
}

TEST(TraceOutputs, CallSitesFollowGlobalTraceThenTheModuleSwitch)
{
    // GlobalTrace 2 admits errors and warnings everywhere; the module switch at
    // 3 adds info; verbose passes neither.
    EXPECT_EQ((Strings {L"child 1\r\n", L"quiet 1\r\n", L"child 2\r\n", L"quiet 2\r\n", L"child 3\r\n",
                  L"formatted 1\r\n", L"mask 2"}),
        RunTraceChild(L"callsite"));
}

TEST(TraceEventLog, LevelsMapToEventTypes)
{
    EXPECT_EQ(EVENTLOG_ERROR_TYPE, EventTypeForTraceLevel(1));
    EXPECT_EQ(EVENTLOG_WARNING_TYPE, EventTypeForTraceLevel(2));
    EXPECT_EQ(EVENTLOG_INFORMATION_TYPE, EventTypeForTraceLevel(3));
    EXPECT_EQ(0, EventTypeForTraceLevel(4));
    EXPECT_EQ(0, EventTypeForTraceLevel(0));
}

}  // namespace utillib
