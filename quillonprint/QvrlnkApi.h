// Records and entry points of the device server's client library (Qvrlnk.dll).
// The layouts are the library's wire format: packed, little-endian. Pointer
// fields of the connection parameters are 32-bit in the i686 build (the
// library's own target) and pointer-sized in the x64 build.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace qvrlnk {

constexpr int kMacLength = 6;
constexpr int kMaxServers = 16;
constexpr int kMaxDevices = 64;
constexpr int kDeviceNameUnits = 99;  // 198 bytes
constexpr int kDeviceIdUnits = 15;    // 30 bytes
constexpr uint16_t kUsbClassPrinter = 7;

#pragma pack(push, 1)

// One device server found on the network.
struct ServerEntry {
    uint8_t mac[kMacLength];
    uint32_t ip;  // as the library reports it; handed back unchanged
    uint8_t extra[32];
};

// One USB device of a server.
struct DeviceRecord {
    wchar_t name[kDeviceNameUnits];  // zero-terminated within the field when it fits
    uint16_t value1;
    uint16_t value2;
    wchar_t id[kDeviceIdUnits];
    uint32_t classWord;  // high 16 bits: USB class

    uint16_t UsbClass() const { return static_cast<uint16_t>(classWord >> 16); }
};

// Passed by address to QvrlnkStartAutoPrnConnect.
struct AutoConnectParams {
    const wchar_t* printerName;
    const wchar_t* deviceNames;  // record names joined by ","
    const wchar_t* deviceIds;    // record ids joined by ","
    uint16_t value1;             // from the first record
    uint16_t value2;
    uint32_t flags;  // always 1
    uint8_t serverMac[kMacLength];
    uint32_t serverIp;
};

#pragma pack(pop)

static_assert(sizeof(ServerEntry) == 42, "server entry");
static_assert(offsetof(ServerEntry, ip) == 6, "server entry ip");
static_assert(offsetof(ServerEntry, extra) == 10, "server entry extra");

static_assert(sizeof(DeviceRecord) == 236, "device record");
static_assert(offsetof(DeviceRecord, value1) == 198, "device record value1");
static_assert(offsetof(DeviceRecord, value2) == 200, "device record value2");
static_assert(offsetof(DeviceRecord, id) == 202, "device record id");
static_assert(offsetof(DeviceRecord, classWord) == 232, "device record class");

constexpr size_t kPtr = sizeof(void*);
static_assert(offsetof(AutoConnectParams, deviceNames) == kPtr, "params names");
static_assert(offsetof(AutoConnectParams, deviceIds) == 2 * kPtr, "params ids");
static_assert(offsetof(AutoConnectParams, value1) == 3 * kPtr, "params value1");
static_assert(offsetof(AutoConnectParams, value2) == 3 * kPtr + 2, "params value2");
static_assert(offsetof(AutoConnectParams, flags) == 3 * kPtr + 4, "params flags");
static_assert(offsetof(AutoConnectParams, serverMac) == 3 * kPtr + 8, "params mac");
static_assert(offsetof(AutoConnectParams, serverIp) == 3 * kPtr + 14, "params ip");
static_assert(sizeof(AutoConnectParams) == 3 * kPtr + 18, "params size");
#if defined(_M_IX86) || defined(__i386__)
static_assert(sizeof(AutoConnectParams) == 30, "params are 30 bytes on the library's target");
#endif

constexpr uint32_t kServerBufferBytes = kMaxServers * sizeof(ServerEntry);   // 672
constexpr uint32_t kDeviceBufferBytes = kMaxDevices * sizeof(DeviceRecord);  // 0x3B00
static_assert(kServerBufferBytes == 672, "server buffer");
static_assert(kDeviceBufferBytes == 0x3B00, "device buffer");

// Entry points; all return 0 for failure.
using EnumDeviceServersFn = int(WINAPI*)(uint32_t reserved1, uint32_t reserved2, ServerEntry* entries,
    uint32_t bufferBytes, uint32_t* outWord, uint32_t* entryCount);
using EnumDevicesFn = int(WINAPI*)(
    uint32_t serverIp, DeviceRecord* records, uint32_t bufferBytes, uint32_t* outWord, uint32_t* recordCount);
using StartAutoPrnConnectFn = uint32_t(WINAPI*)(const AutoConnectParams* params);
using EndAutoPrnConnectFn = int(WINAPI*)(uint32_t handle);

constexpr const char* kEnumDeviceServersName = "QvrlnkEnumDeviceServers";
constexpr const char* kEnumDevicesName = "QvrlnkEnumDevices";
constexpr const char* kStartAutoPrnConnectName = "QvrlnkStartAutoPrnConnect";
constexpr const char* kEndAutoPrnConnectName = "QvrlnkEndAutoPrnConnect";

}  // namespace qvrlnk
