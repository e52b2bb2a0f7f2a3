// How fast the trace log takes lines, against the least a shared log can do:
// a raw append that waits once per line for a named mutex and writes the line
// with one WriteFile. One and four threads, with and without rotation.
//
//   TraceLogBenchmark [lines per run] [rounds]
#include "UtilLib/SpecialFolder.h"
#include "UtilLib/TraceLog.h"
#include "UtilLib/UtilLibHostHooks.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

using namespace utillib;

namespace {

// Installed through g_utilLibHostHooks, it extends the caller's buffer in place and writes no
// separator of its own. Capacity counts characters: the name has 17, so a folder of 30 needs room
// for 48, terminator included.
HRESULT AppendBenchmarkProductFolder(wchar_t* folder, size_t capacity)
{
    const wchar_t product[] = L"TraceLogBenchmark";
    if (std::wcslen(folder) + std::wcslen(product) + 1 > capacity)
        return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    std::wcscat(folder, product);
    return S_OK;
}

const wchar_t kBaseName[] = L"tlbench";
const wchar_t kText[] = L"RefreshPrinter: the quick brown fox jumps over the lazy dog 0123456789\r\n";
// The array size includes the terminator, which the subtraction drops; the closing CR and LF stay
// in, giving 72 units.
const size_t kTextUnits = sizeof(kText) / sizeof(wchar_t) - 1;
// Small enough that a run rotates the log a few dozen times.
constexpr DWORD kRotatingLogSize = 65536;

TraceLogModuleName BenchmarkName()
{
    return TraceLogModuleName {kBaseName, L"_exe"};
}

// An empty result means failure; wmain tests for it before the first run, so the runs themselves
// don't check again.
std::wstring LogFolder()
{
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(GetSpecialFolder(SpecialFolderLog, folder, true)))
        return std::wstring();
    return folder;
}

std::wstring LogPath(int copy)
{
    std::wstring path;
    FormatTraceLogPath(LogFolder(), BenchmarkName(), copy, 32768, &path);
    return path;
}

// Copy 0 is the file being written and the higher numbers are rotated ones. Numbers that don't
// exist merely fail to delete, which is ignored. Both kinds of run call this before and after, so
// none starts with another's lines.
void RemoveLogs()
{
    for (int copy = 0; copy <= kMaxTraceLogCount; ++copy)
        ::DeleteFileW(LogPath(copy).c_str());
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

// Runs `perThread` on `threads` threads at once; lines per second over all.
template <class Body>
double Measure(int threads, int linesPerThread, Body perThread)
{
    std::vector<std::thread> workers;
    LARGE_INTEGER start, end;
    ::QueryPerformanceCounter(&start);
    // The workers hold references to this call's arguments, so they must be joined before it
    // returns. Starting and joining them falls inside the timed span.
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] { perThread(linesPerThread); });
    for (auto& worker : workers)
        worker.join();
    ::QueryPerformanceCounter(&end);
    // The product is taken in double, so large counts can't overflow an int. Four threads of 2000
    // lines in half a second give 16000.
    return double(threads) * linesPerThread / Seconds(start, end);
}

// The baseline: the same line, formatted the same way, appended with one
// mutex wait and one WriteFile.
double RawAppend(int threads, int linesPerThread)
{
    RemoveLogs();
    // With append access alone, Windows puts each write at the current end of the file, so the
    // threads can share one handle without seeking.
    win32::UniqueKernelHandle file(::CreateFileW(LogPath(0).c_str(), FILE_APPEND_DATA,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    win32::UniqueKernelHandle mutex(::CreateMutexW(nullptr, FALSE, L"TraceLogBenchmark-raw-append"));
    // A rate of 0 stands for a run that could not start.
    if (!file || !mutex)
        return 0;
    const double rate = Measure(threads, linesPerThread, [&](int lines) {
        for (int i = 0; i < lines; ++i) {
            SYSTEMTIME now;
            ::GetLocalTime(&now);
            wchar_t line[256];
            // The prefix takes at most 32 units and the text 72, so the line fits the buffer and
            // the length is never negative.
            const int length = _snwprintf(line, 256, L"%02d/%02d/%02d %02d:%02d:%02d [%d] %s", int(now.wMonth),
                int(now.wDay), int(now.wYear % 100), int(now.wHour), int(now.wMinute), int(now.wSecond),
                int(::GetCurrentThreadId()), kText);
            // Formatting is done before the wait, so the mutex covers just the write.
            if (::WaitForSingleObject(mutex.get(), kTraceLogWriteWaitMs) != WAIT_OBJECT_0)
                continue;
            DWORD written = 0;
            ::WriteFile(file.get(), line, DWORD(length) * sizeof(wchar_t), &written, nullptr);
            ::ReleaseMutex(mutex.get());
        }
    });
    // The handle was opened without delete sharing, so it has to be closed before the file can be
    // removed.
    file.reset();
    RemoveLogs();
    return rate;
}

// The zero defaults are also what RealLog returns when the log does not open.
struct LogRun {
    double rate = 0;
    int dropped = 0;
    int copies = 0;
};

LogRun RealLog(int threads, int linesPerThread, DWORD maxLogSize)
{
    RemoveLogs();
    LogRun run;
    {
        // This block destroys the log before its files are counted and deleted.
        TraceLogSettings settings;
        settings.name = BenchmarkName();
        settings.folder = LogFolder();
        settings.limits = TraceLogLimits {maxLogSize, int(kDefaultTraceLogCount)};
        settings.open = true;
        TraceLog log(settings);
        if (!log.IsOpen())
            return run;
        std::vector<int> dropped(size_t(threads), 0);
        std::atomic<int> next {0};
        run.rate = Measure(threads, linesPerThread, [&](int lines) {
            // Measure passes a worker just its line count, so each claims a slot through the
            // atomic counter. After that a slot has a single writer and needs no lock, and it is
            // read once the workers have been joined.
            int& mine = dropped[size_t(next++)];
            for (int i = 0; i < lines; ++i) {
                if (!log.WriteLine(kText, kTextUnits))
                    ++mine;
            }
        });
        for (int count : dropped)
            run.dropped += count;
    }
    // Counts upward from copy 1 and stops at the first gap or at the configured count: with copies
    // 1 and 2 present and 3 absent the result is 2.
    while (run.copies < int(kDefaultTraceLogCount) &&
        ::GetFileAttributesW(LogPath(run.copies + 1).c_str()) != INVALID_FILE_ATTRIBUTES)
        ++run.copies;
    RemoveLogs();
    return run;
}

}  // namespace

const UtilLibHostHooks utillib::g_utilLibHostHooks = {AppendBenchmarkProductFolder, nullptr, nullptr, nullptr};

// Takes its own copy to sort, so the caller's order is kept. For an even count it gives the upper
// of the middle two: 1, 2, 3, 4 yields 3.
double Median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

int wmain(int argc, wchar_t** argv)
{
    // Text that is not a number converts to 0, which the check below turns into the usage message.
    const int lines = argc > 1 ? _wtoi(argv[1]) : 8000;
    const int rounds = argc > 2 ? _wtoi(argv[2]) : 5;
    if (lines <= 0 || rounds <= 0 || LogFolder().empty()) {
        std::fwprintf(stderr, L"usage: TraceLogBenchmark [lines per run] [rounds]\n");
        return 2;
    }
    std::wprintf(L"trace log: %d lines of %d units per run, median lines/s of %d rounds (share of the raw append)\n",
        lines, int(kTextUnits), rounds);
    const DWORD sizes[] = {0xFFFFFFFF, kRotatingLogSize};
    for (int threads : {1, 4}) {
        // Rounds down, so 10 lines on four threads become 2 each, 8 in all.
        const int perThread = lines / threads;
        // A first run warms the file system and the mutexes up.
        RawAppend(threads, perThread / 8);
        // The rounds interleave the three kinds, so a change in the machine's
        // load falls on all of them alike.
        std::vector<double> raw;
        // Index 0 is the run without rotation and index 1 the rotating one, as in the sizes array.
        std::vector<double> logged[2];
        int dropped[2] = {};
        int copies[2] = {};
        for (int round = 0; round < rounds; ++round) {
            raw.push_back(RawAppend(threads, perThread));
            for (int i = 0; i < 2; ++i) {
                const LogRun run = RealLog(threads, perThread, sizes[i]);
                logged[i].push_back(run.rate);
                // Drops add up over the rounds, while the copy count is that of the last round.
                dropped[i] += run.dropped;
                copies[i] = run.copies;
            }
        }
        const double baseline = Median(raw);
        std::wprintf(L"%d thread%ls  raw append (one mutex wait, one WriteFile)  %9.0f\n", threads,
            threads == 1 ? L" " : L"s", baseline);
        for (int i = 0; i < 2; ++i) {
            wchar_t rotation[64];
            if (sizes[i] == 0xFFFFFFFF)
                _snwprintf(rotation, 64, L"no rotation");
            else
                _snwprintf(rotation, 64, L"MaxLogSize %lu", static_cast<unsigned long>(sizes[i]));
            const double rate = Median(logged[i]);
            // A baseline of 0 prints a share of 0 instead of dividing by it; 50000 against 200000
            // prints 25 %.
            std::wprintf(L"%d thread%ls  trace log, %-29ls %9.0f  (%3.0f %%)  dropped %d, copies %d\n", threads,
                threads == 1 ? L" " : L"s", rotation, rate, baseline > 0 ? 100 * rate / baseline : 0.0, dropped[i],
                copies[i]);
        }
    }
    return 0;
}
