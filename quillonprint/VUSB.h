#pragma once

// The router's printer on its USB device server: what the last successful
// Init found (router MAC, server address, printer presence), whether the
// network changed since, and the automatic connection. One instance lives for
// the whole process; all calls run on the UI thread.

#include <cstdint>

#include "DeviceList.h"
#include "WideString.h"

class VUSB {
public:
    VUSB() = default;
    // Does not end the automatic connection: it stays up after the program exits.
    virtual ~VUSB();
    VUSB(const VUSB&) = delete;
    VUSB& operator=(const VUSB&) = delete;

    // Finds the server with the router's MAC and a printer among its devices.
    bool Init(const uint8_t* mac, const wchar_t* printerName);
    // True when the MAC, the name, the server address or the printer's
    // presence differs from the last Init, or nothing is stored.
    bool StateHasChanged(const uint8_t* mac, const wchar_t* printerName);
    bool StartAutoPrint();
    bool EndAutoPrint();
    // Forgets the stored MAC, server address and presence.
    void Reset();

    const DeviceList& Devices() const { return m_devices; }
    const WideString& PrinterName() const { return m_printerName; }
    uint32_t ServerIp() const { return m_serverIp; }
    bool PrinterPresent() const { return m_printerPresent; }
    bool HasState() const { return m_macCopy != nullptr; }

private:
    DeviceList m_devices;
    WideString m_printerName;
    uint8_t* m_macCopy = nullptr;
    uint32_t m_serverIp = 0;
    bool m_printerPresent = false;
};

// The process's one instance.
extern VUSB g_vusb;
