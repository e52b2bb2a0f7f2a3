/*
 * Makes a uniquely named folder below the temp path and removes it again on destruction. path_ is
 * set only once the folder exists, and Created() rests on that.
 */
#include "testsupport/TempFolder.h"

#include "testsupport/Files.h"

#include <windows.h>

#include <atomic>

namespace testsupport {

TempFolder::TempFolder(const std::wstring& prefix)
{
    static std::atomic<unsigned> counter {0};
    wchar_t temp[MAX_PATH + 1] = {};
    DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH)
        return;
    std::wstring base(temp, length);
    if (base.back() == L'\\')
        base.pop_back();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The counter moves on with each attempt, so a retry gets a new name, such as
        // "test-1234-0-56789" and then "test-1234-1-56789".
        std::wstring candidate = base + L"\\" + prefix + L"-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(counter++) + L"-" + std::to_wstring(::GetTickCount() % 100000);
        if (::CreateDirectoryW(candidate.c_str(), nullptr)) {
            path_ = candidate;
            ansiPath_ = ToAnsi(path_);
            return;
        }
        // Only a name already taken is worth another try; other errors would just repeat.
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            return;
    }
}

TempFolder::~TempFolder()
{
    // With an empty path RemoveTree would search "\*", the root of the current drive.
    if (Created())
        RemoveTree(path_);
}

std::wstring TempFolder::Write(const std::wstring& name, const std::string& bytes) const
{
    // Folders named in a relative path must exist already, as only the file is created.
    std::wstring path = File(name);
    WriteFileBytes(path, bytes);
    return path;
}

std::string TempFolder::Read(const std::wstring& name) const
{
    return ReadFileBytes(File(name));
}

bool TempFolder::Exists(const std::wstring& name) const
{
    return PathExists(File(name));
}

}  // namespace testsupport
