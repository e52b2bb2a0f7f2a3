/*
 * Keeps a snapshot of one server's devices and the handle of the automatic connection made from
 * it. Refresh finds the server by MAC and then asks for its devices with the address found there.
 * StartAutoConnect passes the records, MAC and address on to the library, so it needs a successful
 * Refresh first. Refresh itself does not touch a running connection.
 */
#include "quillonprint/DeviceList.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "quillonprint/QvrlnkClient.h"

using namespace qvrlnk;

namespace {

// Record texts come from the network: never read past their fields, even
// when a peer leaves out the terminator.
template <size_t N>
std::wstring FieldText(const wchar_t (&field)[N])
{
    wchar_t copy[N];
    std::memcpy(copy, field, sizeof copy);
    // wcsnlen gives N when there is no terminator, so a completely filled field keeps all its
    // characters.
    return std::wstring(copy, wcsnlen(copy, N));
}

}  // namespace

DeviceList::DeviceList() noexcept : records_(), serverMac_(), autoConnectHandle_(0), serverIp_(0), count_(0) {}

bool DeviceList::FindServerByMac(const uint8_t* mac, ServerEntry* entry, uint32_t* serverIp)
{
    if (!mac)
        return false;
    ServerEntry entries[kMaxServers];
    std::memset(entries, 0, sizeof entries);
    uint32_t outWord = 0;
    uint32_t entryCount = 0;
    if (!QvrlnkClient::EnumDeviceServers(0, 0, entries, kServerBufferBytes, &outWord, &entryCount))
        return false;
    // The library's count is capped to the buffer: a reported 20 is read as 16.
    uint32_t usable = std::min<uint32_t>(entryCount, kMaxServers);
    for (uint32_t i = 0; i < usable; ++i) {
        if (std::memcmp(entries[i].mac, mac, kMacLength) != 0)
            continue;
        if (entry)
            std::memcpy(entry, &entries[i], sizeof(ServerEntry));
        if (serverIp)
            std::memcpy(serverIp, &entries[i].ip, sizeof(uint32_t));
        return true;
    }
    return false;
}

bool DeviceList::Refresh(const uint8_t* mac)
{
    if (!mac)
        return false;
    // Emptied first, so after a failed refresh HasPrinter is false and StartAutoConnect refuses to
    // run on old records.
    count_ = 0;
    ServerEntry entry;
    if (!FindServerByMac(mac, &entry, &serverIp_))
        return false;
    std::memcpy(serverMac_, entry.mac, kMacLength);

    static_assert(sizeof(DeviceRecord[kMaxDevices]) == kDeviceBufferBytes, "device buffer");
    DeviceRecord records[kMaxDevices];
    std::memset(records, 0, sizeof records);
    uint32_t outWord = 0;
    uint32_t recordCount = 0;
    // The entry is packed and ip sits at offset 6, so its bytes are copied into an aligned
    // variable.
    uint32_t ip;
    std::memcpy(&ip, &entry.ip, sizeof ip);
    if (!QvrlnkClient::EnumDevices(ip, records, kDeviceBufferBytes, &outWord, &recordCount))
        return false;
    count_ = static_cast<int32_t>(std::min<uint32_t>(recordCount, kMaxDevices));
    std::memcpy(records_, records, static_cast<size_t>(count_) * sizeof(DeviceRecord));
    return true;
}

int DeviceList::FindPrinter() const
{
    for (int i = 0; i < count_; ++i) {
        uint32_t classWord;
        std::memcpy(&classWord, &records_[i].classWord, sizeof classWord);
        // A class word of 0x00070100 shifts down to 7 and matches; the low 16 bits play no part.
        if ((classWord >> 16) == kUsbClassPrinter)
            return i;
    }
    return -1;
}

bool DeviceList::StartAutoConnect(const wchar_t* printerName)
{
    if (!HasPrinter())
        return false;
    // The old handle must be ended before it is overwritten below, or nothing could end that
    // connection later. Without a printer record this point is not reached and the old connection
    // stays.
    EndAutoConnect();

    std::wstring names;
    std::wstring ids;
    for (int i = 0; i < count_; ++i) {
        if (i > 0) {
            names += L',';
            ids += L',';
        }
        names += FieldText(records_[i].name);
        ids += FieldText(records_[i].id);
    }

    AutoConnectParams params;
    std::memset(&params, 0, sizeof params);
    params.printerName = printerName;
    params.deviceNames = names.c_str();
    params.deviceIds = ids.c_str();
    // HasPrinter has shown that there is at least one record, so index 0 is valid.
    params.value1 = records_[0].value1;
    params.value2 = records_[0].value2;
    params.flags = 1;
    std::memcpy(params.serverMac, serverMac_, kMacLength);
    params.serverIp = serverIp_;
    autoConnectHandle_ = QvrlnkClient::StartAutoPrnConnect(&params);
    return autoConnectHandle_ != 0;
}

bool DeviceList::EndAutoConnect()
{
    if (autoConnectHandle_ != 0) {
        QvrlnkClient::EndAutoPrnConnect(autoConnectHandle_);
        // Zero means no connection, so a second call does not end the same handle twice.
        autoConnectHandle_ = 0;
    }
    return true;
}
