#pragma once

#include <windows.h>

namespace utillib {

// The path lies under the maker's key "Software\Tarnell Systems" (compared
// over the whole prefix, without regard to case).
bool IsMakerKey(HKEY root, const wchar_t* keyPath);

// RegOpenKeyExW; a maker key is opened in the 32-bit view when this process
// runs under WOW64, so 32-bit and 64-bit builds share their settings.
HRESULT OpenRegistryKey(HKEY root, const wchar_t* keyPath, HKEY* key, REGSAM access);

// A REG_DWORD value; the fallback for a missing key or value, another type or
// any failure.
DWORD ReadRegistryDword(HKEY root, const wchar_t* keyPath, const wchar_t* valueName, DWORD fallback);

}  // namespace utillib
