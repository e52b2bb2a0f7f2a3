/*
 * Converts texts between UTF-16 and the ANSI code page, reads and writes whole files and deletes
 * folder trees. The ANSI overloads for reading and writing convert the path with FromAnsi and go
 * on to the wide ones, while PathExists hands an ANSI path straight to the system. Failures come
 * back as an empty result or false; RemoveTree reports nothing.
 */
#include "testsupport/Files.h"

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace testsupport {

std::wstring ProgramFolder()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::wstring();
        // A path cut short returns the full buffer size, so only a smaller length means it fitted.
        // Otherwise the buffer doubles: 260, 520, 1040 and so on.
        if (length < path.size()) {
            std::wstring folder(path.data(), length);
            // Without a separator find_last_of gives npos, and npos + 1 is 0, so the folder comes
            // out empty.
            return folder.substr(0, folder.find_last_of(L"\\/") + 1);
        }
        path.resize(path.size() * 2);
    }
}

std::string ToAnsi(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    int units = static_cast<int>(text.size());
    // The first call only measures. As the length is passed, no terminating zero is counted or
    // written, and zeros inside the text are kept.
    int bytes = ::WideCharToMultiByte(CP_ACP, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        ::WideCharToMultiByte(CP_ACP, 0, text.data(), units, &ansi[0], bytes, nullptr, nullptr);
    return ansi;
}

std::wstring FromAnsi(const std::string& text)
{
    // The conversion call fails for a length of zero, so an empty text is answered here.
    if (text.empty())
        return std::wstring();
    int bytes = static_cast<int>(text.size());
    int units = ::MultiByteToWideChar(CP_ACP, 0, text.data(), bytes, nullptr, 0);
    std::wstring wide(static_cast<size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0)
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), bytes, &wide[0], units);
    return wide;
}

std::string ReadFileBytes(const std::wstring& path)
{
    std::string bytes;
    // Sharing write and delete access lets the file be opened while another process still has it
    // open for writing.
    win32::UniqueKernelHandle file(
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return bytes;
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    return bytes;
}

std::string ReadFileBytes(const std::string& ansiPath)
{
    return ReadFileBytes(FromAnsi(ansiPath));
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    win32::UniqueKernelHandle file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    size_t done = 0;
    // Goes on from the bytes actually written, at most 1 MiB a call, so 2.5 MiB take at least
    // three. With no bytes the loop is skipped and the file stays empty.
    while (done < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

bool WriteFileBytes(const std::string& ansiPath, const std::string& bytes)
{
    return WriteFileBytes(FromAnsi(ansiPath), bytes);
}

bool PathExists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool PathExists(const std::string& ansiPath)
{
    return ::GetFileAttributesA(ansiPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void RemoveTree(const std::wstring& path)
{
    WIN32_FIND_DATAW data;
    win32::UniqueFindHandle find(::FindFirstFileW((path + L"\\*").c_str(), &data));
    if (find) {
        do {
            std::wstring name = data.cFileName;
            // Entering "." would recurse into the same folder again, and ".." would delete what
            // lies beside it.
            if (name == L"." || name == L"..")
                continue;
            std::wstring child = path + L"\\" + name;
            ::SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            // A link to a folder goes as itself, never with what it points to.
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                RemoveTree(child);
            else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                ::RemoveDirectoryW(child.c_str());
            else
                ::DeleteFileW(child.c_str());
        } while (::FindNextFileW(find.get(), &data));
    }
    // The search keeps the folder open, so it must be closed before RemoveDirectoryW can take the
    // folder away.
    find.reset();
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::RemoveDirectoryW(path.c_str());
}

}  // namespace testsupport
