#include "tesk/controls/text/RichEditLibrary.h"

#include "win32/ProcAddress.h"

#include <windows.h>

#include <memory>
#include <utility>

namespace tesk {

namespace {

constexpr WORD kCreateTextServicesOrdinal = 4;

CreateTextServicesFunction g_createOverride = nullptr;
// -1 not evaluated yet, else the kept answer.
int32_t g_versionUsable = -1;

HMODULE LoadRichEditModule()
{
    // The text services the library makes, and the rich edit windows of its
    // class, live in its code until the process ends, so the library is
    // loaded once and never freed.
    static const HMODULE module = LoadLibraryW(L"riched20.dll");
    return module;
}

CreateTextServicesFunction LoadCreateTextServices()
{
    static const CreateTextServicesFunction function = [] {
        const HMODULE module = LoadRichEditModule();
        if (!module)
            return CreateTextServicesFunction {nullptr};
        return win32::GetProcAddressAs<CreateTextServicesFunction>(
            module, MAKEINTRESOURCEA(kCreateTextServicesOrdinal));
    }();
    return function;
}

bool ReadLoadedRichEditVersion()
{
    if (GetModuleHandleW(L"msftedit.dll"))
        return true;
    const HMODULE richEdit = GetModuleHandleW(L"riched20.dll");
    if (!richEdit)
        return false;
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(richEdit, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0)
        return false;
    std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[size]);
    if (!block || !GetFileVersionInfoW(path, 0, size, block.get()))
        return false;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT infoLength = 0;
    if (!VerQueryValueW(block.get(), L"\\", reinterpret_cast<void**>(&info), &infoLength) || !info ||
        infoLength < sizeof(VS_FIXEDFILEINFO))
        return false;
    return IsRichEditFileVersionUsable(HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS));
}

}  // namespace

HRESULT CreateRichEditTextServices(IUnknown* outer, ITextHost* host, IUnknown** services)
{
    if (services)
        *services = nullptr;
    const CreateTextServicesFunction function = g_createOverride ? g_createOverride : LoadCreateTextServices();
    if (!function)
        return E_NOTIMPL;
    return function(outer, host, services);
}

bool LoadRichEditWindowClass()
{
    return LoadRichEditModule() != nullptr;
}

bool IsRichEditFileVersionUsable(uint16_t major, uint16_t minor)
{
    // Only 5.0 and older lack what the formatter relies on; a later major
    // version with minor 0 is newer, not older.
    return major > 5 || (major == 5 && minor > 0);
}

bool IsRichEditVersionUsable()
{
    if (g_versionUsable < 0)
        g_versionUsable = ReadLoadedRichEditVersion() ? 1 : 0;
    return g_versionUsable == 1;
}

CreateTextServicesFunction SetCreateTextServicesForTesting(CreateTextServicesFunction function)
{
    return std::exchange(g_createOverride, function);
}

int32_t SetRichEditVersionUsableForTesting(int32_t usable)
{
    return std::exchange(g_versionUsable, usable < 0 ? -1 : (usable ? 1 : 0));
}

}  // namespace tesk
