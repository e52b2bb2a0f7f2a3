/*
 * Gives the trace log tests their names and paths, reads and parses log files, sets registry
 * limits and runs the separate writer program. Paths, the registry key and the first opener mutex
 * all derive from one base name through TestLogName, so they refer to the same log. Files are read
 * and written here with plain system calls, so the checks do not depend on the log code that they
 * test.
 */
#include "UtilLib/tests/TraceLogFixture.h"

#include "UtilLib/ModuleVersion.h"
#include "UtilLib/NamedObjects.h"
#include "UtilLib/OsInfo.h"
#include "UtilLib/SpecialFolder.h"
#include "testsupport/Files.h"

#include <cstring>
#include <cwchar>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

namespace utillib {

// Works only while a test is running, as there is no current test otherwise. Test names are plain
// identifiers, so widening them character by character is enough: "tlp_" in a test called Sample
// gives "tlp_Sample".
std::wstring CurrentTestLogName(const wchar_t* prefix)
{
    const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return std::wstring(prefix) + std::wstring(test, test + std::strlen(test));
}

std::wstring TestLogFolder()
{
    wchar_t folder[MAX_PATH] = {};
    // The create flag makes the folder, so a test can put files there before any log is opened.
    GetSpecialFolder(SpecialFolderLog, folder, true);
    return folder;
}

TraceLogModuleName TestLogName(const std::wstring& baseName)
{
    return TraceLogModuleName {baseName, L"_exe"};
}

std::wstring TestLogPath(const std::wstring& baseName, int copy)
{
    std::wstring path;
    FormatTraceLogPath(TestLogFolder(), TestLogName(baseName), copy, 32768, &path);
    return path;
}

void RemoveTestLogs(const std::wstring& baseName)
{
    // Copy 0 is the current log. The loop goes one past the highest copy number, so a surplus copy
    // does not reach the next run.
    for (int copy = 0; copy <= kMaxTraceLogCount + 1; ++copy) {
        const std::wstring path = TestLogPath(baseName, copy);
        // DeleteFileW fails on a folder, and a test may put a folder at a copy's path to block
        // rotation, so that is tried next. Where nothing exists both calls fail without effect.
        if (!::DeleteFileW(path.c_str()))
            ::RemoveDirectoryW(path.c_str());
    }
}

TraceLogSettings TestLogSettings(const std::wstring& baseName, DWORD maxLogSize, int maxLogCount)
{
    TraceLogSettings settings;
    settings.name = TestLogName(baseName);
    settings.folder = TestLogFolder();
    settings.limits = TraceLogLimits {maxLogSize, maxLogCount};
    settings.open = true;
    return settings;
}

LogFileText ReadLogFile(const std::wstring& path)
{
    LogFileText result;
    // Sharing read, write and delete lets a log be read while writers still have it open. A file
    // that cannot be opened is reported like a missing one.
    win32::UniqueKernelHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file)
        return result;
    result.exists = true;
    std::string bytes;
    char chunk[65536];
    DWORD read = 0;
    // A successful read of zero bytes marks the end of the file.
    while (::ReadFile(file.get(), chunk, sizeof(chunk), &read, nullptr) && read > 0)
        bytes.append(chunk, read);
    // An odd last byte is dropped: 7 bytes give 3 characters, and 6 bytes are copied.
    std::wstring text(bytes.size() / 2, L'\0');
    if (!text.empty())
        std::memcpy(&text[0], bytes.data(), text.size() * 2);
    if (!text.empty() && text[0] == 0xFEFF) {
        result.byteOrderMark = true;
        text.erase(0, 1);
    }
    result.text = text;
    return result;
}

// Gives -1 for a file that cannot be queried, which keeps it apart from an empty one.
LONGLONG FileSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return (LONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

void WriteRawFile(const std::wstring& path, const std::wstring& text)
{
    win32::UniqueKernelHandle file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    ::WriteFile(file.get(), text.data(), DWORD(text.size() * sizeof(wchar_t)), &written, nullptr);
}

// An empty line in the middle is kept, but a final line end adds none: "a\r\n\r\nb" gives "a", ""
// and "b", while "a\r\n" gives only "a".
std::vector<std::wstring> SplitLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::wstring ExpectedHeaderLine()
{
    wchar_t version[64] = {};
    if (!GetProductVersionText(version, 64, nullptr))
        version[0] = L'\0';
    const OsInfo& os = GetOsInfo();
    wchar_t header[512];
    _snwprintf(header, 512,
        L"Tarnell Systems log file. Product version [%s]. Build type [ship]. OS version %d.%d.%d (SP %d.%d), "
        L"IE version %d.%d.",
        version, int(os.major), int(os.minor), int(os.build), int(os.servicePackMajor), int(os.servicePackMinor),
        int(os.ieMajor), int(os.ieMinor));
    return header;
}

// Either output may be null, and both are left unchanged unless the whole line is accepted.
bool ParseLogLine(const std::wstring& line, DWORD* threadId, std::wstring* text)
{
    static const std::wregex pattern(L"^(\\d\\d)/(\\d\\d)/\\d\\d (\\d\\d):(\\d\\d):(\\d\\d) \\[(\\d+)\\] (.*)$");
    std::wsmatch match;
    if (!std::regex_match(line, match, pattern))
        return false;
    const int month = std::stoi(match[1].str());
    const int day = std::stoi(match[2].str());
    // The pattern checks only for digits, so the ranges are checked here: month 13 matches the
    // pattern but is refused.
    if (month < 1 || month > 12 || day < 1 || day > 31 || std::stoi(match[3].str()) > 23 ||
        std::stoi(match[4].str()) > 59 || std::stoi(match[5].str()) > 59)
        return false;
    if (threadId)
        *threadId = DWORD(std::stoul(match[6].str()));
    if (text)
        *text = match[7].str();
    return true;
}

void SetTestLimits(const std::wstring& baseName, DWORD maxLogSize, DWORD maxLogCount)
{
    const std::wstring key = TraceLogLimitsKey(TestLogName(baseName));
    win32::UniqueRegKey handle;
    // Opens the key if it is there already, so the limits can be set again for the same name.
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, handle.put(),
            nullptr) != ERROR_SUCCESS)
        return;
    ::RegSetValueExW(
        handle.get(), L"MaxLogSize", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&maxLogSize), sizeof(DWORD));
    ::RegSetValueExW(
        handle.get(), L"MaxLogCount", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&maxLogCount), sizeof(DWORD));
}

void RemoveTestLimits(const std::wstring& baseName)
{
    ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, TraceLogLimitsKey(TestLogName(baseName)).c_str());
}

// The caller must keep the returned handle, because a named mutex lasts only while some handle to
// it is open.
win32::UniqueKernelHandle HoldFirstOpenerMarker(const std::wstring& baseName)
{
    std::wstring name;
    FormatTraceLogFirstOpenerMutexName(TestLogName(baseName), &name);
    return CreateNamedMutex(nullptr, false, name.c_str());
}

std::wstring WriterProgram()
{
    return testsupport::ProgramFolder() + L"utillib_tracelog_writer.exe";
}

win32::UniqueKernelHandle StartWriter(const std::wstring& arguments)
{
    const std::wstring program = WriterProgram();
    // The quotes keep a program path with spaces in one piece. The string is not const because
    // CreateProcessW may write to its command line buffer.
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!::CreateProcessW(
            program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return win32::UniqueKernelHandle();
    // Held only to be closed on return; the process handle goes to the caller.
    win32::UniqueKernelHandle thread(info.hThread);
    return win32::UniqueKernelHandle(info.hProcess);
}

// A process that misses the deadline is ended, so it cannot keep the log open into the next test.
// A null handle gives ~0u at once, so RunWriter reports a failed start in the same way as a
// timeout.
DWORD WaitForExit(HANDLE process, DWORD timeoutMs)
{
    if (process == nullptr || ::WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0) {
        if (process)
            ::TerminateProcess(process, 99);
        return ~0u;
    }
    DWORD code = ~0u;
    ::GetExitCodeProcess(process, &code);
    return code;
}

DWORD RunWriter(const std::wstring& arguments, DWORD timeoutMs)
{
    win32::UniqueKernelHandle process = StartWriter(arguments);
    return WaitForExit(process.get(), timeoutMs);
}

// The process id keeps test programs running at the same time apart. The name member is declared
// before the handle and so is ready when the event is created from it. The event is manual-reset
// and starts unset: once set it stays set, so a wait that begins late still succeeds.
TestEvent::TestEvent(const std::wstring& eventName)
    : name(eventName + L"_" + std::to_wstring(::GetCurrentProcessId())),
      handle(::CreateEventW(nullptr, TRUE, FALSE, name.c_str()))
{}

}  // namespace utillib
