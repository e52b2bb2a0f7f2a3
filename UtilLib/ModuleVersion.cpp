/*
 * Reads version resources and formats the file version as text, preferring the library mapped to a
 * host over the host's own file.
 */
#include "UtilLib/ModuleVersion.h"

#include "UtilLib/HostProcess.h"

#include <strsafe.h>

#include <cstring>
#include <vector>

namespace utillib {

bool GetFileFixedVersion(VS_FIXEDFILEINFO* record, const wchar_t* path)
{
    DWORD handle = 0;
    DWORD size = ::GetFileVersionInfoSizeW(path, &handle);
    if (size == 0)
        return false;
    std::vector<BYTE> data(size);
    if (!::GetFileVersionInfoW(path, 0, size, data.data()))
        return false;
    void* fixed = nullptr;
    UINT length = 0;
    // The root block "\\" holds the fixed record. The pointer leads into data, so the record has
    // to be copied out before the vector is destroyed.
    if (!::VerQueryValueW(data.data(), L"\\", &fixed, &length) || fixed == nullptr || length < sizeof(VS_FIXEDFILEINFO))
        return false;
    std::memcpy(record, fixed, sizeof(VS_FIXEDFILEINFO));
    return true;
}

bool GetFileVersionText(wchar_t* text, size_t capacity, const wchar_t* path)
{
    VS_FIXEDFILEINFO fixed = {};
    if (!GetFileFixedVersion(&fixed, path))
        return false;
    // Each DWORD packs two numbers: 0x00050001 in dwFileVersionMS gives "5.1".
    return SUCCEEDED(::StringCchPrintfW(text, capacity, L"%d.%d.%d.%d", HIWORD(fixed.dwFileVersionMS),
        LOWORD(fixed.dwFileVersionMS), HIWORD(fixed.dwFileVersionLS), LOWORD(fixed.dwFileVersionLS)));
}

bool GetProductVersionText(wchar_t* text, size_t capacity, HMODULE module)
{
    if (text == nullptr || capacity == 0)
        return false;
    wchar_t mapped[MAX_PATH];
    // The mapped library's bare name goes to the version functions as it is.
    if (MapHostModuleName(module, mapped, MAX_PATH) && GetFileVersionText(text, capacity, mapped))
        return true;
    // Reached also when the host is mapped but its library has no readable version.
    wchar_t path[MAX_PATH];
    if (GetModulePath(path, module) != 0 && GetFileVersionText(text, capacity, path))
        return true;
    // A failed attempt may have left truncated text, so the buffer is emptied before reporting
    // failure.
    text[0] = L'\0';
    return false;
}

}  // namespace utillib
