#include "quillonprint/QvrlnkClient.h"

#include <string>

#include "win32/ProcAddress.h"

namespace {

// Deliberately no holder: the library is loaded once and never freed, since the
// automatic connection it runs outlives every call into it (and the program:
// it stays up after exit), and nothing may unload it under its threads.
HMODULE g_library = nullptr;

std::wstring LibraryPath()
{
    // An absolute path from the program's own folder: a relative name would be
    // searched for in the current directory too.
    wchar_t module[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::wstring();
    std::wstring path(module, length);
    size_t slash = path.find_last_of(L"\\/");
    path.erase(slash == std::wstring::npos ? 0 : slash + 1);
    return path + L"drivers\\Qvrlnk.dll";
}

HMODULE Library()
{
    if (!g_library) {
        std::wstring path = LibraryPath();
        if (!path.empty())
            g_library = LoadLibraryW(path.c_str());
    }
    return g_library;
}

template <class Fn>
Fn Resolve(Fn& cache, const char* name)
{
    if (!cache) {
        if (HMODULE library = Library())
            cache = win32::GetProcAddressAs<Fn>(library, name);
    }
    return cache;
}

qvrlnk::EnumDeviceServersFn g_enumDeviceServers = nullptr;
qvrlnk::EnumDevicesFn g_enumDevices = nullptr;
qvrlnk::StartAutoPrnConnectFn g_startAutoPrnConnect = nullptr;
qvrlnk::EndAutoPrnConnectFn g_endAutoPrnConnect = nullptr;

}  // namespace

namespace QvrlnkClient {

int EnumDeviceServers(uint32_t reserved1, uint32_t reserved2, qvrlnk::ServerEntry* entries, uint32_t bufferBytes,
    uint32_t* outWord, uint32_t* entryCount)
{
    auto fn = Resolve(g_enumDeviceServers, qvrlnk::kEnumDeviceServersName);
    return fn ? fn(reserved1, reserved2, entries, bufferBytes, outWord, entryCount) : 0;
}

int EnumDevices(
    uint32_t serverIp, qvrlnk::DeviceRecord* records, uint32_t bufferBytes, uint32_t* outWord, uint32_t* recordCount)
{
    auto fn = Resolve(g_enumDevices, qvrlnk::kEnumDevicesName);
    return fn ? fn(serverIp, records, bufferBytes, outWord, recordCount) : 0;
}

uint32_t StartAutoPrnConnect(const qvrlnk::AutoConnectParams* params)
{
    auto fn = Resolve(g_startAutoPrnConnect, qvrlnk::kStartAutoPrnConnectName);
    return fn ? fn(params) : 0;
}

int EndAutoPrnConnect(uint32_t handle)
{
    auto fn = Resolve(g_endAutoPrnConnect, qvrlnk::kEndAutoPrnConnectName);
    return fn ? fn(handle) : 0;
}

}  // namespace QvrlnkClient
