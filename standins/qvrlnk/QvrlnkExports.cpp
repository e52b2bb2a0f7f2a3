// The four exports of the client library, answering from the stand-in world
// file and journaling each call with its arguments.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "quillonprint/QvrlnkApi.h"
#include "standins/qvrlnk/StandInJournal.h"
#include "standins/qvrlnk/StandInWorld.h"
#include "win32/Utf8.h"

using namespace qvrlnk;

namespace {

// Held by each export from loading the world to writing the journal line, so calls from several
// threads are answered and journaled one after another. It also guards the two variables below.
std::mutex g_lock;
// Starts above 0 because 0 is the failed result of a start; the first handle is journaled as 4097.
uint32_t g_nextHandle = 0x1001;
// Handles started and not yet ended.
std::set<uint32_t> g_running;

// Finds the module by the address of this very function, which gives the DLL's folder and not that
// of the program that loaded it. The last separator is kept, so a file name can be appended
// directly.
std::wstring ModuleFolder()
{
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&ModuleFolder), &self);
    wchar_t path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    std::wstring folder(path, length);
    size_t slash = folder.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

// A variable set by the test or demo wins; otherwise the file beside the DLL.
std::wstring PathFor(const wchar_t* variable, const wchar_t* fileName)
{
    wchar_t value[MAX_PATH] = {};
    // The result is the length without terminator if the value fits, and the needed size if it
    // does not. An unset, empty or overlong value therefore falls through to the file beside the
    // DLL.
    DWORD length = GetEnvironmentVariableW(variable, value, MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        return value;
    return ModuleFolder() + fileName;
}

StandInWorld LoadWorld()
{
    return LoadStandInWorld(PathFor(L"QVRLNK_WORLD", L"qvrlnk-world.txt"));
}

void Journal(const std::string& line)
{
    AppendJournalLine(PathFor(L"QVRLNK_JOURNAL", L"qvrlnk-journal.txt"), line);
}

// Tells whether the caller zeroed its buffer before the call. A size of 0 counts as cleared.
bool IsCleared(const void* buffer, uint32_t bytes)
{
    const auto* p = static_cast<const uint8_t*>(buffer);
    return std::all_of(p, p + bytes, [](uint8_t b) { return b == 0; });
}

// A text of the parameter block, quoted; the library is told its texts end at a terminator.
std::string Quoted(const wchar_t* text)
{
    return text ? "\"" + win32::ToUtf8(text) + "\"" : std::string("(null)");
}

// Copies at most the field's size and adds no terminator. A shorter text ends properly because the
// callers pass fields of a zero-initialized record.
void CopyBounded(wchar_t* field, size_t units, const std::wstring& text)
{
    // A name that fills the field is sent without a terminator, as a network peer may do.
    std::memcpy(field, text.data(), std::min(units, text.size()) * sizeof(wchar_t));
}

// The exports are called through C: nothing may unwind into the caller. A call
// that throws (a world file too big for memory) answers 0, the failed value of all four.
template <class Body>
auto AnswerFailedOnException(Body body) noexcept -> decltype(body())
{
    // The lock is taken inside the body, so a throw releases it before 0 is returned.
    try {
        return body();
    } catch (...) {
        return 0;
    }
}

}  // namespace

extern "C" {

int WINAPI QvrlnkEnumDeviceServers(uint32_t reserved1, uint32_t reserved2, ServerEntry* entries, uint32_t bufferBytes,
    uint32_t* outWord, uint32_t* entryCount)
{
    return AnswerFailedOnException([&] {
        std::lock_guard<std::mutex> hold(g_lock);
        StandInWorld world = LoadWorld();
        char head[160];
        // Formatted before any output is written, so cleared and preset describe what the caller
        // passed in. preset is 1 when both output words were given and held 0.
        std::snprintf(head, sizeof head, "QvrlnkEnumDeviceServers(%u, %u, size=%u, cleared=%d, preset=%d)", reserved1,
            reserved2, bufferBytes, entries ? IsCleared(entries, bufferBytes) : 0,
            outWord && entryCount && *outWord == 0 && *entryCount == 0);
        // A null outWord is tolerated and shows up as preset=0; without the buffer or the count
        // the call fails.
        if (world.Fails(kEnumDeviceServersName) || !entries || !entryCount) {
            Journal(std::string(head) + " -> 0");
            return 0;
        }
        // Whole entries only: a buffer with room for two and a half takes two.
        size_t fit = std::min<size_t>(world.servers.size(), bufferBytes / sizeof(ServerEntry));
        for (size_t i = 0; i < fit; ++i) {
            ServerEntry entry = {};
            std::memcpy(entry.mac, world.servers[i].mac, kMacLength);
            entry.ip = world.servers[i].ip;
            std::memset(entry.extra, 0xA5, sizeof entry.extra);
            std::memcpy(&entries[i], &entry, sizeof entry);
        }
        // The reported count can differ from the number of entries written. With one server and a
        // line "report|servers|5" the caller is told 5, while outWord holds the size of one entry;
        // a small buffer has a similar effect.
        uint32_t count = world.reportServers >= 0 ? static_cast<uint32_t>(world.reportServers)
                                                  : static_cast<uint32_t>(world.servers.size());
        *entryCount = count;
        if (outWord)
            *outWord = static_cast<uint32_t>(fit * sizeof(ServerEntry));
        Journal(std::string(head) + " -> 1 count=" + std::to_string(count));
        return 1;
    });
}

int WINAPI QvrlnkEnumDevices(
    uint32_t serverIp, DeviceRecord* records, uint32_t bufferBytes, uint32_t* outWord, uint32_t* recordCount)
{
    return AnswerFailedOnException([&] {
        std::lock_guard<std::mutex> hold(g_lock);
        StandInWorld world = LoadWorld();
        char head[160];
        std::snprintf(head, sizeof head, "QvrlnkEnumDevices(ip=%s, size=%u, cleared=%d, preset=%d)",
            FormatIpv4(serverIp).c_str(), bufferBytes, records ? IsCleared(records, bufferBytes) : 0,
            outWord && recordCount && *outWord == 0 && *recordCount == 0);
        // An address that no server in the world has fails the call, whereas a known server
        // without devices succeeds with a count of 0.
        bool known = std::any_of(
            world.servers.begin(), world.servers.end(), [&](const StandInServer& s) { return s.ip == serverIp; });
        if (world.Fails(kEnumDevicesName) || !known || !records || !recordCount) {
            Journal(std::string(head) + " -> 0");
            return 0;
        }
        // These pointers lead into the local world, which lives until the call returns.
        auto devices = world.DevicesOf(serverIp);
        size_t fit = std::min<size_t>(devices.size(), bufferBytes / sizeof(DeviceRecord));
        for (size_t i = 0; i < fit; ++i) {
            DeviceRecord record = {};
            CopyBounded(record.name, kDeviceNameUnits, devices[i]->name);
            CopyBounded(record.id, kDeviceIdUnits, devices[i]->id);
            record.value1 = devices[i]->value1;
            record.value2 = devices[i]->value2;
            // The USB class sits in the upper 16 bits: class 7 gives 0x00070102.
            record.classWord = (static_cast<uint32_t>(devices[i]->usbClass) << 16) | 0x0102;
            std::memcpy(&records[i], &record, sizeof record);
        }
        // As with the servers, a "report|devices" line overrides the count but not the number of
        // records written.
        uint32_t count = world.reportDevices >= 0 ? static_cast<uint32_t>(world.reportDevices)
                                                  : static_cast<uint32_t>(devices.size());
        *recordCount = count;
        if (outWord)
            *outWord = static_cast<uint32_t>(fit * sizeof(DeviceRecord));
        Journal(std::string(head) + " -> 1 count=" + std::to_string(count));
        return 1;
    });
}

uint32_t WINAPI QvrlnkStartAutoPrnConnect(const AutoConnectParams* params)
{
    return AnswerFailedOnException([&]() -> uint32_t {
        std::lock_guard<std::mutex> hold(g_lock);
        StandInWorld world = LoadWorld();
        std::string line = "QvrlnkStartAutoPrnConnect(";
        if (params) {
            char numbers[160];
            // The numeric part has a bounded length and fits a fixed buffer; the texts vary in
            // length and are joined as strings.
            std::snprintf(numbers, sizeof numbers, "value1=%u, value2=%u, flags=%u, mac=%s, ip=%s", params->value1,
                params->value2, params->flags, FormatMac(params->serverMac).c_str(),
                FormatIpv4(params->serverIp).c_str());
            line += "printer=" + Quoted(params->printerName) + ", names=" + Quoted(params->deviceNames) +
                ", ids=" + Quoted(params->deviceIds) + ", " + numbers;
        } else {
            line += "null";
        }
        line += ")";
        // A failed start is journaled too, but uses up no handle number.
        if (!params || world.Fails(kStartAutoPrnConnectName)) {
            Journal(line + " -> 0");
            return 0;
        }
        uint32_t handle = g_nextHandle++;
        g_running.insert(handle);
        Journal(line + " -> " + std::to_string(handle));
        return handle;
    });
}

int WINAPI QvrlnkEndAutoPrnConnect(uint32_t handle)
{
    return AnswerFailedOnException([&] {
        std::lock_guard<std::mutex> hold(g_lock);
        // Erasing is both the check and the removal, so ending the same handle twice gives 1 and
        // then 0.
        bool running = g_running.erase(handle) == 1;
        Journal("QvrlnkEndAutoPrnConnect(" + std::to_string(handle) + ") -> " + (running ? "1" : "0 unknown handle"));
        return running ? 1 : 0;
    });
}

}  // extern "C"
