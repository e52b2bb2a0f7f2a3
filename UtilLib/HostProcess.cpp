/*
 * Identifies the host program by its module's base name and looks it up in fixed tables. The
 * functions that take a module fetch its path first and then hand it to the name-based ones, so
 * both kinds give the same answer. A path that can't be read becomes an empty name, which matches
 * no table entry.
 */
#include "UtilLib/HostProcess.h"

#include <strsafe.h>

#include <cstring>
#include <cwchar>

namespace utillib {

namespace {

const wchar_t* const kKnownHosts[] = {L"ovsrvc", L"ovapp", L"regsvr32", L"ovsetup", L"ovctxth"};

struct HostMapping {
    const wchar_t* host;
    const wchar_t* library;
};

// Separate from kKnownHosts: "tkp" is mapped but not known, while "regsvr32" and "ovsetup" are
// known but not mapped.
const HostMapping kHostMap[] = {
    {L"ovsrvc", L"ovsrvclb"},
    {L"ovapp", L"ovapplb"},
    {L"tkp", L"tkplb"},
    {L"ovctxth", L"ovctxthl"},
};

const wchar_t* const kConfigSkippedHosts[] = {L"vozade"};

bool SameName(const std::wstring& a, const wchar_t* b)
{
    return ::lstrcmpiW(a.c_str(), b) == 0;
}

template <size_t N>
bool InTable(const wchar_t* const (&table)[N], const wchar_t* moduleFileName)
{
    std::wstring base = ModuleBaseName(moduleFileName);
    for (const wchar_t* name : table) {
        if (SameName(base, name))
            return true;
    }
    return false;
}

std::wstring ModuleFileName(HMODULE module)
{
    wchar_t path[MAX_PATH];
    DWORD length = GetModulePath(path, module);
    return std::wstring(path, length);
}

}  // namespace

std::wstring ModuleBaseName(const wchar_t* path)
{
    if (path == nullptr)
        return std::wstring();
    std::wstring name(path);
    // The colon also ends a folder part, so "C:tool.exe" gives "tool.exe" here.
    size_t slash = name.find_last_of(L"\\/:");
    if (slash != std::wstring::npos)
        name.erase(0, slash + 1);
    // Runs after the folder is gone, so a dot in a folder name can't cut the result. Only the last
    // extension goes: "a.b.exe" becomes "a.b".
    size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos)
        name.erase(dot);
    return name;
}

bool IsKnownHostName(const wchar_t* moduleFileName)
{
    return InTable(kKnownHosts, moduleFileName);
}

const wchar_t* MappedHostName(const wchar_t* moduleFileName)
{
    std::wstring base = ModuleBaseName(moduleFileName);
    for (const HostMapping& mapping : kHostMap) {
        if (SameName(base, mapping.host))
            return mapping.library;
    }
    return nullptr;
}

bool IsConfigSkippedHostName(const wchar_t* moduleFileName)
{
    return InTable(kConfigSkippedHosts, moduleFileName);
}

bool IsKnownHostProcess(HMODULE module)
{
    return IsKnownHostName(ModuleFileName(module).c_str());
}

bool MapHostModuleName(HMODULE module, wchar_t* name, size_t capacity)
{
    // False means either no mapping or a buffer too small for the name.
    const wchar_t* mapped = MappedHostName(ModuleFileName(module).c_str());
    return mapped != nullptr && SUCCEEDED(::StringCchCopyW(name, capacity, mapped));
}

bool IsConfigSkippedHost(HMODULE module)
{
    return IsConfigSkippedHostName(ModuleFileName(module).c_str());
}

DWORD GetModulePath(wchar_t* path, HMODULE module)
{
    DWORD length = ::GetModuleFileNameW(module, path, MAX_PATH);
    // A returned length equal to the buffer size means that the path was truncated.
    if (length >= MAX_PATH) {
        // Cut: not a path that can be used.
        path[0] = L'\0';
        return 0;
    }
    return length;
}

wchar_t* DuplicateString(const wchar_t* text)
{
    if (text == nullptr)
        return nullptr;
    // Counts the terminator: "abc" takes 4 units, 8 bytes with the 2-byte wchar_t of Windows.
    size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    auto* copy = static_cast<wchar_t*>(::HeapAlloc(::GetProcessHeap(), 0, bytes));
    if (copy != nullptr)
        std::memcpy(copy, text, bytes);
    return copy;
}

void FreeDuplicatedString(wchar_t* text)
{
    if (text != nullptr)
        ::HeapFree(::GetProcessHeap(), 0, text);
}

}  // namespace utillib
