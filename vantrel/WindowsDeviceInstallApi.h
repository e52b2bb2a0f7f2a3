/*
 * Declares the DeviceInstallApi that calls Windows itself, so the installer logic can run against
 * this class or a test double. Apart from the bound update function the class holds no state:
 * device sets belong to the caller, who passes them back in on each call. BindUpdateDriver has to
 * succeed before UpdateDriverForPlugAndPlayDevices can do anything, and UnbindUpdateDriver ends
 * that period.
 */
#pragma once
#include "vantrel/DeviceInstallApi.h"
#include "win32/UniqueHandle.h"

namespace vantrel {

// The real Windows behind DeviceInstallApi.
class WindowsDeviceInstallApi : public DeviceInstallApi {
public:
    OsType DetectOs(DWORD* flags) override;
    HDEVINFO GetClassDevs(DWORD flags) override;
    BOOL EnumDeviceInfo(HDEVINFO set, DWORD index, SP_DEVINFO_DATA* device) override;
    BOOL GetDeviceRegistryProperty(HDEVINFO set, SP_DEVINFO_DATA* device, DWORD property, DWORD* type, BYTE* buffer,
        DWORD size, DWORD* required) override;
    BOOL SetDeviceRegistryProperty(
        HDEVINFO set, SP_DEVINFO_DATA* device, DWORD property, const BYTE* buffer, DWORD size) override;
    BOOL DestroyDeviceInfoList(HDEVINFO set) override;
    BOOL GetInfClass(const char* infPath, GUID* classGuid, char* className, DWORD size) override;
    HDEVINFO CreateDeviceInfoList(const GUID* classGuid) override;
    BOOL CreateDeviceInfo(HDEVINFO set, const char* className, const GUID* classGuid, SP_DEVINFO_DATA* device) override;
    BOOL CallClassInstaller(DI_FUNCTION function, HDEVINFO set, SP_DEVINFO_DATA* device) override;
    BOOL GetDeviceInstallParams(HDEVINFO set, SP_DEVINFO_DATA* device, SP_DEVINSTALL_PARAMS_A* params) override;
    BOOL SetClassInstallParams(
        HDEVINFO set, SP_DEVINFO_DATA* device, SP_CLASSINSTALL_HEADER* params, DWORD size) override;
    BOOL CopyOemInf(const char* infPath, const char* mediaLocation) override;
    // False leaves nothing bound; a second call drops the first binding.
    bool BindUpdateDriver() override;
    void UnbindUpdateDriver() override;
    BOOL UpdateDriverForPlugAndPlayDevices(const char* hardwareId, const char* infPath, BOOL* reboot) override;
    bool ReadDriverKeyString(const char* driverKey, const char* valueName, std::string& text) override;
    bool StagingKeepsInfName() override;
    bool IsDeviceConnected(const char* name) override;
    bool FileExists(const char* path) override;
    bool CopyFileForce(const char* from, const char* to) override;
    bool DeleteFileForce(const char* path) override;
    // text is cleared first. True says the version block was readable; text can still be empty
    // when it has no such value.
    bool GetFileVersionString(const char* file, const char* key, std::string& text) override;
    std::string SystemFolder() override;
    std::string WindowsFolder() override;

private:
    using UpdateDriverFn = BOOL(WINAPI*)(HWND, LPCSTR, LPCSTR, DWORD, PBOOL);
    // Keeps newdev.dll loaded for as long as updateDriver_ points into it; the two are set and
    // cleared together.
    win32::UniqueModule newdev_;
    UpdateDriverFn updateDriver_ = nullptr;
};

}  // namespace vantrel
