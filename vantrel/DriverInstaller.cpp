/*
 * Installs, checks or removes one driver component in numbered, logged steps. InstallComponent
 * checks the request, compares driver versions and then hands over to InstallRootDriver, which
 * creates a device node if none exists, or to InstallPnpDriver, which stages the files and updates
 * attached devices. UninstallComponent reads the installed .inf name first, then removes the
 * devices and deletes files last. The steps find devices by walking a newly opened device set and
 * matching hardware IDs, so no device state is kept between calls. Results travel two ways: the
 * bool tells whether the steps ran to an end, endCode tells how they ended.
 */
#include "vantrel/DriverInstaller.h"

#include "vantrel/DriverVersion.h"
#include "vantrel/PathFunctions.h"
#include "vantrel/SafeNames.h"
#include "vantrel/SetupLog.h"
#include "vantrel/TextFunctions.h"

#include <cstring>

namespace vantrel {

namespace {

// Owner of one device information set.
class DeviceSet {
public:
    // Takes over the set; the api must outlive this object because the destructor calls it.
    DeviceSet(DeviceInstallApi& api, HDEVINFO set) : api_(api), set_(set) {}
    ~DeviceSet()
    {
        if (valid())
            api_.DestroyDeviceInfoList(set_);
    }
    // A copy would destroy the same set twice.
    DeviceSet(const DeviceSet&) = delete;
    DeviceSet& operator=(const DeviceSet&) = delete;

    // SetupAPI reports a failed open as INVALID_HANDLE_VALUE, not as null, so testing for null
    // alone would miss it.
    bool valid() const { return set_ != INVALID_HANDLE_VALUE && set_ != nullptr; }
    HDEVINFO get() const { return set_; }

private:
    DeviceInstallApi& api_;
    HDEVINFO set_;
};

// Calls visit(device) for every device of the set until it returns false.
template <class Visit>
void ForEachDevice(DeviceInstallApi& api, HDEVINFO set, Visit visit)
{
    for (DWORD index = 0;; ++index) {
        // SetupAPI refuses the structure unless cbSize is set, so each round starts with a fresh
        // one.
        SP_DEVINFO_DATA device {};
        device.cbSize = sizeof device;
        // Any failed call ends the walk, whether the list is exhausted or something else went
        // wrong.
        if (!api.EnumDeviceInfo(set, index, &device))
            break;
        if (!visit(device))
            break;
    }
}

// Binds UpdateDriverForPlugAndPlayDevicesA for one step and frees newdev.dll afterwards.
class UpdateDriverBinding {
public:
    // Binding can fail without an exception; the caller has to test bound() before it asks for an
    // update.
    explicit UpdateDriverBinding(DeviceInstallApi& api) : api_(api), bound_(api.BindUpdateDriver()) {}
    ~UpdateDriverBinding()
    {
        if (bound_)
            api_.UnbindUpdateDriver();
    }
    UpdateDriverBinding(const UpdateDriverBinding&) = delete;
    UpdateDriverBinding& operator=(const UpdateDriverBinding&) = delete;
    bool bound() const { return bound_; }

private:
    DeviceInstallApi& api_;
    bool bound_;
};

// Falls back to the whole path when splitting gives no pieces.
std::string FileNameOf(const std::string& path)
{
    std::vector<std::string> pieces = SplitPathPieces(path);
    return pieces.empty() ? path : pieces.back();
}

void LogFolders(DeviceInstallApi& api)
{
    LogMessage("  System Folder : %s", api.SystemFolder().c_str());
    LogMessage("  Windows Folder : %s", api.WindowsFolder().c_str());
}

// Every step that fails reports its end code under the step's own error number.
void EndWithError(int errorNumber, DWORD code, DWORD& endCode)
{
    endCode = code;
    LogMessage("  --> Error(%d): %d", errorNumber, static_cast<int>(endCode));
}

// A failed system call of a step, with the error it left behind.
void LogCallFailure(const char* call)
{
    // Has to run straight after the failed call, since any system call in between may replace the
    // last error.
    LogMessage("  [%s] is failed(%d).", call, static_cast<int>(::GetLastError()));
}

// Reads the flags the class installer left on the device, so it only makes sense after DIF_REMOVE.
// A failed query counts as no reboot.
bool NeedsReboot(DeviceInstallApi& api, HDEVINFO set, SP_DEVINFO_DATA* device)
{
    SP_DEVINSTALL_PARAMS_A params {};
    params.cbSize = sizeof params;
    if (!api.GetDeviceInstallParams(set, device, &params))
        return false;
    return (params.Flags & (DI_NEEDREBOOT | DI_NEEDRESTART)) != 0;
}

}  // namespace

// Returns an empty string when the system folder is unknown or the path can't be joined; callers
// must test for that before they build a file path on it.
std::string DriverInstaller::DriversFolder()
{
    std::string folder = api_.SystemFolder();
    if (folder.empty() || !JoinPath(folder, "drivers"))
        return std::string();
    return folder;
}

DriverInstaller::ConnectionCheck DriverInstaller::CheckConnection(
    const std::string& name, const char* stepLabel, int errorNumber, DWORD& endCode)
{
    // Only the device server's own root devices keep a connection open.
    if (!ContainsLowered(name, "rlnk"))
        return ConnectionCheck::Free;
    LogMessage("%s", stepLabel);
    // The name becomes a device path: anything but a plain name could reach another object.
    if (!IsPlainDeviceName(name)) {
        LogMessage("  --> Invalid Setting: NAME %s", name.c_str());
        endCode = kEndBadSetting;
        return ConnectionCheck::BadName;
    }
    if (api_.IsDeviceConnected(name.c_str())) {
        LogMessage("  Driver is connected.");
        EndWithError(errorNumber, kEndDeviceConnected, endCode);
        return ConnectionCheck::Connected;
    }
    // endCode is left alone on this way out, so the caller must have set it to kEndOk beforehand.
    LogMessage("  Driver is free.");
    return ConnectionCheck::Free;
}

bool DriverInstaller::OsTooOld(DWORD& endCode)
{
    // Relies on the OsType values rising with the age order of Windows; kOsWin2000 itself passes.
    if (api_.DetectOs(nullptr) >= kOsWin2000)
        return false;
    EndWithError(1, kEndOsTooOld, endCode);
    return true;
}

// The order of the exits matters: settings, system version, files and both check-only modes all
// return before the first call that changes the system, so a check leaves the drivers as they
// were.
bool DriverInstaller::InstallComponent(const ComponentRequest& c, DWORD& endCode)
{
    if (c.name.empty() || c.hardwareId.empty() || c.sysPath.empty() || c.infPath.empty()) {
        endCode = kEndBadSetting;
        return false;
    }
    endCode = kEndOk;
    LogMessage("*** Do Driver Install ***");
    LogFolders(api_);

    if (OsTooOld(endCode))
        return true;
    if (!DriverFilesExist(c.name, c.sysPath, c.infPath)) {
        EndWithError(2, kEndFilesMissing, endCode);
        return false;
    }

    LogMessage("[1] Check Driver Information");
    // Also decides whether an installed version is looked up in step 2; for a new device that
    // version stays 0.
    bool known = IsDeviceKnown(c.hardwareId);
    LogMessage(known ? "  --> Driver is Over Write." : "  --> Driver is New Write.");
    if (c.mode == kModeInstalledCheckOnly) {
        endCode = known ? kEndInstalled : kEndNotInstalled;
        LogMessage("  --> Installed Check Only: %d", static_cast<int>(endCode));
        return true;
    }

    LogMessage("[2] Get Driver Information");
    DWORD installed = 0;
    DWORD offered = 0;
    if (!GetDriverVersions(c.hardwareId, c.sysPath, known, installed, offered)) {
        EndWithError(3, kEndVersionQueryFailed, endCode);
        return false;
    }
    // The comparison only informs: an older driver is installed over a newer one too.
    if (installed == offered)
        LogMessage("  --> Driver Version is same.");
    else if (installed > offered)
        LogMessage("  --> Installled Driver Version is new.");
    else
        LogMessage("  --> New Driver Version is new.");
    if (c.mode == kModeVersionCheckOnly) {
        // For example, 122 installed and 130 offered gives kEndNewDriverIsNewer. An unknown device
        // counts as 0, so an offered version above 0 gives the same code.
        endCode = installed == offered ? kEndSameVersion
                                       : (installed > offered ? kEndInstalledIsNewer : kEndNewDriverIsNewer);
        LogMessage("  --> Version Check Only: %d", static_cast<int>(endCode));
        return true;
    }

    BOOL reboot = FALSE;
    if (c.type == kComponentRoot) {
        switch (CheckConnection(c.name, "[3] Check Driver Connection", 4, endCode)) {
        case ConnectionCheck::BadName:
            return false;
        case ConnectionCheck::Connected:
            // Leaving a connected device alone is a regular end of the install.
            return true;
        case ConnectionCheck::Free:
            break;
        }
        LogMessage("[4] Install Driver");
        // reboot is only filled in here; the end code must wait until the install has succeeded,
        // or a failure would be reported as a restart.
        if (!InstallRootDriver(c.hardwareId, c.infPath, reboot)) {
            EndWithError(5, kEndInstallFailed, endCode);
            return false;
        }
        if (reboot) {
            endCode = kEndRestartNeeded;
            LogMessage("  Driver's reboot is required.");
        }
    } else if (c.type == kComponentPnp) {
        LogMessage("[3] Install Driver");
        if (!InstallPnpDriver(c.name, c.hardwareId, c.sysPath, c.infPath, reboot)) {
            EndWithError(6, kEndInstallFailed, endCode);
            return false;
        }
        if (reboot)
            endCode = kEndRestartNeeded;
    } else {
        // An unknown type is noticed only here, after the check-only modes have returned.
        endCode = kEndBadSetting;
        return false;
    }
    LogMessage("  Driver install OK.");
    LogMessage("  --> Finish: %d", static_cast<int>(endCode));
    return true;
}

bool DriverInstaller::UninstallComponent(const ComponentRequest& c, DWORD& endCode)
{
    // No source paths are needed for removal: the .sys is addressed by its bare name in the
    // drivers folder and the .inf by the name found in the driver key.
    if (c.name.empty() || c.hardwareId.empty() || c.sysFileName.empty()) {
        endCode = kEndBadSetting;
        return false;
    }
    endCode = kEndOk;
    LogMessage("*** Do Driver Uninstall ***");
    LogFolders(api_);

    if (OsTooOld(endCode))
        return true;

    // A root device is probed first, so its steps count one further.
    struct RemovalSteps {
        const char* getInfName;
        const char* uninstall;
        const char* deleteFiles;
        int errorNumber;
    };
    // Chosen once so that both types share the code below. For a root device error number 2
    // belongs to the probe, so a failed removal is reported as 3; plug-and-play uses 4.
    RemovalSteps steps {};
    if (c.type == kComponentRoot) {
        // Both a connected device and a bad name stop the removal; CheckConnection has already set
        // the matching end code.
        if (CheckConnection(c.name, "[1] Check Driver Connection", 2, endCode) != ConnectionCheck::Free)
            return false;
        steps = {"[2] Get inf Name", "[3] Uninstall Driver", "[4] Delete Files", 3};
    } else if (c.type == kComponentPnp) {
        steps = {"[1] Get inf Name", "[2] Uninstall Driver", "[3] Delete Files", 4};
    } else {
        endCode = kEndBadSetting;
        return false;
    }

    // The driver key goes with the device: look the .inf up first.
    LogMessage("%s", steps.getInfName);
    std::string infName;
    // A missing .inf name doesn't stop the removal; it only keeps the file deletion below from
    // running.
    bool found = FindInstalledInfName(c.hardwareId, infName);
    LogMessage("  Inf File : %s", infName.c_str());
    LogMessage("%s", steps.uninstall);
    BOOL reboot = FALSE;
    bool removed =
        c.type == kComponentRoot ? RemoveRootDevices(c.hardwareId, reboot) : RemoveUsbDevices(c.hardwareId, reboot);
    // With no matching device the removal counts as successful, so uninstalling an absent driver
    // still ends with kEndOk.
    if (!removed) {
        EndWithError(steps.errorNumber, kEndUninstallFailed, endCode);
        return false;
    }
    if (reboot)
        endCode = kEndRestartNeeded;
    // Files go only after the devices are gone. When no .inf name was found, the .sys stays as
    // well.
    if (found) {
        LogMessage("%s", steps.deleteFiles);
        DeleteDriverFiles(c.sysFileName, infName, c.infFileName);
    }
    LogMessage("  --> Finish: %d", static_cast<int>(endCode));
    return true;
}

bool DriverInstaller::DriverFilesExist(const std::string& name, const std::string& sysPath, const std::string& infPath)
{
    // The name plays no part in the file lookup; it merely has to be filled in.
    if (name.empty() || sysPath.empty() || infPath.empty())
        return false;
    return api_.FileExists(sysPath.c_str()) && api_.FileExists(infPath.c_str());
}

bool DriverInstaller::GetDeviceProperty(HDEVINFO set, SP_DEVINFO_DATA* device, DWORD property, std::vector<BYTE>& value)
{
    // Two spare NULs close any string or string list, whatever the stored data holds.
    value.assign(256 + 2, 0);
    DWORD type = 0;
    DWORD required = 0;
    // First try with 256 bytes, which spares most devices a second call. The stored type is
    // fetched but not examined, so callers must ask for string properties only.
    if (!api_.GetDeviceRegistryProperty(
            set, device, property, &type, value.data(), static_cast<DWORD>(value.size() - 2), &required)) {
        // Depends on the api leaving the last error of the failed call in place. Anything but a
        // short buffer means the property can't be read.
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || required == 0)
            return false;
        // A list of 300 bytes fails the first try, then gets a buffer of 302 of which 300 are
        // offered to the call, so the last two stay NUL.
        value.assign(required + 2, 0);
        if (!api_.GetDeviceRegistryProperty(set, device, property, &type, value.data(), required, &required))
            return false;
    }
    return true;
}

bool DriverInstaller::ListsHardwareId(
    HDEVINFO set, SP_DEVINFO_DATA* device, const std::string& hardwareId, std::string* firstId)
{
    std::vector<BYTE> list;
    if (!GetDeviceProperty(set, device, SPDRP_HARDWAREID, list))
        return false;
    const char* entry = reinterpret_cast<const char*>(list.data());
    // Leaves out the two spare NULs. They also stop strlen below from running past the buffer when
    // the stored list lacks its terminator.
    const char* end = entry + list.size() - 2;
    // Filled in before the search, so it is set even when the result is false; it stays untouched
    // only if the property can't be read.
    if (firstId)
        *firstId = entry;
    // A string list ends with an empty string; the bound catches data that has none.
    while (entry < end && *entry) {
        if (EqualsNoCase(entry, hardwareId))
            return true;
        // Steps over the entry and its NUL: an entry of 21 characters moves on by 22.
        entry += std::strlen(entry) + 1;
    }
    return false;
}

bool DriverInstaller::ReadDriverValue(HDEVINFO set, SP_DEVINFO_DATA* device, const char* valueName, std::string& text)
{
    std::vector<BYTE> driverKey;
    if (!GetDeviceProperty(set, device, SPDRP_DRIVER, driverKey))
        return false;
    const char* key = reinterpret_cast<const char*>(driverKey.data());
    // An empty property names no driver key, so the device is treated as having no such value.
    if (!*key)
        return false;
    return api_.ReadDriverKeyString(key, valueName, text);
}

bool DriverInstaller::IsDeviceKnown(const std::string& hardwareId)
{
    // Without DIGCF_PRESENT the set also holds registered devices that aren't attached now, so an
    // unplugged device still counts as known.
    DeviceSet set(api_, api_.GetClassDevs(DIGCF_ALLCLASSES));
    if (!set.valid())
        return false;
    bool known = false;
    ForEachDevice(api_, set.get(), [&](SP_DEVINFO_DATA& device) {
        if (!ListsHardwareId(set.get(), &device, hardwareId))
            return true;
        LogMessage("  Driver is find! (%s)", hardwareId.c_str());
        known = true;
        // Returning false ends the walk: one match is enough.
        return false;
    });
    return known;
}

bool DriverInstaller::GetDriverVersions(
    const std::string& hardwareId, const std::string& sysPath, bool wantInstalled, DWORD& installed, DWORD& offered)
{
    installed = 0;
    offered = 0;
    if (hardwareId.empty() || sysPath.empty())
        return false;
    std::string text;
    // A .sys without a version string is no failure; offered just stays 0.
    if (api_.GetFileVersionString(sysPath.c_str(), "FileVersion", text)) {
        LogMessage("  New Driver Version : %s", text.c_str());
        offered = DriverVersionNumber(text);
    }
    if (!wantInstalled)
        return true;

    DeviceSet set(api_, api_.GetClassDevs(DIGCF_ALLCLASSES));
    if (!set.valid())
        return false;
    ForEachDevice(api_, set.get(), [&](SP_DEVINFO_DATA& device) {
        std::string version;
        // A matching device without a DriverVersion value is passed over and the next match is
        // tried. If none has one, installed stays 0 and the result is still true.
        if (!ListsHardwareId(set.get(), &device, hardwareId) ||
            !ReadDriverValue(set.get(), &device, "DriverVersion", version))
            return true;
        LogMessage("  Registory Driver Version : %s", version.c_str());
        installed = DriverVersionNumber(version);
        return false;
    });
    return true;
}

bool DriverInstaller::InstallRootDriver(const std::string& hardwareId, const std::string& infPath, BOOL& reboot)
{
    // Bound before anything else, so no device node is created when the update function isn't
    // available. The binding also covers the update call inside CreateRootDevice.
    UpdateDriverBinding binding(api_);
    if (!binding.bound())
        return false;
    // An existing node is updated in place; creating one again would leave two devices with the
    // same hardware ID.
    if (IsDeviceKnown(hardwareId)) {
        if (!api_.UpdateDriverForPlugAndPlayDevices(hardwareId.c_str(), infPath.c_str(), &reboot)) {
            LogCallFailure("Pnp");
            return false;
        }
        return true;
    }
    return CreateRootDevice(hardwareId, infPath, reboot);
}

// Expects the caller to hold an UpdateDriverBinding, as it calls the update function without
// binding it. It doesn't look for an existing node either; InstallRootDriver does that first.
bool DriverInstaller::CreateRootDevice(const std::string& hardwareId, const std::string& infPath, BOOL& reboot)
{
    GUID classGuid {};
    char className[32] = {};
    // The device class comes from the .inf, so the new node and its driver agree on it.
    if (!api_.GetInfClass(infPath.c_str(), &classGuid, className, sizeof className)) {
        LogCallFailure("Get Inf Class");
        return false;
    }
    // Keeps the name terminated whatever the call wrote.
    className[sizeof className - 1] = '\0';
    DeviceSet set(api_, api_.CreateDeviceInfoList(&classGuid));
    if (!set.valid()) {
        LogCallFailure("Create Inf List");
        return false;
    }

    SP_DEVINFO_DATA device {};
    device.cbSize = sizeof device;
    // Names the call in progress, so the single failure message at the end can tell which one went
    // wrong.
    const char* step = "Create Device Info";
    bool ok = api_.CreateDeviceInfo(set.get(), className, &classGuid, &device) != FALSE;
    if (ok) {
        step = "Registry Property";
        // A one-string list: the ID and two NULs.
        std::vector<BYTE> idList(hardwareId.begin(), hardwareId.end());
        // A 10-character ID thus gives 12 bytes: its own terminator and the empty string that
        // closes the list.
        idList.push_back(0);
        idList.push_back(0);
        // The update below finds its device by this ID, so it must be stored before the node is
        // registered.
        ok = api_.SetDeviceRegistryProperty(
                 set.get(), &device, SPDRP_HARDWAREID, idList.data(), static_cast<DWORD>(idList.size())) != FALSE;
    }
    if (ok) {
        step = "Class Installer";
        // Until this call the node exists only in the set and vanishes with it, so earlier
        // failures need no cleanup.
        ok = api_.CallClassInstaller(DIF_REGISTERDEVICE, set.get(), &device) != FALSE;
    }
    if (ok) {
        step = "Pnp";
        ok = api_.UpdateDriverForPlugAndPlayDevices(hardwareId.c_str(), infPath.c_str(), &reboot) != FALSE;
        if (!ok) {
            // No half-installed node stays behind.
            DWORD error = ::GetLastError();
            // The removal may replace the last error, so the update's error is saved before it and
            // put back for LogCallFailure.
            api_.CallClassInstaller(DIF_REMOVE, set.get(), &device);
            ::SetLastError(error);
        }
    }
    if (!ok) {
        LogCallFailure(step);
        return false;
    }
    return true;
}

bool DriverInstaller::InstallPnpDriver(const std::string& name, const std::string& hardwareId,
    const std::string& sysPath, const std::string& infPath, BOOL& reboot)
{
    // Cleared first, so a failed or merely staged install never asks for a restart.
    reboot = FALSE;
    if (name.empty() || hardwareId.empty() || sysPath.empty() || infPath.empty())
        return false;

    std::string drivers = DriversFolder();
    std::string target = drivers;
    if (drivers.empty() || !JoinPath(target, FileNameOf(sysPath)))
        return false;
    if (!api_.CopyFileForce(sysPath.c_str(), target.c_str()))
        return false;

    // The drivers folder is recorded as the source location of the driver files, which is why the
    // .sys is copied there first.
    if (!api_.CopyOemInf(infPath.c_str(), drivers.c_str())) {
        LogMessage("  Copy OemInfo is fault(%d).", static_cast<int>(::GetLastError()));
        return false;
    }

    UpdateDriverBinding binding(api_);
    if (!binding.bound())
        return false;
    // Kept apart from the caller's flag, which is set only when the update succeeds.
    BOOL updateReboot = FALSE;
    if (!api_.UpdateDriverForPlugAndPlayDevices(hardwareId.c_str(), infPath.c_str(), &updateReboot)) {
        // Saved before logging, which may change the last error, because the result below depends
        // on it.
        DWORD error = ::GetLastError();
        LogMessage("  [Pnp] is fault(%d).", static_cast<int>(error));
        // Staged for a device attached later only when there is no such device now;
        // any other failure is a failed install.
        return error == ERROR_NO_SUCH_DEVINST;
    }
    reboot = updateReboot;
    return true;
}

bool DriverInstaller::FindInstalledInfName(const std::string& hardwareId, std::string& infName)
{
    infName.clear();
    DeviceSet set(api_, api_.GetClassDevs(DIGCF_ALLCLASSES));
    if (!set.valid())
        return false;
    bool found = false;
    ForEachDevice(api_, set.get(), [&](SP_DEVINFO_DATA& device) {
        std::string value;
        // Takes the first matching device that has an InfPath value; a match without one is
        // skipped.
        if (!ListsHardwareId(set.get(), &device, hardwareId) || !ReadDriverValue(set.get(), &device, "InfPath", value))
            return true;
        infName = value;
        found = true;
        return false;
    });
    return found;
}

bool DriverInstaller::RemoveRootDevices(const std::string& hardwareId, BOOL& reboot)
{
    // Looks at present devices only, unlike RemoveUsbDevices, which also takes those not attached.
    DeviceSet set(api_, api_.GetClassDevs(DIGCF_ALLCLASSES | DIGCF_PRESENT));
    if (!set.valid())
        return false;
    bool allRemoved = true;
    ForEachDevice(api_, set.get(), [&](SP_DEVINFO_DATA& device) {
        // Non-matching devices are skipped without touching allRemoved, so an empty result counts
        // as success.
        if (!ListsHardwareId(set.get(), &device, hardwareId))
            return true;
        if (api_.CallClassInstaller(DIF_REMOVE, set.get(), &device)) {
            LogMessage("  Remove Driver is OK(%s).", hardwareId.c_str());
            if (NeedsReboot(api_, set.get(), &device)) {
                // Set but never cleared here, so one device that needs a restart is enough for the
                // whole run.
                reboot = TRUE;
                LogMessage("  Driver's reboot is required.");
            } else {
                LogMessage("  Driver's reboot isn't required.");
            }
        } else {
            LogMessage("  Remove Driver is fault(%s).", hardwareId.c_str());
            // One failure spoils the result but the walk goes on, so the other devices with this
            // ID are still removed.
            allRemoved = false;
        }
        return true;
    });
    return allRemoved;
}

bool DriverInstaller::RemoveUsbDevices(const std::string& hardwareId, BOOL& reboot)
{
    // DIGCF_PRESENT is left out so that entries of unplugged devices are removed too.
    DeviceSet set(api_, api_.GetClassDevs(DIGCF_ALLCLASSES));
    if (!set.valid())
        return false;
    bool allRemoved = true;
    ForEachDevice(api_, set.get(), [&](SP_DEVINFO_DATA& device) {
        std::vector<BYTE> enumerator;
        // An exact, case-sensitive match: devices of another enumerator, such as USBSTOR, are left
        // alone even if their IDs match.
        if (!GetDeviceProperty(set.get(), &device, SPDRP_ENUMERATOR_NAME, enumerator) ||
            std::strcmp(reinterpret_cast<const char*>(enumerator.data()), "USB") != 0)
            return true;
        std::string firstId;
        if (!ListsHardwareId(set.get(), &device, hardwareId, &firstId))
            return true;
        LogMessage("  Found PID and VID : %s, %s", firstId.c_str(), hardwareId.c_str());

        SP_REMOVEDEVICE_PARAMS params {};
        // SetupAPI wants the size of the header here, not that of the whole structure, which goes
        // in as the last argument of SetClassInstallParams.
        params.ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
        params.ClassInstallHeader.InstallFunction = DIF_REMOVE;
        // Global scope removes the device from all hardware profiles, not just the current one.
        params.Scope = DI_REMOVEDEVICE_GLOBAL;
        params.HwProfile = 0;
        // The parameters must be attached before DIF_REMOVE runs, as the class installer reads
        // them; if that fails, the removal isn't tried.
        bool removed = api_.SetClassInstallParams(set.get(), &device, &params.ClassInstallHeader, sizeof params) &&
            api_.CallClassInstaller(DIF_REMOVE, set.get(), &device);
        if (removed) {
            LogMessage("  Deleted Driver is OK(%s).", hardwareId.c_str());
            if (NeedsReboot(api_, set.get(), &device)) {
                reboot = TRUE;
                LogMessage("  Driver's reboot is required(%s).", hardwareId.c_str());
            } else {
                LogMessage("  Driver's reboot isn't required(%s).", hardwareId.c_str());
            }
        } else {
            LogMessage("  Deleted Driver is failed(%s).", hardwareId.c_str());
            allRemoved = false;
        }
        return true;
    });
    return allRemoved;
}

void DriverInstaller::DeleteDriverFiles(
    const std::string& sysFileName, const std::string& infName, const std::string& packageInfFile)
{
    if (!sysFileName.empty()) {
        std::string path = DriversFolder();
        // Only a bare name: removal must not reach outside the drivers folder.
        if (IsBareFileName(sysFileName) && !path.empty() && JoinPath(path, sysFileName)) {
            api_.DeleteFileForce(path.c_str());
            LogMessage("  Sys File : %s", path.c_str());
        } else {
            LogMessage("  --> Invalid Setting: SYSFILE %s", sysFileName.c_str());
        }
    }
    // Independent of the .sys above: a rejected .sys name doesn't keep the .inf from being
    // deleted, nor the other way round.
    if (!infName.empty()) {
        // Never an in-box .inf: only the one staged for this package.
        if (!IsOwnedInfName(infName, packageInfFile, api_.StagingKeepsInfName())) {
            LogMessage("  --> Not Package Inf File : %s", infName.c_str());
            return;
        }
        std::string inf = api_.WindowsFolder();
        if (inf.empty() || !JoinPath(inf, "inf") || !JoinPath(inf, infName))
            return;
        api_.DeleteFileForce(inf.c_str());
        LogMessage("  Inf File : %s", inf.c_str());
        // Windows keeps a precompiled .pnf beside the .inf. Swapping the last three characters
        // turns oem5.inf into oem5.pnf, so the name must end in a three-letter extension.
        std::string pnf = inf.substr(0, inf.size() - 3) + "pnf";
        api_.DeleteFileForce(pnf.c_str());
        LogMessage("  Pnf File : %s", pnf.c_str());
    }
}

}  // namespace vantrel
