// The trace log inside one process: file format, rotation, limits, names and
// the write lock.
#include "UtilLib/tests/TraceLogFixture.h"

#include "UtilLib/NamedObjects.h"
#include "UtilLib/tests/ScopedCleanup.h"

#include "UtilLib/TruSecLib/TruSec.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>
#include <sddl.h>

#include <atomic>
#include <memory>
#include <thread>

namespace utillib {

namespace {

// Each test has a log of its own, removed before and after.
class TraceLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A run that was killed skips TearDown, so leftovers are removed here too. A stale log
        // would be moved to copy 1 by the first opener and upset the checks on copies.
        name_ = CurrentTestLogName(L"tlt_");
        RemoveTestLogs(name_);
    }
    // Runs after the test body has ended, so the logs held in its locals are destroyed before
    // their files are removed.
    void TearDown() override { RemoveTestLogs(name_); }

    // Each call opens the same file under the test's name, so two live results are two openers of
    // one log.
    std::unique_ptr<TraceLog> MakeLog(DWORD maxLogSize = kDefaultTraceLogSize, int maxLogCount = 4)
    {
        return std::make_unique<TraceLog>(TestLogSettings(name_, maxLogSize, maxLogCount));
    }
    // Number 0 is the current log; rotated copies count up from 1, the highest being the oldest.
    std::wstring Path(int copy) const { return TestLogPath(name_, copy); }

    // Appends raw UTF-16 units until the file is exactly `size` bytes.
    static void PadTo(TraceLog& log, LONGLONG size)
    {
        // The file must not be larger than the target, and the gap must be even because a UTF-16
        // unit takes two bytes. A failed ASSERT here leaves just this helper, and the calling test
        // goes on.
        const LONGLONG now = FileSize(log.CurrentPath());
        ASSERT_LE(now, size);
        ASSERT_EQ(0, (size - now) % 2);
        // A file of 100 bytes padded to 4096 gets (4096 - 100) / 2 = 1998 dots.
        std::wstring filler(size_t((size - now) / 2), L'.');
        if (!filler.empty()) {
            // WritePiece takes its length in bytes, while WriteLine takes units, hence the
            // doubling.
            ASSERT_EQ(S_OK, log.WritePiece(filler.data(), DWORD(filler.size() * 2), false));
        }
        ASSERT_EQ(size, FileSize(log.CurrentPath()));
    }

    std::wstring name_;
};

const wchar_t kLine[] = L"one line of text\r\n";
// sizeof counts the terminating zero, which must not reach the file: 19 units in the array give
// 18, 16 of text and 2 for the line end.
const size_t kLineUnits = sizeof(kLine) / sizeof(wchar_t) - 1;

}  // namespace

TEST_F(TraceLogTest, NewLogHasByteOrderMarkHeaderAndPrefixedLines)
{
    {
        // The inner block destroys the log before the file is read, so the checks see what is left
        // after closing.
        auto log = MakeLog();
        ASSERT_TRUE(log->IsOpen());
        EXPECT_TRUE(log->IsFirstOpener());
        EXPECT_TRUE(log->WriteLine(kLine, kLineUnits));
        EXPECT_TRUE(log->WriteLine(L"second\r\n", 8));
    }
    const LogFileText file = ReadLogFile(Path(0));
    ASSERT_TRUE(file.exists);
    EXPECT_TRUE(file.byteOrderMark);
    const std::vector<std::wstring> lines = SplitLines(file.text);
    // The header and the two lines. This is an ASSERT because the entries are indexed below.
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(ExpectedHeaderLine(), lines[0]);
    DWORD thread = 0;
    std::wstring text;
    ASSERT_TRUE(ParseLogLine(lines[1], &thread, &text)) << lines[1].c_str();
    EXPECT_EQ(::GetCurrentThreadId(), thread);
    EXPECT_EQ(L"one line of text", text);
    ASSERT_TRUE(ParseLogLine(lines[2], &thread, &text));
    EXPECT_EQ(L"second", text);
}

TEST_F(TraceLogTest, RotatesOnlyWhenLargerThanTheLimit)
{
    auto log = MakeLog(4096, 3);
    ASSERT_TRUE(log->IsOpen());
    // The size is compared before a line is written, and 4096 is not larger than 4096. The next
    // line is therefore appended and carries the file past the limit.
    PadTo(*log, 4096);
    // Exactly the limit: no rotation.
    ASSERT_TRUE(log->WriteLine(kLine, kLineUnits));
    // A size of -1 means that copy 1 does not exist.
    EXPECT_EQ(-1, FileSize(Path(1)));
    const LONGLONG before = FileSize(Path(0));
    EXPECT_GT(before, 4096);

    // One byte more: the next line rotates first.
    ASSERT_TRUE(log->WriteLine(L"after rotation\r\n", 16));
    // The copy has exactly the size the log had before, so the line that set off the rotation is
    // not in it.
    EXPECT_EQ(before, FileSize(Path(1)));
    const LogFileText copy = ReadLogFile(Path(1));
    EXPECT_TRUE(copy.byteOrderMark);
    EXPECT_NE(std::wstring::npos, copy.text.find(L"one line of text\r\n"));
    const LogFileText current = ReadLogFile(Path(0));
    EXPECT_TRUE(current.byteOrderMark);
    const std::vector<std::wstring> lines = SplitLines(current.text);
    // The new file starts with its own header, followed by the line that caused the rotation.
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(ExpectedHeaderLine(), lines[0]);
    std::wstring text;
    ASSERT_TRUE(ParseLogLine(lines[1], nullptr, &text));
    EXPECT_EQ(L"after rotation", text);
}

TEST_F(TraceLogTest, RotationMovesEveryCopyUpAndDropsTheOldest)
{
    auto log = MakeLog(4096, 4);
    ASSERT_TRUE(log->IsOpen());
    // The copies are planted after the opening, since a first opener can move files up by itself.
    for (int copy = 1; copy <= 4; ++copy)
        WriteRawFile(Path(copy), L"copy " + std::to_wstring(copy));
    // PadTo adds two bytes at a time, so 4098 is the smallest size it can reach above the limit of
    // 4096.
    PadTo(*log, 4098);
    ASSERT_TRUE(log->WriteLine(kLine, kLineUnits));
    EXPECT_EQ(4098, FileSize(Path(1)));
    EXPECT_EQ(L"copy 1", ReadLogFile(Path(2)).text);
    EXPECT_EQ(L"copy 2", ReadLogFile(Path(3)).text);
    // Copy 3 has taken the place of the old copy 4, whose text is gone. The moves have to run from
    // the oldest down: moving copy 1 first would overwrite copy 2 before it was moved.
    EXPECT_EQ(L"copy 3", ReadLogFile(Path(4)).text);
    EXPECT_FALSE(ReadLogFile(Path(5)).exists);
    EXPECT_EQ(2u, SplitLines(ReadLogFile(Path(0)).text).size());
}

TEST_F(TraceLogTest, CopiesMoveUpOnlyToTheFirstFreeNumber)
{
    auto log = MakeLog(4096, 4);
    ASSERT_TRUE(log->IsOpen());
    // Number 2 is left free. Copy 1 moves into the gap and the log becomes copy 1, so copy 3 can
    // stay where it is and nothing is dropped.
    WriteRawFile(Path(1), L"copy 1");
    WriteRawFile(Path(3), L"copy 3");
    PadTo(*log, 4098);
    ASSERT_TRUE(log->WriteLine(kLine, kLineUnits));
    EXPECT_EQ(4098, FileSize(Path(1)));
    EXPECT_EQ(L"copy 1", ReadLogFile(Path(2)).text);
    EXPECT_EQ(L"copy 3", ReadLogFile(Path(3)).text);
    EXPECT_FALSE(ReadLogFile(Path(4)).exists);
}

TEST_F(TraceLogTest, FirstOpenerMovesTheOldLogAwaySecondAppends)
{
    WriteRawFile(Path(0), L"old current");
    for (int copy = 1; copy <= 3; ++copy)
        WriteRawFile(Path(copy), L"copy " + std::to_wstring(copy));
    auto first = MakeLog(kDefaultTraceLogSize, 3);
    ASSERT_TRUE(first->IsOpen());
    EXPECT_TRUE(first->IsFirstOpener());
    // A first opener rotates whatever the size: these few characters are far below the limit. With
    // three copies kept, the old copy 3 is the one dropped.
    EXPECT_EQ(L"old current", ReadLogFile(Path(1)).text);
    EXPECT_EQ(L"copy 1", ReadLogFile(Path(2)).text);
    EXPECT_EQ(L"copy 2", ReadLogFile(Path(3)).text);
    EXPECT_FALSE(ReadLogFile(Path(4)).exists);
    ASSERT_TRUE(first->WriteLine(L"first\r\n", 7));

    // A second opener while the first is alive: no rotation, it appends.
    auto second = MakeLog(kDefaultTraceLogSize, 3);
    ASSERT_TRUE(second->IsOpen());
    EXPECT_FALSE(second->IsFirstOpener());
    ASSERT_TRUE(second->WriteLine(L"second\r\n", 8));
    EXPECT_EQ(L"old current", ReadLogFile(Path(1)).text);
    const std::vector<std::wstring> lines = SplitLines(ReadLogFile(Path(0)).text);
    // The header and one line from each opener. The second opener found a file with content and
    // added no header of its own.
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(ExpectedHeaderLine(), lines[0]);
    EXPECT_NE(std::wstring::npos, lines[2].find(L"second"));
}

TEST_F(TraceLogTest, NoCopiesKept)
{
    WriteRawFile(Path(0), L"old current");
    auto log = MakeLog(4096, 0);
    ASSERT_TRUE(log->IsOpen());
    // The first opener starts over.
    EXPECT_EQ(1u, SplitLines(ReadLogFile(Path(0)).text).size());
    EXPECT_FALSE(ReadLogFile(Path(1)).exists);
    PadTo(*log, 4098);
    // With no copies to keep, a rotation discards the 4098 bytes and starts the same file again
    // with a header and this line.
    ASSERT_TRUE(log->WriteLine(kLine, kLineUnits));
    EXPECT_FALSE(ReadLogFile(Path(1)).exists);
    EXPECT_EQ(2u, SplitLines(ReadLogFile(Path(0)).text).size());
}

TEST_F(TraceLogTest, FailedCopyKeepsEveryLine)
{
    auto log = MakeLog(4096, 2);
    ASSERT_TRUE(log->IsOpen());
    // Copy 2 cannot be deleted or replaced, so copy 1 cannot move and the
    // current log cannot be copied.
    WriteRawFile(Path(1), L"copy 1");
    // Number 2 is the oldest copy kept, the one a rotation has to replace. A folder under that
    // name makes this fail without open handles or special access rights.
    ASSERT_TRUE(::CreateDirectoryW(Path(2).c_str(), nullptr));
    PadTo(*log, 4098);
    ASSERT_TRUE(log->WriteLine(kLine, kLineUnits));
    EXPECT_EQ(L"copy 1", ReadLogFile(Path(1)).text);
    // Not truncated: the padding is still there, and the line follows it.
    const LogFileText current = ReadLogFile(Path(0));
    // The line is written although the log is already over its limit: keeping text comes before
    // keeping the size.
    EXPECT_GT(FileSize(Path(0)), 4098);
    // PadTo fills with dots and kLine has none, so the two positions show which text came first.
    const size_t padding = current.text.find(L"....");
    const size_t line = current.text.find(L"one line of text\r\n");
    EXPECT_NE(std::wstring::npos, padding);
    EXPECT_NE(std::wstring::npos, line);
    EXPECT_LT(padding, line);
    // Once the obstacle is gone the next line rotates normally.
    ::RemoveDirectoryW(Path(2).c_str());
    // A failed rotation does not switch rotation off. The log is still over the limit, so this
    // line tries again: copy 1 moves to 2, and the log with the earlier line becomes copy 1.
    ASSERT_TRUE(log->WriteLine(L"later\r\n", 7));
    EXPECT_EQ(L"copy 1", ReadLogFile(Path(2)).text);
    EXPECT_NE(std::wstring::npos, ReadLogFile(Path(1)).text.find(L"one line of text\r\n"));
}

namespace {

// A file's DACL as the system writes it in text, or the error that kept it from being read.
std::wstring DaclText(const std::wstring& path)
{
    // The first call has no buffer and just reports the size needed, so its failure is expected
    // and not checked.
    DWORD needed = 0;
    ::GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
    // If even the size could not be read, one byte keeps the pointer valid, and the second call
    // then supplies the error to return.
    std::vector<BYTE> buffer(needed ? needed : 1);
    if (!::GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, buffer.data(), needed, &needed))
        return L"<error " + std::to_wstring(::GetLastError()) + L">";
    wchar_t* text = nullptr;
    if (!::ConvertSecurityDescriptorToStringSecurityDescriptorW(
            buffer.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr))
        return L"<error " + std::to_wstring(::GetLastError()) + L">";
    // The system allocates the text with LocalAlloc. The owner frees it after the returned string
    // has been built from it.
    const win32::UniqueLocalMemory owned(text);
    return std::wstring(text);
}

}  // namespace

TEST_F(TraceLogTest, RotationGivesTheCopyTheLogsAccessList)
{
    auto log = MakeLog(4096, 2);
    ASSERT_TRUE(log->IsOpen());
    // An access list no new file in the folder would get by itself.
    trusec::sd distinct;
    trusec::acl dacl;
    dacl.AddAce(trusec::acl::End, ACCESS_ALLOWED_ACE_TYPE, 0, 0, FILE_ALL_ACCESS, trusec::sidWorld);
    distinct.SetDacl(dacl);
    trusec::SetFileSecurity(Path(0).c_str(), DACL_SECURITY_INFORMATION, distinct);
    // The list is read back from the file instead of being built from the descriptor, so both
    // sides of the later comparison have been stored and converted the same way.
    const std::wstring logDacl = DaclText(Path(0));
    // A probe for the access list a new file gets in this folder. If it matched the log's, a
    // copied list could not be told from an inherited one, and the test is skipped. The probe is
    // deleted so that the rotation finds number 2 free.
    WriteRawFile(Path(2), L"plain");
    const std::wstring plainDacl = DaclText(Path(2));
    ::DeleteFileW(Path(2).c_str());
    if (logDacl == plainDacl)
        GTEST_SKIP() << "a new file here already gets the log's access list";

    PadTo(*log, 4098);
    ASSERT_TRUE(log->WriteLine(kLine, kLineUnits));
    // Must hold before the lists are compared: without copy 1, DaclText would return an error
    // text.
    ASSERT_EQ(4098, FileSize(Path(1)));
    EXPECT_EQ(logDacl, DaclText(Path(1)));
}

TEST_F(TraceLogTest, AccessListThatCannotBeCopiedStillRotatesAndKeepsTheLine)
{
    TraceLogSettings settings = TestLogSettings(name_, 4096, 2);
    // Stands in for the step that gives the copy its access list. The list is really read, then
    // set on a path in a folder that should not exist, so the failure is a real one from the
    // library. The target is unnamed because it is not used.
    settings.copyAccessList = [](const wchar_t* from, const wchar_t*) {
        trusec::sd descriptor;
        trusec::GetFileSecurity(from, DACL_SECURITY_INFORMATION, descriptor);
        trusec::SetFileSecurity(L"C:\\TraceLogTestNoSuchFolder\\copy.txt", DACL_SECURITY_INFORMATION, descriptor);
    };
    TraceLog log(settings);
    ASSERT_TRUE(log.IsOpen());
    PadTo(log, 4098);
    EXPECT_TRUE(log.WriteLine(kLine, kLineUnits));
    // Copy 1 holds every old line; the current log starts over with the line.
    EXPECT_EQ(4098, FileSize(Path(1)));
    const std::vector<std::wstring> lines = SplitLines(ReadLogFile(Path(0)).text);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(ExpectedHeaderLine(), lines[0]);
    std::wstring text;
    ASSERT_TRUE(ParseLogLine(lines[1], nullptr, &text));
    EXPECT_EQ(L"one line of text", text);
}

TEST_F(TraceLogTest, FileCreatedByALaterOpenerGetsItsHeader)
{
    // Holding the marker before the log opens makes the log a later opener, although SetUp has
    // removed the file. The handle has to stay open until the log has been made.
    win32::UniqueKernelHandle marker = HoldFirstOpenerMarker(name_);
    ASSERT_TRUE(marker);
    auto log = MakeLog();
    ASSERT_TRUE(log->IsOpen());
    EXPECT_FALSE(log->IsFirstOpener());
    ASSERT_TRUE(log->WriteLine(kLine, kLineUnits));
    const LogFileText file = ReadLogFile(Path(0));
    EXPECT_TRUE(file.byteOrderMark);
    const std::vector<std::wstring> lines = SplitLines(file.text);
    // The header depends on the file being new, not on the log being the first opener.
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(ExpectedHeaderLine(), lines[0]);
}

TEST_F(TraceLogTest, PathThatDoesNotFitFailsTheOpening)
{
    const std::wstring folder = TestLogFolder();
    // The current log's path takes 259 units and fits; copy 4 needs 261 and does not.
    const size_t baseLength = 259 - folder.size() - std::wstring(L"logfile._exe.txt").size();
    const std::wstring base = L"tlt_long" + std::wstring(baseLength - 8, L'x');
    std::wstring current;
    ASSERT_EQ(S_OK, FormatTraceLogPath(folder, TestLogName(base), 0, kTraceLogOpenPathUnits, &current));
    // TearDown knows just the fixture's own name, so this log needs its own removal, also when an
    // ASSERT ends the test early.
    ScopeExit removeLog([&] { ::DeleteFileW(current.c_str()); });
    std::wstring copy;
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE),
        FormatTraceLogPath(folder, TestLogName(base), 4, kTraceLogNameUnits, &copy));

    ::DeleteFileW(current.c_str());
    TraceLog log(TestLogSettings(base, kDefaultTraceLogSize, 4));
    // The current log's name alone would fit. The highest copy's name is checked at opening, so
    // the problem does not first appear at a rotation.
    EXPECT_FALSE(log.IsOpen());
    // A log that did not open refuses lines by returning false.
    EXPECT_FALSE(log.WriteLine(kLine, kLineUnits));
    WIN32_FIND_DATAW found;
    // The pattern leaves the number of filler characters open, so it also finds a file whose name
    // was shortened to fit.
    win32::UniqueFindHandle search(::FindFirstFileW((folder + L"logfile.tlt_longxxxx*").c_str(), &found));
    EXPECT_EQ(INVALID_HANDLE_VALUE, search.get()) << "a file was created under a cut name";

    // Keeping no copies, every name fits and the log opens.
    {
        TraceLog fits(TestLogSettings(base, kDefaultTraceLogSize, 0));
        EXPECT_TRUE(fits.IsOpen());
    }
    // The delete is itself a check: it succeeds only if the log was created under its full name.
    // The block above has closed it first.
    EXPECT_TRUE(::DeleteFileW(current.c_str()));
}

TEST(TraceLogLimits, AreClamped)
{
    // Size and count go in as unsigned DWORD values, while the clamped count comes out as an int.
    struct Case {
        DWORD size, count;
        DWORD expectedSize;
        int expectedCount;
    };
    // Sizes are raised to the minimum but have no lower ceiling than the type itself. Counts stop
    // at 99. The count 0x80000000 would turn negative as an int, so it has to be limited before it
    // is converted.
    const Case cases[] = {
        {102400, 4, 102400, 4},
        {0, 0, kMinTraceLogSize, 0},
        {1, 1, kMinTraceLogSize, 1},
        {kMinTraceLogSize, 99, kMinTraceLogSize, 99},
        {kMinTraceLogSize + 1, 100, kMinTraceLogSize + 1, 99},
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 99},
        {5000, 0x80000000, 5000, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << "/" << c.count);
        const TraceLogLimits limits = ClampTraceLogLimits(c.size, c.count);
        EXPECT_EQ(c.expectedSize, limits.maxLogSize);
        EXPECT_EQ(c.expectedCount, limits.maxLogCount);
    }
}

TEST(TraceLogLimits, ComeFromTheProgramsRegistryKey)
{
    const std::wstring base = L"tlt_limits";
    const TraceLogModuleName name = TestLogName(base);
    // The module name holds "_exe" for use in file names; the key gets the dot back.
    EXPECT_EQ(L"Software\\Tarnell Systems\\tlt_limits.exe", TraceLogLimitsKey(name));
    // Without the key, the defaults of 102400 bytes and 4 copies apply, so values left by an
    // earlier run must go first.
    RemoveTestLimits(base);
    TraceLogLimits limits = ReadTraceLogLimits(name);
    EXPECT_EQ(102400u, limits.maxLogSize);
    EXPECT_EQ(4, limits.maxLogCount);

    SetTestLimits(base, 8192, 7);
    limits = ReadTraceLogLimits(name);
    EXPECT_EQ(8192u, limits.maxLogSize);
    EXPECT_EQ(7, limits.maxLogCount);

    // Stored values are clamped on reading: 12 is raised to the minimum size and 1000 lowered to
    // the maximum count.
    SetTestLimits(base, 12, 1000);
    limits = ReadTraceLogLimits(name);
    EXPECT_EQ(kMinTraceLogSize, limits.maxLogSize);
    EXPECT_EQ(kMaxTraceLogCount, limits.maxLogCount);
    RemoveTestLimits(base);
}

TEST(TraceLogNames, FollowTheModuleFile)
{
    // The folder is dropped and the dot of the extension becomes an underscore, which keeps the
    // program's extension apart from the log's own ".txt".
    const TraceLogModuleName name = TraceLogModuleNameFromPath(L"C:\\Program Files\\Brevio\\Lumora.exe");
    EXPECT_EQ(L"Lumora", name.baseName);
    EXPECT_EQ(L"_exe", name.extension);
    std::wstring text;
    ASSERT_EQ(S_OK, FormatTraceLogPath(L"C:\\Log\\", TraceLogModuleName {L"BrevioPrint", L"_exe"}, 0, 261, &text));
    EXPECT_EQ(L"C:\\Log\\logfile.BrevioPrint_exe.txt", text);
    // A copy's number goes before ".txt", while the current log, number 0, has none.
    ASSERT_EQ(S_OK, FormatTraceLogPath(L"C:\\Log\\", TraceLogModuleName {L"BrevioPrint", L"_exe"}, 3, 261, &text));
    EXPECT_EQ(L"C:\\Log\\logfile.BrevioPrint_exe_3.txt", text);
    ASSERT_EQ(S_OK, FormatTraceLogWriteMutexName(TraceLogModuleName {L"BrevioPrint", L"_exe"}, &text));
    EXPECT_EQ(L"{CD22E2E4-9E22-47ad-9615-BD696FD7C6DF}:BrevioPrint_exe", text);
    // The two mutexes of a program differ just in the prefix. With a shared name, taking the write
    // lock and marking the first opener would act on one object.
    ASSERT_EQ(S_OK, FormatTraceLogFirstOpenerMutexName(TraceLogModuleName {L"BrevioPrint", L"_exe"}, &text));
    EXPECT_EQ(L"{F664564D-4401-4b88-9F59-A14D2B1EEB33}:BrevioPrint_exe", text);
    EXPECT_EQ(
        L"Software\\Tarnell Systems\\BrevioPrint.exe", TraceLogLimitsKey(TraceLogModuleName {L"BrevioPrint", L"_exe"}));
}

TEST_F(TraceLogTest, MutexesLetOthersOnlyWaitAndRelease)
{
    auto log = MakeLog();
    ASSERT_TRUE(log->IsFirstOpener());
    std::wstring names[2];
    FormatTraceLogWriteMutexName(TestLogName(name_), &names[0]);
    FormatTraceLogFirstOpenerMutexName(TestLogName(name_), &names[1]);
    for (const std::wstring& name : names) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        // Reading the access list needs no more than READ_CONTROL. The log must still be alive
        // here, because a named mutex disappears with its last handle.
        win32::UniqueKernelHandle mutex = OpenNamedMutex(READ_CONTROL, false, name.c_str());
        ASSERT_TRUE(mutex);
        DWORD needed = 0;
        ::GetKernelObjectSecurity(mutex.get(), DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
        std::vector<BYTE> buffer(needed);
        ASSERT_TRUE(::GetKernelObjectSecurity(mutex.get(), DACL_SECURITY_INFORMATION, buffer.data(), needed, &needed));
        trusec::sd descriptor;
        descriptor = static_cast<PSECURITY_DESCRIPTOR>(buffer.data());
        const trusec::acl& dacl = descriptor.GetDacl();
        // The count rules out further entries. The loop then looks at each entry by its trustee,
        // so their order does not matter.
        ASSERT_EQ(3u, dacl.GetCount());
        for (DWORD i = 0; i < dacl.GetCount(); ++i) {
            const trusec::ace& entry = dacl.GetAce(i);
            EXPECT_EQ(ACCESS_ALLOWED_ACE_TYPE, entry.GetType());
            // Everyone may wait and release but gets neither WRITE_DAC nor WRITE_OWNER, so this
            // entry does not let other accounts change the mutex's access list.
            if (entry.GetTrustee() == trusec::sidWorld)
                EXPECT_EQ(ACCESS_MASK(SYNCHRONIZE | MUTEX_MODIFY_STATE), entry.GetMask());
            else if (entry.GetTrustee() == trusec::sidLocalSystem ||
                entry.GetTrustee() == trusec::sidBuiltinAdministrators)
                EXPECT_EQ(ACCESS_MASK(MUTEX_ALL_ACCESS), entry.GetMask());
            else
                ADD_FAILURE() << "unexpected trustee";
        }
    }
}

TEST(TraceLogFileSecurity, NewFileGrantsEveryoneWriteAndRotate)
{
    trusec::sd descriptor;
    BuildNewTraceLogFileDescriptor(descriptor);
    EXPECT_TRUE(descriptor.IsValid(true));
    EXPECT_TRUE(::IsValidSecurityDescriptor(static_cast<PSECURITY_DESCRIPTOR>(descriptor)));
    wchar_t* text = nullptr;
    ASSERT_TRUE(::ConvertSecurityDescriptorToStringSecurityDescriptorW(
        descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr));
    const win32::UniqueLocalMemory owned(text);
    // One allow entry for Everyone (WD). In file rights, 0x13019f is generic read and write,
    // 0x12019f together, plus DELETE, 0x10000, which renaming a file needs. Execute and changing
    // the access list or owner are left out.
    EXPECT_STREQ(L"D:(A;;0x13019f;;;WD)", text);
}

TEST_F(TraceLogTest, LineLockBelongsToTheThreadThatTookIt)
{
    auto log = MakeLog();
    ASSERT_TRUE(log->IsOpen());
    // Steps the two threads through the test: 1 means the lock is taken, 2 that the main thread
    // has finished its checks, 3 that the lock is released.
    std::atomic<int> stage {0};
    // A thread of its own is needed because a mutex lets its owning thread in again; the main
    // thread could not be kept out by a lock it held itself.
    std::thread holder([&] {
        ASSERT_TRUE(log->AcquireWriteLock());
        stage = 1;
        while (stage != 2)
            ::Sleep(1);
        log->ReleaseWriteLock();
        stage = 3;
    });
    while (stage != 1)
        ::Sleep(1);
    // Another thread holds it: a line waits 100 ms, then is left out.
    const ULONGLONG start = ::GetTickCount64();
    EXPECT_FALSE(log->WriteLine(L"left out\r\n", 10));
    // The tick count advances in steps of 10 to 16 ms, so a full wait of 100 ms can measure
    // slightly shorter.
    EXPECT_GE(::GetTickCount64() - start, 90u);
    // Releasing a lock this thread does not hold changes nothing.
    log->ReleaseWriteLock();
    // Still refused, which shows that the release just above did not free the other thread's lock.
    EXPECT_FALSE(log->AcquireWriteLock());
    stage = 2;
    holder.join();
    // A line that timed out does not close the log; once the lock is free, writing works again.
    EXPECT_TRUE(log->WriteLine(L"written\r\n", 9));
    const std::wstring text = ReadLogFile(Path(0)).text;
    EXPECT_EQ(std::wstring::npos, text.find(L"left out"));
    EXPECT_NE(std::wstring::npos, text.find(L"written"));
}

TEST_F(TraceLogTest, LineLockHolderWritesWithoutGivingTheMutexAway)
{
    auto log = MakeLog();
    ASSERT_TRUE(log->IsOpen());
    ASSERT_TRUE(log->AcquireWriteLock());
    // Lines and pieces of the holder, a nested line lock included.
    EXPECT_TRUE(log->WriteLine(L"first\r\n", 7));
    // The length is 14 bytes for 7 units. A piece goes to the file as it is, without the prefix
    // that WriteLine adds.
    EXPECT_EQ(S_OK, log->WritePiece(L"piece\r\n", 14, true));
    ASSERT_TRUE(log->AcquireWriteLock());
    EXPECT_TRUE(log->WriteLine(L"nested\r\n", 8));
    // Ends the nested lock only; the outer one needs a release of its own before other threads can
    // write.
    log->ReleaseWriteLock();
    // Still held: another thread's line is left out.
    bool otherWrote = true;
    std::thread([&] { otherWrote = log->WriteLine(L"other\r\n", 7); }).join();
    EXPECT_FALSE(otherWrote);
    log->ReleaseWriteLock();
    // Given away whole: another thread takes it at once.
    std::thread([&] { otherWrote = log->WriteLine(L"other\r\n", 7); }).join();
    EXPECT_TRUE(otherWrote);

    const std::vector<std::wstring> lines = SplitLines(ReadLogFile(Path(0)).text);
    // Header, first, piece, nested and other. A sixth line would mean that the refused line had
    // been written after all.
    ASSERT_EQ(5u, lines.size());
    // Entry i belongs to line i + 1, after the header. The null entry is the piece: it has no
    // prefix for ParseLogLine to read and is compared on its own.
    const wchar_t* expected[] = {L"first", nullptr, L"nested", L"other"};
    EXPECT_EQ(L"piece", lines[2]);
    for (size_t i = 0; i < 4; ++i) {
        if (!expected[i])
            continue;
        std::wstring text;
        ASSERT_TRUE(ParseLogLine(lines[i + 1], nullptr, &text)) << i;
        EXPECT_EQ(expected[i], text);
    }
}

TEST_F(TraceLogTest, LongerLineThanATraceMessageIsWrittenWhole)
{
    auto log = MakeLog();
    ASSERT_TRUE(log->IsOpen());
    std::wstring text;
    // Counting numbers make each stretch of the text different, so a lost, repeated or swapped
    // part would show in the comparison.
    for (int i = 0; text.size() < 3000; ++i)
        text += std::to_wstring(i) + L' ';
    const std::wstring line = text + L"\r\n";
    ASSERT_TRUE(log->WriteLine(line.data(), line.size()));
    // A short line after the long one shows that the long line's end was written and that nothing
    // of it runs into the next.
    ASSERT_TRUE(log->WriteLine(kLine, kLineUnits));
    const std::vector<std::wstring> lines = SplitLines(ReadLogFile(Path(0)).text);
    ASSERT_EQ(3u, lines.size());
    std::wstring written;
    ASSERT_TRUE(ParseLogLine(lines[1], nullptr, &written));
    EXPECT_EQ(text, written);
    ASSERT_TRUE(ParseLogLine(lines[2], nullptr, &written));
    EXPECT_EQ(L"one line of text", written);
}

}  // namespace utillib
