/*
 * Runs BackgroundThread through its start, wait, detach and release paths, using a probe whose
 * hooks note their thread ids and counts in a shared record. Each test creates the record first
 * and then a holder for the creator's reference, so the holder is destroyed first and waits for
 * the probe to go while the record still exists. Events let a test keep the thread inside Run,
 * learn that it got there, and learn that the object was destroyed. The waits on these events are
 * bounded, so a failure shows up as a failed check and not as a hang.
 */
#include <windows.h>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

#include "tesk/base/BackgroundThread.h"
#include "tesk/base/tests/TestHolders.h"

namespace tesk {

namespace {

// What a probe leaves behind for the test to read. The fields are atomic because the worker writes
// them while the test thread may be reading, and they live outside the probe so that they can be
// read after it is destroyed.
struct Observed {
    std::atomic<DWORD> startingThread {0};
    std::atomic<DWORD> initThread {0};
    std::atomic<DWORD> runThread {0};
    std::atomic<DWORD> exitThread {0};
    std::atomic<int> runs {0};
    std::atomic<int> exits {0};
    std::atomic<int> destroyed {0};
    // Manual reset, because both the test and the destructor of CreatorReference may wait for it;
    // an auto-reset event would be used up by the first wait.
    win32::UniqueKernelHandle destroyedEvent {CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    win32::UniqueKernelHandle release {CreateEventW(nullptr, TRUE, FALSE, nullptr)};  // lets Run end
    win32::UniqueKernelHandle running {CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

// What a hook throws instead of returning.
enum class Throw { Nothing, BadAlloc, Other };

void ThrowIf(Throw what)
{
    if (what == Throw::BadAlloc)
        throw std::bad_alloc();
    if (what == Throw::Other)
        throw std::runtime_error("hook failed");
}

// A thread whose results, exceptions and running time are chosen by the test. Hooks record that
// they ran before they throw, so a throwing hook is still counted.
class ProbeThread : public BackgroundThread {
public:
    ProbeThread(Observed& seen, HRESULT initResult, HRESULT runResult, bool waitForRelease,
        Throw initThrows = Throw::Nothing, Throw runThrows = Throw::Nothing)
        : seen_(seen),
          initResult_(initResult),
          runResult_(runResult),
          waitForRelease_(waitForRelease),
          initThrows_(initThrows),
          runThrows_(runThrows)
    {}

protected:
    ~ProbeThread() override
    {
        // Counted before the event is set, so a test woken by the event already sees the new
        // count.
        ++seen_.destroyed;
        SetEvent(seen_.destroyedEvent.get());
    }
    void OnStarting() override { seen_.startingThread = GetCurrentThreadId(); }
    HRESULT OnThreadInit() override
    {
        seen_.initThread = GetCurrentThreadId();
        ThrowIf(initThrows_);
        return initResult_;
    }
    HRESULT Run() override
    {
        seen_.runThread = GetCurrentThreadId();
        ++seen_.runs;
        // Tells the test that Run has been entered, before the probe may block on release.
        SetEvent(seen_.running.get());
        // The limit of 10 seconds lets the thread end even if nobody sets the event.
        if (waitForRelease_)
            WaitForSingleObject(seen_.release.get(), 10000);
        ThrowIf(runThrows_);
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
    Throw initThrows_;
    Throw runThrows_;
};

// The creator's reference to a probe. On every road out of a test it is
// dropped and the thread let go, and the test waits (bounded) until the probe
// is gone, so no thread outlives the Observed record it writes to.
class CreatorReference {
public:
    CreatorReference(Observed& seen, ProbeThread* thread) : seen_(seen), thread_(thread) {}
    ~CreatorReference()
    {
        // Null when the test has already given the reference up through Detach or Release below;
        // then only the wait is left to do.
        if (thread_) {
            // A detached thread's creator reference is gone already: what is
            // held is one taken on top of it.
            if (thread_->GetState() == BackgroundThread::Detached)
                thread_->Release();
            else
                thread_->Detach();
        }
        // Set on every path, since a probe still held inside Run would otherwise keep the wait
        // below going until its own time limit.
        SetEvent(seen_.release.get());
        WaitForSingleObject(seen_.destroyedEvent.get(), 10000);
    }
    CreatorReference(const CreatorReference&) = delete;
    CreatorReference& operator=(const CreatorReference&) = delete;

    ProbeThread* operator->() const { return thread_; }
    ProbeThread* get() const { return thread_; }
    // The pointer is emptied before the call, so the destructor cannot drop the same reference
    // twice. Tests therefore call thread.Detach(), not thread->Detach(), which would leave the
    // pointer in place.
    void Detach() { std::exchange(thread_, nullptr)->Detach(); }
    void Release() { std::exchange(thread_, nullptr)->Release(); }

private:
    Observed& seen_;
    ProbeThread* thread_;
};

const HRESULT kRunResult = 0x00040123;  // a success code that is neither S_OK nor S_FALSE

TEST(BackgroundThread, HooksRunOnTheirThreadsAndAWaitingStartGivesRunsResult)
{
    Observed seen;
    CreatorReference thread(seen, new ProbeThread(seen, S_OK, kRunResult, false));
    // Run does not wait for release here, so the infinite wait ends with the thread and hands back
    // Run's own code unchanged.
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
    // The thread has ended, so the creator's reference is the last one and the object is gone when
    // the call returns. That is why the count is checked without waiting.
    thread.Release();
    EXPECT_EQ(1, seen.destroyed.load());
}

TEST(BackgroundThread, FailedInitSkipsRunAndExit)
{
    Observed seen;
    CreatorReference thread(seen, new ProbeThread(seen, E_ACCESSDENIED, S_OK, false));
    // The failure code of OnThreadInit becomes the result of Start. OnThreadExit is left out as
    // well as Run, so a subclass cannot count on it to undo a half-done init.
    EXPECT_EQ(E_ACCESSDENIED, thread->Start(INFINITE));
    EXPECT_EQ(0, seen.runs.load());
    EXPECT_EQ(0, seen.exits.load());
    thread.Release();
    EXPECT_EQ(1, seen.destroyed.load());
}

TEST(BackgroundThread, TimeoutLeavesTheThreadRunningUntilItEndsAndFreesItself)
{
    Observed seen;
    CreatorReference thread(seen, new ProbeThread(seen, S_OK, S_OK, true));
    auto before = std::chrono::steady_clock::now();
    // Run is held by the release event, so the 100 ms must run out. The lower bound of 90 ms
    // leaves room for timer granularity, the upper one for a busy machine.
    EXPECT_EQ(E_PENDING, thread->Start(100));
    auto waited = std::chrono::steady_clock::now() - before;
    EXPECT_GE(waited, std::chrono::milliseconds(90));
    EXPECT_LT(waited, std::chrono::milliseconds(2000));
    EXPECT_EQ(BackgroundThread::Started, thread->GetState());
    // Still running: a second start is refused with E_PENDING.
    EXPECT_EQ(E_PENDING, thread->Start(INFINITE));

    // Giving up the creator's reference does not destroy a running object: the count stays 0 until
    // release lets Run end.
    thread.Detach();
    EXPECT_EQ(0, seen.destroyed.load());
    SetEvent(seen.release.get());
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(seen.destroyedEvent.get(), 5000));
    // Leaves time for a mistaken second destruction to show in the count before it is read.
    Sleep(50);
    EXPECT_EQ(1, seen.destroyed.load());
    EXPECT_EQ(1, seen.exits.load());
}

TEST(BackgroundThread, DetachedThreadIsFreedExactlyOnceByItself)
{
    Observed seen;
    CreatorReference thread(seen, new ProbeThread(seen, S_OK, S_OK, true));
    // A zero timeout does not wait and reports E_ABORT, unlike the E_PENDING of a timeout that ran
    // out. The thread is started all the same, as the running event shows.
    EXPECT_EQ(E_ABORT, thread->Start(0));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(seen.running.get(), 5000));
    thread.Detach();
    EXPECT_EQ(0, seen.destroyed.load());
    SetEvent(seen.release.get());
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(seen.destroyedEvent.get(), 5000));
    Sleep(50);
    EXPECT_EQ(1, seen.destroyed.load());
}

TEST(BackgroundThread, QuitDuringTheWaitAbortsAndStaysQueued)
{
    Observed seen;
    CreatorReference thread(seen, new ProbeThread(seen, S_OK, S_OK, true));
    // Posted before Start, so the wait meets the quit message at once. Without that the infinite
    // wait would last until the probe's own limit in Run.
    PostQuitMessage(3);
    EXPECT_EQ(E_ABORT, thread->Start(INFINITE));
    EXPECT_EQ(BackgroundThread::Started, thread->GetState());

    MSG message;
    // Besides checking that the quit is still queued, this removes it, so it cannot cut short the
    // waits of later tests on this thread.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_QUIT), message.message);
    EXPECT_EQ(0u, message.wParam);  // posted again with code 0

    thread.Detach();
    SetEvent(seen.release.get());
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(seen.destroyedEvent.get(), 5000));
}

// Detach called from a message dispatched while Start waits ends the wait.
BackgroundThread* g_detachTarget = nullptr;

// Detaches the target on the first WM_APP and clears the pointer, so a second message cannot
// detach again. The cleared pointer also proves to the test that the message was dispatched.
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
    UniqueWindow window = CreateMessageWindow(windowClass.lpszClassName);
    ASSERT_TRUE(window);

    Observed seen;
    CreatorReference thread(seen, new ProbeThread(seen, S_OK, S_OK, true));
    g_detachTarget = thread.get();
    // Already queued when Start begins to wait, and the probe is held in Run, so the detach surely
    // comes before the thread ends.
    PostMessageW(window.get(), WM_APP, 0, 0);
    thread->AddRef();  // keep it readable after the detach
    EXPECT_EQ(E_ABORT, thread->Start(INFINITE));
    EXPECT_EQ(nullptr, g_detachTarget);
    EXPECT_EQ(BackgroundThread::Detached, thread->GetState());
    // Gives back the reference added above. The creator's own one went with the Detach in the
    // window procedure.
    thread.Release();

    SetEvent(seen.release.get());
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(seen.destroyedEvent.get(), 5000));
    Sleep(50);
    EXPECT_EQ(1, seen.destroyed.load());
}

// An exception from a hook ends at the thread routine and becomes the result
// Start reports; the object is still freed exactly once.
TEST(BackgroundThread, ExceptionsFromTheHooksBecomeTheThreadsResult)
{
    // A throwing Run is still followed by OnThreadExit, so exits is 1. A throwing OnThreadInit
    // skips both, just like one that returns a failure, so both counts are 0.
    struct Case {
        const char* name;
        Throw initThrows;
        Throw runThrows;
        HRESULT result;
        int runs;
        int exits;
    };
    const Case cases[] = {
        {"Run runs out of memory", Throw::Nothing, Throw::BadAlloc, E_OUTOFMEMORY, 1, 1},
        {"Run throws something else", Throw::Nothing, Throw::Other, E_UNEXPECTED, 1, 1},
        {"OnThreadInit runs out of memory", Throw::BadAlloc, Throw::Nothing, E_OUTOFMEMORY, 0, 0},
        {"OnThreadInit throws something else", Throw::Other, Throw::Nothing, E_UNEXPECTED, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case, so the counts and events start afresh.
        Observed seen;
        CreatorReference thread(seen, new ProbeThread(seen, S_OK, kRunResult, false, c.initThrows, c.runThrows));
        EXPECT_EQ(c.result, thread->Start(INFINITE));
        EXPECT_EQ(BackgroundThread::Finished, thread->GetState());
        EXPECT_EQ(c.runs, seen.runs.load());
        EXPECT_EQ(c.exits, seen.exits.load());
        thread.Release();
        EXPECT_EQ(1, seen.destroyed.load());
    }
}

}  // namespace

}  // namespace tesk
