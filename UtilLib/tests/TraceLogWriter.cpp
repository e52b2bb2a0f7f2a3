// Child program of the trace log tests: one process of a program whose log
// the test examines. The first argument names the program's log (the base
// name), the second the scenario.
#include "UtilLib/SpecialFolder.h"
#include "UtilLib/TraceLog.h"
#include "UtilLib/TraceMessage.h"
#include "UtilLib/tests/TraceLogTestHooks.h"
#include "win32/UniqueHandle.h"

#include "UtilLib/TruSecLib/TruSec.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using utillib::GetTraceLog;
using utillib::TraceLevelInfo;
using utillib::TraceLog;
using utillib::TraceLogWriteLine;
using utillib::TraceMessage;

namespace {

bool OpenLog()
{
    return true;
}

// The log is named after the first argument, so tests running side by side
// each have a log, mutexes and registry limits of their own.
bool NameLogAfterArgument(wchar_t* baseName, size_t capacity)
{
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (arguments == nullptr)
        return false;
    const win32::UniqueLocalMemory owned(arguments);
    if (count > 1)
        ::lstrcpynW(baseName, arguments[1], int(capacity));
    return true;
}

void Signal(const wchar_t* name)
{
    win32::UniqueKernelHandle event(::OpenEventW(EVENT_MODIFY_STATE, FALSE, name));
    ::SetEvent(event.get());
}

void WaitFor(const wchar_t* name)
{
    win32::UniqueKernelHandle event(::OpenEventW(SYNCHRONIZE, FALSE, name));
    ::WaitForSingleObject(event.get(), 30000);
}

// Reads the log's access list, then cannot write it: the copy's path lies in
// a folder that does not exist.
void CopyAccessListIntoNowhere(const wchar_t* from, const wchar_t* to)
{
    trusec::sd descriptor;
    trusec::GetFileSecurity(from, DACL_SECURITY_INFORMATION, descriptor);
    trusec::SetFileSecurity((std::wstring(to) + L".missing\\copy.txt").c_str(), DACL_SECURITY_INFORMATION, descriptor);
}

// A second log object on the program's file that rotates at 4096 bytes into
// two copies; "acl" makes giving copy 1 the log's access list fail. Writes
// one line past the limit between the debugger markers.
int RotateOnce(const wchar_t* baseName, const std::wstring& failure)
{
    utillib::TraceLogSettings settings;
    settings.name = utillib::TraceLogModuleName {baseName, L"_exe"};
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(utillib::GetSpecialFolder(utillib::SpecialFolderLog, folder, true)))
        return 103;
    settings.folder = folder;
    settings.limits = utillib::TraceLogLimits {4096, 2};
    settings.open = true;
    if (failure == L"acl")
        settings.copyAccessList = CopyAccessListIntoNowhere;
    TraceLog log(settings);
    if (!log.IsOpen())
        return 104;
    const std::wstring filler = std::wstring(2098, L'.') + L"\r\n";
    if (FAILED(log.WritePiece(filler.data(), DWORD(filler.size() * sizeof(wchar_t)), false)))
        return 105;
    ::OutputDebugStringW(L"<begin>");
    const bool written = log.WriteLine(L"line-after-the-limit\r\n", 22);
    ::OutputDebugStringW(L"<end>");
    return written ? 0 : 106;
}

// Lines "<tag>-t<thread>-l<line> ..." from several threads; the tags of the
// lines that did not reach the file go to the result file.
int WriteLines(const std::wstring& tag, int threads, int lines, const wchar_t* resultPath)
{
    std::vector<std::vector<std::wstring>> dropped(static_cast<size_t>(threads));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int l = 0; l < lines; ++l) {
                wchar_t text[160];
                const int length = _snwprintf(
                    text, 160, L"%s-t%d-l%d %s\r\n", tag.c_str(), t, l, L"the quick brown fox jumps over the lazy dog");
                if (!TraceLogWriteLine(text, size_t(length)))
                    dropped[size_t(t)].push_back(std::wstring(text, size_t(length) - 2));
            }
        });
    }
    for (auto& worker : workers)
        worker.join();
    int droppedCount = 0;
    std::unique_ptr<FILE, int (*)(FILE*)> result(resultPath ? _wfopen(resultPath, L"w") : nullptr, &std::fclose);
    for (const auto& list : dropped) {
        for (const auto& line : list) {
            ++droppedCount;
            if (result) {
                std::fputws(line.c_str(), result.get());
                std::fputws(L"\n", result.get());
            }
        }
    }
    return droppedCount;
}

int RunScenario(int count, wchar_t** arguments)
{
    const std::wstring scenario = arguments[2];
    TraceLog& log = GetTraceLog();
    if (scenario == L"state")
        return (log.IsOpen() ? 1 : 0) | (log.IsFirstOpener() ? 2 : 0);
    // A process that could not take the write lock while opening keeps no log
    // for its lifetime; the callers tell that apart from dropped lines.
    if (!log.IsOpen())
        return 1000;
    if (scenario == L"lines" && count >= 6)
        return WriteLines(arguments[3], _wtoi(arguments[4]), _wtoi(arguments[5]), count > 6 ? arguments[6] : nullptr);
    if (scenario == L"hold" && count >= 5) {
        // Holds the line lock for a while, as a slow writer would.
        if (!log.AcquireWriteLock())
            return 101;
        Signal(arguments[4]);
        ::Sleep(DWORD(_wtoi(arguments[3])));
        log.ReleaseWriteLock();
        return 0;
    }
    if (scenario == L"die" && count >= 4) {
        // Dies holding the write lock: the mutex is left abandoned.
        if (!log.AcquireWriteLock())
            return 101;
        const wchar_t partial[] = L"partial line of a writer that died";
        log.WritePiece(partial, sizeof(partial) - sizeof(wchar_t), true);
        Signal(arguments[3]);
        ::TerminateProcess(::GetCurrentProcess(), 9);
        return 102;
    }
    if (scenario == L"wait" && count >= 7) {
        // Keeps the log open until told to write its lines and end.
        Signal(arguments[3]);
        WaitFor(arguments[4]);
        return WriteLines(arguments[5], 1, _wtoi(arguments[6]), nullptr);
    }
    if (scenario == L"rotate" && count >= 4)
        return RotateOnce(arguments[1], arguments[3]);
    if (scenario == L"trace" && count >= 4) {
        // With two event names: says it is ready, then waits before tracing.
        if (count >= 6) {
            Signal(arguments[4]);
            WaitFor(arguments[5]);
        }
        ::OutputDebugStringW(L"<begin>");
        {
            TraceMessage record(TraceLevelInfo, true, __FILE__, __LINE__);
            record.Print(L"%s\r\n", arguments[3]);
        }
        ::OutputDebugStringW(L"<end>");
        return 0;
    }
    return 200;
}

}  // namespace

const utillib::UtilLibHostHooks utillib::g_utilLibHostHooks = {
    AppendTraceLogTestProductFolder, OpenLog, NameLogAfterArgument, nullptr};

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 1;
    return RunScenario(argc, argv);
}
