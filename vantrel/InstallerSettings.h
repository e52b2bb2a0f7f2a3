#pragma once
#include "vantrel/InstallerTypes.h"
#include "vantrel/OsDetection.h"

#include <string>

namespace vantrel {

// The mode and "-d" flags that a command tail carries.
struct CommandLineOptions {
    InstallerMode mode = kModeNone;
    WORD logFlags = 0;
};

// Words are split at single spaces; "-d...", "-install..." and "-uninstall..." count (any
// case, by prefix); a later mode word replaces an earlier one.
CommandLineOptions ParseCommandTail(const std::string& tail);

// The ini's MODE value: "I..."/"i..." install, anything else uninstall, empty none.
InstallerMode ModeFromIniValue(const std::string& value);

struct InstallerSettings {
    std::string programFolder;
    std::string iniPath;
    InstallerMode mode = kModeNone;
};

// Builds the ini path, hands LOG to the setup log, applies the command tail, then MODE.
// False when no mode was found.
bool LoadInstallerSettings(
    const std::string& programFolder, const std::string& commandTail, InstallerSettings& settings);

// One component as read from the ini file.
struct ComponentSettings {
    std::string id;
    std::string driverName;
    std::string section;
    std::string appName;
    ComponentRequest request;
};

enum class ComponentReadResult {
    EndOfList,  // no NAME_<n> entry
    Ready,
    Invalid,  // a setting that fails its check; already logged
};

// Reads entry n of the component list and checks what the ini names: files and folders
// inside the program folder, registry key names, paths that fit.
ComponentReadResult ReadComponent(
    const InstallerSettings& settings, int n, OsType osType, DWORD osFlags, ComponentSettings& component);

}  // namespace vantrel
