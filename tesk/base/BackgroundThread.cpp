#include "tesk/base/BackgroundThread.h"

#include "tesk/base/MessagePumpWaits.h"
#include "tesk/base/ScopedHandle.h"

using tesk::HResultFromLastError;
using tesk::ScopedHandle;

void BackgroundThread::AddRef()
{
    InterlockedIncrement(&refCount_);
}

void BackgroundThread::Release()
{
    if (InterlockedDecrement(&refCount_) == 0)
        delete this;
}

HRESULT BackgroundThread::Start(DWORD timeoutMs)
{
    if (state_ == Finished || state_ == Detached)
        return E_UNEXPECTED;
    if (state_ == Started)
        return E_PENDING;

    state_ = Started;
    AddRef();  // for the duration of Start
    OnStarting();
    AddRef();  // the thread's own reference, dropped at the end of ThreadMain
    bool finished = false;
    HRESULT waitResult = E_ABORT;
    HANDLE thread = CreateThread(nullptr, 0, &BackgroundThread::ThreadRoutine, this, 0, nullptr);
    if (thread) {
        if (timeoutMs != 0) {
            waitResult = WaitForThread(thread, timeoutMs);
            finished = waitResult == S_OK;
        }
        CloseHandle(thread);
    } else {
        result_ = HResultFromLastError();
        Release();
        finished = true;
    }

    HRESULT result;
    if (finished) {
        state_ = Finished;
        result = result_;
    } else {
        result = waitResult == E_PENDING ? E_PENDING : E_ABORT;
    }
    Release();
    return result;
}

HRESULT BackgroundThread::WaitForThread(HANDLE thread, DWORD timeoutMs)
{
    ScopedHandle waitEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!waitEvent)
        return HResultFromLastError();
    ScopedHandle timer;
    if (timeoutMs != INFINITE) {
        HRESULT hr = S_OK;
        timer.reset(CreateRelativeTimer(hr, timeoutMs));
        if (!timer)
            return hr;
    }

    waitEvent_ = waitEvent.get();
    HANDLE handles[] = {waitEvent.get(), thread, timer.get()};
    DWORD count = timer ? 3 : 2;
    HRESULT result;
    for (;;) {
        DWORD wait = MsgWaitForMultipleObjects(count, handles, FALSE, INFINITE, QS_ALLINPUT);
        if (wait == WAIT_OBJECT_0) {
            result = S_FALSE;
        } else if (wait == WAIT_OBJECT_0 + 1) {
            result = S_OK;
        } else if (timer && wait == WAIT_OBJECT_0 + 2) {
            result = E_PENDING;
        } else if (wait >= WAIT_ABANDONED_0 && wait < WAIT_ABANDONED_0 + count) {
            result = S_FALSE;
        } else if (wait == WAIT_FAILED) {
            result = HResultFromLastError();
        } else if (PumpPendingMessages()) {
            continue;
        } else {
            result = S_FALSE;  // a quit message was seen and posted again
        }
        break;
    }
    waitEvent_ = nullptr;
    return result;
}

void BackgroundThread::Detach()
{
    if (state_ == Detached)
        return;
    state_ = Detached;
    if (waitEvent_)
        SetEvent(waitEvent_);
    Release();
}

DWORD WINAPI BackgroundThread::ThreadRoutine(void* self)
{
    static_cast<BackgroundThread*>(self)->ThreadMain();
    return 0;
}

void BackgroundThread::ThreadMain()
{
    result_ = OnThreadInit();
    if (SUCCEEDED(result_)) {
        result_ = Run();
        OnThreadExit();
    }
    Release();
}
