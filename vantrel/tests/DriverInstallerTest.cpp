/*
 * Runs DriverInstaller against a fake device API and judges it by the end code, the fake's journal
 * of calls and the log lines. A test sets up devices, files and faults in api_, builds a request
 * with Root or Pnp and passes it to Install or Uninstall, which write endCode_. The fake keeps its
 * devices and faults until they are changed, so tests with several scenarios assign a new one or
 * build on what the earlier run left. The returned bool and the end code are separate results:
 * true can come with a code other than 0.
 */
#include "vantrel/DriverInstaller.h"
#include "vantrel/tests/FakeDeviceInstallApi.h"
#include "vantrel/tests/TestSupport.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel_test;

namespace {

const char kSys[] = "C:\\prog\\drv\\q.sys";
const char kInf[] = "C:\\prog\\drv\\q.inf";
const char kRootId[] = "ROOT\\QSAMPLE";
const char kUsbId[] = "USB\\VID_F0F0&PID_0001";

class DriverInstallerTest : public ::testing::Test {
protected:
    // Both package files exist and the .sys has version 1.2.3.4. A test that assigns a new fake
    // loses all three and adds back what it needs.
    DriverInstallerTest()
    {
        api_.AddFile(kSys);
        api_.AddFile(kInf);
        api_.fileVersions[kSys] = "1.2.3.4";
    }

    // The name contains "rlnk", which makes a root request probe for a connected device first;
    // "SampleDev" in a later test is not probed.
    ComponentRequest Root(InstallerMode mode = kModeInstall)
    {
        ComponentRequest r;
        r.name = "QvrlnkDev";
        r.hardwareId = kRootId;
        r.sysPath = kSys;
        r.infPath = kInf;
        r.sysFileName = "q.sys";
        r.infFileName = "q.inf";
        r.type = kComponentRoot;
        r.mode = mode;
        return r;
    }
    // Same name and files as Root, so differences in a run come from the type and hardware ID
    // alone.
    ComponentRequest Pnp(InstallerMode mode = kModeInstall)
    {
        ComponentRequest r = Root(mode);
        r.hardwareId = kUsbId;
        r.type = kComponentPnp;
        return r;
    }
    // An installed device: registered, with a driver key naming its .inf and version.
    std::size_t Installed(const std::string& id, const std::string& enumerator, const std::string& inf,
        const std::string& version = "1.0.0.0")
    {
        std::size_t index = api_.AddDevice(id, enumerator);
        // The index in the key keeps two devices with the same ID from sharing one set of driver
        // values.
        std::string key = "{class}\\" + std::to_string(index);
        api_.devices[index].driverKey = key;
        api_.driverKeys[key]["InfPath"] = inf;
        api_.driverKeys[key]["DriverVersion"] = version;
        return index;
    }
    bool Install(const ComponentRequest& r)
    {
        DriverInstaller installer(api_);
        return installer.InstallComponent(r, endCode_);
    }
    bool Uninstall(const ComponentRequest& r)
    {
        DriverInstaller installer(api_);
        return installer.UninstallComponent(r, endCode_);
    }
    // The lines appear in this order (others may lie between them).
    void ExpectLinesInOrder(const std::vector<std::string>& expected)
    {
        std::vector<std::string> lines = log_.Lines();
        // Each search starts behind the last hit. A missing line leaves the position as it was, so
        // the later lines are still checked.
        int at = 0;
        for (const std::string& line : expected) {
            int found = FindLine(lines, line, at);
            EXPECT_GE(found, 0) << "missing or out of order: [" << line << "]";
            if (found >= 0)
                at = found + 1;
        }
    }
    // Compares the whole journal: an extra call or a changed order fails as much as a missing one.
    void ExpectJournal(const std::vector<std::string>& expected) { EXPECT_EQ(expected, api_.journal); }

    LogCapture log_;
    FakeDeviceInstallApi api_;
    // None of the tests expects this value, so a run that never writes the end code shows up.
    DWORD endCode_ = 0xDEAD;
};

}  // namespace

TEST_F(DriverInstallerTest, RootInstallCreatesTheNodeAndInstallsTheDriver)
{
    EXPECT_TRUE(Install(Root()));
    EXPECT_EQ(0u, endCode_);
    // The hardware ID is written before the node is registered, since the update that follows
    // finds the device by that ID. Bind comes before the node is created, so a failed bind is
    // noticed while there is nothing to undo.
    ExpectJournal({"Probe QvrlnkDev", "Bind", std::string("GetInfClass ") + kInf, "CreateDeviceInfo VantrelSample",
        std::string("SetHardwareId ") + kRootId, std::string("Register ") + kRootId,
        std::string("Update ") + kRootId + " " + kInf, "Unbind"});
    EXPECT_EQ(1u, api_.LiveDevices(kRootId));
    EXPECT_EQ(0u, api_.OpenSets());
    ExpectLinesInOrder(
        {"*** Do Driver Install ***", "  System Folder : C:\\windows\\system32", "  Windows Folder : C:\\windows",
            "[1] Check Driver Information", "  --> Driver is New Write.", "[2] Get Driver Information",
            "  New Driver Version : 1.2.3.4", "  --> New Driver Version is new.", "[3] Check Driver Connection",
            "  Driver is free.", "[4] Install Driver", "  Driver install OK.", "  --> Finish: 0"});
}

TEST_F(DriverInstallerTest, RootInstallOverAnExistingNodeOnlyUpdatesIt)
{
    std::size_t index = Installed(kRootId, "ROOT", "oem3.inf", "2.0.0.0");
    api_.devices[index].present = false;  // attached or not, the node is found
    EXPECT_TRUE(Install(Root()));
    EXPECT_EQ(0u, endCode_);
    // No GetInfClass, CreateDeviceInfo or Register: creating another node would give a duplicate
    // device with the same ID.
    ExpectJournal({"Probe QvrlnkDev", "Bind", std::string("Update ") + kRootId + " " + kInf, "Unbind"});
    EXPECT_EQ(1u, api_.LiveDevices(kRootId));
    ExpectLinesInOrder({"[1] Check Driver Information", std::string("  Driver is find! (") + kRootId + ")",
        "  --> Driver is Over Write.", "  New Driver Version : 1.2.3.4", "  Registory Driver Version : 2.0.0.0",
        "  --> Installled Driver Version is new.", "[4] Install Driver", "  Driver install OK."});
}

TEST_F(DriverInstallerTest, RootInstallStepFailuresEndWith14AndLeaveNoNode)
{
    // arm sets one fault in the fake; line is the log text that tells which step failed, as the
    // end code is 14 for each.
    struct Case {
        const char* what;
        void (*arm)(FakeDeviceInstallApi&);
        std::string line;
    };
    // SetupAPI codes such as ERROR_DEVINST_ALREADY_EXISTS have the top bit set, so the cast to int
    // gives the negative number expected in the log. The update case has to stay last, because the
    // check behind the loop reads the journal it leaves.
    const Case cases[] = {
        {"inf class", [](FakeDeviceInstallApi& a) { a.infClassFails = true; }, "  [Get Inf Class] is failed(2)."},
        {"list", [](FakeDeviceInstallApi& a) { a.createListFails = true; }, "  [Create Inf List] is failed(8)."},
        {"create", [](FakeDeviceInstallApi& a) { a.createInfoFails = true; },
            "  [Create Device Info] is failed(" + std::to_string(static_cast<int>(ERROR_DEVINST_ALREADY_EXISTS)) +
                ")."},
        {"property", [](FakeDeviceInstallApi& a) { a.setPropertyFails = true; }, "  [Registry Property] is failed(5)."},
        {"register", [](FakeDeviceInstallApi& a) { a.registerFails = true; },
            "  [Class Installer] is failed(" + std::to_string(static_cast<int>(ERROR_DI_DO_DEFAULT)) + ")."},
        {"update", [](FakeDeviceInstallApi& a) { a.updateFails = true; }, "  [Pnp] is failed(31)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fake drops the previous fault, journal and devices. The .sys gets no version here,
        // which counts as version 0.
        api_ = FakeDeviceInstallApi();
        api_.AddFile(kSys);
        api_.AddFile(kInf);
        c.arm(api_);
        LogCapture log;
        DriverInstaller installer(api_);
        EXPECT_FALSE(installer.InstallComponent(Root(), endCode_));
        EXPECT_EQ(14u, endCode_);
        std::vector<std::string> lines = log.Lines();
        EXPECT_TRUE(HasLine(lines, c.line));
        EXPECT_TRUE(HasLine(lines, "  --> Error(5): 14"));
        EXPECT_FALSE(HasLine(lines, "  Driver install OK."));
        EXPECT_EQ(0u, api_.LiveDevices(kRootId));
        EXPECT_EQ(0u, api_.OpenSets());
        EXPECT_TRUE(api_.Journaled("Unbind"));
    }
    // The update failing on a node just created removes that node again.
    EXPECT_TRUE(api_.Journaled(std::string("Remove ") + kRootId));
}

TEST_F(DriverInstallerTest, RootUpdateOfAnExistingNodeThatFailsEndsWith14)
{
    Installed(kRootId, "ROOT", "oem3.inf");
    api_.updateFails = true;
    EXPECT_FALSE(Install(Root()));
    EXPECT_EQ(14u, endCode_);
    ExpectLinesInOrder({"[4] Install Driver", "  [Pnp] is failed(31).", "  --> Error(5): 14"});
    EXPECT_EQ(1u, api_.LiveDevices(kRootId));  // an existing node is never removed by an install

    // With the update working again, only the failed bind can cause the 14.
    api_.updateFails = false;
    api_.bindFails = true;
    EXPECT_FALSE(Install(Root()));
    EXPECT_EQ(14u, endCode_);
}

TEST_F(DriverInstallerTest, RestartRequestsEndWith10)
{
    api_.updateAsksReboot = TRUE;
    // A needed restart is still a success: true with end code 10 in place of 0.
    EXPECT_TRUE(Install(Root()));
    EXPECT_EQ(10u, endCode_);
    ExpectLinesInOrder({"  Driver's reboot is required.", "  Driver install OK.", "  --> Finish: 10"});

    EXPECT_TRUE(Install(Pnp()));
    EXPECT_EQ(10u, endCode_);
}

TEST_F(DriverInstallerTest, ConnectedDeviceIsLeftAlone)
{
    api_.connected = true;
    // An install that finds the device connected returns true with code 11, while the uninstall
    // below returns false with the same code.
    EXPECT_TRUE(Install(Root()));
    EXPECT_EQ(11u, endCode_);
    ExpectLinesInOrder({"[3] Check Driver Connection", "  Driver is connected.", "  --> Error(4): 11"});
    // The install stops at the probe, before the update function is bound.
    EXPECT_FALSE(api_.Journaled("Bind"));

    Installed(kRootId, "ROOT", "oem3.inf");
    EXPECT_FALSE(Uninstall(Root(kModeUninstall)));
    EXPECT_EQ(11u, endCode_);
    ExpectLinesInOrder({"[1] Check Driver Connection", "  Driver is connected.", "  --> Error(2): 11"});
    EXPECT_EQ(1u, api_.LiveDevices(kRootId));
}

TEST_F(DriverInstallerTest, ProbeOnlyForRootNamesWithRlnkAndOnlyForPlainNames)
{
    ComponentRequest other = Root();
    other.name = "SampleDev";
    // A probe would now find a connected device and end with 11, so the 0 below shows that
    // "SampleDev" was not probed.
    api_.connected = true;
    EXPECT_TRUE(Install(other));
    EXPECT_EQ(0u, endCode_);
    EXPECT_FALSE(api_.Journaled("Probe SampleDev"));

    ComponentRequest pnp = Pnp();
    // The update fails with ERROR_NO_SUCH_DEVINST, as it does when no matching device is there;
    // for a PnP install that is no failure.
    api_.updateFails = true;
    api_.updateError = ERROR_NO_SUCH_DEVINST;
    EXPECT_TRUE(Install(pnp));
    EXPECT_FALSE(api_.Journaled("Probe QvrlnkDev"));

    // Each name contains "Rlnk" and would be probed if it were accepted. The backslash, colon and
    // forward slash are the characters that IsPlainDeviceName refuses.
    for (const char* name : {"..\\QvRlnk", "C:Rlnk", "GLOBALROOT/Rlnk"}) {
        SCOPED_TRACE(name);
        ComponentRequest bad = Root();
        bad.name = name;
        api_.journal.clear();
        EXPECT_FALSE(Install(bad));
        EXPECT_EQ(1u, endCode_);
        bad.mode = kModeUninstall;
        EXPECT_FALSE(Uninstall(bad));
        EXPECT_EQ(1u, endCode_);
        // Refused before any probe, device or file is touched.
        EXPECT_TRUE(api_.journal.empty());
    }
}

TEST_F(DriverInstallerTest, EarlyEndCodes)
{
    // An install needs the .inf path; the uninstall below needs the .sys file name.
    ComponentRequest noInf = Root();
    noInf.infPath.clear();
    EXPECT_FALSE(Install(noInf));
    EXPECT_EQ(1u, endCode_);
    ComponentRequest noSys = Root(kModeUninstall);
    noSys.sysFileName.clear();
    EXPECT_FALSE(Uninstall(noSys));
    EXPECT_EQ(1u, endCode_);
    ComponentRequest otherType = Root();
    // Neither root nor PnP. The result is again 1, but reached after log lines were written.
    otherType.type = 0x302;
    EXPECT_FALSE(Install(otherType));
    EXPECT_EQ(1u, endCode_);
    EXPECT_TRUE(log_.Lines().size() > 0);  // the type is only known late: the steps ran until then

    // An unsupported system gives true with code 3, for install and uninstall alike.
    api_.os = kOsNt4;
    EXPECT_TRUE(Install(Root()));
    EXPECT_EQ(3u, endCode_);
    EXPECT_TRUE(HasLine(log_.Lines(), "  --> Error(1): 3"));
    EXPECT_TRUE(Uninstall(Root(kModeUninstall)));
    EXPECT_EQ(3u, endCode_);
    api_.os = kOsUnknown;
    EXPECT_TRUE(Install(Root()));
    EXPECT_EQ(3u, endCode_);
    api_.os = kOsWin2000;

    // Only the .sys comes back, so the missing .inf is what gives code 2.
    api_.files.clear();
    api_.AddFile(kSys);
    EXPECT_FALSE(Install(Root()));
    EXPECT_EQ(2u, endCode_);
    EXPECT_TRUE(HasLine(log_.Lines(), "  --> Error(2): 2"));
}

TEST_F(DriverInstallerTest, VersionQueryFailureEndsWith6)
{
    Installed(kRootId, "ROOT", "oem3.inf");
    api_.classDevsCallsBeforeFailure = 1;  // the device is found, then the list fails
    EXPECT_FALSE(Install(Root()));
    EXPECT_EQ(6u, endCode_);
    ExpectLinesInOrder({"  --> Driver is Over Write.", "[2] Get Driver Information", "  --> Error(3): 6"});

    // A .sys without a version block is version 0, not a failure.
    api_.classDevsCallsBeforeFailure = -1;
    api_.fileVersions.clear();
    EXPECT_TRUE(Install(Root()));
    EXPECT_EQ(0u, endCode_);
}

TEST_F(DriverInstallerTest, CheckOnlyModes)
{
    // No device yet gives 12; once one is registered the same request gives 13. Both are answers
    // and not failures, so the result is true.
    EXPECT_TRUE(Install(Root(kModeInstalledCheckOnly)));
    EXPECT_EQ(12u, endCode_);
    Installed(kRootId, "ROOT", "oem3.inf", "1.2.3.0");
    EXPECT_TRUE(Install(Root(kModeInstalledCheckOnly)));
    EXPECT_EQ(13u, endCode_);
    EXPECT_TRUE(HasLine(log_.Lines(), "  --> Installed Check Only: 13"));

    struct Case {
        const char* offered;
        DWORD code;
        const char* line;
    };
    const Case cases[] = {
        {"1.2.4.0", 7, "  --> New Driver Version is new."},
        {"1.2.3.9", 8, "  --> Driver Version is same."},
        {"1.1.9.0", 9, "  --> Installled Driver Version is new."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered);
        LogCapture log;
        api_.fileVersions[kSys] = c.offered;
        EXPECT_TRUE(Install(Root(kModeVersionCheckOnly)));
        EXPECT_EQ(c.code, endCode_);
        std::vector<std::string> lines = log.Lines();
        EXPECT_TRUE(HasLine(lines, c.line));
        EXPECT_TRUE(HasLine(lines, "  --> Version Check Only: " + std::to_string(c.code)));
    }
    EXPECT_FALSE(api_.Journaled("Bind"));
}

TEST_F(DriverInstallerTest, PnpInstallStagesThePackage)
{
    api_.updateFails = true;
    api_.updateError = ERROR_NO_SUCH_DEVINST;
    EXPECT_TRUE(Install(Pnp()));
    EXPECT_EQ(0u, endCode_);
    // The driver file is copied and the .inf staged before the update is tried. With the package
    // staged, a device plugged in later can find its driver, so this failed update still ends with
    // 0. There is no Probe entry although the name contains "rlnk".
    ExpectJournal({std::string("CopyFile ") + kSys + " C:\\windows\\system32\\drivers\\q.sys",
        std::string("CopyOemInf ") + kInf + " C:\\windows\\system32\\drivers", "Bind",
        "FAILED Update " + std::string(kUsbId), "Unbind"});
    ExpectLinesInOrder(
        {"[3] Install Driver", "  [Pnp] is fault(" + std::to_string(static_cast<int>(ERROR_NO_SUCH_DEVINST)) + ").",
            "  Driver install OK.", "  --> Finish: 0"});
    EXPECT_TRUE(api_.HasFile("C:\\windows\\system32\\drivers\\q.sys"));
}

TEST_F(DriverInstallerTest, PnpInstallFailuresEndWith14)
{
    struct Case {
        const char* what;
        void (*arm)(FakeDeviceInstallApi&);
        const char* line;
    };
    // The update error here is not ERROR_NO_SUCH_DEVINST, so it does end with 14. A null line
    // means that the case has no log text of its own to check.
    const Case cases[] = {
        {"update", [](FakeDeviceInstallApi& a) { a.updateFails = true; }, "  [Pnp] is fault(31)."},
        {"oem inf", [](FakeDeviceInstallApi& a) { a.copyOemInfFails = true; }, "  Copy OemInfo is fault(2)."},
        {"copy", [](FakeDeviceInstallApi& a) { a.copyFileFails = true; }, nullptr},
        {"bind", [](FakeDeviceInstallApi& a) { a.bindFails = true; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        api_ = FakeDeviceInstallApi();
        api_.AddFile(kSys);
        api_.AddFile(kInf);
        c.arm(api_);
        LogCapture log;
        DriverInstaller installer(api_);
        EXPECT_FALSE(installer.InstallComponent(Pnp(), endCode_));
        EXPECT_EQ(14u, endCode_);
        std::vector<std::string> lines = log.Lines();
        if (c.line) {
            EXPECT_TRUE(HasLine(lines, c.line));
        }
        EXPECT_TRUE(HasLine(lines, "  --> Error(6): 14"));
        EXPECT_FALSE(HasLine(lines, "  Driver install OK."));
    }
}

TEST_F(DriverInstallerTest, RootUninstallRemovesTheNodeThenTheFiles)
{
    // "oem12.inf" is a staged name, so the file counts as owned by the package and may be deleted.
    Installed(kRootId, "ROOT", "oem12.inf");
    api_.AddFile("C:\\windows\\system32\\drivers\\q.sys");
    EXPECT_TRUE(Uninstall(Root(kModeUninstall)));
    EXPECT_EQ(0u, endCode_);
    // The node is removed before its files. The .pnf is the precompiled form Windows keeps beside
    // the .inf, and its name follows from it: oem12.inf gives oem12.pnf.
    ExpectJournal({"Probe QvrlnkDev", std::string("Remove ") + kRootId, "Delete C:\\windows\\system32\\drivers\\q.sys",
        "Delete C:\\windows\\inf\\oem12.inf", "Delete C:\\windows\\inf\\oem12.pnf"});
    ExpectLinesInOrder({"*** Do Driver Uninstall ***", "[1] Check Driver Connection", "  Driver is free.",
        "[2] Get inf Name", "  Inf File : oem12.inf", "[3] Uninstall Driver",
        std::string("  Remove Driver is OK(") + kRootId + ").", "  Driver's reboot isn't required.", "[4] Delete Files",
        "  Sys File : C:\\windows\\system32\\drivers\\q.sys", "  Inf File : C:\\windows\\inf\\oem12.inf",
        "  Pnf File : C:\\windows\\inf\\oem12.pnf", "  --> Finish: 0"});
    EXPECT_EQ(0u, api_.LiveDevices(kRootId));
    EXPECT_EQ(0u, api_.OpenSets());
}

TEST_F(DriverInstallerTest, PartialRemovalEndsWith15AndKeepsTheFiles)
{
    Installed(kRootId, "ROOT", "oem12.inf");
    // The second device refuses removal, so one of two goes and one stays.
    std::size_t stuck = Installed(kRootId, "ROOT", "oem12.inf");
    api_.devices[stuck].removeFails = true;
    EXPECT_FALSE(Uninstall(Root(kModeUninstall)));
    EXPECT_EQ(15u, endCode_);
    EXPECT_EQ(1u, api_.LiveDevices(kRootId));
    ExpectLinesInOrder({std::string("  Remove Driver is OK(") + kRootId + ").",
        std::string("  Remove Driver is fault(") + kRootId + ").", "  --> Error(3): 15"});
    // rfind with position 0 matches at the start only, so 0 means the entry begins with "Delete".
    // The files stay because the remaining device still needs them.
    for (const std::string& entry : api_.journal)
        EXPECT_NE(0u, entry.rfind("Delete", 0)) << entry;
}

TEST_F(DriverInstallerTest, RootRemovalRestartAndMissingInfPath)
{
    std::size_t index = Installed(kRootId, "ROOT", "oem12.inf");
    api_.devices[index].removeNeedsReboot = true;
    std::size_t detached = Installed(kRootId, "ROOT", "oem12.inf");
    api_.devices[detached].present = false;  // only attached root devices are removed
    EXPECT_TRUE(Uninstall(Root(kModeUninstall)));
    EXPECT_EQ(10u, endCode_);
    ExpectLinesInOrder({"  Driver's reboot is required.", "  --> Finish: 10"});
    EXPECT_EQ(1u, api_.LiveDevices(kRootId));

    FakeDeviceInstallApi fresh;
    api_ = fresh;
    api_.AddDevice(kRootId);  // a node without a driver key: no .inf to find
    EXPECT_TRUE(Uninstall(Root(kModeUninstall)));
    EXPECT_EQ(0u, endCode_);
    EXPECT_EQ(0u, api_.LiveDevices(kRootId));
    // Without an .inf name no file is deleted, not even the .sys.
    for (const std::string& entry : api_.journal)
        EXPECT_NE(0u, entry.rfind("Delete", 0)) << entry;
}

TEST_F(DriverInstallerTest, RemovalDeletesOnlyThePackagesOwnInf)
{
    struct Case {
        const char* infPath;
        bool keepsName;
        bool deleted;
    };
    // The same "q.inf" is owned where staging keeps names and foreign where it renames. "..\q.inf"
    // is refused before any comparison because it is no bare file name.
    const Case cases[] = {
        {"oem12.inf", false, true},
        {"q.inf", true, true},
        {"Q.INF", true, true},
        {"q.inf", false, false},
        {"machine.inf", true, false},
        {"..\\q.inf", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.infPath) + (c.keepsName ? " keeps" : ""));
        api_ = FakeDeviceInstallApi();
        api_.stagingKeepsName = c.keepsName;
        Installed(kRootId, "ROOT", c.infPath);
        EXPECT_TRUE(Uninstall(Root(kModeUninstall)));
        EXPECT_TRUE(api_.Journaled("Delete C:\\windows\\system32\\drivers\\q.sys"));
        EXPECT_EQ(c.deleted, api_.Journaled(std::string("Delete C:\\windows\\inf\\") + c.infPath));
        std::size_t deletes = 0;
        for (const std::string& entry : api_.journal)
            deletes += entry.rfind("Delete", 0) == 0;
        // Three deletes are the .sys, the .inf and the .pnf; with a foreign .inf only the .sys is
        // deleted.
        EXPECT_EQ(c.deleted ? 3u : 1u, deletes);
    }
    // A SYSFILE with a folder part never reaches outside the drivers folder.
    api_ = FakeDeviceInstallApi();
    Installed(kRootId, "ROOT", "oem12.inf");
    ComponentRequest r = Root(kModeUninstall);
    // Joined to the drivers folder this would name C:\windows\system32\hal.dll.
    r.sysFileName = "..\\hal.dll";
    EXPECT_TRUE(Uninstall(r));
    EXPECT_FALSE(api_.Journaled("Delete C:\\windows\\system32\\drivers\\..\\hal.dll"));
}

TEST_F(DriverInstallerTest, PnpUninstallRemovesUsbDevicesOnly)
{
    std::size_t usb = Installed(kUsbId, "USB", "oem12.inf");
    // The request's ID stands second, so a match further down the list is enough.
    api_.devices[usb].hardwareIds = {"USB\\VID_F0F0&PID_0001&REV_0100", kUsbId};
    api_.devices[usb].present = false;  // USB devices are removed attached or not
    // Same hardware ID, but the enumerator is not exactly "USB", so the device has to stay; the
    // next one makes two.
    Installed(kUsbId, "USBSTOR", "oem12.inf");
    Installed(kUsbId, "usb", "oem12.inf");  // the enumerator is compared with its case
    EXPECT_TRUE(Uninstall(Pnp(kModeUninstall)));
    EXPECT_EQ(0u, endCode_);
    EXPECT_EQ(2u, api_.LiveDevices(kUsbId));
    EXPECT_TRUE(api_.devices[usb].removed);
    ExpectLinesInOrder({"[1] Get inf Name", "  Inf File : oem12.inf", "[2] Uninstall Driver",
        std::string("  Found PID and VID : USB\\VID_F0F0&PID_0001&REV_0100, ") + kUsbId,
        std::string("  Deleted Driver is OK(") + kUsbId + ").",
        std::string("  Driver's reboot isn't required(") + kUsbId + ").", "[3] Delete Files", "  --> Finish: 0"});
    // PnP removal passes class install parameters; the exact journal of the root uninstall has no
    // such entry.
    EXPECT_TRUE(api_.Journaled("SetClassInstallParams"));
}

TEST_F(DriverInstallerTest, PnpUninstallFailureAndRestart)
{
    std::size_t a = Installed(kUsbId, "USB", "oem12.inf");
    api_.devices[a].removeNeedsReboot = true;
    EXPECT_TRUE(Uninstall(Pnp(kModeUninstall)));
    EXPECT_EQ(10u, endCode_);
    EXPECT_TRUE(HasLine(log_.Lines(), std::string("  Driver's reboot is required(") + kUsbId + ")."));

    api_ = FakeDeviceInstallApi();
    std::size_t b = Installed(kUsbId, "USB", "oem12.inf");
    api_.devices[b].removeFails = true;
    EXPECT_FALSE(Uninstall(Pnp(kModeUninstall)));
    EXPECT_EQ(15u, endCode_);
    ExpectLinesInOrder({std::string("  Deleted Driver is failed(") + kUsbId + ").", "  --> Error(4): 15"});
    for (const std::string& entry : api_.journal)
        EXPECT_NE(0u, entry.rfind("Delete", 0)) << entry;
}

TEST_F(DriverInstallerTest, HardwareIdListsLongerThanTheFirstBufferAreReadWhole)
{
    // Compatible IDs ahead of ours push the matching one far past the first read's buffer.
    std::size_t index = Installed(kUsbId, "USB", "oem12.inf", "3.0.0.0");
    std::vector<std::string> ids;
    // Twelve IDs of 36 characters and a null each put ours at byte 444 of the list. They run from
    // REV_0110 to REV_0121 and hold the request's ID only as their beginning.
    for (int i = 0; i < 12; ++i)
        ids.push_back("USB\\VID_F0F0&PID_0001&REV_01" + std::to_string(10 + i) + "&MI_00");
    ids.push_back(kUsbId);
    api_.devices[index].hardwareIds = ids;

    EXPECT_TRUE(Install(Pnp(kModeInstalledCheckOnly)));
    EXPECT_EQ(13u, endCode_);
    EXPECT_TRUE(Install(Pnp(kModeVersionCheckOnly)));
    EXPECT_EQ(9u, endCode_);
    EXPECT_TRUE(HasLine(log_.Lines(), "  Registory Driver Version : 3.0.0.0"));

    EXPECT_TRUE(Uninstall(Pnp(kModeUninstall)));
    EXPECT_EQ(0u, endCode_);
    EXPECT_TRUE(api_.devices[index].removed);
    EXPECT_TRUE(HasLine(log_.Lines(), "  Found PID and VID : " + ids[0] + ", " + kUsbId));
}

TEST_F(DriverInstallerTest, FoundPidAndVidNamesTheDevicesOwnFirstHardwareId)
{
    // The first text is the device's first hardware ID as the device spells it; only the
    // second is the ini's HARDWAREID that matched.
    const std::vector<std::vector<std::string>> idLists = {
        {"USB\\VID_F0F0&PID_0001&REV_0100", kUsbId},
        {"usb\\vid_f0f0&pid_0001"},
        {"USB\\VID_F0F0&PID_0001&REV_0100&MI_00", "USB\\Class_07", "usb\\VID_F0F0&pid_0001"},
        {kUsbId, "USB\\VID_F0F0&PID_0001&REV_0100"},
    };
    // The lists cover a match in second place, one that differs only in case, one in third place
    // and one in first place.
    for (const std::vector<std::string>& ids : idLists) {
        SCOPED_TRACE(ids[0]);
        api_ = FakeDeviceInstallApi();
        ::DeleteFileA(log_.Path().c_str());
        std::size_t index = Installed(kUsbId, "USB", "oem12.inf");
        api_.devices[index].hardwareIds = ids;

        EXPECT_TRUE(Uninstall(Pnp(kModeUninstall)));
        EXPECT_TRUE(api_.devices[index].removed);
        std::vector<std::string> found;
        for (const std::string& line : log_.Lines())
            if (line.rfind("  Found PID and VID : ", 0) == 0)
                found.push_back(line);
        // Comparing whole vectors also fails if the line is missing or appears twice.
        EXPECT_EQ(std::vector<std::string> {"  Found PID and VID : " + ids[0] + ", " + kUsbId}, found);
    }
}
