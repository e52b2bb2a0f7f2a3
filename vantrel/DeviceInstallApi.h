#pragma once
#include "vantrel/OsDetection.h"
#include "vantrel/VantrelWindows.h"

#include <string>

namespace vantrel {

// Everything the driver steps ask of Windows: SetupAPI, UpdateDriverForPlugAndPlayDevicesA
// of newdev.dll, the device's driver key, the connection probe and the file system.
// The steps see Windows only through this, so a scripted system can stand in for it.
class DeviceInstallApi {
public:
    virtual ~DeviceInstallApi() = default;

    virtual OsType DetectOs(DWORD* flags) = 0;

    // SetupDiGetClassDevsA(no class, no enumerator, no window, flags).
    virtual HDEVINFO GetClassDevs(DWORD flags) = 0;
    virtual BOOL EnumDeviceInfo(HDEVINFO set, DWORD index, SP_DEVINFO_DATA* device) = 0;
    virtual BOOL GetDeviceRegistryProperty(HDEVINFO set, SP_DEVINFO_DATA* device, DWORD property, DWORD* type,
        BYTE* buffer, DWORD size, DWORD* required) = 0;
    virtual BOOL SetDeviceRegistryProperty(
        HDEVINFO set, SP_DEVINFO_DATA* device, DWORD property, const BYTE* buffer, DWORD size) = 0;
    virtual BOOL DestroyDeviceInfoList(HDEVINFO set) = 0;
    virtual BOOL GetInfClass(const char* infPath, GUID* classGuid, char* className, DWORD size) = 0;
    virtual HDEVINFO CreateDeviceInfoList(const GUID* classGuid) = 0;
    // DICD_GENERATE_ID, no description, no window.
    virtual BOOL CreateDeviceInfo(
        HDEVINFO set, const char* className, const GUID* classGuid, SP_DEVINFO_DATA* device) = 0;
    virtual BOOL CallClassInstaller(DI_FUNCTION function, HDEVINFO set, SP_DEVINFO_DATA* device) = 0;
    virtual BOOL GetDeviceInstallParams(HDEVINFO set, SP_DEVINFO_DATA* device, SP_DEVINSTALL_PARAMS_A* params) = 0;
    virtual BOOL SetClassInstallParams(
        HDEVINFO set, SP_DEVINFO_DATA* device, SP_CLASSINSTALL_HEADER* params, DWORD size) = 0;
    // SetupCopyOEMInfA(inf, media location, SPOST_PATH, no copy flags).
    virtual BOOL CopyOemInf(const char* infPath, const char* mediaLocation) = 0;

    // Binds UpdateDriverForPlugAndPlayDevicesA of newdev.dll; Unbind frees the library.
    virtual bool BindUpdateDriver() = 0;
    virtual void UnbindUpdateDriver() = 0;
    // No window, INSTALLFLAG_FORCE.
    virtual BOOL UpdateDriverForPlugAndPlayDevices(const char* hardwareId, const char* infPath, BOOL* reboot) = 0;

    // A string value of the device's driver key (below HKLM\System\CurrentControlSet\Control\Class).
    virtual bool ReadDriverKeyString(const char* driverKey, const char* valueName, std::string& text) = 0;
    // Whether staging keeps the .inf's own name instead of making an oem<N>.inf (Wine).
    virtual bool StagingKeepsInfName() = 0;

    // Opens "\\.\<name>" and reads one byte: connected when it is 1.
    virtual bool IsDeviceConnected(const char* name) = 0;

    virtual bool FileExists(const char* path) = 0;
    virtual bool CopyFileForce(const char* from, const char* to) = 0;
    virtual bool DeleteFileForce(const char* path) = 0;
    // A string of the file's version resource; false without a version block or translation list.
    virtual bool GetFileVersionString(const char* file, const char* key, std::string& text) = 0;
    virtual std::string SystemFolder() = 0;
    virtual std::string WindowsFolder() = 0;
};

}  // namespace vantrel
