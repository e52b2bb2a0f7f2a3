/*
 * Checks reading, writing, deleting and opening registry values against the real registry, under
 * HKEY_CURRENT_USER. The fixture creates one scratch key per test; a test then plants values
 * either with the raw Win32 call or with the write helpers, and reads them back through the free
 * functions or a RegistryKey object. Failures are judged by the false result together with
 * GetLastError, which is thread-wide state, so a marker is put there before the call. Handles
 * opened by the fixture have to be closed before the scratch key is deleted.
 */
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "tesk/base/RegistryKey.h"
#include "tesk/base/WideString.h"
#include "tesk/base/tests/TestHolders.h"

namespace tesk {

namespace {

// Builds a path from the process id and the running test's name, so two processes running the same
// test do not share a key. It needs a test to be running, because current_test_info() is null
// otherwise; the fixture's member initializer meets that, since gtest constructs the fixture for
// the test about to run. The narrow name is widened character by character, which is enough for
// names made of ASCII identifiers.
std::wstring SubkeyOfThisTest()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return L"Software\\LumoraTests\\Registry-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
        std::wstring(info->name(), info->name() + std::strlen(info->name()));
}

// Each test works under a key of its own, so tests can run side by side.
class RegistryKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // By now the scratch_ constructor has deleted what an earlier run left, so the key starts
        // without old values. A failed assertion here makes gtest skip the test body, which relies
        // on key_ being open.
        ASSERT_EQ(ERROR_SUCCESS,
            RegCreateKeyExW(HKEY_CURRENT_USER, Subkey(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key_.put(), nullptr));
    }

    // Stores a value directly through the fixture's handle, so the input of a read test does not
    // depend on the write helpers being tested. The size is in bytes, and for text it has to
    // include the terminator. The assertion leaves only this helper; the calling test records the
    // failure and goes on.
    void SetRaw(const wchar_t* name, DWORD type, const void* data, DWORD size)
    {
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key_.get(), name, 0, type, static_cast<const BYTE*>(data), size));
    }
    const wchar_t* Subkey() const { return scratch_.Get(); }

    // Must stay declared before key_: members are destroyed in reverse order, so the handle closes
    // first and the tree is deleted afterwards.
    ScratchRegistryKey scratch_ {SubkeyOfThisTest()};
    win32::UniqueRegKey key_;  // closed before the scratch key goes
};

TEST_F(RegistryKeyTest, StringRoundTripAndEmptyValue)
{
    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, Subkey(), L"Name", L"Laser Printer"));
    WideString text;
    ASSERT_TRUE(ReadRegistryString(HKEY_CURRENT_USER, Subkey(), L"Name", text));
    EXPECT_STREQ(L"Laser Printer", text.CStr());

    // A null text writes the empty text; reading it gives true and empty text.
    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, Subkey(), L"Empty", nullptr));
    // Old content makes the next check meaningful: an untouched output would still have length 5.
    text.Assign(L"stale", -1);
    ASSERT_TRUE(ReadRegistryString(HKEY_CURRENT_USER, Subkey(), L"Empty", text));
    EXPECT_EQ(0, text.GetLength());
}

TEST_F(RegistryKeyTest, ReadStringRejectsOtherTypesAndMissingValues)
{
    // Five characters with the implicit terminator: a, null, b, null, null. That is a well-formed
    // multi-string of 10 bytes, so only its type can be the reason for refusing it.
    const wchar_t multi[] = L"a\0b\0";
    // 14 bytes are the six characters of %TEMP% plus the terminator, two bytes each.
    SetRaw(L"Expand", REG_EXPAND_SZ, L"%TEMP%", 14);
    SetRaw(L"Multi", REG_MULTI_SZ, multi, sizeof multi);
    DWORD number = 5;
    SetRaw(L"Dword", REG_DWORD, &number, sizeof number);

    struct Case {
        const wchar_t* name;
        DWORD error;
    };
    // A value of the wrong type and a value that does not exist fail with different codes, so
    // callers can tell them apart.
    const Case cases[] = {
        {L"Expand", ERROR_INVALID_PARAMETER},
        {L"Multi", ERROR_INVALID_PARAMETER},
        {L"Dword", ERROR_INVALID_PARAMETER},
        {L"Missing", ERROR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        // The name is wide text, so the trace shows the code of its first letter: 69 for Expand,
        // 77 for Multi.
        SCOPED_TRACE(testing::Message() << "value " << static_cast<int>(c.name[0]));
        WideString text(L"stale", -1);
        // A marker that differs from the expected codes. Without it, an error left by an earlier
        // call could pass for one set by this read.
        SetLastError(0xDEADBEEF);
        EXPECT_FALSE(ReadRegistryString(HKEY_CURRENT_USER, Subkey(), c.name, text));
        EXPECT_EQ(c.error, GetLastError());
        // A failed read empties the output instead of leaving the old text in it.
        EXPECT_EQ(0, text.GetLength());
    }
}

// The name passed to ReadString is the output's own buffer. The lookup has to be done with the
// name before the output is cleared or refilled; otherwise it would search for a different name.
TEST_F(RegistryKeyTest, ValueNameMayPointIntoTheOutput)
{
    SetRaw(L"Self", REG_SZ, L"found", 12);
    WideString text(L"Self", -1);
    RegistryKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, Subkey(), KEY_QUERY_VALUE, false));
    ASSERT_TRUE(key.ReadString(text.CStr(), text));
    EXPECT_STREQ(L"found", text.CStr());
}

TEST_F(RegistryKeyTest, ReadBinarySizes)
{
    const uint8_t four[] = {1, 2, 3, 4};
    const uint8_t six[] = {1, 2, 3, 4, 5, 6};
    const uint8_t seven[] = {1, 2, 3, 4, 5, 6, 7};
    SetRaw(L"Four", REG_BINARY, four, sizeof four);
    SetRaw(L"Six", REG_BINARY, six, sizeof six);
    SetRaw(L"Seven", REG_BINARY, seven, sizeof seven);
    // Seven characters with the terminator make 14 bytes, so this value has the wrong type and is
    // also too large for the six-byte buffer used below.
    SetRaw(L"Text", REG_SZ, L"abcdef", 14);

    // A shorter value succeeds and leaves the rest of the buffer untouched.
    uint8_t buffer[6];
    // The fill byte does not occur in the stored values, so bytes the read did not write can be
    // recognised: after four bytes, positions 4 and 5 still hold 0xEE.
    std::memset(buffer, 0xEE, sizeof buffer);
    DWORD read = 0;
    ASSERT_TRUE(ReadRegistryBinary(HKEY_CURRENT_USER, Subkey(), L"Four", buffer, sizeof buffer, &read));
    EXPECT_EQ(4u, read);
    const uint8_t expected[] = {1, 2, 3, 4, 0xEE, 0xEE};
    EXPECT_EQ(0, std::memcmp(expected, buffer, sizeof buffer));

    // A value that fills the buffer exactly is accepted; the limit is crossed only by the seventh
    // byte below.
    ASSERT_TRUE(ReadRegistryBinary(HKEY_CURRENT_USER, Subkey(), L"Six", buffer, sizeof buffer, &read));
    EXPECT_EQ(6u, read);
    EXPECT_EQ(0, std::memcmp(six, buffer, sizeof buffer));

    SetLastError(0xDEADBEEF);
    EXPECT_FALSE(ReadRegistryBinary(HKEY_CURRENT_USER, Subkey(), L"Seven", buffer, sizeof buffer));
    EXPECT_EQ(static_cast<DWORD>(ERROR_MORE_DATA), GetLastError());

    // The type is judged ahead of the size: the 14-byte text gives ERROR_INVALID_PARAMETER, not
    // ERROR_MORE_DATA, and the first byte of the buffer stays as it was.
    std::memset(buffer, 0xEE, sizeof buffer);
    SetLastError(0xDEADBEEF);
    EXPECT_FALSE(ReadRegistryBinary(HKEY_CURRENT_USER, Subkey(), L"Text", buffer, sizeof buffer));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    EXPECT_EQ(0xEE, buffer[0]);

    // A null buffer and a zero size are each refused as bad arguments, although the value itself
    // exists and would fit in six bytes.
    SetLastError(0xDEADBEEF);
    EXPECT_FALSE(ReadRegistryBinary(HKEY_CURRENT_USER, Subkey(), L"Six", nullptr, 6));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    SetLastError(0xDEADBEEF);
    EXPECT_FALSE(ReadRegistryBinary(HKEY_CURRENT_USER, Subkey(), L"Six", buffer, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST_F(RegistryKeyTest, WriteBinaryAndDelete)
{
    const uint8_t mac[] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    ASSERT_TRUE(WriteRegistryBinary(HKEY_CURRENT_USER, Subkey(), L"Mac", mac, sizeof mac));
    uint8_t buffer[6] = {};
    ASSERT_TRUE(ReadRegistryBinary(HKEY_CURRENT_USER, Subkey(), L"Mac", buffer, sizeof buffer));
    EXPECT_EQ(0, std::memcmp(mac, buffer, sizeof mac));

    // Null data is an error only when the size claims there are bytes to read; with size 0 it
    // writes an empty value.
    SetLastError(0xDEADBEEF);
    EXPECT_FALSE(WriteRegistryBinary(HKEY_CURRENT_USER, Subkey(), L"Null", nullptr, 1));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    EXPECT_TRUE(WriteRegistryBinary(HKEY_CURRENT_USER, Subkey(), L"Zero", nullptr, 0));

    ASSERT_TRUE(DeleteRegistryValue(HKEY_CURRENT_USER, Subkey(), L"Mac"));
    SetLastError(0xDEADBEEF);
    EXPECT_FALSE(ReadRegistryBinary(HKEY_CURRENT_USER, Subkey(), L"Mac", buffer, sizeof buffer));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
    // Deleting is not idempotent: a value that is already gone reports false, and so does a key
    // that does not exist.
    EXPECT_FALSE(DeleteRegistryValue(HKEY_CURRENT_USER, Subkey(), L"Mac"));
    EXPECT_FALSE(DeleteRegistryValue(HKEY_CURRENT_USER, L"Software\\LumoraTests\\NoSuchKey", L"Mac"));
}

// Binary holds the same four bytes as Dword but has another type, and Qword holds eight bytes.
// Both are refused rather than reinterpreted or cut down, and the output goes from 99 to 0, so a
// caller never keeps its old number after these failures.
TEST_F(RegistryKeyTest, ReadDwordNeedsExactlyFourBytesOfDword)
{
    DWORD number = 0x12345678;
    SetRaw(L"Dword", REG_DWORD, &number, sizeof number);
    SetRaw(L"Binary", REG_BINARY, &number, sizeof number);
    uint64_t wide = 7;
    SetRaw(L"Qword", REG_QWORD, &wide, sizeof wide);

    RegistryKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, Subkey(), KEY_QUERY_VALUE, false));
    uint32_t value = 99;
    ASSERT_TRUE(key.ReadDword(L"Dword", value));
    EXPECT_EQ(0x12345678u, value);
    for (const wchar_t* name : {L"Binary", L"Qword"}) {
        value = 99;
        SetLastError(0xDEADBEEF);
        EXPECT_FALSE(key.ReadDword(name, value));
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
        EXPECT_EQ(0u, value);
    }
}

// Each operation on a key that was never opened must report ERROR_INVALID_HANDLE itself. The
// marker is set again before every call, because the previous call has just left that same code
// behind.
TEST_F(RegistryKeyTest, ClosedKeyFailsWithInvalidHandle)
{
    RegistryKey key;
    WideString text;
    uint32_t number = 0;
    uint8_t buffer[4];
    SetLastError(0xDEADBEEF);
    EXPECT_FALSE(key.ReadString(L"x", text));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
    SetLastError(0xDEADBEEF);
    EXPECT_FALSE(key.ReadDword(L"x", number));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
    SetLastError(0xDEADBEEF);
    EXPECT_FALSE(key.ReadBinary(L"x", buffer, sizeof buffer));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
    SetLastError(0xDEADBEEF);
    EXPECT_FALSE(key.WriteString(L"x", L"y"));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
    SetLastError(0xDEADBEEF);
    EXPECT_FALSE(key.WriteBinary(L"x", buffer, sizeof buffer));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
    SetLastError(0xDEADBEEF);
    EXPECT_FALSE(key.DeleteValue(L"x"));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());

    // A failed open leaves the key closed, even after a successful one.
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, Subkey(), KEY_QUERY_VALUE, false));
    // The handle from the successful open is given up even though this open fails, so a caller
    // cannot go on working with the former key by mistake.
    EXPECT_FALSE(key.Open(HKEY_CURRENT_USER, L"Software\\LumoraTests\\NoSuchKey", KEY_QUERY_VALUE, false));
    EXPECT_EQ(nullptr, key.Get());
}

TEST_F(RegistryKeyTest, OpenWithCreateMakesTheKey)
{
    // The child lies inside the scratch key, so deleting the scratch tree removes it as well.
    std::wstring child = std::wstring(Subkey()) + L"\\Child";
    RegistryKey key;
    // With false as the last argument a missing key is an error; the same path with true creates
    // it.
    EXPECT_FALSE(key.Open(HKEY_CURRENT_USER, child.c_str(), KEY_READ, false));
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, child.c_str(), KEY_READ | KEY_WRITE, true));
    EXPECT_TRUE(key.WriteString(L"v", L"w"));
    key.Close();
    EXPECT_EQ(nullptr, key.Get());
    WideString text;
    // Reads by path after the writing handle was closed, so the value is seen through a separate
    // open.
    EXPECT_TRUE(ReadRegistryString(HKEY_CURRENT_USER, child.c_str(), L"v", text));
    EXPECT_STREQ(L"w", text.CStr());
}

}  // namespace

}  // namespace tesk
