// Runs the real Vantrel.exe under Wine with the sample driver package copied into a temp
// program folder, and checks what a user would see: exit code, Setup.txt, the registry,
// the device nodes and the files in the system's drivers and inf folders.
#include "testsupport/Debuggee.h"
#include "vantrel/PathFunctions.h"
#include "vantrel/tests/TestSupport.h"
#include "vantrel/tests/VantrelTestPaths.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vantrel;
using namespace vantrel_test;

namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement that contains the search text
    // can't loop: "aba" with "a" to "aa" becomes "aabaa". The search text must not be empty, as
    // that matches at every position.
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

std::string SourceFixture(const char* relative)
{
    return std::string(kFixtureSourceDir) + "\\" + relative;
}

std::string BuiltFixture(const char* name)
{
    return std::string(kFixtureBuildDir) + "\\" + name;
}

// SetupDiGetClassDevs reports failure with INVALID_HANDLE_VALUE, not null, and its result has a
// closing function of its own, so a plain kernel handle wrapper would not do.
struct DeviceInfoListTraits {
    using pointer = HDEVINFO;
    static pointer Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static bool IsValid(pointer h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(pointer h) noexcept { ::SetupDiDestroyDeviceInfoList(h); }
};
using UniqueDeviceInfoList = win32::UniqueHandle<DeviceInfoListTraits>;

// Devices of every class that list the hardware ID (case ignored).
std::size_t CountDevices(const std::string& hardwareId, bool remove = false)
{
    // Without DIGCF_PRESENT the list also holds devices that are installed but not attached, so a
    // leftover node is counted too.
    UniqueDeviceInfoList list(::SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES));
    if (!list)
        return 0;
    HDEVINFO set = list.get();
    std::size_t count = 0;
    SP_DEVINFO_DATA device {};
    // SetupDiEnumDeviceInfo fails unless cbSize is set beforehand.
    device.cbSize = sizeof device;
    for (DWORD i = 0; ::SetupDiEnumDeviceInfo(set, i, &device); ++i) {
        // The array starts zeroed and the call may fill all but its last two bytes, so the walk
        // below finds an empty string at the end whatever the registry data looks like. A device
        // without a hardware ID makes the call fail and is skipped.
        char ids[1024] = {};
        if (!::SetupDiGetDeviceRegistryPropertyA(
                set, &device, SPDRP_HARDWAREID, nullptr, reinterpret_cast<BYTE*>(ids), sizeof ids - 2, nullptr))
            continue;
        // The IDs lie one after the other, each ended by a null, with an empty string last. For
        // "A", "BC" the walk steps 2 bytes, then 3, and stops at the empty one.
        for (const char* id = ids; *id; id += std::strlen(id) + 1) {
            if (::lstrcmpiA(id, hardwareId.c_str()) == 0) {
                // Counts matches, not removals: the result of the removal is not looked at.
                ++count;
                if (remove)
                    ::SetupDiCallClassInstaller(DIF_REMOVE, set, &device);
                // A device counts once even if its list names the ID twice.
                break;
            }
        }
    }
    return count;
}

bool HklmKeyExists(const std::string& path)
{
    win32::UniqueRegKey key;
    // KEY_WOW64_64KEY selects the 64-bit view of the registry, so a 32-bit test build is not
    // redirected to WOW6432Node.
    return ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, key.put()) == ERROR_SUCCESS;
}

// One sample package with names of its own: token "VtSample" of the fixtures replaced.
struct Package {
    // The other names are built from this one, and ProgramFolder writes it into the .ini and .inf
    // too, so what is installed and what is checked agree.
    std::string token;
    std::string driverName;  // the bookkeeping key below HKLM\Software
    std::string hardwareId;
    std::string sysName;
    std::string infName;

    std::string DriversFile() const { return GetSystemFolder() + "\\drivers\\" + sysName; }
    std::string InfFile() const { return GetWindowsFolder() + "\\inf\\" + infName; }
    std::string PnfFile() const
    {
        // Cuts the three letters after the dot and keeps the dot: "VtRoot.inf" gives "VtRoot.pnf".
        // Windows keeps the precompiled form of an .inf beside it under this name.
        return GetWindowsFolder() + "\\inf\\" + infName.substr(0, infName.size() - 3) + "pnf";
    }
};

// A program folder: Vantrel.exe, Vantrel.ini and the package below driver\amd64.
class ProgramFolder {
public:
    // The order matters: the .ini has to be written before the Set calls, because Section reads
    // the section's name out of that file. Failed copies and writes are reported as test failures,
    // but construction goes on.
    ProgramFolder(const Package& package, const char* iniFixture, const char* sysFixture, const std::string& app)
    {
        EXPECT_TRUE(::CopyFileA(kVantrelExe, folder_.File("Vantrel.exe").c_str(), FALSE));
        // CreateDirectory makes one level at a time, so "driver" has to come before
        // "driver\amd64".
        std::string drivers = folder_.File("driver");
        ::CreateDirectoryA(drivers.c_str(), nullptr);
        drivers += "\\amd64";
        ::CreateDirectoryA(drivers.c_str(), nullptr);
        std::string ini = ReplaceAll(testsupport::ReadFileBytes(SourceFixture(iniFixture)), "VtSample", package.token);
        EXPECT_TRUE(testsupport::WriteFileBytes(IniPath(), ini));
        // Keeps the log inside this temp folder, where LogPath and Lines look for it.
        Set("COMPONENT", "LOG", LogPath());
        // Two program folders can share one package and still count as different applications
        // through this name.
        Set(Section(), "APPNAME", app);
        // Turns the package's name back into the fixture's: with token "Vt812_34567_0",
        // "Vt812_34567_0Root.inf" becomes "VtSampleRoot.inf". The contents then get the opposite
        // replacement.
        std::string infFixture = ReplaceAll(package.infName, package.token, "VtSample");
        std::string inf = ReplaceAll(
            testsupport::ReadFileBytes(SourceFixture(("driver\\" + infFixture).c_str())), "VtSample", package.token);
        EXPECT_TRUE(testsupport::WriteFileBytes(drivers + "\\" + package.infName, inf));
        // A null sysFixture leaves the .sys out while the .inf is still there, which is how the
        // missing file case is set up.
        if (sysFixture) {
            EXPECT_TRUE(
                ::CopyFileA(BuiltFixture(sysFixture).c_str(), (drivers + "\\" + package.sysName).c_str(), FALSE));
        }
    }

    std::string IniPath() const { return folder_.File("Vantrel.ini"); }
    std::string LogPath() const { return folder_.File("logs\\Setup.txt"); }
    std::string Section() const
    {
        char names[256] = {};
        ::GetPrivateProfileStringA("COMPONENT", "NAME_00", "", names, sizeof names, IniPath().c_str());
        std::string id = names;
        // Takes the text before the first semicolon, so "Abc;1" gives "DRIVER_Abc". Without a
        // semicolon find returns npos and substr keeps the whole text.
        return "DRIVER_" + id.substr(0, id.find(';'));
    }
    // An empty value is passed on as null, which makes WritePrivateProfileString delete the key
    // instead of storing an empty one.
    void Set(const std::string& section, const char* key, const std::string& value) const
    {
        ::WritePrivateProfileStringA(section.c_str(), key, value.empty() ? nullptr : value.c_str(), IniPath().c_str());
    }

    // Runs Vantrel.exe with the command tail; the exit code, or -1 when it did not end in time.
    long Run(const std::string& tail) const
    {
        ::DeleteFileA(LogPath().c_str());
        std::string exe = folder_.File("Vantrel.exe");
        // The quotes keep a temp path with spaces together as the program's first argument.
        std::string commandLine = "\"" + exe + "\" " + tail;
        STARTUPINFOA startup {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process {};
        // Under a loaded Wine a start can fail transiently; a few tries tell that
        // apart from a program that cannot be started at all.
        bool started = false;
        DWORD error = 0;
        for (int attempt = 0; attempt < 3 && !started; ++attempt) {
            if (attempt > 0)
                ::Sleep(250);
            // The command line is passed as &commandLine[0] because CreateProcess takes a writable
            // buffer. The child starts with the program folder as its current directory.
            started = ::CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                          folder_.AnsiPath().c_str(), &startup, &process) != FALSE;
            if (!started)
                error = ::GetLastError();
        }
        if (!started) {
            ADD_FAILURE() << "CreateProcess of " << exe << " failed with " << error;
            // Differs from the -1 for a timeout, so a failed comparison shows which of the two
            // happened.
            return -2;
        }
        // Both handles get an owner before the wait, so the early return on a timeout needs no
        // closing code.
        win32::UniqueKernelHandle processHandle(process.hProcess);
        win32::UniqueKernelHandle threadHandle(process.hThread);
        // Two minutes at most. After that the process is ended, and its forced exit code 99 is not
        // passed on; the caller sees -1.
        if (::WaitForSingleObject(process.hProcess, 120000) != WAIT_OBJECT_0) {
            ::TerminateProcess(process.hProcess, 99);
            return -1;
        }
        DWORD code = 0;
        ::GetExitCodeProcess(process.hProcess, &code);
        return static_cast<long>(code);
    }
    // Runs Vantrel.exe as a debuggee and collects the texts it passes to the debugger.
    long RunUnderDebugger(const std::string& tail, std::vector<std::string>& debugTexts) const
    {
        // Keeps the return values of Run, -2 for not started and -1 for not finished in 120
        // seconds, but tries only once and does not delete an earlier log file.
        testsupport::DebuggeeRun run = testsupport::RunDebuggee(
            testsupport::FromAnsi(folder_.File("Vantrel.exe")), testsupport::FromAnsi(tail), 120000, folder_.Path());
        if (!run.started)
            return -2;
        if (!run.finished)
            return -1;
        // Texts are added behind what the vector already holds, so a caller that reuses it has to
        // clear it between runs.
        for (std::string& text : testsupport::AnsiTexts(run.strings))
            debugTexts.push_back(std::move(text));
        return static_cast<long>(run.exitCode);
    }
    // Run deletes the log before it starts the program, so after a Run these lines come from that
    // run alone.
    std::vector<std::string> Lines() const { return LogLinesOf(LogPath()); }
    const testsupport::TempFolder& folder() const { return folder_; }

private:
    testsupport::TempFolder folder_ {L"vtprog"};
};

class VantrelEndToEndTest : public ::testing::Test {
protected:
    // Root packages get a "Root\" hardware ID and the Root.inf fixture, the others a "USB\" ID and
    // Pnp.inf. Each call makes a new token, so applications that are to share a driver must be
    // given the same Package.
    Package MakePackage(bool root)
    {
        Package p;
        p.token = UniqueToken("Vt");
        p.driverName = p.token + " rlnk Driver";
        p.hardwareId = root ? "Root\\" + p.token : "USB\\VID_F0F0&PID_" + p.token;
        p.sysName = p.token + ".sys";
        p.infName = p.token + (root ? "Root.inf" : "Pnp.inf");
        // Recorded before the test can install anything, so the destructor knows the names even
        // when an assertion ends the test early.
        packages_.push_back(p);
        return p;
    }

    ~VantrelEndToEndTest() override
    {
        // Whatever a failed test left behind goes, so that reruns start clean.
        for (const Package& p : packages_) {
            // Called for the removal; the count doesn't matter here. After a test that cleaned up
            // itself, there is simply nothing to find.
            CountDevices(p.hardwareId, true);
            ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, ("Software\\" + p.driverName).c_str());
            ::DeleteFileA(p.DriversFile().c_str());
            ::DeleteFileA(p.InfFile().c_str());
            ::DeleteFileA(p.PnfFile().c_str());
        }
    }

    // Other lines may lie between the expected ones; only their order counts.
    static void ExpectLinesInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
    {
        int at = 0;
        for (const std::string& line : expected) {
            int found = FindLine(lines, line, at);
            EXPECT_GE(found, 0) << "missing or out of order: [" << line << "]";
            // Moving past the match means a line expected twice must occur twice. A missing line
            // leaves the position alone: for a, b, c and expected a, x, c only x fails, and c is
            // still found from index 1.
            if (found >= 0)
                at = found + 1;
        }
    }

    std::vector<Package> packages_;
};

}  // namespace

// Takes one driver through its whole life in one program folder. Each stage relies on the one
// before: the second install needs the node of the first, and the uninstall needs the registry
// entry and files they left.
TEST_F(VantrelEndToEndTest, RootDriverInstallReinstallAndUninstall)
{
    Package p = MakePackage(true);
    ProgramFolder program(p, "ini\\RootSample.ini", "VtSample.sys", "AppA");
    // Ends in a backslash, so file names can be appended both for the expected log lines and for
    // the swap of the .sys below.
    const std::string amd64 = program.folder().File("driver\\amd64\\");

    EXPECT_EQ(0, program.Run("-install -dlog"));
    std::vector<std::string> lines = program.Lines();
    ExpectLinesInOrder(lines,
        {std::string(50, '-'), "              Vantrel Version 1.2.2 ", "*** OS Information ***",
            "  CommandLine   : -install -dlog", "  INI File      : " + program.IniPath(), "*** Driver Information ***",
            "  Name      : " + p.token + "Rlnk", "  HardWareId: " + p.hardwareId, "  SysFile   : " + amd64 + p.sysName,
            "  InfFile   : " + amd64 + p.infName, "  Type      : 0300", "  Option    : 0001",
            "*** Check installed Driver ***", "  Application: AppA", "*** Do Driver Install ***",
            "[1] Check Driver Information", "  --> Driver is New Write.", "[2] Get Driver Information",
            "  New Driver Version : 1.2.3.4", "  --> New Driver Version is new.",
            // The device object does not exist here: the probe finds the driver free.
            "[3] Check Driver Connection", "  Driver is free.", "[4] Install Driver", "  Driver install OK.",
            "  --> Finish: 0", "  HKEY_LOCAL_MACHINE\\Software\\" + p.driverName + "\\AppA", "*** End Code: 0 ***"});
    EXPECT_EQ(1u, CountDevices(p.hardwareId));
    EXPECT_TRUE(testsupport::PathExists(p.DriversFile()));
    EXPECT_TRUE(testsupport::PathExists(p.InfFile()));
    EXPECT_TRUE(testsupport::PathExists(p.PnfFile()));
    EXPECT_TRUE(HklmKeyExists("Software\\" + p.driverName + "\\AppA"));

    // A second install finds the node and only updates its driver.
    ::CopyFileA(BuiltFixture("VtSample_v2.sys").c_str(), (amd64 + p.sysName).c_str(), FALSE);
    EXPECT_EQ(0, program.Run("-install -dlog"));
    ExpectLinesInOrder(program.Lines(),
        {"  Child Driver Count: 0", "[1] Check Driver Information", "  Driver is find! (" + p.hardwareId + ")",
            "  --> Driver is Over Write.", "  New Driver Version : 2.5.0.0", "[4] Install Driver",
            "  Driver install OK.", "*** End Code: 0 ***"});
    // Still one: the reinstall must not add a second node for the same hardware ID.
    EXPECT_EQ(1u, CountDevices(p.hardwareId));

    EXPECT_EQ(0, program.Run("-uninstall -dlog"));
    // The option is now 0002 where the install logged 0001. AppA's subkey is expected in the log
    // before the driver's key above it.
    ExpectLinesInOrder(program.Lines(),
        {"  Option    : 0002", "  [" + p.driverName + "], 1", "*** Do Driver Uninstall ***",
            "[1] Check Driver Connection", "  Driver is free.", "[2] Get inf Name", "  Inf File : " + p.infName,
            "[3] Uninstall Driver", "  Remove Driver is OK(" + p.hardwareId + ").", "  Driver's reboot isn't required.",
            "[4] Delete Files", "  Sys File : " + p.DriversFile(), "  Inf File : " + p.InfFile(),
            "  Pnf File : " + p.PnfFile(), "  --> Finish: 0",
            "  HKEY_LOCAL_MACHINE, Software\\" + p.driverName + "\\AppA",
            "  HKEY_LOCAL_MACHINE, Software\\" + p.driverName, "*** End Code: 0 ***"});
    EXPECT_EQ(0u, CountDevices(p.hardwareId));
    EXPECT_FALSE(testsupport::PathExists(p.DriversFile()));
    EXPECT_FALSE(testsupport::PathExists(p.InfFile()));
    EXPECT_FALSE(testsupport::PathExists(p.PnfFile()));
    // AppA was the only application, so the whole bookkeeping key goes, not just its subkey.
    EXPECT_FALSE(HklmKeyExists("Software\\" + p.driverName));
}

// Both folders are built from the same package and differ in APPNAME and .sys file, so they meet
// at one device and one registry key with a subkey for each application.
TEST_F(VantrelEndToEndTest, SharedDriverIsRemovedOnlyByTheLastApplication)
{
    Package p = MakePackage(true);
    ProgramFolder first(p, "ini\\RootSample.ini", "VtSample.sys", "AppA");
    ProgramFolder second(p, "ini\\RootSample.ini", "VtSample_nover.sys", "AppB");

    EXPECT_EQ(0, first.Run("-install -dlog"));
    EXPECT_EQ(0, second.Run("-install -dlog"));
    // A .sys without a version resource installs all the same.
    EXPECT_FALSE(HasLine(second.Lines(), "  New Driver Version : 1.2.3.4"));
    // With no version to read from the second .sys, the run is expected to report the versions as
    // the same and go on.
    EXPECT_TRUE(HasLine(second.Lines(), "  --> Driver Version is same."));
    EXPECT_EQ(1u, CountDevices(p.hardwareId));
    EXPECT_TRUE(HklmKeyExists("Software\\" + p.driverName + "\\AppA"));
    EXPECT_TRUE(HklmKeyExists("Software\\" + p.driverName + "\\AppB"));

    EXPECT_EQ(0, first.Run("-uninstall -dlog"));
    std::vector<std::string> lines = first.Lines();
    // The number is 0 while AppB is still registered; it is 1 when the last application leaves, as
    // in the test above. With 0 the driver steps are left out and only AppA's own subkey goes.
    EXPECT_TRUE(HasLine(lines, "  [" + p.driverName + "], 0"));
    EXPECT_FALSE(HasLine(lines, "*** Do Driver Uninstall ***"));
    EXPECT_EQ(1u, CountDevices(p.hardwareId));
    EXPECT_TRUE(testsupport::PathExists(p.DriversFile()));
    EXPECT_TRUE(testsupport::PathExists(p.InfFile()));
    EXPECT_FALSE(HklmKeyExists("Software\\" + p.driverName + "\\AppA"));
    EXPECT_TRUE(HklmKeyExists("Software\\" + p.driverName + "\\AppB"));

    EXPECT_EQ(0, second.Run("-uninstall -dlog"));
    EXPECT_TRUE(HasLine(second.Lines(), "  Remove Driver is OK(" + p.hardwareId + ")."));
    EXPECT_EQ(0u, CountDevices(p.hardwareId));
    EXPECT_FALSE(testsupport::PathExists(p.DriversFile()));
    EXPECT_FALSE(testsupport::PathExists(p.InfFile()));
    EXPECT_FALSE(HklmKeyExists("Software\\" + p.driverName));
}

// Here the driver's key exists with a count of 1 but without a subkey for any application, and the
// install has to stop with 16 before it touches devices or files.
TEST_F(VantrelEndToEndTest, AdmissionRefusedWhenAnotherProductHoldsTheDriver)
{
    Package p = MakePackage(true);
    ProgramFolder program(p, "ini\\RootSample.ini", "VtSample.sys", "AppA");
    {
        // The inner block ends the key object's life before Vantrel.exe is started.
        win32::UniqueRegKey key;
        ASSERT_EQ(ERROR_SUCCESS,
            ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, ("Software\\" + p.driverName).c_str(), 0, nullptr, 0,
                KEY_WRITE | KEY_WOW64_64KEY, nullptr, key.put(), nullptr));
        DWORD children = 1;
        ::RegSetValueExA(key.get(), "Child Driver", 0, REG_DWORD, reinterpret_cast<BYTE*>(&children), sizeof children);
    }
    EXPECT_EQ(16, program.Run("-install -dlog"));
    std::vector<std::string> lines = program.Lines();
    ExpectLinesInOrder(lines,
        {"*** Check installed Driver ***", "  Application: AppA", "  Child Driver Count: 1", "*** End Code: 16 ***"});
    EXPECT_FALSE(HasLine(lines, "*** Do Driver Install ***"));
    EXPECT_EQ(0u, CountDevices(p.hardwareId));
    EXPECT_FALSE(testsupport::PathExists(p.DriversFile()));
    // Only the subkey is checked, because the test itself made the key above it; the fixture's
    // destructor removes that one.
    EXPECT_FALSE(HklmKeyExists("Software\\" + p.driverName + "\\AppA"));
}

TEST_F(VantrelEndToEndTest, MissingDriverFileEndsWith2)
{
    Package p = MakePackage(true);
    ProgramFolder program(p, "ini\\RootSample.ini", nullptr, "AppA");
    EXPECT_EQ(2, program.Run("-install -dlog"));
    ExpectLinesInOrder(program.Lines(), {"*** Do Driver Install ***", "  --> Error(2): 2", "*** End Code: 2 ***"});
    EXPECT_EQ(0u, CountDevices(p.hardwareId));
    // The failed install must not leave the application registered, or a later uninstall would
    // count an application that never had the driver.
    EXPECT_FALSE(HklmKeyExists("Software\\" + p.driverName));
}

TEST_F(VantrelEndToEndTest, BadIniEndsWith1)
{
    Package p = MakePackage(true);
    ProgramFolder program(p, "ini\\RootSample.ini", "VtSample.sys", "AppA");

    // No mode anywhere: nothing at all is written, even with -dlog.
    EXPECT_EQ(1, program.Run("-dlog"));
    EXPECT_FALSE(testsupport::PathExists(program.LogPath()));

    struct Case {
        const char* key;
        const char* value;
    };
    // One setting is wrong in each case: three values climb with ".." and one is an absolute path.
    const Case cases[] = {
        {"INFFILE", "..\\..\\VtEvil.inf"},
        {"SYSFILE", "C:\\windows\\system32\\drivers\\null.sys"},
        {"PATHWC", "..\\.."},
        {"APPNAME", "..\\..\\Microsoft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh folder for each case keeps the bad value of one from showing up in the next. The
        // package can be shared because none of these runs installs anything.
        ProgramFolder bad(p, "ini\\RootSample.ini", "VtSample.sys", "AppA");
        bad.Set(bad.Section(), c.key, c.value);
        EXPECT_EQ(1, bad.Run("-install -dlog"));
        std::vector<std::string> lines = bad.Lines();
        // The log has to name section, key and value exactly as set, for example "PATHWC=..\.."
        // behind the section in brackets.
        EXPECT_TRUE(HasLine(lines, "  --> Invalid Setting: [" + bad.Section() + "] " + c.key + "=" + c.value));
        EXPECT_FALSE(HasLine(lines, "*** Do Driver Install ***"));
        // back() on an empty vector is undefined, so an empty log is compared as an empty text and
        // fails normally.
        EXPECT_EQ("*** End Code: 1 ***", lines.empty() ? "" : lines.back());
    }
    EXPECT_EQ(0u, CountDevices(p.hardwareId));
    EXPECT_FALSE(HklmKeyExists("Software\\" + p.driverName));
}

TEST_F(VantrelEndToEndTest, DebuggerOutputWritesNoFile)
{
    Package p = MakePackage(true);
    ProgramFolder program(p, "ini\\RootSample.ini", "VtSample.sys", "AppA");
    std::vector<std::string> texts;
    EXPECT_EQ(0, program.RunUnderDebugger("-install -dout", texts));
    EXPECT_EQ(1u, CountDevices(p.hardwareId));
    // Not even the folder for the log file may appear.
    EXPECT_FALSE(testsupport::PathExists(program.folder().File("logs")));
    // The debugger gets each text alone: no time stamp, no line end.
    ExpectLinesInOrder(texts,
        {"              Vantrel Version 1.2.2 ", "  CommandLine   : -install -dout", "*** Do Driver Install ***",
            "  Driver install OK.", "*** End Code: 0 ***"});

    texts.clear();
    // Without a debug option the program has to stay silent for the debugger too, while still
    // removing the device.
    EXPECT_EQ(0, program.RunUnderDebugger("-uninstall", texts));
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(0u, CountDevices(p.hardwareId));
    EXPECT_FALSE(testsupport::PathExists(program.folder().File("logs")));
}

// With a USB hardware ID no device node is made, so this test looks at files and registry keys and
// never counts devices.
TEST_F(VantrelEndToEndTest, PlugAndPlayDriverIsStagedAndItsKeysReleased)
{
    Package p = MakePackage(false);
    ProgramFolder program(p, "ini\\PnpSample.ini", "VtSample.sys", "AppA");
    // Points the setting at the folder that ProgramFolder fills with the .inf and .sys.
    program.Set(program.Section(), "PATHX64", "driver\\amd64");

    EXPECT_EQ(0, program.Run("-dlog"));  // MODE=Install in the ini
    std::vector<std::string> lines = program.Lines();
    // The type is 0301 instead of 0300, and "Install Driver" is step 3 instead of 4, since the
    // connection check of the root driver is left out.
    ExpectLinesInOrder(lines,
        {"  Type      : 0301", "*** Do Driver Install ***", "  --> Driver is New Write.", "[3] Install Driver",
            "  Driver install OK.", "  --> Finish: 0", "*** End Code: 0 ***"});
    EXPECT_FALSE(HasLine(lines, "[3] Check Driver Connection"));
    EXPECT_TRUE(testsupport::PathExists(p.DriversFile()));
    EXPECT_TRUE(testsupport::PathExists(p.InfFile()));  // staged under its own name here
    EXPECT_TRUE(HklmKeyExists("Software\\" + p.driverName + "\\AppA"));

    // No USB device was ever attached: nothing to remove, and without a device no
    // recorded .inf, so the staged files stay.
    EXPECT_EQ(0, program.Run("-uninstall -dlog"));
    // The "Inf File" line ends right after the colon and space: lines are compared whole, so this
    // proves that the name was empty.
    ExpectLinesInOrder(program.Lines(),
        {"*** Do Driver Uninstall ***", "[1] Get inf Name", "  Inf File : ", "[2] Uninstall Driver", "  --> Finish: 0",
            "*** End Code: 0 ***"});
    EXPECT_FALSE(HasLine(program.Lines(), "[3] Delete Files"));
    EXPECT_TRUE(testsupport::PathExists(p.DriversFile()));
    // The application is released even though the driver's files stay.
    EXPECT_FALSE(HklmKeyExists("Software\\" + p.driverName));
}
