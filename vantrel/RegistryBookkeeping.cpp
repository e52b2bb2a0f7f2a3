/*
 * Records in the registry which applications use a driver, so that an install can be refused and a
 * removal can tell whether other users remain. CheckInstallAdmission only reads,
 * RegisterApplicationKey creates the driver's key and a subkey for the application, and
 * ReleaseApplicationKey later compares those subkeys with its own name before deleting. The
 * methods share the scope's root and software key and use the same 64-bit view, without which one
 * could miss keys that another wrote.
 */
#include "vantrel/RegistryBookkeeping.h"

#include "vantrel/SetupLog.h"
#include "vantrel/TextFunctions.h"
#include "win32/UniqueHandle.h"

namespace vantrel {

namespace {

// The installer is 64-bit; the keys belong to the native view either way.
constexpr REGSAM kView = KEY_WOW64_64KEY;

// False means that the key could not be opened, which covers denied access as well as a missing
// key.
bool KeyOpensForReading(HKEY root, const std::string& path)
{
    win32::UniqueRegKey key;
    return ::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ | kView, key.put()) == ERROR_SUCCESS;
}

// The count has a meaning only when readable is true; the 0 stored beside false is a filler.
struct ChildDriverClaim {
    bool readable;
    DWORD count;
};

// "Child Driver" as a count: absent is 0. Anything else that is not a 4-byte REG_DWORD
// still says some other installer depends on the driver, so it is kept as an unreadable
// claim rather than taken for 0.
ChildDriverClaim ReadChildDriverCount(HKEY driverKey)
{
    DWORD count = 0;
    DWORD size = sizeof count;
    DWORD type = REG_NONE;
    LONG result = ::RegQueryValueExA(driverKey, "Child Driver", nullptr, &type, reinterpret_cast<BYTE*>(&count), &size);
    if (result == ERROR_FILE_NOT_FOUND)
        return {true, 0};
    // A value longer than four bytes fails the query itself, while a shorter one succeeds and is
    // caught by the size test.
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof count)
        return {false, 0};
    return {true, count};
}

}  // namespace

std::string RegistryBookkeeping::DriverKeyPath(const std::string& driverName) const
{
    return scope_.softwareKey + "\\" + driverName;
}

bool RegistryBookkeeping::CheckInstallAdmission(const std::string& appName, const std::string& driverName)
{
    if (appName.empty())
        return false;
    LogMessage("*** Check installed Driver ***");
    LogMessage("  Application: %s", appName.c_str());

    // The presence of this key is enough to refuse the install; nothing in it is read.
    if (KeyOpensForReading(scope_.root, scope_.softwareKey + "\\Pelbus Driver")) {
        LogMessage("  --> Pelgate Driver was found.");
        return false;
    }
    win32::UniqueRegKey driverKey;
    if (::RegOpenKeyExA(scope_.root, DriverKeyPath(driverName).c_str(), 0, KEY_READ | kView, driverKey.put()) !=
        ERROR_SUCCESS)
        return true;
    const ChildDriverClaim claim = ReadChildDriverCount(driverKey.get());
    driverKey.reset();
    // A claim whose count cannot be read shows as -1: never a count another installer writes.
    LogMessage("  Child Driver Count: %d", claim.readable ? static_cast<int>(claim.count) : -1);
    // An absent value arrives as {true, 0} and admits the install; a count of 1, or a value stored
    // as a string, refuses it.
    return claim.readable && claim.count == 0;
}

void RegistryBookkeeping::RegisterApplicationKey(const std::string& appName, const std::string& driverName)
{
    // Keys are written only for driver names containing "rlnk"; the default "Qvrlnk Driver" set by
    // ReadComponent is one of them.
    if (!ContainsLowered(driverName, "rlnk"))
        return;
    win32::UniqueRegKey driverKey;
    if (::RegCreateKeyExA(scope_.root, DriverKeyPath(driverName).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
            KEY_WRITE | kView, nullptr, driverKey.put(), nullptr) != ERROR_SUCCESS)
        return;
    // The driver's key exists by now and stays, even when there is no application to record below
    // it.
    if (appName.empty())
        return;
    win32::UniqueRegKey appKey;
    // An existing key is simply opened, so registering the same application again adds no second
    // entry.
    if (::RegCreateKeyExA(driverKey.get(), appName.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | kView,
            nullptr, appKey.put(), nullptr) == ERROR_SUCCESS)
        LogMessage("  HKEY_LOCAL_MACHINE\\%s", (DriverKeyPath(driverName) + "\\" + appName).c_str());
}

bool RegistryBookkeeping::ReleaseApplicationKey(
    const std::string& appName, const std::string& driverName, bool checkOnly)
{
    if (appName.empty())
        return false;

    // Starts true and is only ever lowered, so a driver key that is absent or has no subkeys
    // leaves this application as the last user, unless the QV Remote Port test below objects.
    bool lastUser = true;
    const std::string driverPath = DriverKeyPath(driverName);
    {
        win32::UniqueRegKey driverKey;
        if (::RegOpenKeyExA(scope_.root, driverPath.c_str(), 0, KEY_READ | kView, driverKey.put()) == ERROR_SUCCESS) {
            for (DWORD index = 0;; ++index) {
                char name[260];
                // Set again on each pass, because RegEnumKeyExA overwrites it with the length of
                // the name it found.
                DWORD length = sizeof name;
                LONG result =
                    ::RegEnumKeyExA(driverKey.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
                if (result == ERROR_MORE_DATA) {
                    // A name this long is certainly not ours.
                    lastUser = false;
                    continue;
                }
                if (result != ERROR_SUCCESS)
                    break;
                name[length < sizeof name ? length : sizeof name - 1] = '\0';
                // With subkeys "App A" and "App B" and appName "app a", the first matches despite
                // its case and the second clears lastUser.
                if (!EqualsNoCase(name, appName))
                    lastUser = false;
            }
        }
    }
    // QV Remote Port counts as a user of this driver through its Uninstall entry, even without a
    // subkey here. It is exempt from the test itself, or its own entry would keep it from ever
    // being the last user.
    if (EqualsNoCase(driverName, "QVRLNK Driver") && !EqualsNoCase(appName, "QV Remote Port") &&
        KeyOpensForReading(
            scope_.root, scope_.softwareKey + "\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QV Remote Port"))
        lastUser = false;

    LogMessage("  [%s], %d", driverName.c_str(), lastUser ? 1 : 0);
    // Nothing has been changed up to here, so a checkOnly call can ask for the verdict before a
    // real release.
    if (checkOnly)
        return lastUser;

    win32::UniqueRegKey driverKey;
    if (::RegOpenKeyExA(scope_.root, driverPath.c_str(), 0, KEY_READ | kView, driverKey.put()) != ERROR_SUCCESS)
        return lastUser;
    // The key was opened only to see that it exists. The handle is closed before the deletions,
    // since a deleted key lingers until its last handle is closed.
    driverKey.reset();

    // The application's subkey has to go first, because RegDeleteKeyExA refuses to delete a key
    // that still has subkeys.
    const std::string appPath = driverPath + "\\" + appName;
    ::RegDeleteKeyExA(scope_.root, appPath.c_str(), kView, 0);
    LogMessage("  HKEY_LOCAL_MACHINE, %s", appPath.c_str());
    if (lastUser) {
        ::RegDeleteKeyExA(scope_.root, driverPath.c_str(), kView, 0);
        LogMessage("  HKEY_LOCAL_MACHINE, %s", driverPath.c_str());
    }
    return lastUser;
}

}  // namespace vantrel
