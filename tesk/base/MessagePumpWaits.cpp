#include "tesk/base/MessagePumpWaits.h"

#include "tesk/base/PreTranslateWindowMessage.h"
#include "tesk/base/ScopedHandle.h"

using tesk::HResultFromLastError;
using tesk::ScopedHandle;

bool PumpPendingMessages()
{
    MSG message;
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

HANDLE CreateRelativeTimer(HRESULT& hr, DWORD ms)
{
    HANDLE timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    if (!timer) {
        hr = HResultFromLastError();
        return nullptr;
    }
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<LONGLONG>(ms) * 10000;
    if (!SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
        hr = HResultFromLastError();
        CloseHandle(timer);
        return nullptr;
    }
    hr = S_OK;
    return timer;
}

HRESULT SleepPumpingMessages(DWORD ms)
{
    if (ms == INFINITE)
        return E_INVALIDARG;
    HRESULT hr = S_OK;
    ScopedHandle timer(CreateRelativeTimer(hr, ms));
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
            return HResultFromLastError();
        if (!PumpPendingMessages())
            return S_FALSE;
    }
}
