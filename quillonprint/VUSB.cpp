#include "VUSB.h"

#include <cstring>
#include <new>

#include "InitOrder.h"
#include "QuillonPrintTrace.h"
#include "TextFunctions.h"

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
    m_printerName.Assign(printerName, -1);
    if (!m_devices.Refresh(mac)) {
        QP_TRACE_ERROR(L"QuillonPrint : VUSB::Init() -- printer refresh failed.\r\n");
        Reset();
        return false;
    }
    if (m_devices.HasPrinter()) {
        m_devices.FindServerByMac(mac, nullptr, &m_serverIp);
        delete[] m_macCopy;
        m_macCopy = new (std::nothrow) uint8_t[qvrlnk::kMacLength];
        if (m_macCopy)
            std::memcpy(m_macCopy, mac, qvrlnk::kMacLength);
        m_printerPresent = true;
        QP_TRACE_INFO(L"QuillonPrint : VUSB::Init() -- refresh printer (%s) with ip address (%d).\r\n",
                      m_printerName.CStr(), static_cast<int>(m_serverIp));
        return true;
    }
    QP_TRACE_INFO(L"QuillonPrint : VUSB::Init() -- printer is not plugged in.\r\n");
    m_printerPresent = false;
    return false;
}

bool VUSB::StateHasChanged(const uint8_t* mac, const wchar_t* printerName)
{
    if (!mac || !printerName)
        return false;
    if (!m_macCopy || m_printerName.IsEmpty() || m_serverIp == 0 ||
        std::memcmp(mac, m_macCopy, qvrlnk::kMacLength) != 0)
        return true;
    uint32_t serverIp = 0;
    if (!m_devices.FindServerByMac(mac, nullptr, &serverIp))
        serverIp = 0;
    if (serverIp != m_serverIp || !StrEquals(printerName, m_printerName.CStr()))
        return true;
    if (!m_devices.Refresh(m_macCopy)) {
        QP_TRACE_ERROR(L"QuillonPrint : VUSB::StateHasChanged() -- printer refresh failed.\r\n");
        return false;
    }
    return m_devices.HasPrinter() != m_printerPresent;
}

bool VUSB::StartAutoPrint()
{
    if (m_printerName.IsEmpty())
        return false;
    return m_devices.StartAutoConnect(m_printerName.CStr());
}

bool VUSB::EndAutoPrint()
{
    return m_devices.EndAutoConnect();
}

void VUSB::Reset()
{
    delete[] m_macCopy;
    m_macCopy = nullptr;
    m_serverIp = 0;
    m_printerPresent = false;
}
