/*
 * Turns the command tail and the ini file into checked settings for a run. LoadInstallerSettings
 * comes first: it fixes the ini path, points the log at its place and picks the mode.
 * ReadComponent then uses that path, folder and mode to read one numbered entry, which leads to a
 * DRIVER_ section with the details. Names and folders are checked before they are joined into
 * package paths. A rejected value is logged and ends the entry with Invalid, so a component is
 * complete only after Ready.
 */
#include "vantrel/InstallerSettings.h"

#include "vantrel/IniFile.h"
#include "vantrel/PathFunctions.h"
#include "vantrel/SafeNames.h"
#include "vantrel/SetupLog.h"
#include "vantrel/TextFunctions.h"

#include <cstdio>

namespace vantrel {

namespace {

constexpr std::size_t kNameCapacity = 64;  // NAME and APPNAME: up to 63 characters
constexpr std::size_t kHardwareIdCapacity = 128;

void LogInvalidSetting(const std::string& section, const char* key, const std::string& value)
{
    LogMessage("  --> Invalid Setting: [%s] %s=%s", section.c_str(), key, value.c_str());
}

// program folder + folder + file; empty file gives an empty path.
bool BuildPackagePath(
    const std::string& programFolder, const std::string& folder, const std::string& file, std::string& path)
{
    // Cleared first, so a failed join leaves an empty path and not one from an earlier call.
    path.clear();
    if (file.empty())
        return true;
    // Joined in a local, so path receives only a complete result. "C:\Setup" with folder "drv" and
    // file "a.inf" gives "C:\Setup\drv\a.inf"; an empty folder puts the file directly below the
    // program folder.
    std::string joined = programFolder;
    if (!folder.empty() && !JoinPath(joined, folder))
        return false;
    if (!JoinPath(joined, file))
        return false;
    path = joined;
    return true;
}

}  // namespace

CommandLineOptions ParseCommandTail(const std::string& tail)
{
    CommandLineOptions options;
    for (const std::string& word : SplitWords(tail, ' ')) {
        if (StartsWithNoCase(word, "-d"))
            options.logFlags |= DebugOptionFlags(word);
        else if (StartsWithNoCase(word, "-install"))
            options.mode = kModeInstall;
        else if (StartsWithNoCase(word, "-uninstall"))
            options.mode = kModeUninstall;
    }
    return options;
}

InstallerMode ModeFromIniValue(const std::string& value)
{
    // Must come before value[0] is looked at, and lets the caller tell a missing MODE from an
    // uninstall.
    if (value.empty())
        return kModeNone;
    return (value[0] == 'I' || value[0] == 'i') ? kModeInstall : kModeUninstall;
}

bool LoadInstallerSettings(
    const std::string& programFolder, const std::string& commandTail, InstallerSettings& settings)
{
    settings.programFolder = programFolder;
    // JoinPath appends in place, so the path starts as the folder. If the folder is unknown or the
    // result too long, the path is emptied and both ini reads of this function are skipped.
    settings.iniPath = programFolder;
    if (programFolder.empty() || !JoinPath(settings.iniPath, "Vantrel.ini"))
        settings.iniPath.clear();

    SetupLog& log = SetupLog::Instance();
    if (!settings.iniPath.empty()) {
        // Set before the first line, so that no line goes to the default file.
        std::string location = ReadIniString(settings.iniPath, "COMPONENT", "LOG");
        if (!location.empty())
            log.SetLogLocation(location);
    }
    for (const std::string& word : SplitWords(commandTail, ' '))
        if (StartsWithNoCase(word, "-d"))
            log.ParseDebugOption(word);

    // Only the mode is taken from this parse; the "-d" words have already gone to the log in the
    // loop above.
    settings.mode = ParseCommandTail(commandTail).mode;
    // A mode word on the command line beats the ini, since MODE is read only when the tail gave
    // none.
    if (settings.mode == kModeNone && !settings.iniPath.empty())
        settings.mode = ModeFromIniValue(ReadIniString(settings.iniPath, "COMPONENT", "MODE"));
    return settings.mode != kModeNone;
}

ComponentReadResult ReadComponent(
    const InstallerSettings& settings, int n, OsType osType, DWORD osFlags, ComponentSettings& component)
{
    // Without this reset, values of the previous entry would survive the early returns below.
    component = ComponentSettings();
    const std::string& ini = settings.iniPath;
    char key[32];
    // The number is padded to two digits: n = 3 asks for NAME_03, n = 12 for NAME_12.
    std::snprintf(key, sizeof key, "NAME_%02d", n);
    std::string entry = ReadIniString(ini, "COMPONENT", key);
    // A gap in the numbering looks the same as the end of the list.
    if (entry.empty())
        return ComponentReadResult::EndOfList;

    std::vector<std::string> words = SplitWords(entry, ';');
    if (words.empty()) {
        LogInvalidSetting("COMPONENT", key, entry);
        return ComponentReadResult::Invalid;
    }
    // "abc;My Driver" gives id "abc", driver name "My Driver" and section "DRIVER_abc"; "abc"
    // alone takes the default driver name.
    component.id = words[0];
    component.driverName = words.size() > 1 ? words[1] : "Qvrlnk Driver";
    component.section = "DRIVER_" + component.id;
    const std::string& section = component.section;
    ComponentRequest& r = component.request;
    r.mode = settings.mode;

    r.name = ReadIniString(ini, section, "NAME", kNameCapacity);
    if (r.name.empty()) {
        LogInvalidSetting(section, "NAME", r.name);
        return ComponentReadResult::Invalid;
    }
    // The driver name and APPNAME become registry key names below HKLM\Software.
    if (!IsSingleKeyName(component.driverName)) {
        LogInvalidSetting("COMPONENT", key, entry);
        return ComponentReadResult::Invalid;
    }
    component.appName = ReadIniString(ini, section, "APPNAME");
    // An empty APPNAME passes here, but RegistryBookkeeping::CheckInstallAdmission refuses an
    // install without one.
    if (!component.appName.empty() && !IsSingleKeyName(component.appName)) {
        LogInvalidSetting(section, "APPNAME", component.appName);
        return ComponentReadResult::Invalid;
    }

    std::string tag = SelectOsTag(ini, osType, osFlags, section);
    std::string pathKey = "PATH" + tag;
    std::string folder = ReadIniString(ini, section, pathKey);
    // The folder has to be checked here, because the joins below test length and embedded NULs,
    // not where the result points.
    if (!IsContainedFolder(folder)) {
        LogInvalidSetting(section, pathKey.c_str(), folder);
        return ComponentReadResult::Invalid;
    }
    std::string infFile = ReadIniString(ini, section, "INFFILE");
    std::string sysFile = ReadIniString(ini, section, "SYSFILE");
    // A missing INFFILE or SYSFILE is no error: its path stays empty and the result can still be
    // Ready, so users of the request must expect empty paths.
    if (!infFile.empty() && !IsBareFileName(infFile)) {
        LogInvalidSetting(section, "INFFILE", infFile);
        return ComponentReadResult::Invalid;
    }
    if (!sysFile.empty() && !IsBareFileName(sysFile)) {
        LogInvalidSetting(section, "SYSFILE", sysFile);
        return ComponentReadResult::Invalid;
    }
    // Fails when the joined path outgrows kPathCapacity, so a deeply nested program folder can
    // make an otherwise good entry Invalid.
    if (!BuildPackagePath(settings.programFolder, folder, infFile, r.infPath)) {
        LogInvalidSetting(section, "INFFILE", infFile);
        return ComponentReadResult::Invalid;
    }
    if (!BuildPackagePath(settings.programFolder, folder, sysFile, r.sysPath)) {
        LogInvalidSetting(section, "SYSFILE", sysFile);
        return ComponentReadResult::Invalid;
    }
    r.sysFileName = sysFile;
    r.infFileName = infFile;
    r.hardwareId = ReadIniString(ini, section, "HARDWAREID", kHardwareIdCapacity);
    r.guid = ReadIniString(ini, section, "GUID", kHardwareIdCapacity);
    // ROOT in any case selects the root type; a missing or different TYPE counts as PnP and is not
    // reported.
    r.type = EqualsNoCase(ReadIniString(ini, section, "TYPE"), "ROOT") ? kComponentRoot : kComponentPnp;
    return ComponentReadResult::Ready;
}

}  // namespace vantrel
