#include "quillonprint/ListenerWindow.h"

#include <wtsapi32.h>

#include "quillonprint/PrinterRefresh.h"
#include "quillonprint/QuillonPrintTrace.h"
#include "quillonprint/SessionEvent.h"
#include "quillonprint/VUSB.h"
#include "win32/ErrorConversion.h"
#include "win32/WindowProcBoundary.h"

namespace {

UINT g_refreshPrinterMessage = 0;

void OnSessionChange(WPARAM code)
{
    switch (code) {
    case WTS_CONSOLE_CONNECT:
    case WTS_REMOTE_CONNECT:
    case WTS_SESSION_LOGON:
    case WTS_SESSION_UNLOCK:
        QP_TRACE_INFO(L"QuillonPrint : session connect, enabling auto print.\r\n");
        EnableAutoPrint();
        break;
    default:
        QP_TRACE_INFO(L"QuillonPrint : session disconnect, disabling auto print.\r\n");
        DisableAutoPrint();
        break;
    }
}

bool IsSessionCode(WPARAM code)
{
    return code >= WTS_CONSOLE_CONNECT && code <= WTS_SESSION_UNLOCK;
}

LRESULT HandleListenerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == GetRefreshPrinterMessage() && message != 0) {
        if (FAILED(RefreshPrinter()))
            PostQuitMessage(0);
        return 0;
    }
    switch (message) {
    case WM_CREATE: {
        auto create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return 0;
    }
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    case WM_ENDSESSION:
        // Only a session that really ends takes the program with it.
        if (wParam)
            PostQuitMessage(0);
        return 0;
    case WM_WTSSESSION_CHANGE:
        if (!IsSessionCode(wParam))
            break;
        OnSessionChange(wParam);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

UINT GetRefreshPrinterMessage()
{
    if (g_refreshPrinterMessage == 0)
        g_refreshPrinterMessage = RegisterWindowMessageW(kRefreshPrinterMessageName);
    return g_refreshPrinterMessage;
}

HRESULT CreateListenerWindow(HWND& window)
{
    window = nullptr;
    GetRefreshPrinterMessage();  // before the worker starts posting it

    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ListenerWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kListenerWindowClass;
    if (!RegisterClassExW(&windowClass))
        return win32::HResultFromLastError();

    window = CreateWindowExW(0, kListenerWindowClass, nullptr, 0, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!window)
        return E_FAIL;
    WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION);
    return S_OK;
}

LRESULT CALLBACK ListenerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A message whose handling threw counts as handled; a refresh comes again
    // with the next period.
    bool threw = true;
    const LRESULT result = win32::WindowProcBoundary(
        [&] {
            const LRESULT answer = HandleListenerMessage(window, message, wParam, lParam);
            threw = false;
            return answer;
        },
        LRESULT(0));
    if (threw)
        QP_TRACE_ERROR(L"QuillonPrint : message 0x%04x ended in an exception.\r\n", message);
    return result;
}

void EnableAutoPrint()
{
    if (HANDLE event = GetSessionEvent())
        SetEvent(event);
    // Only a start the client library refused forgets the stored state, so the
    // next refresh sees a change and sets it up from scratch. Without a printer
    // record nothing was asked of it: the stored state still matches the
    // network, and forgetting it would make every refresh log the same absence.
    if (!g_vusb.StartAutoPrint() && g_vusb.Devices().HasPrinter() && !g_vusb.PrinterName().IsEmpty())
        g_vusb.Reset();
}

void DisableAutoPrint()
{
    if (HANDLE event = GetSessionEvent())
        ResetEvent(event);
    g_vusb.EndAutoPrint();
}
