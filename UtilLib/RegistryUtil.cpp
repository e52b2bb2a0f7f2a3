/*
 * Opens registry keys and reads DWORD values, choosing the 32-bit registry view for the maker's
 * own keys under WOW64; ReadRegistryDword goes through OpenRegistryKey, so it follows the same
 * rule.
 */
#include "UtilLib/RegistryUtil.h"

#include "UtilLib/OsInfo.h"
#include "win32/UniqueHandle.h"

#include <cwchar>

namespace utillib {

namespace {

constexpr wchar_t kMakerKey[] = L"Software\\Tarnell Systems";

}  // namespace

bool IsMakerKey(HKEY, const wchar_t* keyPath)
{
    constexpr int kPrefixLength = static_cast<int>(ARRAYSIZE(kMakerKey) - 1);
    // The length is checked first because the comparison reads the full prefix length from
    // keyPath.
    if (keyPath == nullptr || ::wcsnlen(keyPath, kPrefixLength) < static_cast<size_t>(kPrefixLength))
        return false;
    return ::CompareStringOrdinal(keyPath, kPrefixLength, kMakerKey, kPrefixLength, TRUE) == CSTR_EQUAL;
}

HRESULT OpenRegistryKey(HKEY root, const wchar_t* keyPath, HKEY* key, REGSAM access)
{
    *key = nullptr;
    // IsMakerKey must stay first: IsWow64 builds the OS record, which itself opens other keys
    // through here.
    if (IsMakerKey(root, keyPath) && IsWow64())
        access |= KEY_WOW64_32KEY;
    LSTATUS status = ::RegOpenKeyExW(root, keyPath, 0, access, key);
    return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status);
}

DWORD ReadRegistryDword(HKEY root, const wchar_t* keyPath, const wchar_t* valueName, DWORD fallback)
{
    win32::UniqueRegKey key;
    if (FAILED(OpenRegistryKey(root, keyPath, key.put(), KEY_QUERY_VALUE)))
        return fallback;
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    // A value counts only as a REG_DWORD of exactly four bytes.
    if (::RegQueryValueExW(key.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value))
        return fallback;
    return value;
}

}  // namespace utillib
