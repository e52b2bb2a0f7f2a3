/*
 * Checks the registry helpers against the real registry. IsMakerKey needs only a path, while
 * ReadRegistryDword and OpenRegistryKey work on keys the tests create and delete again. The
 * process id in each key name keeps parallel runs apart. The last test writes below
 * HKEY_LOCAL_MACHINE, so it needs an account that may create keys there.
 */
#include "UtilLib/RegistryUtil.h"
#include "UtilLib/tests/ScopedCleanup.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <string>

namespace utillib {

TEST(RegistryUtil, MakerKeyComparesTheWholePrefix)
{
    struct Case {
        const wchar_t* path;
        bool maker;
    };
    // The prefix has 24 characters and is compared without regard to case. It may be the whole
    // path or be followed by a subkey, and a null path is simply not a maker key.
    const Case cases[] = {
        {L"Software\\Tarnell Systems", true},
        {L"SOFTWARE\\TARNELL SYSTEMS\\BrevioPrint.exe", true},
        {L"software\\tarnell systems\\Brevio", true},
        {L"Software\\Tarnell Syste", false},  // the first 22 characters only
        {L"Software\\Tarnell Systemz\\x", false},
        {L"Software\\Tarnell", false},
        {L"Software\\Microsoft\\Internet Explorer", false},
        {L"", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path ? c.path : L"(null)");
        EXPECT_EQ(c.maker, IsMakerKey(HKEY_LOCAL_MACHINE, c.path));
    }
}

TEST(RegistryUtil, ReadDwordGivesTheFallbackForAnythingElse)
{
    std::wstring path = L"Software\\UtilLibTest_" + std::to_wstring(::GetCurrentProcessId());
    win32::UniqueRegKey key;
    // Declared after the key, so it runs before the key's own destructor, also when an assertion
    // ends the test early. It closes the handle first and then deletes the key.
    ScopeExit removeKey([&] {
        key.reset();
        ::RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());
    });
    ASSERT_EQ(ERROR_SUCCESS,
        ::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr));
    // "Binary" stores the same four bytes as "Dword", and "Text" is also four bytes long (the
    // digit and its terminator). Only the value type can therefore explain why they give the
    // fallback 77.
    DWORD five = 5;
    ::RegSetValueExW(key.get(), L"Dword", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&five), sizeof(five));
    ::RegSetValueExW(key.get(), L"Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"5"), 4);
    ::RegSetValueExW(key.get(), L"Binary", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&five), sizeof(five));
    ULONGLONG wide = 5;
    ::RegSetValueExW(key.get(), L"Qword", 0, REG_QWORD, reinterpret_cast<const BYTE*>(&wide), sizeof(wide));

    struct Case {
        const wchar_t* value;
        DWORD expected;
    };
    const Case cases[] = {{L"Dword", 5}, {L"Text", 77}, {L"Binary", 77}, {L"Qword", 77}, {L"Missing", 77}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.expected, ReadRegistryDword(HKEY_CURRENT_USER, path.c_str(), c.value, 77));
    }
    // A missing key is treated like a missing value.
    EXPECT_EQ(77u, ReadRegistryDword(HKEY_CURRENT_USER, (path + L"\\NoSuchKey").c_str(), L"Dword", 77));
}

TEST(RegistryUtil, MakerKeysOpenInTheProcesssView)
{
    // A 64-bit process is not under WOW64: the maker key is read where it was written.
    std::wstring path = L"Software\\Tarnell Systems\\UtilLibTest_" + std::to_wstring(::GetCurrentProcessId());
    win32::UniqueRegKey key;
    ScopeExit removeKey([&] {
        key.reset();
        ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, path.c_str());
    });
    ASSERT_EQ(ERROR_SUCCESS,
        ::RegCreateKeyExW(
            HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr));
    DWORD size = 4096;
    ::RegSetValueExW(key.get(), L"MaxLogSize", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&size), sizeof(size));
    // The fallback differs from the stored 4096, so a failed read could not pass unnoticed.
    EXPECT_EQ(4096u, ReadRegistryDword(HKEY_LOCAL_MACHINE, path.c_str(), L"MaxLogSize", 102400));

    win32::UniqueRegKey opened;
    EXPECT_EQ(S_OK, OpenRegistryKey(HKEY_LOCAL_MACHINE, path.c_str(), opened.put(), KEY_QUERY_VALUE));
    EXPECT_TRUE(opened);
    win32::UniqueRegKey missing;
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND),
        OpenRegistryKey(HKEY_LOCAL_MACHINE, (path + L"\\none").c_str(), missing.put(), KEY_QUERY_VALUE));
    // After a failed open the caller's handle stays empty, so there is nothing to close.
    EXPECT_FALSE(missing);
}

}  // namespace utillib
