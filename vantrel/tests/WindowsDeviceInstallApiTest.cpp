/*
 * Exercises WindowsDeviceInstallApi and LoadSystemLibrary against the real system: files,
 * attributes, device names and loaded modules. Sample drivers from kFixtureBuildDir feed the
 * version queries, and one also serves as a DLL planted beside the test program. Results are
 * checked through plain Windows calls as well as the return values, so a call that only claims
 * success is noticed. Files made along the way belong to scoped objects.
 */
#include "vantrel/WindowsDeviceInstallApi.h"
#include "vantrel/SystemLibrary.h"
#include "vantrel/tests/TestSupport.h"
#include "vantrel/tests/VantrelTestPaths.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

using namespace vantrel;
using namespace vantrel_test;

namespace {

// A file the test put somewhere outside its temp folder, deleted however the test ends.
class PlantedFile {
public:
    explicit PlantedFile(std::string path) : path_(std::move(path)) {}
    ~PlantedFile() { ::DeleteFileA(path_.c_str()); }
    // A second owner of the same path would delete the file twice, so copying is off.
    PlantedFile(const PlantedFile&) = delete;
    PlantedFile& operator=(const PlantedFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

TEST(WindowsDeviceInstallApi, VersionStringsOfTheSampleDrivers)
{
    WindowsDeviceInstallApi api;
    struct Case {
        const char* file;
        bool hasBlock;
        const char* version;
    };
    const Case cases[] = {
        {"VtSample.sys", true, "1.2.3.4"},
        {"VtSample_v2.sys", true, "2.5.0.0"},
        {"VtSample_nover.sys", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Starts non-empty so that a call leaving the output untouched is caught: the file without
        // a version block must still end with "".
        std::string text = "stale";
        std::string path = std::string(kFixtureBuildDir) + "\\" + c.file;
        EXPECT_EQ(c.hasBlock, api.GetFileVersionString(path.c_str(), "FileVersion", text));
        EXPECT_EQ(c.version, text);
    }
    std::string text = "stale";
    std::string path = std::string(kFixtureBuildDir) + "\\VtSample.sys";
    // The result tells whether the file has a version block, not whether the key was found: a
    // missing key gives true and empty text.
    EXPECT_TRUE(api.GetFileVersionString(path.c_str(), "NoSuchKey", text));
    EXPECT_EQ("", text);
}

TEST(WindowsDeviceInstallApi, ForcedCopyAndDeleteOvercomeAttributes)
{
    WindowsDeviceInstallApi api;
    testsupport::TempFolder temp(L"vtapi");
    std::string source = temp.File("a.sys");
    std::string target = temp.File("b.sys");
    testsupport::WriteFileBytes(source, "new");
    testsupport::WriteFileBytes(target, "old");
    ::SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    // A plain CopyFile refuses to overwrite a hidden or read-only target.
    EXPECT_TRUE(api.CopyFileForce(source.c_str(), target.c_str()));
    EXPECT_EQ("new", testsupport::ReadFileBytes(target));
    EXPECT_EQ(0u, ::GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY);

    ::SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
    // DeleteFile fails on a read-only file, so the attribute has to go first.
    EXPECT_TRUE(api.DeleteFileForce(target.c_str()));
    EXPECT_FALSE(testsupport::PathExists(target));
    EXPECT_TRUE(api.FileExists(source.c_str()));
    EXPECT_FALSE(api.FileExists(target.c_str()));
}

TEST(WindowsDeviceInstallApi, ProbeOfAMissingDeviceObjectIsNotConnected)
{
    WindowsDeviceInstallApi api;
    EXPECT_FALSE(api.IsDeviceConnected(UniqueToken("VtNoSuchRlnk").c_str()));
}

TEST(WindowsDeviceInstallApi, UpdateDriverIsBoundFromTheSystemFolder)
{
    WindowsDeviceInstallApi api;
    EXPECT_TRUE(api.BindUpdateDriver());
    api.UnbindUpdateDriver();
    // The last error is preset to another value, so ERROR_PROC_NOT_FOUND can only come from the
    // call made after unbinding.
    BOOL reboot = FALSE;
    ::SetLastError(0xDEADBEEF);
    EXPECT_FALSE(api.UpdateDriverForPlugAndPlayDevices("Root\\x", "x.inf", &reboot));
    EXPECT_EQ(static_cast<DWORD>(ERROR_PROC_NOT_FOUND), ::GetLastError());

    for (const char* name : {"newdev.dll", "Kernel32.dll"}) {
        SCOPED_TRACE(name);
        win32::UniqueModule module = LoadSystemLibrary(name);
        ASSERT_TRUE(module);
        char path[MAX_PATH] = {};
        ::GetModuleFileNameA(module.get(), path, sizeof path);
        char system[MAX_PATH] = {};
        ::GetSystemDirectoryA(system, sizeof system);
        // Compares only the leading part of the module's path, as long as the system folder's,
        // ignoring case.
        EXPECT_EQ(0, ::lstrcmpiA(std::string(path).substr(0, std::strlen(system)).c_str(), system)) << path;
    }
    EXPECT_FALSE(LoadSystemLibrary("VtNoSuchLibrary.dll"));
    EXPECT_TRUE(api.StagingKeepsInfName());  // these tests run under Wine
}

TEST(SystemLibrary, ADllBesideTheProgramIsNotLoaded)
{
    char exe[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string folder(exe);
    // Cuts the program's name off: "C:\t\a.exe" becomes "C:\t".
    folder = folder.substr(0, folder.rfind('\\'));
    std::string name = UniqueToken("VtPlanted") + ".dll";
    // Declared before the module below, so it is destroyed after it; Windows won't delete a DLL
    // that is still loaded.
    PlantedFile planted(folder + "\\" + name);
    ASSERT_TRUE(
        ::CopyFileA((std::string(kFixtureBuildDir) + "\\VtSample_nover.sys").c_str(), planted.path().c_str(), FALSE));
    // The plain search would find it beside the program (freed before the file goes)...
    win32::UniqueModule searched(::LoadLibraryA(name.c_str()));
    EXPECT_TRUE(searched);
    // ...the system folder does not hold it.
    EXPECT_FALSE(LoadSystemLibrary(name.c_str()));
}
