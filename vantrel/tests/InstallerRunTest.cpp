/*
 * Runs RunInstaller from the command tail to the end code and compares what comes out: the
 * returned code, the log text, the fake device system's journal and live devices, and the
 * bookkeeping keys. A test usually writes its ini text with Ini, which also makes the file known
 * to the fake, then calls Run and reads the log back through Lines. The fake, the registry key and
 * the log file outlive a single Run, so a second Run in the same test starts from what the first
 * one left. The tests that loop over case tables therefore clear that state themselves.
 */
#include "vantrel/Installer.h"
#include "vantrel/PathFunctions.h"
#include "vantrel/tests/FakeDeviceInstallApi.h"
#include "vantrel/tests/TestSupport.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel_test;

namespace {

// One run of the installer over a scripted device system, a real ini file in a temp
// program folder, and bookkeeping keys below a private HKCU key.
class InstallerRunTest : public ::testing::Test {
protected:
    // Announces the same three driver files in the program folder and in drivers\amd64, so a
    // section finds them with or without PATHX64. A test that needs a missing file names one
    // outside this set, such as none.sys.
    InstallerRunTest()
    {
        // The log is one object for the whole process, so options and a location set by an earlier
        // test would otherwise still apply here.
        SetupLog::Instance().Reset();
        logPath_ = program_.File("Setup.txt");
        for (const char* folder : {"", "drivers\\amd64\\"}) {
            api_.AddFile(program_.File(std::string(folder) + "q.sys"));
            api_.AddFile(program_.File(std::string(folder) + "q.inf"));
            api_.AddFile(program_.File(std::string(folder) + "p.inf"));
        }
    }
    // The destructor body runs before the members are destroyed, so the shared log forgets its
    // path into the temp folder before program_ goes.
    ~InstallerRunTest() override { SetupLog::Instance().Reset(); }

    // [COMPONENT] with LOG into the temp folder, then the given text.
    void Ini(const std::string& text, bool withLog = true)
    {
        // LOG must stand inside [COMPONENT], so it is written before the caller's text, which may
        // open further sections.
        std::string ini = "[COMPONENT]\r\n";
        if (withLog)
            ini += "LOG=" + logPath_ + "\r\n";
        ini += text;
        // ASSERT_TRUE needs a function returning void. On failure it leaves only this helper, not
        // the calling test.
        ASSERT_TRUE(testsupport::WriteFileBytes(program_.File("Vantrel.ini"), ini));
        // The installer reads settings from the file on disk but asks the device system whether
        // the ini exists. Both must know it, or the run ends with 1.
        api_.AddFile(program_.File("Vantrel.ini"));
    }
    // A section with NAME, INFFILE, SYSFILE, HARDWAREID, TYPE and APPNAME; overrides
    // ("KEY=value" lines) replace or add keys, an empty value drops the key.
    static std::string Component(const std::string& id, const std::string& hardwareId,
        const std::string& overrides = "", const std::string& app = "AppA")
    {
        // A vector keeps the keys in written order, and a replaced key stays at its place. An
        // added key such as PATHX64 goes to the end.
        std::vector<std::pair<std::string, std::string>> keys = {{"NAME", "Dev" + id}, {"INFFILE", "q.inf"},
            {"SYSFILE", "q.sys"}, {"HARDWAREID", hardwareId}, {"TYPE", "ROOT"}, {"APPNAME", app}};
        std::size_t start = 0;
        while (start < overrides.size()) {
            // Cuts the overrides at each line end. For "SYSFILE=missing.sys\r\n" the line end is
            // found at 19, start becomes 21, which is the text's length, and the loop stops.
            std::size_t end = overrides.find("\r\n", start);
            // A last line without a line end is accepted: end becomes the text's length, and start
            // then lies beyond it.
            if (end == std::string::npos)
                end = overrides.size();
            std::string line = overrides.substr(start, end - start);
            start = end + 2;
            // Each override line must hold an '='. The first one splits it, so the value itself
            // may contain more.
            std::size_t eq = line.find('=');
            std::string key = line.substr(0, eq);
            std::string value = line.substr(eq + 1);
            bool replaced = false;
            for (auto& k : keys)
                if (k.first == key) {
                    k.second = value;
                    replaced = true;
                }
            // A key outside the default six is appended, which is how a case adds PATHX64.
            if (!replaced)
                keys.emplace_back(key, value);
        }
        std::string text = "[DRIVER_" + id + "]\r\n";
        for (const auto& k : keys)
            if (!k.second.empty())
                text += k.first + "=" + k.second + "\r\n";
        return text;
    }
    // Returns the end code of one run. The tail is the command line without the program name, and
    // the registry scope sends the bookkeeping below key_ instead of the machine-wide keys.
    DWORD Run(const std::string& tail)
    {
        // Drops the log options of the previous Run, so -dlog counts only if this tail has it. The
        // file on disk stays, and later lines are appended to it.
        SetupLog::Instance().Reset();
        return RunInstaller(tail, program_.AnsiPath(), api_, RegistryScope {HKEY_CURRENT_USER, key_.path()});
    }
    // Gives the log text without time stamps, which lets tests compare exact lines. After two runs
    // on one file it holds the lines of both.
    std::vector<std::string> Lines() const { return LogLinesOf(logPath_); }
    // The banner of a run with this command tail on the scripted system.
    std::vector<std::string> Banner(const std::string& tail) const
    {
        // The folders come from the fake and the service pack from the process-wide value at the
        // time of the call, so the callers build the banner after Run. The flags 0x00000003 are
        // firewall (1) plus 64-bit (2); the 64-bit part shows as "(x64)" in the version line.
        return {
            std::string(50, '-'),
            "              Vantrel Version 1.2.2 ",
            std::string(50, '-'),
            "*** OS Information ***",
            "  Windows Folder: " + api_.windowsFolder,
            "  System Folder : " + api_.systemFolder,
            "  OS Version    : Windows Vista(x64) Service Pack " + std::to_string(CurrentServicePack()),
            "  OS ExVersion  : 0x00000003(FireWall)",
            "  CommandLine   : " + tail,
            "  INI File      : " + program_.File("Vantrel.ini"),
        };
    }
    bool AnyJournal(const char* prefix) const
    {
        // rfind with position 0 can match only at the start of the entry, so this is a prefix
        // test: "Remove" is not found in the middle of a journal line.
        for (const std::string& entry : api_.journal)
            if (entry.rfind(prefix, 0) == 0)
                return true;
        return false;
    }

    testsupport::TempFolder program_ {L"vtrun"};
    std::string logPath_;
    // Keeps files, live devices and the journal across runs. A test that wants a fresh system has
    // to assign a new object and announce its files again.
    FakeDeviceInstallApi api_;
    ScopedTestKey key_;
};

}  // namespace

TEST_F(InstallerRunTest, NoModeEndsWith1AndWritesNothing)
{
    Ini("NAME_00=A;Q rlnk\r\n" + Component("A", "ROOT\\A"));
    EXPECT_EQ(1u, Run("-dlog"));
    // Logging is on and LOG is set, yet the missing mode ends the run before its first line, so
    // the file is not even created.
    EXPECT_FALSE(testsupport::PathExists(logPath_));
    EXPECT_TRUE(api_.journal.empty());
}

TEST_F(InstallerRunTest, ModeFromTheIniUnlessTheCommandNamesOne)
{
    Ini("MODE=install\r\nNAME_00=A;Q rlnk\r\n" + Component("A", "ROOT\\A"));
    EXPECT_EQ(0u, Run("-dlog"));
    // The log shows the mode as a number: 0001 for install, 0002 for uninstall.
    EXPECT_TRUE(HasLine(Lines(), "  Option    : 0001"));
    EXPECT_EQ(1u, api_.LiveDevices("ROOT\\A"));
    EXPECT_TRUE(key_.Exists("Q rlnk\\AppA"));

    // The ini still says MODE=install, so this proves that the command wins, and that its case
    // does not matter. The run removes the device and key left by the install above.
    EXPECT_EQ(0u, Run("-dlog -Uninstall"));
    EXPECT_TRUE(HasLine(Lines(), "  Option    : 0002"));
    EXPECT_EQ(0u, api_.LiveDevices("ROOT\\A"));
    // AppA was the only application below the driver key, so the driver key goes together with it.
    EXPECT_FALSE(key_.Exists("Q rlnk"));
}

TEST_F(InstallerRunTest, BannerShowsTheDeviceSystemsFoldersAndAnEmptyList)
{
    // Folders this machine does not have: the banner can only have them from the device system.
    api_.windowsFolder = "D:\\VtWin";
    api_.systemFolder = "D:\\VtWin\\VtSys";
    // If the made-up folders happened to equal the real ones, the comparison below could not tell
    // where the banner got them, so the test stops here.
    ASSERT_NE(api_.windowsFolder, GetWindowsFolder());
    ASSERT_NE(api_.systemFolder, GetSystemFolder());
    Ini("");
    EXPECT_EQ(0u, Run("-install -dlog"));
    std::vector<std::string> expected = Banner("-install -dlog");
    expected.push_back("*** End Code: 0 ***");
    // Comparing the whole log also rejects additional lines: with no NAME_ entry the end code must
    // follow the banner directly, and an empty list counts as success.
    EXPECT_EQ(expected, Lines());
}

TEST_F(InstallerRunTest, IniTheDeviceSystemDoesNotFindEndsWith1)
{
    // The file is there to read LOG and MODE from, but the device system says it is not.
    Ini("MODE=install\r\nNAME_00=A;Q rlnk\r\n" + Component("A", "ROOT\\A"));
    // Undoes only the announcement made by Ini; the file itself stays on disk.
    api_.RemoveFile(program_.File("Vantrel.ini"));
    EXPECT_EQ(1u, Run("-dlog"));
    // The banner comes before the check for the ini, so it is complete even in a run that fails
    // there.
    std::vector<std::string> expected = Banner("-dlog");
    expected.push_back("  --> INI File is not found.");
    expected.push_back("*** End Code: 1 ***");
    EXPECT_EQ(expected, Lines());
    EXPECT_TRUE(api_.journal.empty());
    EXPECT_EQ(0u, api_.LiveDevices("ROOT\\A"));
    EXPECT_FALSE(key_.Exists("Q rlnk"));
}

TEST_F(InstallerRunTest, MissingIniEndsWith1)
{
    // Without an ini there is no LOG value, so the lines go to the default file instead of
    // logPath_. The mode has to be in the tail, because a run without one ends before it logs
    // anything.
    EXPECT_EQ(1u, Run("-install -dlog"));
    std::vector<std::string> lines = LogLinesOf(DefaultLogFilePath());
    // The default log is shared by every run: look only at the last lines.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("  --> INI File is not found.", lines[lines.size() - 2]);
    EXPECT_EQ("*** End Code: 1 ***", lines.back());
}

TEST_F(InstallerRunTest, ComponentFieldsAndDefaults)
{
    // NAME_00 without driver name; no TYPE; PATHX64 chosen by the built-in tag.
    Ini("NAME_00=7\r\n[DRIVER_7]\r\nNAME=Dev7\r\nPATHX64=drivers\\amd64\r\nINFFILE=p.inf\r\nSYSFILE=q.sys\r\n"
        "HARDWAREID=USB\\VID_1&PID_2\r\nGUID={guid}\r\nAPPNAME=App7\r\n");
    // Makes the fake's driver update fail with the error for a device that is not present. The
    // installer must take that as success: the end code is 0 and the application key is written.
    api_.updateFails = true;
    api_.updateError = ERROR_NO_SUCH_DEVINST;
    EXPECT_EQ(0u, Run("-install -dlog"));
    std::vector<std::string> lines = Lines();
    std::vector<std::string> block = {
        "*** Driver Information ***",
        "  Name      : Dev7",
        "  HardWareId: USB\\VID_1&PID_2",
        "  SysFile   : " + program_.File("drivers\\amd64\\q.sys"),
        "  InfFile   : " + program_.File("drivers\\amd64\\p.inf"),
        "  Guid      : {guid}",
        "  Type      : 0301",
        "  Option    : 0001",
    };
    int at = FindLine(lines, block[0]);
    ASSERT_GE(at, 0);
    // Compares the eight lines from the heading on as one slice, so their order counts and nothing
    // may stand between them.
    EXPECT_EQ(block, std::vector<std::string>(lines.begin() + at, lines.begin() + at + block.size()));
    // The entry "7" names no driver, so the key is created under the default name "Qvrlnk Driver".
    EXPECT_TRUE(key_.Exists("Qvrlnk Driver\\App7"));
}

TEST_F(InstallerRunTest, FieldsOfOneComponentAreNotReused)
{
    // The section for B is written by hand because it must lack INFFILE. If the q.inf read for A
    // were carried over, B would install.
    Ini("NAME_00=A;Q rlnk\r\nNAME_01=B;Q rlnk\r\n" + Component("A", "ROOT\\A") +
        "[DRIVER_B]\r\nNAME=DevB\r\nSYSFILE=q.sys\r\nHARDWAREID=ROOT\\B\r\nTYPE=ROOT\r\nAPPNAME=AppA\r\n");
    EXPECT_EQ(1u, Run("-install -dlog"));
    std::vector<std::string> lines = Lines();
    // The empty value in the log proves that B started from blank fields.
    EXPECT_TRUE(HasLine(lines, "  InfFile   : "));
    // The failure of B does not roll back A, which was finished before it.
    EXPECT_EQ(1u, api_.LiveDevices("ROOT\\A"));
    EXPECT_EQ(0u, api_.LiveDevices("ROOT\\B"));
    EXPECT_EQ("*** End Code: 1 ***", lines.back());
}

TEST_F(InstallerRunTest, RefusedSecondComponentKeepsTheFirst)
{
    // A count of 1 claims the second driver for another installer, so admission fails for B alone.
    key_.SetDword("Other rlnk", "Child Driver", 1);
    Ini("NAME_00=A;Q rlnk\r\nNAME_01=B;Other rlnk\r\nNAME_02=C;Q rlnk\r\n" + Component("A", "ROOT\\A") +
        Component("B", "ROOT\\B") + Component("C", "ROOT\\C"));
    EXPECT_EQ(16u, Run("-install -dlog"));
    EXPECT_EQ(1u, api_.LiveDevices("ROOT\\A"));
    EXPECT_TRUE(key_.Exists("Q rlnk\\AppA"));
    EXPECT_FALSE(key_.Exists("Other rlnk\\AppA"));
    // C uses the same free driver as A and would be admitted, but the refusal of B ends the list
    // before its turn.
    EXPECT_EQ(0u, api_.LiveDevices("ROOT\\C"));
    std::vector<std::string> lines = Lines();
    EXPECT_TRUE(HasLine(lines, "  Child Driver Count: 1"));
    EXPECT_EQ("*** End Code: 16 ***", lines.back());
}

TEST_F(InstallerRunTest, AChildDriverValueThatIsNotACountStillRefusesTheInstall)
{
    // Another installer's claim on the driver: only a 4-byte REG_DWORD of 0, or no value
    // at all, lets the install go on.
    struct Case {
        const char* name;
        bool present;
        DWORD type;
        std::string bytes;
        DWORD endCode;
        const char* countLine;
    };
    // The length is given because a string built from the bare literal would end at its first zero
    // byte and be empty.
    const std::string zero4("\0\0\0\0", 4);
    // A count of -1 in the log stands for a value that is not a 4-byte REG_DWORD. It refuses the
    // install even if all its bytes are zero, as with the REG_QWORD. The bytes 2,0,0,0 are a
    // little-endian 2 and refuse it as a true count.
    const Case cases[] = {
        {"REG_SZ", true, REG_SZ, std::string("0\0", 2), 16, "  Child Driver Count: -1"},
        {"REG_BINARY of 2 bytes", true, REG_BINARY, std::string("\0\0", 2), 16, "  Child Driver Count: -1"},
        {"REG_BINARY of 8 bytes", true, REG_BINARY, zero4 + zero4, 16, "  Child Driver Count: -1"},
        {"REG_QWORD", true, REG_QWORD, zero4 + zero4, 16, "  Child Driver Count: -1"},
        {"REG_DWORD of 2 bytes", true, REG_DWORD, std::string("\0\0", 2), 16, "  Child Driver Count: -1"},
        {"REG_DWORD 0", true, REG_DWORD, zero4, 0, "  Child Driver Count: 0"},
        {"REG_DWORD 2", true, REG_DWORD, std::string("\2\0\0\0", 4), 16, "  Child Driver Count: 2"},
        {"absent", false, REG_NONE, "", 0, "  Child Driver Count: 0"},
    };
    Ini("NAME_00=A;Q rlnk\r\n" + Component("A", "ROOT\\A"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An admitted case leaves a live device behind, so each case gets a new fake. That also
        // loses the files, including the ini, which Ini announced just once before the loop.
        api_ = FakeDeviceInstallApi();
        api_.AddFile(program_.File("q.sys"));
        api_.AddFile(program_.File("q.inf"));
        api_.AddFile(program_.File("Vantrel.ini"));
        ::RegDeleteTreeA(HKEY_CURRENT_USER, (key_.path() + "\\Q rlnk").c_str());
        // The key is created even for the absent value, so that case tests an existing driver key
        // without Child Driver, not a missing key.
        ASSERT_TRUE(key_.Create("Q rlnk"));
        if (c.present)
            ASSERT_TRUE(key_.SetValue("Q rlnk", "Child Driver", c.type, c.bytes));

        EXPECT_EQ(c.endCode, Run("-install -dlog"));
        std::vector<std::string> lines = Lines();
        EXPECT_TRUE(HasLine(lines, c.countLine));
        // Calling back() on an empty vector is undefined, so an empty log is turned into a plain
        // mismatch.
        EXPECT_EQ("*** End Code: " + std::to_string(c.endCode) + " ***", lines.empty() ? "" : lines.back());
        const bool installed = c.endCode == 0;
        // End code 0 must go together with the install heading, a live device and the application
        // key; a refusal must leave none of the three.
        EXPECT_EQ(installed, HasLine(lines, "*** Do Driver Install ***"));
        EXPECT_EQ(installed ? 1u : 0u, api_.LiveDevices("ROOT\\A"));
        EXPECT_EQ(installed, key_.Exists("Q rlnk\\AppA"));
        ::DeleteFileA(logPath_.c_str());
    }
}

TEST_F(InstallerRunTest, MissingAppNameRefusesInstallAndUninstall)
{
    Ini("NAME_00=A;Q rlnk\r\n" + Component("A", "ROOT\\A", "", ""));
    // Install refuses with 16, the code for a failed admission, while the uninstall below ends
    // with 1.
    EXPECT_EQ(16u, Run("-install -dlog"));
    EXPECT_TRUE(api_.journal.empty());
    // Gives the uninstall a device it could remove, so the unchanged count below means something.
    api_.AddDevice("ROOT\\A");
    EXPECT_EQ(1u, Run("-uninstall -dlog"));
    EXPECT_EQ(1u, api_.LiveDevices("ROOT\\A"));
    EXPECT_TRUE(HasLine(Lines(), "  --> Invalid Setting: [DRIVER_A] APPNAME="));
}

TEST_F(InstallerRunTest, ARestartRequestSurvivesLaterComponents)
{
    // Makes the fake ask for a restart for A only. B then succeeds without such a request, and its
    // 0 must not overwrite the 10.
    api_.rebootIds = {"ROOT\\A"};
    Ini("NAME_00=A;Q rlnk\r\nNAME_01=B;Q rlnk\r\n" + Component("A", "ROOT\\A") + Component("B", "ROOT\\B"));
    EXPECT_EQ(10u, Run("-install -dlog"));
    EXPECT_EQ(1u, api_.LiveDevices("ROOT\\B"));
    EXPECT_EQ("*** End Code: 10 ***", Lines().back());

    // A later error replaces it.
    api_.AddFile(program_.File("x.inf"));
    Ini("NAME_00=A;Q rlnk\r\nNAME_01=B;Q rlnk\r\n" + Component("A", "ROOT\\A") +
        Component("B", "ROOT\\B", "SYSFILE=missing.sys\r\n"));
    // The fake does not know missing.sys, so B ends with 2. An error outranks the pending restart
    // request, and 10 is not reported.
    EXPECT_EQ(2u, Run("-install -dlog"));
}

TEST_F(InstallerRunTest, AnErrorStopsTheList)
{
    Ini("NAME_00=A;Q rlnk\r\nNAME_01=B;Q rlnk\r\n" + Component("A", "ROOT\\A", "SYSFILE=none.sys\r\n") +
        Component("B", "ROOT\\B"));
    EXPECT_EQ(2u, Run("-install -dlog"));
    // B is complete and would install on its own, so its absence shows that the list ended at A.
    EXPECT_EQ(0u, api_.LiveDevices("ROOT\\B"));
    // A failed before its application key was written; nothing has to be taken back.
    EXPECT_FALSE(key_.Exists("Q rlnk"));
}

TEST_F(InstallerRunTest, UninstallKeepsASharedDriver)
{
    // Sets up a driver shared by two applications. The run for AppA may delete AppA's key, but
    // must leave the device and files for AppB and still ends with 0.
    api_.AddDevice("ROOT\\A");
    key_.Create("Q rlnk\\AppA");
    key_.Create("Q rlnk\\AppB");
    Ini("NAME_00=A;Q rlnk\r\n" + Component("A", "ROOT\\A"));
    EXPECT_EQ(0u, Run("-uninstall -dlog"));
    EXPECT_FALSE(AnyJournal("Remove"));
    EXPECT_FALSE(AnyJournal("Delete"));
    EXPECT_FALSE(key_.Exists("Q rlnk\\AppA"));
    EXPECT_TRUE(key_.Exists("Q rlnk\\AppB"));
    // The heading belongs to the removal itself, which is skipped while another application is
    // registered.
    EXPECT_FALSE(HasLine(Lines(), "*** Do Driver Uninstall ***"));
}

TEST_F(InstallerRunTest, UnsafeSettingsEndWith1BeforeAnythingIsTouched)
{
    // The list is the value of NAME_00, extra holds overrides for section A, and line is the log
    // line that must name the rejected setting.
    struct Case {
        const char* what;
        std::string list;
        std::string extra;
        std::string line;
    };
    // 64 characters is one more than a registry key name may have here.
    const std::string longName(64, 'n');
    // The too-long folder is reported as INFFILE because the folder passes by itself and only the
    // joined path is too long: 250 letters and "\q.inf" make 256, and the program folder in front
    // takes it past 259. The last case names Z, for which no section is written, so its NAME reads
    // as empty.
    const Case cases[] = {
        {"inf with folder", "A;Q rlnk", "INFFILE=..\\q.inf\r\n", "  --> Invalid Setting: [DRIVER_A] INFFILE=..\\q.inf"},
        {"absolute sys", "A;Q rlnk", "SYSFILE=C:\\q.sys\r\n", "  --> Invalid Setting: [DRIVER_A] SYSFILE=C:\\q.sys"},
        {"parent folder", "A;Q rlnk", "PATHX64=drivers\\..\\..\r\n",
            "  --> Invalid Setting: [DRIVER_A] PATHX64=drivers\\..\\.."},
        {"absolute folder", "A;Q rlnk", "PATHX64=C:\\Windows\r\n",
            "  --> Invalid Setting: [DRIVER_A] PATHX64=C:\\Windows"},
        {"folder too long", "A;Q rlnk", "PATHX64=" + std::string(250, 'f') + "\r\n",
            "  --> Invalid Setting: [DRIVER_A] INFFILE=q.inf"},
        {"driver key path", "A;Microsoft\\Windows", "",
            "  --> Invalid Setting: [COMPONENT] NAME_00=A;Microsoft\\Windows"},
        {"driver name too long", "A;" + longName, "", "  --> Invalid Setting: [COMPONENT] NAME_00=A;" + longName},
        {"app key path", "A;Q rlnk", "APPNAME=..\\..\\Run\r\n",
            "  --> Invalid Setting: [DRIVER_A] APPNAME=..\\..\\Run"},
        {"app name too long", "A;Q rlnk", "APPNAME=" + longName + "\r\n",
            "  --> Invalid Setting: [DRIVER_A] APPNAME=" + longName},
        {"entry without id", ";;", "", "  --> Invalid Setting: [COMPONENT] NAME_00=;;"},
        {"section without NAME", "Z;Q rlnk", "", "  --> Invalid Setting: [DRIVER_Z] NAME="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Uninstall has to refuse the same settings as install, since it builds paths and key
        // names from them too.
        for (const char* mode : {"-install -dlog", "-uninstall -dlog"}) {
            SCOPED_TRACE(mode);
            // Clearing the journal and deleting the log make the checks below see this run alone.
            // Devices need no reset, as no case gets far enough to create one.
            api_.journal.clear();
            ::DeleteFileA(logPath_.c_str());
            Ini("NAME_00=" + c.list + "\r\n" + Component("A", "ROOT\\A", c.extra));
            EXPECT_EQ(1u, Run(mode));
            EXPECT_TRUE(api_.journal.empty());
            std::vector<std::string> lines = Lines();
            EXPECT_TRUE(HasLine(lines, c.line));
            EXPECT_EQ("*** End Code: 1 ***", lines.back());
            EXPECT_FALSE(key_.Exists("Q rlnk"));
        }
    }
}
