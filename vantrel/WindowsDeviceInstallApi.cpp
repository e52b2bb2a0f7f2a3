/*
 * Carries out the device install calls on real Windows. The SetupAPI methods pass straight
 * through, fixing the arguments the installer does not vary and leaving results and the last error
 * to the caller. UpdateDriverForPlugAndPlayDevices is different: BindUpdateDriver has to load
 * newdev.dll and find the function first, and UnbindUpdateDriver lets both go. The forced copy and
 * delete try again after clearing attributes that block them, and the version and registry readers
 * return text through a string reference.
 */
#include "vantrel/WindowsDeviceInstallApi.h"

#include "vantrel/PathFunctions.h"
#include "vantrel/SystemLibrary.h"
#include "win32/ProcAddress.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace vantrel {

namespace {

constexpr DWORD kInstallFlagForce = 0x00000001;  // INSTALLFLAG_FORCE of newdev.h

}  // namespace

OsType WindowsDeviceInstallApi::DetectOs(DWORD* flags)
{
    return vantrel::DetectOs(flags);
}

// No class, enumerator or window is given, so flags alone choose the devices. The set has to be
// freed with DestroyDeviceInfoList.
HDEVINFO WindowsDeviceInstallApi::GetClassDevs(DWORD flags)
{
    return ::SetupDiGetClassDevsA(nullptr, nullptr, nullptr, flags);
}

BOOL WindowsDeviceInstallApi::EnumDeviceInfo(HDEVINFO set, DWORD index, SP_DEVINFO_DATA* device)
{
    return ::SetupDiEnumDeviceInfo(set, index, device);
}

BOOL WindowsDeviceInstallApi::GetDeviceRegistryProperty(
    HDEVINFO set, SP_DEVINFO_DATA* device, DWORD property, DWORD* type, BYTE* buffer, DWORD size, DWORD* required)
{
    return ::SetupDiGetDeviceRegistryPropertyA(set, device, property, type, buffer, size, required);
}

BOOL WindowsDeviceInstallApi::SetDeviceRegistryProperty(
    HDEVINFO set, SP_DEVINFO_DATA* device, DWORD property, const BYTE* buffer, DWORD size)
{
    return ::SetupDiSetDeviceRegistryPropertyA(set, device, property, buffer, size);
}

BOOL WindowsDeviceInstallApi::DestroyDeviceInfoList(HDEVINFO set)
{
    return ::SetupDiDestroyDeviceInfoList(set);
}

BOOL WindowsDeviceInstallApi::GetInfClass(const char* infPath, GUID* classGuid, char* className, DWORD size)
{
    return ::SetupDiGetINFClassA(infPath, classGuid, className, size, nullptr);
}

HDEVINFO WindowsDeviceInstallApi::CreateDeviceInfoList(const GUID* classGuid)
{
    return ::SetupDiCreateDeviceInfoList(classGuid, nullptr);
}

// DICD_GENERATE_ID takes className as the base of a new root-enumerated instance ID and lets
// Windows make it unique.
BOOL WindowsDeviceInstallApi::CreateDeviceInfo(
    HDEVINFO set, const char* className, const GUID* classGuid, SP_DEVINFO_DATA* device)
{
    return ::SetupDiCreateDeviceInfoA(set, className, classGuid, nullptr, nullptr, DICD_GENERATE_ID, device);
}

BOOL WindowsDeviceInstallApi::CallClassInstaller(DI_FUNCTION function, HDEVINFO set, SP_DEVINFO_DATA* device)
{
    return ::SetupDiCallClassInstaller(function, set, device);
}

BOOL WindowsDeviceInstallApi::GetDeviceInstallParams(
    HDEVINFO set, SP_DEVINFO_DATA* device, SP_DEVINSTALL_PARAMS_A* params)
{
    return ::SetupDiGetDeviceInstallParamsA(set, device, params);
}

BOOL WindowsDeviceInstallApi::SetClassInstallParams(
    HDEVINFO set, SP_DEVINFO_DATA* device, SP_CLASSINSTALL_HEADER* params, DWORD size)
{
    return ::SetupDiSetClassInstallParamsA(set, device, params, size);
}

// mediaLocation is a folder path (SPOST_PATH), and the staged name is not returned.
BOOL WindowsDeviceInstallApi::CopyOemInf(const char* infPath, const char* mediaLocation)
{
    return ::SetupCopyOEMInfA(infPath, mediaLocation, SPOST_PATH, 0, nullptr, 0, nullptr, nullptr);
}

bool WindowsDeviceInstallApi::BindUpdateDriver()
{
    // Binding twice starts over, so a failed second bind leaves no old pointer in use.
    UnbindUpdateDriver();
    newdev_ = LoadSystemLibrary("newdev.dll");
    if (!newdev_)
        return false;
    updateDriver_ = win32::GetProcAddressAs<UpdateDriverFn>(newdev_.get(), "UpdateDriverForPlugAndPlayDevicesA");
    // A DLL without the function is released again: bound means both or neither.
    if (!updateDriver_) {
        newdev_.reset();
        return false;
    }
    return true;
}

void WindowsDeviceInstallApi::UnbindUpdateDriver()
{
    // The pointer goes first; it must not be called once the DLL is unloaded.
    updateDriver_ = nullptr;
    newdev_.reset();
}

BOOL WindowsDeviceInstallApi::UpdateDriverForPlugAndPlayDevices(
    const char* hardwareId, const char* infPath, BOOL* reboot)
{
    // Without a bound function the call fails as a Windows call would, with a last error to read.
    if (!updateDriver_) {
        ::SetLastError(ERROR_PROC_NOT_FOUND);
        return FALSE;
    }
    // The flag makes Windows install this .inf even where the present driver is a better match.
    return updateDriver_(nullptr, hardwareId, infPath, kInstallFlagForce, reboot);
}

bool WindowsDeviceInstallApi::ReadDriverKeyString(const char* driverKey, const char* valueName, std::string& text)
{
    std::string keyPath = "System\\CurrentControlSet\\Control\\Class\\";
    // driverKey is the class GUID and a number, as in "{GUID}\0001", so the joined path names the
    // device's driver key.
    keyPath += driverKey;
    return ReadRegistryString(HKEY_LOCAL_MACHINE, keyPath.c_str(), valueName, text, kPathCapacity);
}

bool WindowsDeviceInstallApi::StagingKeepsInfName()
{
    // Wine's SetupCopyOEMInfA keeps the original file name; Windows makes oem<N>.inf.
    HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    // Wine's ntdll exports this name and that of Windows does not.
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool WindowsDeviceInstallApi::IsDeviceConnected(const char* name)
{
    char path[kPathCapacity];
    int length = std::snprintf(path, sizeof path, "\\\\.\\%s", name);
    // A cut path would name some other device, so a name that does not fit counts as not
    // connected.
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof path)
        return false;
    win32::UniqueKernelHandle device(
        ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!device)
        return false;
    // One byte is read from the device, and only the value 1 means connected. A failed or empty
    // read counts as not connected.
    BYTE state = 0;
    DWORD read = 0;
    return ::ReadFile(device.get(), &state, 1, &read, nullptr) && read == 1 && state == 1;
}

bool WindowsDeviceInstallApi::FileExists(const char* path)
{
    WIN32_FIND_DATAA data;
    // FindFirstFile matches folders as well as files.
    win32::UniqueFindHandle find(::FindFirstFileA(path, &data));
    return static_cast<bool>(find);
}

bool WindowsDeviceInstallApi::CopyFileForce(const char* from, const char* to)
{
    bool copied = ::CopyFileA(from, to, FALSE) != FALSE;
    // CopyFile cannot overwrite a hidden or read-only target, hence the second try.
    if (!copied) {
        DWORD attributes = ::GetFileAttributesA(to);
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (attributes & FILE_ATTRIBUTE_READONLY) {
                // Cleared in attributes as well, so that dropping the hidden flag below does not
                // set read-only again.
                attributes &= ~FILE_ATTRIBUTE_READONLY;
                ::SetFileAttributesA(to, attributes);
            }
            if (attributes & FILE_ATTRIBUTE_HIDDEN)
                ::SetFileAttributesA(to, attributes & ~FILE_ATTRIBUTE_HIDDEN);
        }
        copied = ::CopyFileA(from, to, FALSE) != FALSE;
    }
    if (copied) {
        // The copy takes over the source's attributes; a read-only source would leave a read-only
        // target behind.
        DWORD attributes = ::GetFileAttributesA(to);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            ::SetFileAttributesA(to, attributes & ~FILE_ATTRIBUTE_READONLY);
    }
    return copied;
}

bool WindowsDeviceInstallApi::DeleteFileForce(const char* path)
{
    if (::DeleteFileA(path))
        return true;
    ::SetFileAttributesA(path, FILE_ATTRIBUTE_ARCHIVE);
    return ::DeleteFileA(path) != FALSE;
}

bool WindowsDeviceInstallApi::GetFileVersionString(const char* file, const char* key, std::string& text)
{
    text.clear();
    DWORD ignored = 0;
    DWORD size = ::GetFileVersionInfoSizeA(file, &ignored);
    if (size == 0)
        return false;
    win32::UniqueLocalMemory block(::LocalAlloc(LPTR, size));
    if (!block || !::GetFileVersionInfoA(file, 0, size, block.get()))
        return false;

    struct LanguageCodePage {
        WORD language;
        WORD codePage;
    };
    LanguageCodePage* pairs = nullptr;
    UINT pairsSize = 0;
    if (!::VerQueryValueA(block.get(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&pairs), &pairsSize) ||
        !pairs)
        return false;
    // Language and code page become four hex digits each: 0409 with 04b0 asks for
    // "\StringFileInfo\040904b0\<key>". A later pair replaces the text of an earlier one.
    for (UINT i = 0; i < pairsSize / sizeof(LanguageCodePage); ++i) {
        char query[128];
        std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\%s", pairs[i].language, pairs[i].codePage, key);
        char* value = nullptr;
        UINT length = 0;
        // The length may count the terminating null; strnlen stops there or at the length.
        if (::VerQueryValueA(block.get(), query, reinterpret_cast<void**>(&value), &length) && value && length > 0)
            text.assign(value, ::strnlen(value, length));
        else
            text.clear();
    }
    return true;
}

std::string WindowsDeviceInstallApi::SystemFolder()
{
    return GetSystemFolder();
}

std::string WindowsDeviceInstallApi::WindowsFolder()
{
    return GetWindowsFolder();
}

}  // namespace vantrel
