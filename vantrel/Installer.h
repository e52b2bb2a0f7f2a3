#pragma once
#include "vantrel/DeviceInstallApi.h"
#include "vantrel/RegistryBookkeeping.h"

#include <string>

namespace vantrel {

// One run of the installer: settings, banner, every component of the ini file, end code.
// Returns the end code that becomes the process exit code.
DWORD RunInstaller(const std::string& commandTail, const std::string& programFolder, DeviceInstallApi& api,
    const RegistryScope& registry = RegistryScope());

}  // namespace vantrel
