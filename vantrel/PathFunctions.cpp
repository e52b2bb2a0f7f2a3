/*
 * Joins paths within a fixed length, finds the program, Windows and system folders, and reads
 * registry values. The string form of JoinPath copies into a buffer and calls the buffer form, so
 * one piece of code holds the separator and length rules. The folder functions return an empty
 * string in place of a truncated path, so callers have to test for that before joining anything to
 * it.
 */
#include "vantrel/PathFunctions.h"

#include "win32/UniqueHandle.h"

#include <cstring>
#include <vector>

namespace vantrel {

namespace {

// Whether the last character (not byte) of an 8-bit text is a backslash: in a double-byte
// code page the trail byte of a character can be 0x5C.
bool EndsWithBackslashCharacter(const char* text, std::size_t length)
{
    if (length == 0)
        return false;
    // The first call only asks for the length. In wide characters a 0x5C trail byte is part of its
    // character and no longer looks like a backslash; if the conversion fails, the plain byte test
    // has to do.
    int wideLength = ::MultiByteToWideChar(CP_OEMCP, 0, text, static_cast<int>(length), nullptr, 0);
    if (wideLength <= 0)
        return text[length - 1] == '\\';
    std::vector<wchar_t> wide(static_cast<std::size_t>(wideLength));
    ::MultiByteToWideChar(CP_OEMCP, 0, text, static_cast<int>(length), wide.data(), wideLength);
    return wide.back() == L'\\';
}

std::string CutAtFirstBackslash(const std::string& path)
{
    // Keeps the backslash: "C:\Windows" gives "C:\".
    std::size_t pos = path.find('\\');
    return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

}  // namespace

int JoinPath(char* buffer, std::size_t capacity, const char* part)
{
    std::size_t baseLength = std::strlen(buffer);
    std::size_t partLength = std::strlen(part);
    // Two bytes are held back for the separator and the NUL, so a capacity of 260 takes 258
    // characters in total, even if no separator is added. Testing capacity < 2 first keeps the
    // unsigned subtraction from wrapping.
    if (capacity < 2 || baseLength + partLength > capacity - 2)
        return -1;

    std::size_t length = baseLength;
    // An empty buffer also gets a backslash, so "" and "a" give "\a"; LoadInstallerSettings
    // therefore tests for an empty folder before it joins.
    if (!EndsWithBackslashCharacter(buffer, baseLength))
        buffer[length++] = '\\';
    // A leading backslash is always a single-byte character.
    if (part[0] == '\\') {
        ++part;
        --partLength;
    }
    std::memcpy(buffer + length, part, partLength);
    length += partLength;
    buffer[length] = '\0';
    return static_cast<int>(length);
}

bool JoinPath(std::string& path, const std::string& part)
{
    // 259 characters and their NUL just fill the buffer that is copied into below.
    if (path.size() >= kPathCapacity)
        return false;
    char buffer[kPathCapacity];
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    // c_str() would end at an embedded NUL, and only the front of part would be joined.
    if (part.find('\0') != std::string::npos)
        return false;
    if (JoinPath(buffer, sizeof buffer, part.c_str()) < 0)
        return false;
    path = buffer;
    return true;
}

std::string GetProgramFolder()
{
    char path[kPathCapacity];
    DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
    // A path that was cut to fit reports the full buffer size, so that length counts as failure
    // too.
    if (length == 0 || length >= sizeof path)
        return std::string();
    std::string text(path, length);
    std::size_t pos = text.rfind('\\');
    if (pos == std::string::npos)
        return std::string();
    // "C:\Setup\app.exe" gives "C:\Setup". A program in the root gives "C:", to which JoinPath
    // adds the backslash again.
    return text.substr(0, pos);
}

std::string GetWindowsFolder()
{
    char path[kPathCapacity];
    UINT length = ::GetWindowsDirectoryA(path, sizeof path);
    // A buffer that is too small is reported here by the size needed, which the same comparison
    // catches.
    if (length == 0 || length >= sizeof path)
        return std::string();
    return std::string(path, length);
}

std::string GetSystemFolder()
{
    char path[kPathCapacity];
    UINT length = ::GetSystemDirectoryA(path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return std::string();
    return std::string(path, length);
}

std::string GetWindowsDriveRoot()
{
    return CutAtFirstBackslash(GetWindowsFolder());
}

bool IsAbsolutePath(const std::string& path)
{
    // "C:file" has no slash in third place and fails, as it depends on the current folder of the
    // drive.
    if (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/'))
        return true;
    return path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
}

bool ReadRegistryValue(HKEY root, const char* keyPath, const char* valueName, void* buffer, DWORD* size, DWORD* type)
{
    win32::UniqueRegKey key;
    if (::RegOpenKeyExA(root, keyPath, 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return false;
    return ::RegQueryValueExA(key.get(), valueName, nullptr, type, static_cast<BYTE*>(buffer), size) == ERROR_SUCCESS;
}

bool ReadRegistryString(HKEY root, const char* keyPath, const char* valueName, std::string& text, DWORD capacity)
{
    text.clear();
    std::vector<char> buffer(capacity + 1, '\0');
    DWORD size = capacity;
    DWORD type = 0;
    if (!ReadRegistryValue(root, keyPath, valueName, buffer.data(), &size, &type))
        return false;
    // Text of type REG_EXPAND_SZ is returned as stored, with its %variables% not expanded.
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return false;
    // A stored string need not carry its NUL: the extra byte above terminates it.
    buffer[size < capacity ? size : capacity] = '\0';
    text = buffer.data();
    return true;
}

}  // namespace vantrel
