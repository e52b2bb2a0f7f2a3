#include "quillonprint/RefreshPrinterThread.h"

#include "quillonprint/ListenerWindow.h"
#include "quillonprint/SessionEvent.h"
#include "tesk/base/MessagePumpWaits.h"

HRESULT RefreshPrinterThread::Run()
{
    for (;;) {
        // Read anew each time: WinMain closes the event and clears it at exit.
        HANDLE event = GetSessionEvent();
        if (!event || WaitForSingleObject(event, INFINITE) != WAIT_OBJECT_0)
            return E_UNEXPECTED;
        PostMessageW(listenerWindow_, GetRefreshPrinterMessage(), 0, 0);
        HRESULT slept = tesk::SleepPumpingMessages(kRefreshPeriodMs);
        // A sleep that ended early (no timer, a quit in this queue) would
        // return at once every time: fall back to a plain sleep, never spin.
        if (slept != S_OK)
            Sleep(kRefreshPeriodMs);
    }
}
