#pragma once

// Owners for what the tests create, so a failed assertion leaves no window or
// registry key behind.

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <string>

namespace tesk {

using win32::UniqueWindow;

// A message-only window of the given class, for tests that pump messages.
inline UniqueWindow CreateMessageWindow(const wchar_t* windowClass)
{
    return UniqueWindow(CreateWindowExW(
        0, windowClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr));
}

// A key below HKEY_CURRENT_USER removed with everything in it, before the test
// (a crashed earlier run may have left it) and after it.
class ScratchRegistryKey {
public:
    explicit ScratchRegistryKey(std::wstring subkey) : subkey_(std::move(subkey))
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, subkey_.c_str());
    }
    ~ScratchRegistryKey() { RegDeleteTreeW(HKEY_CURRENT_USER, subkey_.c_str()); }
    ScratchRegistryKey(const ScratchRegistryKey&) = delete;
    ScratchRegistryKey& operator=(const ScratchRegistryKey&) = delete;

    const wchar_t* Get() const { return subkey_.c_str(); }

private:
    std::wstring subkey_;
};

}  // namespace tesk
