/*
 * Checks where log lines go, how they look and which folders are created for them. SetLogLocation
 * sets the path and folder attribute, and ParseDebugOption switches output on; folders are made
 * only when a line is actually written. LogMessage formats a text and reports whether output is
 * on, while AppendLogLine reports whether the line reached the file. Everything goes through one
 * shared SetupLog, so Reset has to separate the tests and the cases within them.
 */
#include "vantrel/SetupLog.h"
#include "vantrel/PathFunctions.h"
#include "vantrel/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <regex>

using namespace vantrel;
using namespace vantrel_test;

namespace {

class SetupLogTest : public ::testing::Test {
protected:
    void SetUp() override { SetupLog::Instance().Reset(); }
    void TearDown() override { SetupLog::Instance().Reset(); }
    SetupLog& log() { return SetupLog::Instance(); }
    testsupport::TempFolder temp_ {L"vtsl"};
};

}  // namespace

TEST_F(SetupLogTest, WithoutDebugWordNothingIsWritten)
{
    std::string file = temp_.File("sub\\Setup.txt");
    log().SetLogLocation(file + ";HIDE");
    log().ParseDebugOption("-d");
    // The debug words are matched in lower case, so neither this nor the bare "-d" switches output
    // on.
    log().ParseDebugOption("-DLOG");
    EXPECT_FALSE(LogMessage("*** Do Driver Install ***"));
    EXPECT_FALSE(testsupport::PathExists(temp_.File("sub")));
}

TEST_F(SetupLogTest, DebuggerOnlyCreatesNoFolder)
{
    log().SetLogLocation(temp_.File("sub\\Setup.txt"));
    // This word sends lines to the debugger alone. LogMessage returns true although no file is
    // involved.
    log().ParseDebugOption("-dout");
    EXPECT_TRUE(LogMessage("line for the debugger"));
    EXPECT_FALSE(testsupport::PathExists(temp_.File("sub")));
}

TEST_F(SetupLogTest, LinesAreTimeStampedAndAppended)
{
    std::string file = temp_.File("Setup.txt");
    // Text already in the file must survive, as a log collects several runs.
    testsupport::WriteFileBytes(file, "earlier run\r\n");
    log().SetLogLocation(file);
    log().ParseDebugOption("-dlog");
    EXPECT_TRUE(LogMessage("*** End Code: %d ***", 16));
    EXPECT_TRUE(LogMessage("  Name      : %s", "Qvrlnk"));
    std::string text = testsupport::ReadFileBytes(file);
    // Two blanks follow the time stamp. The second message brings two of its own, which makes four
    // before "Name".
    std::regex shape("earlier run\r\n"
                     "\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d  \\*\\*\\* End Code: 16 \\*\\*\\*\r\n"
                     "\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d    Name      : Qvrlnk\r\n");
    EXPECT_TRUE(std::regex_match(text, shape)) << text;
}

TEST_F(SetupLogTest, AMessageIsCutTo1023Bytes)
{
    std::string file = temp_.File("Setup.txt");
    log().SetLogLocation(file);
    log().ParseDebugOption("-dlog");
    std::string longText(5000, 'x');
    // The return value stays true for a shortened message, and the rest is dropped instead of
    // going to a second line.
    EXPECT_TRUE(LogMessage("%s", longText.c_str()));
    std::vector<std::string> lines = LogLinesOf(file);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(std::string(1023, 'x'), lines[0]);
}

TEST_F(SetupLogTest, LogLocations)
{
    std::string root = GetWindowsDriveRoot();
    std::string windows = GetWindowsFolder();
    struct Case {
        std::string value;
        std::string path;
        DWORD attribute;
    };
    // A value is a path and an optional word after ';', and leading semicolons are skipped. A
    // relative path is placed below the root of the Windows drive. The word counts only if it is
    // "hide" in any case; another word leaves the attribute normal.
    const Case cases[] = {
        {"Logs\\setup.log", root + "Logs\\setup.log", FILE_ATTRIBUTE_NORMAL},
        {"%SystemRoot%\\Temp\\x.txt;hide", windows + "\\Temp\\x.txt", FILE_ATTRIBUTE_HIDDEN},
        {"%SystemRoot%\\Temp\\x.txt;other", windows + "\\Temp\\x.txt", FILE_ATTRIBUTE_NORMAL},
        {"D:\\Logs\\x.txt", "D:\\Logs\\x.txt", FILE_ATTRIBUTE_NORMAL},  // absolute: as given
        {"\\\\srv\\share\\x.txt", "\\\\srv\\share\\x.txt", FILE_ATTRIBUTE_NORMAL},
        {";;Logs\\a.txt;HIDE", root + "Logs\\a.txt", FILE_ATTRIBUTE_HIDDEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        log().Reset();
        log().SetLogLocation(c.value);
        EXPECT_EQ(c.path, log().LogFilePath());
        EXPECT_EQ(c.attribute, log().FolderAttribute());
    }
    log().Reset();
    log().SetLogLocation(";");
    EXPECT_EQ("", log().LogFilePath());
    EXPECT_EQ("C:\\Qvrlnk Driver\\Setup.txt", DefaultLogFilePath());
}

TEST_F(SetupLogTest, ALocationThatDoesNotFitDropsLinesInsteadOfMovingThem)
{
    log().ParseDebugOption("-dlog");
    // 300 letters are more than a path can hold, so no location is kept.
    log().SetLogLocation(std::string(300, 'a') + "\\x.txt");
    EXPECT_EQ("", log().LogFilePath());
    EXPECT_FALSE(log().AppendLogLine("lost"));
    EXPECT_EQ("", log().LogFilePath());  // not the default file either
}

TEST_F(SetupLogTest, OnlyAFolderThisRunCreatedGetsTheHiddenAttribute)
{
    std::string existing = temp_.File("existing");
    // Creating the folder beforehand makes it the user's own, and HIDE must not change it.
    ASSERT_TRUE(::CreateDirectoryA(existing.c_str(), nullptr));
    log().ParseDebugOption("-dlog");
    log().SetLogLocation(existing + "\\Setup.txt;HIDE");
    EXPECT_TRUE(log().AppendLogLine("one"));
    EXPECT_EQ(0u, ::GetFileAttributesA(existing.c_str()) & FILE_ATTRIBUTE_HIDDEN);

    log().Reset();
    log().ParseDebugOption("-dlog");
    // Two levels are missing and both get created, but only the deepest one is hidden.
    std::string created = temp_.File("new1\\new2");
    log().SetLogLocation(created + "\\Setup.txt;HIDE");
    EXPECT_TRUE(log().AppendLogLine("two"));
    DWORD attributes = ::GetFileAttributesA(created.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so a missing folder would pass the hidden check
    // below without this line.
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes);
    EXPECT_NE(0u, attributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(0u, ::GetFileAttributesA(temp_.File("new1").c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(std::vector<std::string> {"two"}, LogLinesOf(created + "\\Setup.txt"));
}

TEST_F(SetupLogTest, AFolderThatCannotBeCreatedLosesEveryLine)
{
    std::string blocker = temp_.File("file");
    // A file stands where the path needs a folder, so creating "sub" cannot succeed.
    testsupport::WriteFileBytes(blocker, "not a folder");
    log().ParseDebugOption("-dlog");
    log().SetLogLocation(blocker + "\\sub\\Setup.txt");
    EXPECT_FALSE(log().AppendLogLine("lost"));
    EXPECT_TRUE(LogMessage("also lost"));  // output is on, the line is gone
    EXPECT_FALSE(testsupport::PathExists(blocker + "\\sub"));
}

TEST_F(SetupLogTest, FoldersSeparatedByForwardSlashesAreCreated)
{
    // LOG values as a user may write them: "/" between the folders, alone or mixed with "\".
    const std::string rootFolder = UniqueToken("VtLogs");
    const std::string rootPath = GetWindowsDriveRoot() + rootFolder;
    // Removes that folder when the test ends, also when a failed ASSERT leaves it early.
    struct RemoveOnExit {
        std::string path;
        ~RemoveOnExit() { testsupport::RemoveTree(testsupport::FromAnsi(path)); }
    } removeRootFolder {rootPath};
    // Takes the last part of the temp path, so that "%TEMP%/" and this name lead back to temp_
    // through the expansion of the variable.
    const std::string tempName = temp_.AnsiPath().substr(temp_.AnsiPath().rfind('\\') + 1);
    struct Case {
        std::string value;
        std::string file;      // where the lines must arrive
        std::string newest;    // the deepest folder the run creates
        DWORD hiddenExpected;  // its hidden bit
    };
    const Case cases[] = {
        {rootFolder + "/setup.log", rootPath + "\\setup.log", rootPath, 0},
        {"%TEMP%/" + tempName + "/x/s.txt", temp_.File("x\\s.txt"), temp_.File("x"), 0},
        {"%TEMP%/" + tempName + "\\a/b\\s.txt;HIDE", temp_.File("a\\b\\s.txt"), temp_.File("a\\b"),
            FILE_ATTRIBUTE_HIDDEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        log().Reset();
        log().ParseDebugOption("-dlog");
        log().SetLogLocation(c.value);
        EXPECT_TRUE(LogMessage("*** Do Driver Install ***"));
        EXPECT_TRUE(LogMessage("  --> Finish: %d", 0));
        EXPECT_EQ((std::vector<std::string> {"*** Do Driver Install ***", "  --> Finish: 0"}), LogLinesOf(c.file));
        DWORD attributes = ::GetFileAttributesA(c.newest.c_str());
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes);
        EXPECT_NE(0u, attributes & FILE_ATTRIBUTE_DIRECTORY);
        // Compares the hidden bit by itself, so the cases without HIDE also prove that it is not
        // set.
        EXPECT_EQ(c.hiddenExpected, attributes & FILE_ATTRIBUTE_HIDDEN);
    }
}
