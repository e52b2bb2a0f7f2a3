#include "BackgroundThread.h"

#include "MessagePumpWaits.h"
#include "ScopedHandle.h"

using tesk::HResultFromLastError;
using tesk::ScopedHandle;

void BackgroundThread::AddRef()
{
    InterlockedIncrement(&m_refCount);
}

void BackgroundThread::Release()
{
    if (InterlockedDecrement(&m_refCount) == 0)
        delete this;
}

HRESULT BackgroundThread::Start(DWORD timeoutMs)
{
    if (m_state == Finished || m_state == Detached)
        return E_UNEXPECTED;
    if (m_state == Started)
        return E_PENDING;

    m_state = Started;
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
        m_result = HResultFromLastError();
        Release();
        finished = true;
    }

    HRESULT result;
    if (finished) {
        m_state = Finished;
        result = m_result;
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

    m_waitEvent = waitEvent.get();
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
    m_waitEvent = nullptr;
    return result;
}

void BackgroundThread::Detach()
{
    if (m_state == Detached)
        return;
    m_state = Detached;
    if (m_waitEvent)
        SetEvent(m_waitEvent);
    Release();
}

DWORD WINAPI BackgroundThread::ThreadRoutine(void* self)
{
    static_cast<BackgroundThread*>(self)->ThreadMain();
    return 0;
}

void BackgroundThread::ThreadMain()
{
    m_result = OnThreadInit();
    if (SUCCEEDED(m_result)) {
        m_result = Run();
        OnThreadExit();
    }
    Release();
}
