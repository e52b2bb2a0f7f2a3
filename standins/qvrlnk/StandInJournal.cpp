#include "standins/qvrlnk/StandInJournal.h"

#include <windows.h>

#include <cwchar>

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

std::string ToUtf8(const wchar_t* text)
{
    if (!text)
        return "(null)";
    int units = static_cast<int>(std::wcslen(text));
    if (units == 0)
        return {};
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, units, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, units, &narrow[0], bytes, nullptr, nullptr);
    return narrow;
}
