#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace utillib {

// The module's file name without folder and extension ("C:\x\OvApp.exe" ->
// "OvApp").
std::wstring ModuleBaseName(const wchar_t* path);

// The host tables, by a module's file name (compared by base name, without
// regard to case).
bool IsKnownHostName(const wchar_t* moduleFileName);
const wchar_t* MappedHostName(const wchar_t* moduleFileName);  // null when not mapped
bool IsConfigSkippedHostName(const wchar_t* moduleFileName);

// The same tests for a loaded module (null: the process's program).
bool IsKnownHostProcess(HMODULE module);
bool MapHostModuleName(HMODULE module, wchar_t* name, size_t capacity);
bool IsConfigSkippedHost(HMODULE module);

// GetModuleFileNameW into MAX_PATH units; the length, 0 on failure.
DWORD GetModulePath(wchar_t* path, HMODULE module);

// A copy of the text in the process heap (null for null), freed with
// FreeDuplicatedString.
wchar_t* DuplicateString(const wchar_t* text);
void FreeDuplicatedString(wchar_t* text);

}  // namespace utillib
