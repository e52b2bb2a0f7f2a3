#pragma once
#include "vantrel/DeviceInstallApi.h"
#include "vantrel/InstallerTypes.h"

#include <string>
#include <vector>

namespace vantrel {

// Installs and removes one driver component (root-enumerated or plug-and-play) and sets its
// end code. All of Windows is reached through the DeviceInstallApi given.
class DriverInstaller {
public:
    explicit DriverInstaller(DeviceInstallApi& api) : api_(api) {}

    // True when the steps ran to an end (also for end codes 3, 11, 12, 13 and 7 to 9).
    bool InstallComponent(const ComponentRequest& component, DWORD& endCode);
    // Likewise, but false for a connected device (end code 11).
    bool UninstallComponent(const ComponentRequest& component, DWORD& endCode);

    bool DriverFilesExist(const std::string& name, const std::string& sysPath, const std::string& infPath);
    bool IsDeviceKnown(const std::string& hardwareId);
    bool GetDriverVersions(const std::string& hardwareId, const std::string& sysPath, bool wantInstalled,
        DWORD& installed, DWORD& offered);
    bool InstallRootDriver(const std::string& hardwareId, const std::string& infPath, BOOL& reboot);
    bool CreateRootDevice(const std::string& hardwareId, const std::string& infPath, BOOL& reboot);
    bool InstallPnpDriver(const std::string& name, const std::string& hardwareId, const std::string& sysPath,
        const std::string& infPath, BOOL& reboot);
    bool FindInstalledInfName(const std::string& hardwareId, std::string& infName);
    bool RemoveRootDevices(const std::string& hardwareId, BOOL& reboot);
    bool RemoveUsbDevices(const std::string& hardwareId, BOOL& reboot);
    void DeleteDriverFiles(
        const std::string& sysFileName, const std::string& infName, const std::string& packageInfFile);

private:
    bool GetDeviceProperty(HDEVINFO set, SP_DEVINFO_DATA* device, DWORD property, std::vector<BYTE>& value);
    // Whether the device's hardware ID list holds hardwareId (case ignored); firstId gets the
    // list's first entry.
    bool ListsHardwareId(
        HDEVINFO set, SP_DEVINFO_DATA* device, const std::string& hardwareId, std::string* firstId = nullptr);
    bool ReadDriverValue(HDEVINFO set, SP_DEVINFO_DATA* device, const char* valueName, std::string& text);
    enum class ConnectionCheck { Free, Connected, BadName };
    // The connection probe of a root device whose name holds "rlnk", logged under the
    // step's label; a connected device ends with end code 11 under errorNumber, a name
    // unfit for a device path with end code 1. Other devices are not probed: free.
    ConnectionCheck CheckConnection(const std::string& name, const char* stepLabel, int errorNumber, DWORD& endCode);
    // Older than Windows 2000 ends with end code 3 under error number 1.
    bool OsTooOld(DWORD& endCode);
    std::string DriversFolder();

    DeviceInstallApi& api_;
};

}  // namespace vantrel
