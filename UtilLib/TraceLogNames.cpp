/*
 * Builds the names a program's trace log depends on: its file paths, its two mutex names and its
 * registry key, along with the clamped limits read from that key. All of them come from one
 * TraceLogModuleName, so processes with the same parts arrive at the same mutexes. The parts are
 * worked out once per process and kept; paths and mutex names pass through one formatter that
 * refuses an overlong result and leaves the output untouched.
 */
#include "UtilLib/TraceLogNames.h"

#include "UtilLib/HostProcess.h"
#include "UtilLib/RegistryUtil.h"
#include "UtilLib/UtilLibHostHooks.h"

#include <cwchar>
#include <mutex>

namespace utillib {

namespace {

constexpr HRESULT kNameTooLong = HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);

// The runtime's wide printf (%s takes wide text) that refuses to cut: the whole text and its terminator must fit.
template <class... Args>
HRESULT FormatWhole(size_t units, std::wstring* out, const wchar_t* format, Args... args)
{
    std::wstring buffer(units, L'\0');
    const int written = _snwprintf(&buffer[0], units, format, args...);
    // With 261 units, 260 characters pass. A text of exactly 261 is returned as 261 with no
    // terminator written, and a longer one as a negative number, so both are refused.
    if (written < 0 || static_cast<size_t>(written) >= units)
        return kNameTooLong;
    buffer.resize(static_cast<size_t>(written));
    *out = std::move(buffer);
    return S_OK;
}

}  // namespace

TraceLogModuleName TraceLogModuleNameFromPath(const wchar_t* path)
{
    TraceLogModuleName name;
    name.baseName = ModuleBaseName(path);
    std::wstring file(path ? path : L"");
    const size_t slash = file.find_last_of(L"\\/:");
    if (slash != std::wstring::npos)
        file.erase(0, slash + 1);
    // The folder is already gone, so a dot in it cannot pass for an extension: C:\v1.2\tool gives
    // an empty one, C:\Apps\BrevioPrint.exe gives _exe.
    const size_t dot = file.find_last_of(L'.');
    if (dot != std::wstring::npos)
        name.extension = L"_" + file.substr(dot + 1);
    return name;
}

HRESULT GetTraceLogModuleName(TraceLogModuleName* name)
{
    static TraceLogModuleName cached;
    static HRESULT result = E_FAIL;
    static std::once_flag once;
    // A failure is kept too: later calls return the same E_FAIL without another try and leave
    // *name alone.
    std::call_once(once, [] {
        wchar_t path[MAX_PATH];
        const DWORD length = GetModulePath(path, nullptr);
        if (length == 0 || length >= MAX_PATH) {
            result = E_FAIL;
            return;
        }
        cached = TraceLogModuleNameFromPath(path);
        if (g_utilLibHostHooks.OverrideLogModuleName != nullptr) {
            wchar_t base[MAX_PATH];
            ::lstrcpynW(base, cached.baseName.c_str(), MAX_PATH);
            g_utilLibHostHooks.OverrideLogModuleName(base, MAX_PATH);
            // The hook may fill the whole buffer, so the last unit is ended here before the string
            // is built from it. The extension keeps the module's own value.
            base[MAX_PATH - 1] = L'\0';
            cached.baseName = base;
        }
        result = S_OK;
    });
    if (SUCCEEDED(result))
        *name = cached;
    return result;
}

HRESULT FormatTraceLogPath(
    const std::wstring& folder, const TraceLogModuleName& name, int copy, size_t units, std::wstring* path)
{
    if (copy == 0)
        return FormatWhole(
            units, path, L"%slogfile.%s%s.txt", folder.c_str(), name.baseName.c_str(), name.extension.c_str());
    return FormatWhole(
        units, path, L"%slogfile.%s%s_%d.txt", folder.c_str(), name.baseName.c_str(), name.extension.c_str(), copy);
}

HRESULT FormatTraceLogWriteMutexName(const TraceLogModuleName& name, std::wstring* mutexName)
{
    return FormatWhole(kTraceLogNameUnits, mutexName, L"{CD22E2E4-9E22-47ad-9615-BD696FD7C6DF}:%s%s",
        name.baseName.c_str(), name.extension.c_str());
}

HRESULT FormatTraceLogFirstOpenerMutexName(const TraceLogModuleName& name, std::wstring* mutexName)
{
    return FormatWhole(kTraceLogNameUnits, mutexName, L"{F664564D-4401-4b88-9F59-A14D2B1EEB33}:%s%s",
        name.baseName.c_str(), name.extension.c_str());
}

std::wstring TraceLogLimitsKey(const TraceLogModuleName& name)
{
    std::wstring extension = name.extension;
    if (!extension.empty() && extension[0] == L'_')
        extension.erase(0, 1);
    return L"Software\\Tarnell Systems\\" + name.baseName + L"." + extension;
}

TraceLogLimits ClampTraceLogLimits(DWORD maxLogSize, DWORD maxLogCount)
{
    TraceLogLimits limits;
    limits.maxLogSize = maxLogSize < kMinTraceLogSize ? kMinTraceLogSize : maxLogSize;
    // Compared unsigned, before the cast: 0xFFFFFFFF becomes 99, where casting to int first would
    // give -1.
    limits.maxLogCount = maxLogCount > DWORD(kMaxTraceLogCount) ? kMaxTraceLogCount : int(maxLogCount);
    return limits;
}

TraceLogLimits ReadTraceLogLimits(const TraceLogModuleName& name)
{
    const std::wstring key = TraceLogLimitsKey(name);
    return ClampTraceLogLimits(ReadRegistryDword(HKEY_LOCAL_MACHINE, key.c_str(), L"MaxLogSize", kDefaultTraceLogSize),
        ReadRegistryDword(HKEY_LOCAL_MACHINE, key.c_str(), L"MaxLogCount", kDefaultTraceLogCount));
}

}  // namespace utillib
