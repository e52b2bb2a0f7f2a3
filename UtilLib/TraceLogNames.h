#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace utillib {

// Units of the buffers that hold log file paths and mutex names, terminator
// included. The current log is opened from a path of at most 260 units.
constexpr size_t kTraceLogNameUnits = 261;
constexpr size_t kTraceLogOpenPathUnits = 260;

// The two parts of a log's name: the program's base name ("BrevioPrint") and
// its extension with "_" for the dot ("_exe").
struct TraceLogModuleName {
    std::wstring baseName;
    std::wstring extension;
};

// The parts for this process, computed on the first call (the host hook
// OverrideLogModuleName may replace the base name) and kept afterwards.
HRESULT GetTraceLogModuleName(TraceLogModuleName* name);

// The parts for a module file name, without the hook.
TraceLogModuleName TraceLogModuleNameFromPath(const wchar_t* path);

// "<folder>logfile.<base><ext>.txt" for copy 0 (the current log), else
// "<folder>logfile.<base><ext>_<copy>.txt". A path that does not fit in
// `units` units is refused (ERROR_FILENAME_EXCED_RANGE), never cut: a cut
// path could name another log or another copy.
HRESULT FormatTraceLogPath(
    const std::wstring& folder, const TraceLogModuleName& name, int copy, size_t units, std::wstring* path);

// The write mutex's and the first opener mutex's names, refused like paths.
HRESULT FormatTraceLogWriteMutexName(const TraceLogModuleName& name, std::wstring* mutexName);
HRESULT FormatTraceLogFirstOpenerMutexName(const TraceLogModuleName& name, std::wstring* mutexName);

// "Software\Tarnell Systems\<base>.<extension without the _>", the key of the
// limits under HKEY_LOCAL_MACHINE.
std::wstring TraceLogLimitsKey(const TraceLogModuleName& name);

// The registry's limits brought into ranges that keep rotation sane: no
// size below kMinTraceLogSize (so one line never rotates the log again
// right after a rotation) and 0 to kMaxTraceLogCount copies (0 keeps none).
constexpr DWORD kDefaultTraceLogSize = 102400;
constexpr DWORD kDefaultTraceLogCount = 4;
constexpr DWORD kMinTraceLogSize = 4096;
constexpr int kMaxTraceLogCount = 99;

struct TraceLogLimits {
    DWORD maxLogSize;
    int maxLogCount;
};

TraceLogLimits ClampTraceLogLimits(DWORD maxLogSize, DWORD maxLogCount);

// The limits of this process's log, from the registry or the defaults.
TraceLogLimits ReadTraceLogLimits(const TraceLogModuleName& name);

}  // namespace utillib
