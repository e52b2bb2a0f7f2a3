#pragma once

// The machine-wide Run value that starts the printer manager at every log-on.
// Writing it needs administrator rights; failures are ignored.

namespace tesk {
class WideString;
}

// The program's full path in double quotes.
bool BuildQuotedModulePath(tesk::WideString& path);
// The value holds this program's quoted path (letter case aside).
bool IsAutostartSet();
void EnsureAutostart();
// Deletes the value only when it holds this program's path.
void RemoveAutostart();

constexpr const wchar_t* kAutostartKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kAutostartValue = L"Lumora";
