#pragma once
#include "vantrel/VantrelWindows.h"

#include <cstddef>
#include <string>

namespace vantrel {

// Every path the installer builds lives in a buffer of this many bytes.
constexpr std::size_t kPathCapacity = 260;

// Appends part to the path in buffer (capacity bytes, NUL-terminated) with exactly one
// backslash between them. Returns the new length, or -1 (buffer unchanged) when the two
// lengths together exceed capacity - 2.
int JoinPath(char* buffer, std::size_t capacity, const char* part);

// The same rule on a std::string standing for a buffer of kPathCapacity bytes.
bool JoinPath(std::string& path, const std::string& part);

// Folder of this program without a trailing backslash; empty when it cannot be had
// (no backslash, or a module path longer than a path buffer).
std::string GetProgramFolder();

std::string GetWindowsFolder();
std::string GetSystemFolder();
// "C:\" when Windows lies on C:.
std::string GetWindowsDriveRoot();

// A drive path ("C:\...") or a UNC path ("\\server\...").
bool IsAbsolutePath(const std::string& path);

// RegOpenKeyExA(KEY_READ) + RegQueryValueExA. String values come back terminated
// even when stored without their NUL; false when the value does not fit.
bool ReadRegistryValue(HKEY root, const char* keyPath, const char* valueName, void* buffer, DWORD* size, DWORD* type);

// Reads a REG_SZ/REG_EXPAND_SZ value into text; false when missing, of another type or too long.
bool ReadRegistryString(
    HKEY root, const char* keyPath, const char* valueName, std::string& text, DWORD capacity = kPathCapacity);

}  // namespace vantrel
