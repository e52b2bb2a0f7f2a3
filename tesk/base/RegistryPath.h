#pragma once

// A registry location written as one text: ROOT, optionally "\" and the key
// path, optionally "\\" and the value name. A doubled backslash right after
// the root names a value of the root key itself:
//   HKCU\Software\Foo\\Bar   value Bar of HKEY_CURRENT_USER\Software\Foo
//   HKLM\Software\Foo        the key, no value name
//   HKCU\\\Bar               value Bar of the root key

#include <windows.h>

#include <cstdint>

namespace tesk {

class WideString;

// The parts point into the parsed text; nothing is copied.
struct RegistryPath {
    HKEY root = nullptr;
    const wchar_t* keyPath = nullptr;
    int32_t keyPathLength = 0;
    const wchar_t* valueName = nullptr;
    int32_t valueNameLength = 0;
};

// The root whose name is exactly the first `length` units of text (case-sensitive).
HKEY LookupRegistryRoot(const wchar_t* text, int32_t length);
bool ParseRegistryPath(RegistryPath& path, const wchar_t* text);
// ERROR_INVALID_PARAMETER for a text that does not parse.
bool SplitRegistryPath(const wchar_t* text, HKEY& root, WideString& keyPath, WideString& valueName);
// Cuts the path before its last backslash; a path without one becomes empty.
void RemoveLastKeyName(WideString& keyPath);

}  // namespace tesk
