#pragma once
#include "vantrel/VantrelWindows.h"

#include <string>

namespace vantrel {

enum InstallerMode : WORD {
    kModeNone = 0,
    kModeInstall = 1,
    kModeUninstall = 2,
    kModeVersionCheckOnly = 3,
    kModeInstalledCheckOnly = 4,
};

enum ComponentType : WORD {
    kComponentRoot = 0x300,
    kComponentPnp = 0x301,
};

// The process exit codes.
enum EndCode : DWORD {
    kEndOk = 0,
    kEndBadSetting = 1,
    kEndFilesMissing = 2,
    kEndOsTooOld = 3,
    kEndVersionQueryFailed = 6,
    kEndNewDriverIsNewer = 7,
    kEndSameVersion = 8,
    kEndInstalledIsNewer = 9,
    kEndRestartNeeded = 10,
    kEndDeviceConnected = 11,
    kEndNotInstalled = 12,
    kEndInstalled = 13,
    kEndInstallFailed = 14,
    kEndUninstallFailed = 15,
    kEndInstallRefused = 16,
};

// What one component step gets from the ini file.
struct ComponentRequest {
    std::string name;  // device name, also the device object of the connection probe
    std::string hardwareId;
    std::string sysPath;      // install: full path of the package's .sys
    std::string infPath;      // install: full path of the package's .inf
    std::string sysFileName;  // uninstall: bare file name of the .sys
    std::string infFileName;  // bare file name of the package's .inf (ownership test on removal)
    std::string guid;
    WORD type = kComponentPnp;
    InstallerMode mode = kModeNone;
};

}  // namespace vantrel
