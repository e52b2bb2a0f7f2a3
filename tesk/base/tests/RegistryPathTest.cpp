/*
 * Checks how registry path text is taken apart into a root key, a key path and a value name.
 * Parsing yields pointers with lengths, which the tests turn into strings to compare, while
 * splitting copies the parts into WideString outputs. Both reset their outputs when the text is
 * refused. The cases run in memory and need no registry keys to exist.
 */
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "tesk/base/RegistryPath.h"
#include "tesk/base/WideString.h"

namespace tesk {

namespace {

// A parsed part is a pointer with a length and need not end in a null, so the length decides where
// it stops. A null pointer stands for an empty part.
std::wstring Part(const wchar_t* text, int32_t length)
{
    return text ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

TEST(RegistryPath, ParseTable)
{
    struct Case {
        const wchar_t* text;
        bool ok;
        HKEY root;
        const wchar_t* key;
        const wchar_t* value;
    };
    // The first double backslash separates key and value: HKCU\Software\Foo\\Bar gives the key
    // Software\Foo and the value Bar. In HKCU\\\Bar the first two backslashes are the separator
    // and the third already belongs to the value. Single backslashes after the separator stay in
    // the value, as in V\W. Root names match by exact case and full length, so hklm and HKLMX
    // fail, and HKEY_USERS is not an accepted root.
    const Case cases[] = {
        {L"HKCU\\Software\\Foo\\\\Bar", true, HKEY_CURRENT_USER, L"Software\\Foo", L"Bar"},
        {L"HKLM\\Software\\Foo", true, HKEY_LOCAL_MACHINE, L"Software\\Foo", L""},
        {L"HKCU\\\\\\Bar", true, HKEY_CURRENT_USER, L"", L"\\Bar"},
        {L"HKCU\\\\Bar", true, HKEY_CURRENT_USER, L"", L"Bar"},
        {L"HKCU\\\\", true, HKEY_CURRENT_USER, L"", L""},
        {L"HKCU\\Software\\Foo\\\\", true, HKEY_CURRENT_USER, L"Software\\Foo", L""},
        {L"HKLM", true, HKEY_LOCAL_MACHINE, L"", L""},
        {L"HKLM\\", true, HKEY_LOCAL_MACHINE, L"", L""},
        {L"HKEY_CURRENT_USER\\A", true, HKEY_CURRENT_USER, L"A", L""},
        {L"HKEY_LOCAL_MACHINE\\A", true, HKEY_LOCAL_MACHINE, L"A", L""},
        {L"HKEY_CLASSES_ROOT\\A", true, HKEY_CLASSES_ROOT, L"A", L""},
        {L"HKCR\\A", true, HKEY_CLASSES_ROOT, L"A", L""},
        {L"HKEY_CURRENT_CONFIG\\A", true, HKEY_CURRENT_CONFIG, L"A", L""},
        {L"HKCC\\A\\\\V\\W", true, HKEY_CURRENT_CONFIG, L"A", L"V\\W"},
        {L"hklm\\Software", false, nullptr, L"", L""},
        {L"HKEY_USERS\\S-1-5-18", false, nullptr, L"", L""},
        {L"HKLMX\\A", false, nullptr, L"", L""},
        {L"", false, nullptr, L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + wcslen(c.text)));
        RegistryPath path;
        path.root = HKEY_USERS;  // cleared by the parse
        EXPECT_EQ(c.ok, ParseRegistryPath(path, c.text));
        EXPECT_EQ(c.root, path.root);
        EXPECT_EQ(std::wstring(c.key), Part(path.keyPath, path.keyPathLength));
        EXPECT_EQ(std::wstring(c.value), Part(path.valueName, path.valueNameLength));
    }
}

TEST(RegistryPath, LookupRootNeedsTheExactLength)
{
    // The length selects the root name inside a longer text: 4 covers HKLM and 3 only HKL. A
    // length of -1 does not mean "measure the text" here, unlike in the WideString constructor.
    EXPECT_EQ(HKEY_LOCAL_MACHINE, LookupRegistryRoot(L"HKLM\\x", 4));
    EXPECT_EQ(nullptr, LookupRegistryRoot(L"HKLM\\x", 3));
    EXPECT_EQ(nullptr, LookupRegistryRoot(L"HKLM", 0));
    EXPECT_EQ(nullptr, LookupRegistryRoot(L"HKLM", -1));
    EXPECT_EQ(nullptr, LookupRegistryRoot(nullptr, 4));
}

TEST(RegistryPath, SplitCopiesThePartsOrFailsClean)
{
    HKEY root = nullptr;
    WideString key(L"old", -1);
    WideString value(L"old", -1);
    ASSERT_TRUE(SplitRegistryPath(L"HKCU\\Software\\Foo\\\\Bar", root, key, value));
    EXPECT_EQ(HKEY_CURRENT_USER, root);
    EXPECT_STREQ(L"Software\\Foo", key.CStr());
    EXPECT_STREQ(L"Bar", value.CStr());

    // The outputs still hold the parts of the successful split, so the checks below show that a
    // failure clears them.
    SetLastError(0xDEADBEEF);
    EXPECT_FALSE(SplitRegistryPath(L"hkcu\\Software", root, key, value));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    EXPECT_EQ(nullptr, root);
    EXPECT_EQ(0, key.GetLength());
    EXPECT_EQ(0, value.GetLength());

    // The text may be one of the outputs.
    WideString text(L"HKLM\\A\\B\\\\C", -1);
    // The key is written into the very text being split. The value C has to survive that, although
    // its characters come from the buffer being overwritten.
    ASSERT_TRUE(SplitRegistryPath(text.CStr(), root, text, value));
    EXPECT_STREQ(L"A\\B", text.CStr());
    EXPECT_STREQ(L"C", value.CStr());
}

TEST(RegistryPath, RemoveLastKeyName)
{
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    };
    // The cut is made at the last backslash. Without one the whole text goes, and a trailing
    // backslash counts as an empty last name, so only the backslash is removed.
    const Case cases[] = {{L"A\\B\\C", L"A\\B"}, {L"A", L""}, {L"", L""}, {L"A\\", L"A"}};
    for (const auto& c : cases) {
        WideString path(c.in, -1);
        RemoveLastKeyName(path);
        EXPECT_STREQ(c.out, path.CStr());
    }
}

}  // namespace

}  // namespace tesk
