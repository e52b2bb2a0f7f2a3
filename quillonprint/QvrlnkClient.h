#pragma once

// The device server's client library, bound on first use from the "drivers"
// folder beside the program. While the library or an export is missing, each
// call does nothing and returns 0 (the failed value of all four), and the
// next call tries again.

#include "quillonprint/QvrlnkApi.h"

namespace QvrlnkClient {

int EnumDeviceServers(uint32_t reserved1, uint32_t reserved2, qvrlnk::ServerEntry* entries, uint32_t bufferBytes,
    uint32_t* outWord, uint32_t* entryCount);
int EnumDevices(
    uint32_t serverIp, qvrlnk::DeviceRecord* records, uint32_t bufferBytes, uint32_t* outWord, uint32_t* recordCount);
uint32_t StartAutoPrnConnect(const qvrlnk::AutoConnectParams* params);
int EndAutoPrnConnect(uint32_t handle);

}  // namespace QvrlnkClient
