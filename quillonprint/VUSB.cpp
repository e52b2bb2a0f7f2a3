/*
 * Keeps what was last learned about the router's printer and compares the network with it. Init
 * stores the state, StateHasChanged looks again and tells whether it still holds, and
 * StartAutoPrint connects with the device list the latest refresh left behind.
 */
#include "quillonprint/VUSB.h"

#include <cstring>
#include <new>

#include "quillonprint/LumoraInitOrder.h"
#include "quillonprint/QuillonPrintTrace.h"
#include "tesk/base/TextFunctions.h"

// Built after the configuration and before the switches and the trace log.
VUSB g_vusb LUMORA_INIT_PRIORITY(LUMORA_INIT_HOST_OBJECTS);

VUSB::~VUSB()
{
    Reset();
}

bool VUSB::Init(const uint8_t* mac, const wchar_t* printerName)
{
    if (!mac || !printerName)
        return false;
    printerName_.Assign(printerName, -1);
    if (!devices_.Refresh(mac)) {
        QP_TRACE_ERROR(L"QuillonPrint : VUSB::Init() -- printer refresh failed.\r\n");
        Reset();
        return false;
    }
    if (devices_.HasPrinter()) {
        devices_.FindServerByMac(mac, nullptr, &serverIp_);
        delete[] macCopy_;
        macCopy_ = new (std::nothrow) uint8_t[qvrlnk::kMacLength];
        if (macCopy_)
            std::memcpy(macCopy_, mac, qvrlnk::kMacLength);
        printerPresent_ = true;
        QP_TRACE_INFO(L"QuillonPrint : VUSB::Init() -- refresh printer (%s) with ip address (%d).\r\n",
            printerName_.CStr(), static_cast<int>(serverIp_));
        return true;
    }
    QP_TRACE_INFO(L"QuillonPrint : VUSB::Init() -- printer is not plugged in.\r\n");
    // The MAC copy and address of an earlier successful Init stay, so StateHasChanged can still
    // compare and see the printer return.
    printerPresent_ = false;
    return false;
}

bool VUSB::StateHasChanged(const uint8_t* mac, const wchar_t* printerName)
{
    if (!mac || !printerName)
        return false;
    // The cheapest checks come first: stored values, then the server list, then the devices. A
    // failed allocation in Init leaves macCopy_ null and so reports a change here.
    if (!macCopy_ || printerName_.IsEmpty() || serverIp_ == 0 || std::memcmp(mac, macCopy_, qvrlnk::kMacLength) != 0)
        return true;
    uint32_t serverIp = 0;
    if (!devices_.FindServerByMac(mac, nullptr, &serverIp))
        serverIp = 0;
    if (serverIp != serverIp_ || !tesk::StrEquals(printerName, printerName_.CStr()))
        return true;
    // An unreadable device list counts as no change, so a brief failure does not cost a running
    // connection.
    if (!devices_.Refresh(macCopy_)) {
        QP_TRACE_ERROR(L"QuillonPrint : VUSB::StateHasChanged() -- printer refresh failed.\r\n");
        return false;
    }
    return devices_.HasPrinter() != printerPresent_;
}

bool VUSB::StartAutoPrint()
{
    if (printerName_.IsEmpty())
        return false;
    return devices_.StartAutoConnect(printerName_.CStr());
}

bool VUSB::EndAutoPrint()
{
    return devices_.EndAutoConnect();
}

void VUSB::Reset()
{
    // The printer name and a running automatic connection are left alone.
    delete[] macCopy_;
    macCopy_ = nullptr;
    serverIp_ = 0;
    printerPresent_ = false;
}
