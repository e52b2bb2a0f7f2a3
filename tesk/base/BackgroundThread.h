#pragma once

// A reference-counted worker thread. The creator either waits for it in
// Start (pumping its own messages meanwhile, so a UI thread stays
// responsive) or detaches and lets the thread free the object when it ends.
//
// OnStarting runs on the creating thread before the thread exists;
// OnThreadInit, then Run and OnThreadExit run on the new thread, the last
// two only when OnThreadInit succeeded. An exception that leaves one of the
// three ends there: it becomes the thread's result (E_OUTOFMEMORY for
// std::bad_alloc, E_UNEXPECTED otherwise), and OnThreadExit still runs after a
// Run that threw.

#include <windows.h>

#include <atomic>

namespace tesk {

class BackgroundThread {
public:
    enum State : LONG { Created = 0, Started = 1, Finished = 2, Detached = 3 };

    BackgroundThread() = default;
    BackgroundThread(const BackgroundThread&) = delete;
    BackgroundThread& operator=(const BackgroundThread&) = delete;

    void AddRef();
    void Release();

    // timeoutMs 0 returns E_ABORT at once; INFINITE waits without a timer.
    // The thread's result once it finished, E_PENDING after a time-out,
    // E_ABORT when the wait ended otherwise (Detach, WM_QUIT, abandoned).
    HRESULT Start(DWORD timeoutMs);
    // Drops the creator's reference; the creator must not touch the object after it.
    void Detach();

    LONG GetState() const { return state_.load(); }

protected:
    virtual ~BackgroundThread() = default;

    virtual void OnStarting() {}
    virtual HRESULT OnThreadInit() { return S_OK; }
    virtual HRESULT Run() = 0;
    virtual void OnThreadExit() {}

private:
    static DWORD WINAPI ThreadRoutine(void* self);
    void ThreadMain() noexcept;
    HRESULT WaitForThread(HANDLE thread, DWORD timeoutMs);

    std::atomic<LONG> state_ {Created};
    std::atomic<LONG> refCount_ {1};
    // The event of the running wait, owned by WaitForThread; Detach sets it to
    // end that wait. Both run on the creating thread.
    HANDLE waitEvent_ = nullptr;
    HRESULT result_ = S_OK;
};

}  // namespace tesk
