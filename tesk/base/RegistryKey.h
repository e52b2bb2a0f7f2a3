#pragma once

// A thin layer over the registry: RegistryKey owns one open key and reads or
// writes typed values; the free functions open a key, do one thing and close
// it again. Everything returns bool and leaves the failing call's Windows
// error in the thread's last error.

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

class WideString;

class RegistryKey {
public:
    RegistryKey() noexcept = default;
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Closes any open key first; create makes the key when it is missing.
    bool Open(HKEY root, const wchar_t* subkey, REGSAM access, bool create);
    void Close();
    HKEY Get() const { return key_.get(); }

    // REG_SZ only; an empty value gives true and empty text.
    bool ReadString(const wchar_t* valueName, WideString& text);
    // REG_DWORD of exactly 4 bytes; the output is 0 on failure.
    bool ReadDword(const wchar_t* valueName, uint32_t& value);
    // REG_BINARY only. A longer value fails with ERROR_MORE_DATA; a shorter one
    // leaves the rest of the buffer as it was. bytesRead, when given, receives
    // the value's size.
    bool ReadBinary(const wchar_t* valueName, void* buffer, DWORD size, DWORD* bytesRead = nullptr);
    bool WriteString(const wchar_t* valueName, const wchar_t* text);
    bool WriteBinary(const wchar_t* valueName, const void* data, DWORD length);
    bool DeleteValue(const wchar_t* valueName);

private:
    bool RequireOpen() const;

    win32::UniqueRegKey key_;
};

// One-call forms: each opens the key, works and closes it on every road.
bool ReadRegistryString(HKEY root, const wchar_t* subkey, const wchar_t* valueName, WideString& text);
bool WriteRegistryString(HKEY root, const wchar_t* subkey, const wchar_t* valueName, const wchar_t* text);
bool ReadRegistryBinary(
    HKEY root, const wchar_t* subkey, const wchar_t* valueName, void* buffer, DWORD size, DWORD* bytesRead = nullptr);
bool WriteRegistryBinary(HKEY root, const wchar_t* subkey, const wchar_t* valueName, const void* data, DWORD length);
bool DeleteRegistryValue(HKEY root, const wchar_t* subkey, const wchar_t* valueName);

}  // namespace tesk
