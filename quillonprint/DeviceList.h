#pragma once

// What the client library last reported for the router's device server: its
// USB devices, and the handle of the automatic printer connection.

#include "quillonprint/QvrlnkApi.h"

class DeviceList {
public:
    DeviceList() noexcept;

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

    int Count() const { return count_; }
    const qvrlnk::DeviceRecord& Record(int index) const { return records_[index]; }
    uint32_t AutoConnectHandle() const { return autoConnectHandle_; }
    uint32_t ServerIp() const { return serverIp_; }

private:
    qvrlnk::DeviceRecord records_[qvrlnk::kMaxDevices];
    uint8_t serverMac_[qvrlnk::kMacLength];
    uint32_t autoConnectHandle_;
    uint32_t serverIp_;
    int32_t count_;
};
