#pragma once

// What the client library last reported for the router's device server: its
// USB devices, and the handle of the automatic printer connection.

#include "QvrlnkApi.h"

class DeviceList {
public:
    DeviceList();

    // Finds the server whose MAC is mac among those the library reports.
    bool FindServerByMac(const uint8_t* mac, qvrlnk::ServerEntry* entry, uint32_t* serverIp);
    // Replaces the records with the devices of the server with that MAC.
    bool Refresh(const uint8_t* mac);
    // Index of the first printer record (USB class 7), or -1.
    int FindPrinter() const;
    bool HasPrinter() const { return FindPrinter() != -1; }
    // Ends a running connection and starts one for the held records.
    bool StartAutoConnect(const wchar_t* printerName);
    bool EndAutoConnect();

    int Count() const { return m_count; }
    const qvrlnk::DeviceRecord& Record(int index) const { return m_records[index]; }
    uint32_t AutoConnectHandle() const { return m_autoConnectHandle; }
    uint32_t ServerIp() const { return m_serverIp; }

private:
    qvrlnk::DeviceRecord m_records[qvrlnk::kMaxDevices];
    uint8_t m_serverMac[qvrlnk::kMacLength];
    uint32_t m_autoConnectHandle;
    uint32_t m_serverIp;
    int32_t m_count;
};
