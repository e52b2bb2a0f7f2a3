#include <windows.h>

#include <atomic>
#include <chrono>

#include <gtest/gtest.h>

#include "tesk/base/BackgroundThread.h"

namespace {

struct Observed {
    std::atomic<DWORD> startingThread {0};
    std::atomic<DWORD> initThread {0};
    std::atomic<DWORD> runThread {0};
    std::atomic<DWORD> exitThread {0};
    std::atomic<int> runs {0};
    std::atomic<int> exits {0};
    std::atomic<int> destroyed {0};
    HANDLE destroyedEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);  // lets Run end
    HANDLE running = CreateEventW(nullptr, TRUE, FALSE, nullptr);

    ~Observed()
    {
        CloseHandle(destroyedEvent);
        CloseHandle(release);
        CloseHandle(running);
    }
};

class ProbeThread : public BackgroundThread {
public:
    ProbeThread(Observed& seen, HRESULT initResult, HRESULT runResult, bool waitForRelease)
        : seen_(seen), initResult_(initResult), runResult_(runResult), waitForRelease_(waitForRelease)
    {}

protected:
    ~ProbeThread() override
    {
        ++seen_.destroyed;
        SetEvent(seen_.destroyedEvent);
    }
    void OnStarting() override { seen_.startingThread = GetCurrentThreadId(); }
    HRESULT OnThreadInit() override
    {
        seen_.initThread = GetCurrentThreadId();
        return initResult_;
    }
    HRESULT Run() override
    {
        seen_.runThread = GetCurrentThreadId();
        ++seen_.runs;
        SetEvent(seen_.running);
        if (waitForRelease_)
            WaitForSingleObject(seen_.release, 10000);
        return runResult_;
    }
    void OnThreadExit() override
    {
        seen_.exitThread = GetCurrentThreadId();
        ++seen_.exits;
    }

private:
    Observed& seen_;
    HRESULT initResult_;
    HRESULT runResult_;
    bool waitForRelease_;
};

const HRESULT kRunResult = 0x00040123;  // a success code that is neither S_OK nor S_FALSE

TEST(BackgroundThread, HooksRunOnTheirThreadsAndAWaitingStartGivesRunsResult)
{
    Observed seen;
    auto* thread = new ProbeThread(seen, S_OK, kRunResult, false);
    EXPECT_EQ(kRunResult, thread->Start(INFINITE));
    EXPECT_EQ(BackgroundThread::Finished, thread->GetState());

    DWORD self = GetCurrentThreadId();
    EXPECT_EQ(self, seen.startingThread.load());
    EXPECT_NE(self, seen.initThread.load());
    EXPECT_EQ(seen.initThread.load(), seen.runThread.load());
    EXPECT_EQ(seen.initThread.load(), seen.exitThread.load());
    EXPECT_EQ(1, seen.runs.load());
    EXPECT_EQ(1, seen.exits.load());

    // A finished thread cannot start again.
    EXPECT_EQ(E_UNEXPECTED, thread->Start(INFINITE));
    EXPECT_EQ(1, seen.runs.load());
    EXPECT_EQ(0, seen.destroyed.load());
    thread->Release();
    EXPECT_EQ(1, seen.destroyed.load());
}

TEST(BackgroundThread, FailedInitSkipsRunAndExit)
{
    Observed seen;
    auto* thread = new ProbeThread(seen, E_ACCESSDENIED, S_OK, false);
    EXPECT_EQ(E_ACCESSDENIED, thread->Start(INFINITE));
    EXPECT_EQ(0, seen.runs.load());
    EXPECT_EQ(0, seen.exits.load());
    thread->Release();
    EXPECT_EQ(1, seen.destroyed.load());
}

TEST(BackgroundThread, TimeoutLeavesTheThreadRunningUntilItEndsAndFreesItself)
{
    Observed seen;
    auto* thread = new ProbeThread(seen, S_OK, S_OK, true);
    auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(E_PENDING, thread->Start(100));
    auto waited = std::chrono::steady_clock::now() - before;
    EXPECT_GE(waited, std::chrono::milliseconds(90));
    EXPECT_LT(waited, std::chrono::milliseconds(2000));
    EXPECT_EQ(BackgroundThread::Started, thread->GetState());
    // Still running: a second start is refused with E_PENDING.
    EXPECT_EQ(E_PENDING, thread->Start(INFINITE));

    thread->Detach();
    EXPECT_EQ(0, seen.destroyed.load());
    SetEvent(seen.release);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(seen.destroyedEvent, 5000));
    Sleep(50);
    EXPECT_EQ(1, seen.destroyed.load());
    EXPECT_EQ(1, seen.exits.load());
}

TEST(BackgroundThread, DetachedThreadIsFreedExactlyOnceByItself)
{
    Observed seen;
    auto* thread = new ProbeThread(seen, S_OK, S_OK, true);
    EXPECT_EQ(E_ABORT, thread->Start(0));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(seen.running, 5000));
    thread->Detach();
    EXPECT_EQ(0, seen.destroyed.load());
    SetEvent(seen.release);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(seen.destroyedEvent, 5000));
    Sleep(50);
    EXPECT_EQ(1, seen.destroyed.load());
}

TEST(BackgroundThread, QuitDuringTheWaitAbortsAndStaysQueued)
{
    Observed seen;
    auto* thread = new ProbeThread(seen, S_OK, S_OK, true);
    PostQuitMessage(3);
    EXPECT_EQ(E_ABORT, thread->Start(INFINITE));
    EXPECT_EQ(BackgroundThread::Started, thread->GetState());

    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_QUIT), message.message);
    EXPECT_EQ(0u, message.wParam);  // posted again with code 0

    thread->Detach();
    SetEvent(seen.release);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(seen.destroyedEvent, 5000));
}

// Detach called from a message dispatched while Start waits ends the wait.
BackgroundThread* g_detachTarget = nullptr;

LRESULT CALLBACK DetachingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP && g_detachTarget) {
        g_detachTarget->Detach();
        g_detachTarget = nullptr;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(BackgroundThread, DetachFromAMessageDuringTheWaitAborts)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DetachingWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"BackgroundThreadTestWindow";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(
        0, windowClass.lpszClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(nullptr, window);

    Observed seen;
    auto* thread = new ProbeThread(seen, S_OK, S_OK, true);
    g_detachTarget = thread;
    PostMessageW(window, WM_APP, 0, 0);
    thread->AddRef();  // keep it readable after the detach
    EXPECT_EQ(E_ABORT, thread->Start(INFINITE));
    EXPECT_EQ(nullptr, g_detachTarget);
    EXPECT_EQ(BackgroundThread::Detached, thread->GetState());
    thread->Release();

    SetEvent(seen.release);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(seen.destroyedEvent, 5000));
    Sleep(50);
    EXPECT_EQ(1, seen.destroyed.load());
    DestroyWindow(window);
}

}  // namespace
