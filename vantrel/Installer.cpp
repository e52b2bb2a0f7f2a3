/*
 * Runs one complete pass over the components of the ini file. After the settings are loaded and
 * the banner is logged, each component is read, logged and handed to DriverInstaller, while
 * RegistryBookkeeping decides whether the driver may be touched and records the application's use
 * of it. A single endCode runs through the loop: success or a restart request lets it go on, any
 * other code stops it and becomes the result.
 */
#include "vantrel/Installer.h"

#include "vantrel/DriverInstaller.h"
#include "vantrel/InstallerSettings.h"
#include "vantrel/SetupLog.h"

#include <string>

namespace vantrel {

namespace {

void LogBanner(DeviceInstallApi& api, const InstallerSettings& settings, const std::string& commandTail, OsType osType,
    DWORD osFlags)
{
    const std::string dashes(50, '-');
    LogMessage("%s", dashes.c_str());
    LogMessage("              Vantrel Version 1.2.2 ");
    LogMessage("%s", dashes.c_str());
    LogMessage("*** OS Information ***");
    LogMessage("  Windows Folder: %s", api.WindowsFolder().c_str());
    LogMessage("  System Folder : %s", api.SystemFolder().c_str());
    std::string versionText;
    std::string flagsText;
    DescribeOs(osType, osFlags, versionText, flagsText);
    LogMessage("  OS Version    : %s", versionText.c_str());
    LogMessage("  OS ExVersion  : %s", flagsText.c_str());
    LogMessage("  CommandLine   : %s", commandTail.c_str());
    LogMessage("  INI File      : %s", settings.iniPath.c_str());
}

void LogComponent(const ComponentRequest& r)
{
    LogMessage("*** Driver Information ***");
    LogMessage("  Name      : %s", r.name.c_str());
    LogMessage("  HardWareId: %s", r.hardwareId.c_str());
    LogMessage("  SysFile   : %s", r.sysPath.c_str());
    LogMessage("  InfFile   : %s", r.infPath.c_str());
    LogMessage("  Guid      : %s", r.guid.c_str());
    LogMessage("  Type      : %04x", static_cast<unsigned>(r.type));
    LogMessage("  Option    : %04x", static_cast<unsigned>(r.mode));
}

// Logs the final code and passes it through, so that the log and the caller get the same value.
DWORD EndRun(DWORD endCode)
{
    LogMessage("*** End Code: %d ***", static_cast<int>(endCode));
    return endCode;
}

}  // namespace

DWORD RunInstaller(const std::string& commandTail, const std::string& programFolder, DeviceInstallApi& api,
    const RegistryScope& registry)
{
    InstallerSettings settings;
    if (!LoadInstallerSettings(programFolder, commandTail, settings))
        return kEndBadSetting;

    DWORD osFlags = 0;
    OsType osType = api.DetectOs(&osFlags);
    LogBanner(api, settings, commandTail, osType, osFlags);

    if (settings.iniPath.empty() || !api.FileExists(settings.iniPath.c_str())) {
        LogMessage("  --> INI File is not found.");
        return EndRun(kEndBadSetting);
    }

    DriverInstaller installer(api);
    RegistryBookkeeping bookkeeping(registry);
    DWORD endCode = kEndOk;
    // A restart asked for by one component stays asked for when later ones end 0.
    bool restartPending = false;
    for (int n = 0;; ++n) {
        ComponentSettings component;
        ComponentReadResult read = ReadComponent(settings, n, osType, osFlags, component);
        if (read == ComponentReadResult::EndOfList)
            break;
        if (read == ComponentReadResult::Invalid) {
            endCode = kEndBadSetting;
            break;
        }
        ComponentRequest& request = component.request;
        LogComponent(request);

        if (settings.mode == kModeInstall) {
            // Asked before the driver is touched. A refusal ends the whole run, even when earlier
            // components are already installed.
            if (!bookkeeping.CheckInstallAdmission(component.appName, component.driverName))
                return EndRun(kEndInstallRefused);
            // The bool result isn't used; endCode alone decides below whether the loop goes on.
            installer.InstallComponent(request, endCode);
        } else if (settings.mode == kModeUninstall) {
            if (component.appName.empty()) {
                // Without APPNAME nobody can be told to be the last user.
                LogMessage("  --> Invalid Setting: [%s] APPNAME=", component.section.c_str());
                endCode = kEndBadSetting;
                break;
            }
            // When this call says no, the driver stays and endCode keeps its value from the round
            // before, so the application's key is still released below.
            if (bookkeeping.ReleaseApplicationKey(component.appName, component.driverName, true))
                installer.UninstallComponent(request, endCode);
        }

        // Leaves before the bookkeeping: after a connected device (end code 11), for example, no
        // key is registered or released.
        if (endCode != kEndOk && endCode != kEndRestartNeeded)
            break;
        if (endCode == kEndRestartNeeded)
            restartPending = true;

        if (settings.mode == kModeInstall)
            bookkeeping.RegisterApplicationKey(component.appName, component.driverName);
        else if (settings.mode == kModeUninstall)
            bookkeeping.ReleaseApplicationKey(component.appName, component.driverName, false);
    }
    // Restart needed for the first component and 0 for the second gives restart needed. A failure
    // code is never replaced.
    if (endCode == kEndOk && restartPending)
        endCode = kEndRestartNeeded;
    return EndRun(endCode);
}

}  // namespace vantrel
