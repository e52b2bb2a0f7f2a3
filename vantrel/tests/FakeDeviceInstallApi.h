/*
 * Simulates the Windows device installation calls in memory, so driver install and removal steps
 * can run without touching a real machine. Tests fill the public fields, run the code under test
 * against the interface, then read the journal and the changed fields. The list of devices is the
 * shared state: GetClassDevs and CreateDeviceInfo hand out positions in it through DevInst, and
 * the property, registration and removal calls use that position to find the device again. A
 * device is created unregistered, given a hardware ID, then registered, and from then on
 * enumeration and updates see it. Updates work only between BindUpdateDriver and
 * UnbindUpdateDriver.
 */
#pragma once
#include "vantrel/DeviceInstallApi.h"
#include "vantrel/TextFunctions.h"

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantrel_test {

// A scripted Windows for the driver steps: a device list, driver keys, files, and switches
// that make single calls fail. Every call that changes something goes into the journal.
class FakeDeviceInstallApi : public vantrel::DeviceInstallApi {
public:
    // A device is known by its position in the devices vector. The methods here mark a device as
    // removed and never erase it, because erasing would shift the positions held by open sets and
    // by DevInst.
    struct Device {
        std::vector<std::string> hardwareIds;
        std::string enumerator = "ROOT";
        std::string driverKey;  // empty: no driver key
        // Matters only when GetClassDevs is asked for DIGCF_PRESENT; an absent device can still be
        // updated or removed.
        bool present = true;
        // False between CreateDeviceInfo and DIF_REGISTERDEVICE. During that time enumeration,
        // updates and LiveDevices pass over the device.
        bool registered = true;
        bool removed = false;
        bool removeFails = false;
        bool removeNeedsReboot = false;
    };

    // The system
    vantrel::OsType os = vantrel::kOsVistaOrLater;
    DWORD osFlags = vantrel::kOsFlagFirewall | vantrel::kOsFlag64Bit;
    std::vector<Device> devices;
    // Driver key name, then value name, then text. Updates write InfPath and DriverVersion here,
    // and ReadDriverKeyString reads them back with exact, case-sensitive names.
    std::map<std::string, std::map<std::string, std::string>> driverKeys;
    std::set<std::string> files;                      // lower-cased full paths
    // Unlike files, the paths here are not lower-cased, so an entry must be spelled exactly as the
    // caller will ask for it.
    std::map<std::string, std::string> fileVersions;  // path -> FileVersion; absent: no version block
    bool connected = false;
    bool stagingKeepsName = false;
    std::string systemFolder = "C:\\windows\\system32";
    std::string windowsFolder = "C:\\windows";
    // What an update writes into the driver key of the devices it serves.
    std::string installedInfName = "oem12.inf";
    std::string installedDriverVersion = "1.0.0.0";

    // Failure switches
    int classDevsCallsBeforeFailure = -1;  // -1: never fails
    bool infClassFails = false;
    bool createListFails = false;
    bool createInfoFails = false;
    bool setPropertyFails = false;
    bool registerFails = false;
    bool bindFails = false;
    bool copyFileFails = false;
    bool copyOemInfFails = false;
    bool updateFails = false;
    // Reported only when updateFails is set; an update without a binding reports
    // ERROR_PROC_NOT_FOUND instead.
    DWORD updateError = ERROR_GEN_FAILURE;
    BOOL updateAsksReboot = FALSE;
    std::set<std::string> rebootIds;  // updates of these hardware IDs ask for a restart too

    // Entries stand in call order. Those written through Fail start with "FAILED ", so an attempt
    // that failed can't be mistaken for one that worked.
    std::vector<std::string> journal;

    void AddFile(const std::string& path) { files.insert(vantrel::ToLowerAnsi(path)); }
    void RemoveFile(const std::string& path) { files.erase(vantrel::ToLowerAnsi(path)); }
    bool HasFile(const std::string& path) const { return files.count(vantrel::ToLowerAnsi(path)) != 0; }
    // Returns the position of the new device, so a test can go on to adjust devices[position], for
    // example to set removeFails. The device starts registered and present, without a driver key.
    std::size_t AddDevice(const std::string& hardwareId, const std::string& enumerator = "ROOT")
    {
        Device device;
        device.hardwareIds = {hardwareId};
        device.enumerator = enumerator;
        devices.push_back(device);
        return devices.size() - 1;
    }
    // Counts matching IDs regardless of case, and includes devices that are registered but not
    // present.
    std::size_t LiveDevices(const std::string& hardwareId) const
    {
        std::size_t count = 0;
        for (const Device& d : devices)
            if (d.registered && !d.removed)
                for (const std::string& id : d.hardwareIds)
                    if (vantrel::EqualsNoCase(id, hardwareId))
                        ++count;
        return count;
    }
    // Compares the whole entry, arguments included; a bare "Update" doesn't match "Update ID
    // path".
    bool Journaled(const std::string& entry) const
    {
        for (const std::string& e : journal)
            if (e == entry)
                return true;
        return false;
    }
    // Drops to zero once each set has been destroyed, which lets a test check that no handle was
    // left open.
    std::size_t OpenSets() const { return sets_.size(); }

    vantrel::OsType DetectOs(DWORD* flags) override
    {
        if (flags)
            *flags = osFlags;
        return os;
    }

    // The set is a snapshot of positions. Devices removed later stay in it, so a caller can remove
    // devices while it walks the set without skipping any. With devices 0, 1 and 2 and device 1
    // already removed, the set is {0, 2}, and index 1 yields device 2.
    HDEVINFO GetClassDevs(DWORD flags) override
    {
        if (classDevsCallsBeforeFailure == 0) {
            ::SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        if (classDevsCallsBeforeFailure > 0)
            --classDevsCallsBeforeFailure;
        std::vector<std::size_t> members;
        for (std::size_t i = 0; i < devices.size(); ++i) {
            const Device& d = devices[i];
            if (!d.registered || d.removed)
                continue;
            if ((flags & DIGCF_PRESENT) && !d.present)
                continue;
            members.push_back(i);
        }
        return NewSet(members);
    }

    // An unknown handle and an index past the end give the same result, ERROR_NO_MORE_ITEMS, which
    // ends a normal enumeration loop.
    BOOL EnumDeviceInfo(HDEVINFO set, DWORD index, SP_DEVINFO_DATA* device) override
    {
        auto it = sets_.find(set);
        if (it == sets_.end() || index >= it->second.size()) {
            ::SetLastError(ERROR_NO_MORE_ITEMS);
            return FALSE;
        }
        // DevInst carries the position in devices, not the index within the set; the other calls
        // rely on this to find the device.
        device->DevInst = static_cast<DWORD>(it->second[index]);
        return TRUE;
    }

    // Type and required size are written before the size check, so a first call with size 0 learns
    // how much to allocate and a second one fetches the data. A driver key that is empty counts as
    // a missing property and gives ERROR_INVALID_DATA.
    BOOL GetDeviceRegistryProperty(HDEVINFO, SP_DEVINFO_DATA* device, DWORD property, DWORD* type, BYTE* buffer,
        DWORD size, DWORD* required) override
    {
        const Device& d = devices.at(device->DevInst);
        std::string data;
        DWORD valueType = REG_SZ;
        if (property == SPDRP_HARDWAREID) {
            // Builds a REG_MULTI_SZ: a NUL after each ID and one more at the end. The IDs "AB" and
            // "C" give A B 0 C 0 0, six bytes.
            for (const std::string& id : d.hardwareIds)
                data += id + '\0';
            data += '\0';
            valueType = REG_MULTI_SZ;
        } else if (property == SPDRP_DRIVER && !d.driverKey.empty()) {
            data = d.driverKey + '\0';
        } else if (property == SPDRP_ENUMERATOR_NAME) {
            data = d.enumerator + '\0';
        } else {
            ::SetLastError(ERROR_INVALID_DATA);
            return FALSE;
        }
        if (type)
            *type = valueType;
        if (required)
            *required = static_cast<DWORD>(data.size());
        if (size < data.size()) {
            ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        std::memcpy(buffer, data.data(), data.size());
        return TRUE;
    }

    BOOL SetDeviceRegistryProperty(
        HDEVINFO, SP_DEVINFO_DATA* device, DWORD property, const BYTE* buffer, DWORD size) override
    {
        if (setPropertyFails)
            return Fail("SetHardwareId", ERROR_ACCESS_DENIED);
        // Insists on the double NUL that ends a REG_MULTI_SZ, so a caller that passes a plain
        // string length without both terminators is caught here.
        if (property != SPDRP_HARDWAREID || size < 2 || buffer[size - 1] != 0 || buffer[size - 2] != 0)
            return Fail("SetHardwareId", ERROR_INVALID_PARAMETER);
        Device& d = devices.at(device->DevInst);
        // Reading stops at the first NUL, so the first ID of the list replaces all earlier ones.
        d.hardwareIds = {reinterpret_cast<const char*>(buffer)};
        journal.push_back("SetHardwareId " + d.hardwareIds[0]);
        return TRUE;
    }

    BOOL DestroyDeviceInfoList(HDEVINFO set) override
    {
        auto it = sets_.find(set);
        if (it == sets_.end())
            return FALSE;
        // A device created in the set but never registered goes with the set.
        for (std::size_t index : it->second)
            if (!devices[index].registered)
                devices[index].removed = true;
        // Forgetting the handle makes a second destroy of the same set return FALSE.
        sets_.erase(it);
        return TRUE;
    }

    BOOL GetInfClass(const char* infPath, GUID* classGuid, char* className, DWORD size) override
    {
        if (infClassFails)
            return Fail("GetInfClass", ERROR_FILE_NOT_FOUND);
        journal.push_back(std::string("GetInfClass ") + infPath);
        *classGuid = GUID {0x5C0B9F4E, 0x6A1D, 0x4E8B, {0x9C, 0x3A, 0x2F, 0x7D, 0x1E, 0x4B, 0x8A, 0x61}};
        std::strncpy(className, "VantrelSample", size);
        return TRUE;
    }

    // The new set is empty; CreateDeviceInfo adds its device to it.
    HDEVINFO CreateDeviceInfoList(const GUID*) override
    {
        if (createListFails) {
            Fail("CreateDeviceInfoList", ERROR_NOT_ENOUGH_MEMORY);
            return INVALID_HANDLE_VALUE;
        }
        return NewSet({});
    }

    // The device joins both the list and the set, still unregistered and without hardware IDs.
    // Unless DIF_REGISTERDEVICE follows before the set is destroyed, it ends up marked as removed.
    BOOL CreateDeviceInfo(HDEVINFO set, const char* className, const GUID*, SP_DEVINFO_DATA* device) override
    {
        if (createInfoFails)
            return Fail("CreateDeviceInfo", ERROR_DEVINST_ALREADY_EXISTS);
        journal.push_back(std::string("CreateDeviceInfo ") + className);
        Device d;
        d.registered = false;
        devices.push_back(d);
        sets_[set].push_back(devices.size() - 1);
        device->DevInst = static_cast<DWORD>(devices.size() - 1);
        return TRUE;
    }

    BOOL CallClassInstaller(DI_FUNCTION function, HDEVINFO, SP_DEVINFO_DATA* device) override
    {
        Device& d = devices.at(device->DevInst);
        // A device that has no hardware ID yet is journaled with an empty one, which shows when
        // registration came before SetDeviceRegistryProperty.
        std::string id = d.hardwareIds.empty() ? std::string() : d.hardwareIds[0];
        if (function == DIF_REGISTERDEVICE) {
            if (registerFails)
                return Fail("Register", ERROR_DI_DO_DEFAULT);
            journal.push_back("Register " + id);
            d.registered = true;
            return TRUE;
        }
        if (function == DIF_REMOVE) {
            // A refused removal leaves the device live, so later enumerations still find it.
            if (d.removeFails)
                return Fail("Remove " + id, ERROR_ACCESS_DENIED);
            journal.push_back("Remove " + id);
            d.removed = true;
            lastRemoveNeedsReboot_ = d.removeNeedsReboot;
            // A stale error, as after the update: whoever reports an earlier failure keeps its own.
            ::SetLastError(ERROR_FILE_NOT_FOUND);
            return TRUE;
        }
        return Fail("CallClassInstaller", ERROR_INVALID_PARAMETER);
    }

    // Only Flags is written. The restart flag comes straight from the device's removeNeedsReboot
    // switch.
    BOOL GetDeviceInstallParams(HDEVINFO, SP_DEVINFO_DATA* device, SP_DEVINSTALL_PARAMS_A* params) override
    {
        params->Flags = devices.at(device->DevInst).removeNeedsReboot ? DI_NEEDREBOOT : 0;
        return TRUE;
    }

    BOOL SetClassInstallParams(HDEVINFO, SP_DEVINFO_DATA*, SP_CLASSINSTALL_HEADER* params, DWORD size) override
    {
        auto* remove = reinterpret_cast<SP_REMOVEDEVICE_PARAMS*>(params);
        // The total size is tested first, so Scope is read only when the caller passed the full
        // structure. cbSize must be that of the header alone, as SetupAPI expects, not that of the
        // whole removal structure.
        if (size != sizeof(SP_REMOVEDEVICE_PARAMS) || params->cbSize != sizeof(SP_CLASSINSTALL_HEADER) ||
            params->InstallFunction != DIF_REMOVE || remove->Scope != DI_REMOVEDEVICE_GLOBAL)
            return Fail("SetClassInstallParams", ERROR_INVALID_PARAMETER);
        journal.push_back("SetClassInstallParams");
        return TRUE;
    }

    BOOL CopyOemInf(const char* infPath, const char* mediaLocation) override
    {
        if (copyOemInfFails)
            return Fail("CopyOemInf", ERROR_FILE_NOT_FOUND);
        journal.push_back(std::string("CopyOemInf ") + infPath + " " + mediaLocation);
        return TRUE;
    }

    bool BindUpdateDriver() override
    {
        // A failed bind leaves no journal entry and bound_ unchanged.
        if (bindFails)
            return false;
        journal.push_back("Bind");
        bound_ = true;
        return true;
    }
    void UnbindUpdateDriver() override
    {
        journal.push_back("Unbind");
        bound_ = false;
    }

    // The binding is checked before updateFails. Both failures leave *reboot and the driver keys
    // untouched, while a call that matches no device still succeeds.
    BOOL UpdateDriverForPlugAndPlayDevices(const char* hardwareId, const char* infPath, BOOL* reboot) override
    {
        if (!bound_)
            return Fail("Update unbound", ERROR_PROC_NOT_FOUND);
        if (updateFails)
            return Fail(std::string("Update ") + hardwareId, updateError);
        journal.push_back(std::string("Update ") + hardwareId + " " + infPath);
        for (std::size_t i = 0; i < devices.size(); ++i) {
            Device& d = devices[i];
            if (!d.registered || d.removed)
                continue;
            for (const std::string& id : d.hardwareIds) {
                if (!vantrel::EqualsNoCase(id, hardwareId))
                    continue;
                // A device without a driver key gets one from its position, so the device at 2
                // receives {class}\2. An existing key is kept and its two values are overwritten.
                if (d.driverKey.empty())
                    d.driverKey = "{class}\\" + std::to_string(i);
                driverKeys[d.driverKey]["InfPath"] = installedInfName;
                driverKeys[d.driverKey]["DriverVersion"] = installedDriverVersion;
            }
        }
        *reboot = updateAsksReboot || rebootIds.count(hardwareId) != 0;
        // A successful call leaves a stale error behind, as Windows calls may.
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        return TRUE;
    }

    // A missing key and a missing value both return false and leave text as it was; a value that
    // exists but is empty returns true.
    bool ReadDriverKeyString(const char* driverKey, const char* valueName, std::string& text) override
    {
        auto key = driverKeys.find(driverKey);
        if (key == driverKeys.end())
            return false;
        auto value = key->second.find(valueName);
        if (value == key->second.end())
            return false;
        text = value->second;
        return true;
    }

    bool StagingKeepsInfName() override { return stagingKeepsName; }

    bool IsDeviceConnected(const char* name) override
    {
        journal.push_back(std::string("Probe ") + name);
        return connected;
    }

    bool FileExists(const char* path) override { return HasFile(path); }

    // The source must be listed in files. An existing target is accepted, and no entry in
    // fileVersions is made for the copy.
    bool CopyFileForce(const char* from, const char* to) override
    {
        if (copyFileFails || !HasFile(from))
            return Fail("CopyFile", ERROR_FILE_NOT_FOUND);
        journal.push_back(std::string("CopyFile ") + from + " " + to);
        AddFile(to);
        return true;
    }

    // Succeeds and is journaled even when the path isn't listed.
    bool DeleteFileForce(const char* path) override
    {
        journal.push_back(std::string("Delete ") + path);
        files.erase(vantrel::ToLowerAnsi(path));
        return true;
    }

    // Clears text before the lookup, so a file without a version entry never leaves an older
    // string behind. The name of the requested value plays no part.
    bool GetFileVersionString(const char* file, const char*, std::string& text) override
    {
        text.clear();
        auto it = fileVersions.find(file);
        if (it == fileVersions.end())
            return false;
        text = it->second;
        return true;
    }

    std::string SystemFolder() override { return systemFolder; }
    std::string WindowsFolder() override { return windowsFolder; }

private:
    // Handles count up from 0x1000 and aren't reused, so a destroyed handle can't come to mean a
    // newer set.
    HDEVINFO NewSet(std::vector<std::size_t> members)
    {
        HDEVINFO handle = reinterpret_cast<HDEVINFO>(static_cast<INT_PTR>(0x1000 + nextSet_++));
        sets_[handle] = std::move(members);
        return handle;
    }
    // Returns FALSE so that callers can journal, set the error and leave in one statement. The
    // error is set after the entry is added, so that building the entry can't overwrite it.
    BOOL Fail(const std::string& what, DWORD error)
    {
        journal.push_back("FAILED " + what);
        ::SetLastError(error);
        return FALSE;
    }

    // Open sets only: each handle maps to positions in devices.
    std::map<HDEVINFO, std::vector<std::size_t>> sets_;
    int nextSet_ = 0;
    bool bound_ = false;
    bool lastRemoveNeedsReboot_ = false;
};

}  // namespace vantrel_test
