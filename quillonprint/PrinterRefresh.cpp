/*
 * Takes one refresh from the registry to g_vusb. The result steers the listener window: a failure
 * code ends the program, while S_FALSE keeps it running for the next refresh message.
 */
#include "quillonprint/PrinterRefresh.h"

#include "quillonprint/Autostart.h"
#include "quillonprint/QuillonPrintTrace.h"
#include "quillonprint/SessionEvent.h"
#include "quillonprint/VUSB.h"
#include "tesk/base/RegistryKey.h"
#include "tesk/base/WideString.h"

using tesk::ReadRegistryBinary;
using tesk::ReadRegistryString;
using tesk::WideString;

namespace {

bool IsSessionActive()
{
    HANDLE event = GetSessionEvent();
    // A zero timeout only polls, so the UI thread does not block. The event is manual-reset, so a
    // successful wait leaves it set.
    return event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
}

// Exactly six bytes of REG_BINARY: any other size is not a MAC address.
bool ReadRouterMac(uint8_t (&mac)[qvrlnk::kMacLength])
{
    DWORD read = 0;
    return ReadRegistryBinary(HKEY_LOCAL_MACHINE, kBrevioKey, kRouterMacValue, mac, sizeof mac, &read) &&
        read == sizeof mac;
}

}  // namespace

HRESULT RefreshPrinter()
{
    if (!IsSessionActive())
        return S_FALSE;

    uint8_t mac[qvrlnk::kMacLength] = {};
    WideString printerName;
    if (!ReadRouterMac(mac) || !ReadRegistryString(HKEY_LOCAL_MACHINE, kBrevioKey, kPrinterNameValue, printerName)) {
        QP_TRACE_INFO(L"QuillonPrint : RegKeys not found.\r\n");
        // The failure returned below ends the program, so the start at log-on is withdrawn too.
        RemoveAutostart();
        return E_FAIL;
    }

    if (!g_vusb.StateHasChanged(mac, printerName.CStr()))
        return S_FALSE;
    QP_TRACE_INFO(L"QuillonPrint : updating state for Printer -- %s.\r\n", printerName.CStr());
    g_vusb.EndAutoPrint();
    if (!g_vusb.Init(mac, printerName.CStr()))
        return S_FALSE;
    if (g_vusb.StartAutoPrint())
        return S_OK;
    QP_TRACE_ERROR(L"QuillonPrint : Printer autoconnect failed.\r\n");
    // Forgets the stored state, so that the next refresh sees a change and tries again.
    g_vusb.Reset();
    return S_FALSE;
}
