/*
 * Adds one line to a file, creating the file if needed. Append-only access puts the write at the
 * current end, and the sharing flags let others read or delete the file meanwhile.
 */
#include "standins/qvrlnk/StandInJournal.h"

#include <windows.h>

#include "win32/UniqueHandle.h"

void AppendJournalLine(const std::wstring& path, const std::string& line)
{
    win32::UniqueKernelHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return;
    std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    FlushFileBuffers(file.get());
}
