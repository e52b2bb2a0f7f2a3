// Entry point of the printer manager: one hidden window per logon session that
// keeps the router's USB printer connected.
#include <windows.h>

#include <new>

#include "quillonprint/Autostart.h"
#include "quillonprint/CommandLine.h"
#include "quillonprint/ListenerWindow.h"
#include "quillonprint/ProcessProtections.h"
#include "quillonprint/QuillonPrintTrace.h"
#include "quillonprint/RefreshPrinterThread.h"
#include "quillonprint/SessionEvent.h"
#include "quillonprint/SingleInstance.h"
#include "tesk/base/StringList.h"
#include "tesk/base/TeskApplication.h"
#include "tesk/base/TextFunctions.h"
#include "tesk/base/WideString.h"
#include "tesk/controls/ControlsInstall.h"
#include "win32/UniqueHandle.h"

using tesk::StrEqualsNoCase;
using tesk::StringList;
using tesk::TeskApplication;
using tesk::WideString;

namespace {

using win32::UniqueWindow;

constexpr int kExitOk = 0;
constexpr int kExitFailed = -1;

// The detached worker and the message loop. -1 when the worker cannot start.
int RunSession(HWND listener)
{
    EnsureAutostart();

    win32::UniqueKernelHandle event(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    if (!event) {
        QP_TRACE_ERROR(
            L"QuillonPrint : failed to create the session event (%d).\r\n", static_cast<int>(GetLastError()));
        return kExitFailed;
    }
    SetSessionEvent(event.get());

    int exitCode = kExitFailed;
    if (auto* worker = new (std::nothrow) RefreshPrinterThread(listener)) {
        // Not waited for: E_ABORT is the answer of a start that was not waited
        // for; anything else means the thread could not be created.
        HRESULT started = worker->Start(0);
        worker->Detach();
        if (started == E_ABORT) {
            exitCode = kExitOk;
            MSG message;
            for (;;) {
                BOOL got = GetMessageW(&message, nullptr, 0, 0);
                if (got == 0)
                    break;
                if (got == -1)
                    continue;
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        } else {
            QP_TRACE_ERROR(
                L"QuillonPrint : failed to start the refresh thread (0x%08x).\r\n", static_cast<unsigned>(started));
        }
    }

    // A worker between two waits fails its next wait and ends; one blocked in
    // its wait (session locked) ends with the process.
    SetSessionEvent(nullptr);
    event.reset();
    return exitCode;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandTail, int)
{
    EnableProcessProtections();
    QP_TRACE_INFO(L"QuillonPrint : starting up.\r\n");

    WideString decoded;
    decoded.AssignFromUtf8(commandTail, -1);
    StringList tokens;
    if (!TokenizeCommandLine(tokens, decoded.CStr())) {
        QP_TRACE_ERROR(L"QuillonPrint : failed to tokenize command line (%s).\r\n", decoded.CStr());
        return kExitFailed;
    }
    if (tokens.GetCount() > 0 && StrEqualsNoCase(tokens.At(0)->CStr(), L"shutdown")) {
        QP_TRACE_ERROR(L"QuillonPrint : shutdown flag detected. Shutting down other instance.\r\n");
        ShutDownOtherInstance();
        return kExitOk;
    }
    if (IsAnotherInstanceRunning()) {
        QP_TRACE_ERROR(L"QuillonPrint : shutting down as another instance is already running.\r\n");
        return kExitOk;
    }

    tesk::InstallControls();
    if (!TeskApplication::Initialize(true))
        return kExitFailed;

    int exitCode = kExitFailed;
    {
        HWND created = nullptr;
        HRESULT hr = CreateListenerWindow(created);
        UniqueWindow listener(created);  // gone before the framework shuts down
        if (SUCCEEDED(hr))
            exitCode = RunSession(listener.get());
    }

    TeskApplication::Shutdown();
    return exitCode;
}
