#pragma once
#include <string>

namespace vantrel {

// Longest registry key name the bookkeeping accepts (driver name, APPNAME).
constexpr std::size_t kMaxKeyNameLength = 63;

// A file name without any folder part: not empty, no separators, no drive, not "." or "..".
bool IsBareFileName(const std::string& name);

// A folder below the program folder: empty, or relative without any ".." piece.
bool IsContainedFolder(const std::string& folder);

// One registry key name: not empty, no backslash, at most kMaxKeyNameLength characters.
bool IsSingleKeyName(const std::string& name);

// A device object name for "\\.\<name>": not empty, no path separators or drive colon.
bool IsPlainDeviceName(const std::string& name);

// Whether the .inf the system recorded for our device (its driver key's InfPath) is one the
// package owns: a staged "oem<digits>.inf", or, where staging keeps the original name,
// exactly the package's own INFFILE.
bool IsOwnedInfName(const std::string& infName, const std::string& packageInfFile, bool stagingKeepsName);

}  // namespace vantrel
