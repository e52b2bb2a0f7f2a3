/*
 * Runs a worker object on its own thread and lets the creator wait for the result while its
 * messages are still pumped. Start creates the thread and waits in WaitForThread; ThreadMain runs
 * the hooks through CallHook and stores their outcome in result_, which Start reads only once the
 * thread has ended. References keep the object alive: one for the creator, one for Start while it
 * runs and one for the thread. Whichever is dropped last deletes it.
 */
#include "tesk/base/BackgroundThread.h"

#include "tesk/base/MessagePumpWaits.h"
#include "win32/ErrorConversion.h"
#include "win32/UniqueHandle.h"

#include <new>

namespace tesk {

namespace {

// The thread routine is the boundary: nothing a hook throws may leave it.
template <class Hook>
HRESULT CallHook(Hook hook) noexcept
{
    try {
        return hook();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

}  // namespace

void BackgroundThread::AddRef()
{
    refCount_.fetch_add(1);
}

void BackgroundThread::Release()
{
    if (refCount_.fetch_sub(1) == 1)
        delete this;
}

HRESULT BackgroundThread::Start(DWORD timeoutMs)
{
    if (state_ == Finished || state_ == Detached)
        return E_UNEXPECTED;
    if (state_ == Started)
        return E_PENDING;

    state_ = Started;
    // A message pumped during the wait may call Detach and drop the creator's reference; this one
    // keeps the members valid until Start returns.
    AddRef();  // for the duration of Start
    OnStarting();
    // Taken before CreateThread, because the new thread may reach its own Release before
    // CreateThread returns.
    AddRef();  // the thread's own reference, dropped at the end of ThreadMain
    bool finished = false;
    HRESULT waitResult = E_ABORT;
    win32::UniqueKernelHandle thread(CreateThread(nullptr, 0, &BackgroundThread::ThreadRoutine, this, 0, nullptr));
    if (thread) {
        if (timeoutMs != 0) {
            waitResult = WaitForThread(thread.get(), timeoutMs);
            finished = waitResult == S_OK;
        }
        thread.reset();
    } else {
        result_ = win32::HResultFromLastError();
        // No thread will run ThreadMain, so its reference is dropped here.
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
    win32::UniqueKernelHandle waitEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!waitEvent)
        return win32::HResultFromLastError();
    win32::UniqueKernelHandle timer;
    if (timeoutMs != INFINITE) {
        HRESULT hr = S_OK;
        timer = CreateRelativeTimer(hr, timeoutMs);
        if (!timer)
            return hr;
    }

    waitEvent_ = waitEvent.get();
    HANDLE handles[] = {waitEvent.get(), thread, timer.get()};
    DWORD count = timer ? 3 : 2;
    HRESULT result;
    for (;;) {
        // The lowest signalled index wins, so a Detach beats a thread that ended at the same time.
        // Messages report as WAIT_OBJECT_0 + count, 3 with a timer and 2 without, which is why
        // index 2 counts as a time-out only when timer is set.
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
            result = win32::HResultFromLastError();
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

void BackgroundThread::ThreadMain() noexcept
{
    result_ = CallHook([this] { return OnThreadInit(); });
    if (SUCCEEDED(result_)) {
        result_ = CallHook([this] { return Run(); });
        // The outcome of this call is dropped, so result_ keeps what Run gave.
        CallHook([this] {
            OnThreadExit();
            return S_OK;
        });
    }
    Release();
}

}  // namespace tesk
