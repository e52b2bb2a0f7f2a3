#pragma once
#include "vantrel/VantrelWindows.h"

#include <string>
#include <utility>

namespace vantrel {

// Where the bookkeeping keys live: HKLM\Software in the product; tests point it elsewhere.
struct RegistryScope {
    HKEY root = HKEY_LOCAL_MACHINE;
    std::string softwareKey = "Software";
};

// Per-application keys below the driver's key: one subkey per application that installed
// the driver, so that the driver is removed only by its last user.
class RegistryBookkeeping {
public:
    explicit RegistryBookkeeping(RegistryScope scope = RegistryScope()) : scope_(std::move(scope)) {}

    // True when the install may go on (APPNAME set, no other product claims the driver).
    bool CheckInstallAdmission(const std::string& appName, const std::string& driverName);
    void RegisterApplicationKey(const std::string& appName, const std::string& driverName);
    // True when this application is the driver's last user; unless checkOnly, also deletes
    // the application's key and, for the last user, the driver's key.
    bool ReleaseApplicationKey(const std::string& appName, const std::string& driverName, bool checkOnly);

private:
    std::string DriverKeyPath(const std::string& driverName) const;

    RegistryScope scope_;
};

}  // namespace vantrel
