/*
 * Waits without freezing the calling thread's windows. SleepPumpingMessages arms a timer through
 * CreateRelativeTimer, then alternates between MsgWaitForMultipleObjects and PumpPendingMessages
 * until the timer fires, a quit message arrives or the wait fails.
 */
#include "tesk/base/MessagePumpWaits.h"

#include "tesk/base/FrameworkHooks.h"
#include "win32/ErrorConversion.h"

namespace tesk {

bool PumpPendingMessages()
{
    MSG message;
    // Drains the queue completely: MsgWaitForMultipleObjects does not wake again for messages that
    // an earlier peek already saw and left behind.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(0);
            return false;
        }
        if (!PreTranslateWindowMessage(GetActiveWindow(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

win32::UniqueKernelHandle CreateRelativeTimer(HRESULT& hr, DWORD ms)
{
    win32::UniqueKernelHandle timer(CreateWaitableTimerW(nullptr, TRUE, nullptr));
    if (!timer) {
        hr = win32::HResultFromLastError();
        return timer;
    }
    LARGE_INTEGER due;
    // A negative due time is relative, in units of 100 ns: 250 ms becomes -2500000. The cast comes
    // before the product, which would overflow 32 bits from 429497 ms on.
    due.QuadPart = -static_cast<LONGLONG>(ms) * 10000;
    if (!SetWaitableTimer(timer.get(), &due, 0, nullptr, nullptr, FALSE)) {
        hr = win32::HResultFromLastError();
        return win32::UniqueKernelHandle();
    }
    hr = S_OK;
    return timer;
}

HRESULT SleepPumpingMessages(DWORD ms)
{
    if (ms == INFINITE)
        return E_INVALIDARG;
    HRESULT hr = S_OK;
    win32::UniqueKernelHandle timer = CreateRelativeTimer(hr, ms);
    if (!timer)
        return hr;
    for (;;) {
        HANDLE handles[] = {timer.get()};
        DWORD wait = MsgWaitForMultipleObjects(1, handles, FALSE, INFINITE, QS_ALLINPUT);
        if (wait == WAIT_OBJECT_0)
            return S_OK;
        if (wait == WAIT_ABANDONED_0)
            return S_FALSE;
        if (wait == WAIT_FAILED)
            return win32::HResultFromLastError();
        if (!PumpPendingMessages())
            return S_FALSE;
    }
}

}  // namespace tesk
