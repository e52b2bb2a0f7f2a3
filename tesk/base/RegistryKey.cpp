/*
 * Reads and writes typed registry values through one owned key. The value methods check
 * RequireOpen, call the registry function and end in Fail or Succeed, which turn the returned
 * status into a bool and the thread's last error, since registry functions return their error
 * instead of setting it. Open must succeed before a value can be read or written. The reads refuse
 * a value of another type. The free functions at the end use a local RegistryKey, whose destructor
 * closes the key when they return.
 */
#include "tesk/base/RegistryKey.h"

#include "tesk/base/WideString.h"

namespace tesk {

namespace {

bool Fail(LONG error)
{
    SetLastError(static_cast<DWORD>(error));
    return false;
}

bool Succeed()
{
    // Clears the last error, so a caller that reads it after a success does not see an older
    // failure.
    SetLastError(ERROR_SUCCESS);
    return true;
}

}  // namespace

RegistryKey::~RegistryKey()
{
    Close();
}

bool RegistryKey::Open(HKEY root, const wchar_t* subkey, REGSAM access, bool create)
{
    // The old key goes first, so a failed Open leaves the object closed rather than still on the
    // previous key.
    Close();
    LONG status = create ? RegCreateKeyExW(root, subkey, 0, nullptr, 0, access, nullptr, key_.put(), nullptr)
                         : RegOpenKeyExW(root, subkey, 0, access, key_.put());
    if (status != ERROR_SUCCESS) {
        key_.release();  // whatever a failed call left there is no key of ours
        return Fail(status);
    }
    return Succeed();
}

void RegistryKey::Close()
{
    key_.reset();
}

bool RegistryKey::RequireOpen() const
{
    if (key_)
        return true;
    return Fail(ERROR_INVALID_HANDLE);
}

bool RegistryKey::ReadString(const wchar_t* valueName, WideString& text)
{
    // The name may point into the output, which is about to be emptied.
    WideString aliasedName;
    if (text.PointsInto(valueName)) {
        text.MoveTo(aliasedName);
        valueName = aliasedName.CStr();
    }
    text.Clear();
    if (!RequireOpen())
        return false;

    DWORD type = 0;
    DWORD size = 0;
    LONG status = RegQueryValueExW(key_.get(), valueName, nullptr, &type, nullptr, &size);
    if (status != ERROR_SUCCESS)
        return Fail(status);
    if (type != REG_SZ)
        return Fail(ERROR_INVALID_PARAMETER);

    // The size's last unit is taken as the terminator.
    int32_t units = static_cast<int32_t>((size + 1) / 2) - 1;
    // A value of 10 bytes gives 11 / 2 - 1 = 4 units, and an odd 9 bytes also gives 4. Sizes 0 to
    // 2 give 0 or less, which counts as an empty text.
    if (units <= 0)
        return Succeed();

    // Room for one more unit than the value, so a value stored without its
    // terminator still ends inside the string.
    WideStringBuffer buffer(text, units + 1);
    if (!buffer.Get())
        return Fail(ERROR_OUTOFMEMORY);
    DWORD readSize = static_cast<DWORD>(units + 1) * sizeof(wchar_t);
    status = RegQueryValueExW(key_.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer.Get()), &readSize);
    if (status != ERROR_SUCCESS) {
        // The value may have been replaced since the first query, for example by a longer one, so
        // status and type are tested again and nothing half-read stays in text.
        text.Clear();
        return Fail(status);
    }
    if (type != REG_SZ) {
        text.Clear();
        return Fail(ERROR_INVALID_PARAMETER);
    }
    // Keep the text up to its first terminator, at most the value's length.
    int32_t read = static_cast<int32_t>(readSize / sizeof(wchar_t));
    int32_t length = 0;
    while (length < read && length < units && buffer.Get()[length] != L'\0')
        ++length;
    buffer.SetLength(length);
    return Succeed();
}

bool RegistryKey::ReadDword(const wchar_t* valueName, uint32_t& value)
{
    value = 0;
    if (!RequireOpen())
        return false;
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof data;
    LONG status = RegQueryValueExW(key_.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    // Four bytes of room were too few, so the value cannot be a proper REG_DWORD; it is reported
    // like a wrong type.
    if (status == ERROR_MORE_DATA)
        return Fail(ERROR_INVALID_PARAMETER);
    if (status != ERROR_SUCCESS)
        return Fail(status);
    // A 4-byte REG_BINARY fits the buffer but fails on its type, and a REG_DWORD stored with 2
    // bytes fails on its size.
    if (type != REG_DWORD || size != sizeof data)
        return Fail(ERROR_INVALID_PARAMETER);
    value = data;
    return Succeed();
}

bool RegistryKey::ReadBinary(const wchar_t* valueName, void* buffer, DWORD size, DWORD* bytesRead)
{
    if (bytesRead)
        *bytesRead = 0;
    if (!buffer || size == 0)
        return Fail(ERROR_INVALID_PARAMETER);
    if (!RequireOpen())
        return false;
    DWORD type = 0;
    DWORD read = 0;
    // Ask for the type and size first, so a value of another type never touches the buffer.
    LONG status = RegQueryValueExW(key_.get(), valueName, nullptr, &type, nullptr, &read);
    if (status != ERROR_SUCCESS)
        return Fail(status);
    if (type != REG_BINARY)
        return Fail(ERROR_INVALID_PARAMETER);
    if (read > size)
        return Fail(ERROR_MORE_DATA);
    // Offers the whole buffer again, so a value that grew between the two calls is still read when
    // it fits.
    read = size;
    status = RegQueryValueExW(key_.get(), valueName, nullptr, &type, static_cast<BYTE*>(buffer), &read);
    if (status != ERROR_SUCCESS)
        return Fail(status);
    if (type != REG_BINARY)
        return Fail(ERROR_INVALID_PARAMETER);
    if (bytesRead)
        *bytesRead = read;
    return Succeed();
}

bool RegistryKey::WriteString(const wchar_t* valueName, const wchar_t* text)
{
    if (!RequireOpen())
        return false;
    if (!text)
        text = L"";
    // The stored size counts the terminator: the text "abc" takes (3 + 1) * 2 = 8 bytes.
    DWORD bytes = static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t));
    LONG status = RegSetValueExW(key_.get(), valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes);
    return status == ERROR_SUCCESS ? Succeed() : Fail(status);
}

bool RegistryKey::WriteBinary(const wchar_t* valueName, const void* data, DWORD length)
{
    // Null data is accepted with length 0 and stores an empty value.
    if (!data && length > 0)
        return Fail(ERROR_INVALID_PARAMETER);
    if (!RequireOpen())
        return false;
    LONG status = RegSetValueExW(key_.get(), valueName, 0, REG_BINARY, static_cast<const BYTE*>(data), length);
    return status == ERROR_SUCCESS ? Succeed() : Fail(status);
}

bool RegistryKey::DeleteValue(const wchar_t* valueName)
{
    if (!RequireOpen())
        return false;
    LONG status = RegDeleteValueW(key_.get(), valueName);
    return status == ERROR_SUCCESS ? Succeed() : Fail(status);
}

bool ReadRegistryString(HKEY root, const wchar_t* subkey, const wchar_t* valueName, WideString& text)
{
    // The names may point into the output, which is emptied before the key opens.
    WideString aliased;
    if (text.PointsInto(subkey) || text.PointsInto(valueName))
        text.MoveTo(aliased);
    // A failed open thus leaves text empty instead of holding its old content.
    text.Clear();
    RegistryKey key;
    if (!key.Open(root, subkey, KEY_QUERY_VALUE, false))
        return false;
    return key.ReadString(valueName, text);
}

bool WriteRegistryString(HKEY root, const wchar_t* subkey, const wchar_t* valueName, const wchar_t* text)
{
    RegistryKey key;
    // With create set, a missing key is made first. The write is skipped when Open fails, so the
    // error reported is the one from Open.
    return key.Open(root, subkey, KEY_WRITE, true) && key.WriteString(valueName, text);
}

bool ReadRegistryBinary(
    HKEY root, const wchar_t* subkey, const wchar_t* valueName, void* buffer, DWORD size, DWORD* bytesRead)
{
    RegistryKey key;
    return key.Open(root, subkey, KEY_QUERY_VALUE, false) && key.ReadBinary(valueName, buffer, size, bytesRead);
}

bool WriteRegistryBinary(HKEY root, const wchar_t* subkey, const wchar_t* valueName, const void* data, DWORD length)
{
    RegistryKey key;
    return key.Open(root, subkey, KEY_WRITE, true) && key.WriteBinary(valueName, data, length);
}

bool DeleteRegistryValue(HKEY root, const wchar_t* subkey, const wchar_t* valueName)
{
    RegistryKey key;
    // Opened without create, so a missing key is an error and is not made just to delete from it.
    return key.Open(root, subkey, KEY_SET_VALUE, false) && key.DeleteValue(valueName);
}

}  // namespace tesk
