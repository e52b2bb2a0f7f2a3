#pragma once

// The printer manager's answers to the utility library's host questions.

#include <windows.h>

#include <cstddef>

namespace utillib {
class RuntimeCfg;
}

HRESULT AppendProductFolder(wchar_t* folder, size_t capacity);
bool ShouldOpenLogFile();
bool OverrideLogModuleName(wchar_t* baseName, size_t capacity);
// Info and error messages of the printer manager are always written,
// whatever config.xml says.
HRESULT ApplyConfigOverrides(utillib::RuntimeCfg* current, utillib::RuntimeCfg* next);
