// The trace log shared by several processes of one program.
#include "UtilLib/tests/TraceLogFixture.h"

#include "UtilLib/NamedObjects.h"
#include "testsupport/Debuggee.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <thread>

namespace utillib {

namespace {

class TraceLogProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        name_ = CurrentTestLogName(L"tlp_");
        RemoveTestLogs(name_);
        RemoveTestLimits(name_);
    }
    void TearDown() override
    {
        RemoveTestLogs(name_);
        RemoveTestLimits(name_);
    }
    std::wstring Path(int copy) const { return TestLogPath(name_, copy); }

    std::wstring name_;
};

struct TaggedLine {
    std::wstring tag;  // "<writer>-t<thread>-l<line>"
    std::wstring writer;
    int thread = 0;
    int line = 0;
};

// The tagged lines of one log file, oldest first; every line must be whole.
std::vector<TaggedLine> TaggedLines(const std::wstring& path, bool* wellFormed)
{
    std::vector<TaggedLine> result;
    const LogFileText file = ReadLogFile(path);
    if (!file.exists)
        return result;
    const std::vector<std::wstring> lines = SplitLines(file.text);
    static const std::wregex tagged(L"^(w\\d+)-t(\\d+)-l(\\d+) the quick brown fox jumps over the lazy dog$");
    *wellFormed = *wellFormed && file.byteOrderMark && !lines.empty() && lines[0] == ExpectedHeaderLine() &&
        file.text.size() >= 2 && file.text.substr(file.text.size() - 2) == L"\r\n";
    for (size_t i = 1; i < lines.size(); ++i) {
        std::wstring text;
        std::wsmatch match;
        if (!ParseLogLine(lines[i], nullptr, &text) || !std::regex_match(text, match, tagged)) {
            ADD_FAILURE() << "malformed line in " << std::string(path.begin(), path.end()) << ": "
                          << std::string(lines[i].begin(), lines[i].end());
            *wellFormed = false;
            continue;
        }
        TaggedLine line;
        line.writer = match[1].str();
        line.thread = std::stoi(match[2].str());
        line.line = std::stoi(match[3].str());
        line.tag = line.writer + L"-t" + match[2].str() + L"-l" + match[3].str();
        result.push_back(line);
    }
    return result;
}

std::set<std::wstring> ReadDropped(const std::wstring& path)
{
    std::set<std::wstring> dropped;
    std::unique_ptr<FILE, int (*)(FILE*)> file(_wfopen(path.c_str(), L"r"), &std::fclose);
    if (!file)
        return dropped;
    wchar_t line[256];
    while (std::fgetws(line, 256, file.get())) {
        std::wstring text(line);
        while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r'))
            text.pop_back();
        dropped.insert(text.substr(0, text.find(L' ')));
    }
    file.reset();
    ::DeleteFileW(path.c_str());
    return dropped;
}

std::wstring ResultPath(const testsupport::TempFolder& results, int writer)
{
    return results.File(L"w" + std::to_wstring(writer) + L".dropped");
}

// The writer's exit code when it could not open the log.
constexpr DWORD kWriterNotOpen = 1000;

// Starts `writers` processes at once, each with `threads` threads writing
// `lines` lines; gives the tags of every line written and of those dropped.
void RunWriters(const std::wstring& name, int writers, int threads, int lines, std::set<std::wstring>* written,
    std::set<std::wstring>* dropped)
{
    testsupport::TempFolder results(L"tlp_results");
    ASSERT_TRUE(results.Created());
    std::vector<win32::UniqueKernelHandle> processes;
    for (int w = 0; w < writers; ++w) {
        processes.push_back(StartWriter(name + L" lines w" + std::to_wstring(w) + L" " + std::to_wstring(threads) +
            L" " + std::to_wstring(lines) + L" \"" + ResultPath(results, w) + L"\""));
        ASSERT_TRUE(processes.back());
    }
    for (int w = 0; w < writers; ++w) {
        const DWORD code = WaitForExit(processes[size_t(w)].get(), 120000);
        ASSERT_NE(~0u, code) << "writer " << w << " did not end";
        // Under load a writer may miss the 100 ms lock window while opening:
        // then it has no log at all and every one of its lines is left out.
        const bool opened = code != kWriterNotOpen;
        ASSERT_TRUE(!opened || code <= DWORD(threads * lines)) << "writer " << w << " failed with " << code;
        const std::set<std::wstring> mine = ReadDropped(ResultPath(results, w));
        if (opened) {
            EXPECT_EQ(code, mine.size());
        }
        dropped->insert(mine.begin(), mine.end());
        for (int t = 0; t < threads; ++t)
            for (int l = 0; l < lines; ++l) {
                const std::wstring tag =
                    L"w" + std::to_wstring(w) + L"-t" + std::to_wstring(t) + L"-l" + std::to_wstring(l);
                written->insert(tag);
                if (!opened)
                    dropped->insert(tag);
            }
    }
}

}  // namespace

TEST_F(TraceLogProcessTest, ConcurrentWritersLoseNoLine)
{
    SetTestLimits(name_, 4 * 1024 * 1024, 3);
    std::set<std::wstring> written, dropped;
    RunWriters(name_, 4, 4, 40, &written, &dropped);
    // A writer that Wine starts only after the others have ended opens the log
    // as its first opener and moves it to a copy, so the lines are gathered
    // from the copies as well.
    bool wellFormed = true;
    std::vector<TaggedLine> lines;
    for (int copy = 3; copy >= 0; --copy) {
        if (copy > 0 && !ReadLogFile(Path(copy)).exists)
            continue;
        const std::vector<TaggedLine> part = TaggedLines(Path(copy), &wellFormed);
        lines.insert(lines.end(), part.begin(), part.end());
    }
    EXPECT_TRUE(wellFormed);
    std::set<std::wstring> found;
    for (const TaggedLine& line : lines)
        EXPECT_TRUE(found.insert(line.tag).second) << "duplicate " << std::string(line.tag.begin(), line.tag.end());
    for (const std::wstring& tag : written) {
        const bool isDropped = dropped.count(tag) != 0;
        EXPECT_NE(isDropped, found.count(tag) != 0) << std::string(tag.begin(), tag.end());
    }
    EXPECT_EQ(written.size() - dropped.size(), found.size());
    // Lines may miss the 100 ms window under load, but not all of them.
    EXPECT_LT(dropped.size(), written.size());
}

TEST_F(TraceLogProcessTest, RotationBySizeAcrossProcesses)
{
    SetTestLimits(name_, 4096, 3);
    std::set<std::wstring> written, dropped;
    RunWriters(name_, 3, 3, 60, &written, &dropped);

    EXPECT_FALSE(ReadLogFile(Path(4)).exists);
    bool wellFormed = true;
    std::vector<TaggedLine> all;
    // Oldest first: copy 3, copy 2, copy 1, then the current log.
    for (int copy = 3; copy >= 0; --copy) {
        SCOPED_TRACE(copy);
        ASSERT_TRUE(ReadLogFile(Path(copy)).exists);
        const std::vector<TaggedLine> lines = TaggedLines(Path(copy), &wellFormed);
        EXPECT_FALSE(lines.empty());
        all.insert(all.end(), lines.begin(), lines.end());
        // A file is rotated before the line that would follow past the limit.
        EXPECT_LE(FileSize(Path(copy)), 4096 + 2 * 120);
    }
    EXPECT_TRUE(wellFormed);
    std::set<std::wstring> seen;
    std::map<std::wstring, int> lastLine;
    for (const TaggedLine& line : all) {
        EXPECT_TRUE(seen.insert(line.tag).second) << "duplicate " << std::string(line.tag.begin(), line.tag.end());
        EXPECT_EQ(0u, dropped.count(line.tag));
        // Each thread's lines appear in the order written, across the copies.
        const std::wstring key = line.writer + L"-t" + std::to_wstring(line.thread);
        auto last = lastLine.find(key);
        if (last != lastLine.end()) {
            EXPECT_GT(line.line, last->second) << std::string(line.tag.begin(), line.tag.end());
        }
        lastLine[key] = line.line;
    }
    // The newest line that each thread got into the file is kept.
    for (const auto& entry : lastLine) {
        int newest = 59;
        while (newest > 0 && dropped.count(entry.first + L"-l" + std::to_wstring(newest)))
            --newest;
        EXPECT_EQ(newest, entry.second) << std::string(entry.first.begin(), entry.first.end());
    }
}

TEST_F(TraceLogProcessTest, FirstOpenerRotatesLaterOpenersAppend)
{
    TestEvent opened(L"tlp_opened"), go(L"tlp_go");
    // w0 opens first and stays; w1 comes and goes meanwhile.
    win32::UniqueKernelHandle first = StartWriter(name_ + L" wait " + opened.name + L" " + go.name + L" w0 3");
    ASSERT_TRUE(first);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(opened.handle.get(), 30000));
    std::wstring firstOpenerName;
    FormatTraceLogFirstOpenerMutexName(TestLogName(name_), &firstOpenerName);
    EXPECT_EQ(S_OK, NamedMutexExists(firstOpenerName.c_str()));
    EXPECT_EQ(0u, RunWriter(name_ + L" lines w1 1 3"));
    EXPECT_FALSE(ReadLogFile(Path(1)).exists) << "a later opener rotated the log";
    ::SetEvent(go.handle.get());
    EXPECT_EQ(0u, WaitForExit(first.get(), 30000));
    EXPECT_EQ(S_FALSE, NamedMutexExists(firstOpenerName.c_str())) << "the marker outlived its process";

    bool wellFormed = true;
    std::vector<TaggedLine> lines = TaggedLines(Path(0), &wellFormed);
    EXPECT_TRUE(wellFormed);
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ(L"w1", lines[0].writer);
    EXPECT_EQ(L"w0", lines[5].writer);

    // Nobody has the log open: the next process is the first opener again.
    EXPECT_EQ(0u, RunWriter(name_ + L" lines w2 1 2"));
    lines = TaggedLines(Path(1), &wellFormed);
    EXPECT_EQ(6u, lines.size());
    lines = TaggedLines(Path(0), &wellFormed);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(L"w2", lines[0].writer);
    EXPECT_TRUE(wellFormed);
}

TEST_F(TraceLogProcessTest, FirstOpenerLosesNothingOfAWriterStillRunning)
{
    TestEvent firstOpened(L"tlp_first_opened"), firstGo(L"tlp_first_go");
    TestEvent laterOpened(L"tlp_later_opened"), laterGo(L"tlp_later_go");
    win32::UniqueKernelHandle first =
        StartWriter(name_ + L" wait " + firstOpened.name + L" " + firstGo.name + L" w0 2");
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(firstOpened.handle.get(), 30000));
    win32::UniqueKernelHandle later =
        StartWriter(name_ + L" wait " + laterOpened.name + L" " + laterGo.name + L" w1 2");
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(laterOpened.handle.get(), 30000));
    ::SetEvent(firstGo.handle.get());
    EXPECT_EQ(0u, WaitForExit(first.get(), 30000));

    // w1 still has the log open while w2 becomes the first opener.
    EXPECT_EQ(0u, RunWriter(name_ + L" lines w2 1 2"));
    ::SetEvent(laterGo.handle.get());
    EXPECT_EQ(0u, WaitForExit(later.get(), 30000));

    std::set<std::wstring> found;
    bool wellFormed = true;
    for (int copy = 0; copy <= 4; ++copy)
        for (const TaggedLine& line : TaggedLines(Path(copy), &wellFormed))
            EXPECT_TRUE(found.insert(line.tag).second);
    for (const wchar_t* tag : {L"w0-t0-l0", L"w0-t0-l1", L"w1-t0-l0", L"w1-t0-l1", L"w2-t0-l0", L"w2-t0-l1"})
        EXPECT_EQ(1u, found.count(tag)) << std::string(tag, tag + wcslen(tag));
}

TEST_F(TraceLogProcessTest, LineLeftOutWhileTheLockIsHeldStillReachesTheDebugger)
{
    TestEvent ready(L"tlp_trace_ready"), go(L"tlp_trace_go"), held(L"tlp_held");
    // The tracing writer opens its log first, then waits.
    testsupport::DebuggeeRun capture;
    std::thread tracer([&] {
        capture = testsupport::RunDebuggee(
            WriterProgram(), name_ + L" trace held-out-line " + ready.name + L" " + go.name, 60000);
    });
    const bool readyInTime = ::WaitForSingleObject(ready.handle.get(), 30000) == WAIT_OBJECT_0;
    win32::UniqueKernelHandle holder = StartWriter(name_ + L" hold 1500 " + held.name);
    const bool heldInTime = ::WaitForSingleObject(held.handle.get(), 30000) == WAIT_OBJECT_0;
    ::SetEvent(go.handle.get());
    tracer.join();
    ASSERT_TRUE(readyInTime) << "tracer started " << capture.started << " finished " << capture.finished << " exit "
                             << capture.exitCode;
    ASSERT_TRUE(heldInTime);
    EXPECT_EQ(0u, WaitForExit(holder.get(), 30000));
    ASSERT_TRUE(capture.finished);
    EXPECT_EQ(0u, capture.exitCode);

    const std::vector<std::wstring> strings = testsupport::MarkedTexts(capture.strings);
    EXPECT_NE(strings.end(), std::find(strings.begin(), strings.end(), L"held-out-line\r\n"));
    const LogFileText file = ReadLogFile(Path(0));
    ASSERT_TRUE(file.exists);
    EXPECT_EQ(std::wstring::npos, file.text.find(L"held-out-line"));

    // Without the holder the same line reaches both.
    capture = testsupport::RunDebuggee(WriterProgram(), name_ + L" trace written-line", 60000);
    EXPECT_EQ(0u, capture.exitCode);
    EXPECT_NE(std::wstring::npos, ReadLogFile(Path(0)).text.find(L"written-line\r\n"));
}

TEST_F(TraceLogProcessTest, FailedRotationKeepsTheLineAndTellsTheDebugger)
{
    struct Case {
        const wchar_t* failure;
        bool rotated;  // copy 1 made and the current log started over
        std::wstring report;
    };
    const Case cases[] = {
        {L"none", true, std::wstring()},
        {L"acl", true, L"TraceLog::Rotate: cannot give " + Path(1) + L" the access list of " + Path(0) + L" (0x8007"},
        // Copy 2 cannot be replaced, so copy 1 cannot move out of the way.
        {L"copy", false, L"TraceLog::Rotate: cannot copy " + Path(0) + L" to " + Path(1) + L" (0x8007"},
    };
    // The writer's own log keeps no copies, so opening it moves none of the
    // files the cases set up.
    SetTestLimits(name_, 1024 * 1024, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.failure, c.failure + wcslen(c.failure)));
        RemoveTestLogs(name_);
        if (!c.rotated) {
            WriteRawFile(Path(1), L"copy 1");
            ASSERT_TRUE(::CreateDirectoryW(Path(2).c_str(), nullptr));
        }
        const testsupport::DebuggeeRun run =
            testsupport::RunDebuggee(WriterProgram(), name_ + L" rotate " + c.failure, 60000);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(0u, run.exitCode);
        const std::vector<std::wstring> strings = testsupport::MarkedTexts(run.strings);
        if (c.report.empty()) {
            EXPECT_TRUE(strings.empty()) << std::string(strings[0].begin(), strings[0].end());
        } else {
            ASSERT_EQ(1u, strings.size());
            EXPECT_EQ(0u, strings[0].find(c.report)) << std::string(strings[0].begin(), strings[0].end());
            EXPECT_EQ(L")", strings[0].substr(strings[0].find(L" (0x8007") + 12, 1));
            EXPECT_EQ(L"\r\n", strings[0].substr(strings[0].size() - 2));
        }
        // The line is in the current log either way, after a new header when
        // the log was copied away, after the old lines when it was not.
        const std::vector<std::wstring> lines = SplitLines(ReadLogFile(Path(0)).text);
        ASSERT_FALSE(lines.empty());
        std::wstring text;
        ASSERT_TRUE(ParseLogLine(lines.back(), nullptr, &text));
        EXPECT_EQ(L"line-after-the-limit", text);
        EXPECT_EQ(c.rotated ? 2u : 3u, lines.size());
        const LogFileText copy = ReadLogFile(Path(1));
        if (c.rotated) {
            EXPECT_NE(std::wstring::npos, copy.text.find(L"....")) << "copy 1 does not hold the old lines";
        } else {
            EXPECT_EQ(L"copy 1", copy.text);
        }
        RemoveTestLogs(name_);
    }
}

TEST_F(TraceLogProcessTest, WriterKilledHoldingTheLockStopsNoOne)
{
    TestEvent holding(L"tlp_dying");
    win32::UniqueKernelHandle dying = StartWriter(name_ + L" die " + holding.name);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(holding.handle.get(), 30000));
    EXPECT_EQ(9u, WaitForExit(dying.get(), 30000));

    // Each run is a first opener again, so w1's lines move to copy 1.
    EXPECT_EQ(0u, RunWriter(name_ + L" lines w1 2 5"));
    EXPECT_EQ(0u, RunWriter(name_ + L" lines w2 1 5"));
    const std::wstring text = ReadLogFile(Path(1)).text + ReadLogFile(Path(0)).text;
    for (int t = 0; t < 2; ++t)
        for (int l = 0; l < 5; ++l)
            EXPECT_NE(std::wstring::npos, text.find(L"w1-t" + std::to_wstring(t) + L"-l" + std::to_wstring(l) + L" "));
    for (int l = 0; l < 5; ++l)
        EXPECT_NE(std::wstring::npos, text.find(L"w2-t0-l" + std::to_wstring(l) + L" "));

    // Nobody is left owning the write mutex.
    std::wstring mutexName;
    FormatTraceLogWriteMutexName(TestLogName(name_), &mutexName);
    win32::UniqueKernelHandle mutex = OpenNamedMutex(SYNCHRONIZE | MUTEX_MODIFY_STATE, false, mutexName.c_str());
    if (mutex) {
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(mutex.get(), 0));
        ::ReleaseMutex(mutex.get());
    }
}

}  // namespace utillib
