#pragma once

// The router's printer on its USB device server: what the last successful
// Init found (router MAC, server address, printer presence), whether the
// network changed since, and the automatic connection. One instance lives for
// the whole process; all calls run on the UI thread.

#include <cstdint>

#include "quillonprint/DeviceList.h"
#include "tesk/base/WideString.h"

class VUSB {
public:
    // noexcept: the process's instance is built by a static constructor.
    VUSB() noexcept = default;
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

    const DeviceList& Devices() const { return devices_; }
    const tesk::WideString& PrinterName() const { return printerName_; }
    uint32_t ServerIp() const { return serverIp_; }
    bool PrinterPresent() const { return printerPresent_; }
    bool HasState() const { return macCopy_ != nullptr; }

private:
    DeviceList devices_;
    tesk::WideString printerName_;
    uint8_t* macCopy_ = nullptr;
    uint32_t serverIp_ = 0;
    bool printerPresent_ = false;
};

// The process's one instance.
extern VUSB g_vusb;
