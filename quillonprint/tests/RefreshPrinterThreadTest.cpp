#include <windows.h>

#include <gtest/gtest.h>

#include "quillonprint/ListenerWindow.h"
#include "quillonprint/RefreshPrinterThread.h"
#include "quillonprint/SessionEvent.h"
#include "testsupport/WaitUntil.h"
#include "win32/UniqueHandle.h"

namespace {

using win32::UniqueWindow;

// The session event as WinMain publishes it. End() is WinMain's exit: the
// global cleared, then the event closed. Leaving the scope any other way (a
// failed assertion) also wakes a worker blocked in its wait, so it ends at its
// next wait instead of outliving the test.
class PublishedSessionEvent {
public:
    PublishedSessionEvent() : event_(CreateEventW(nullptr, TRUE, TRUE, nullptr)) { SetSessionEvent(event_.get()); }
    ~PublishedSessionEvent()
    {
        if (event_) {
            SetSessionEvent(nullptr);
            SetEvent(event_.get());
            event_.reset();
        }
    }
    PublishedSessionEvent(const PublishedSessionEvent&) = delete;
    PublishedSessionEvent& operator=(const PublishedSessionEvent&) = delete;

    HANDLE get() const { return event_.get(); }
    void End()
    {
        SetSessionEvent(nullptr);
        event_.reset();
    }

private:
    win32::UniqueKernelHandle event_;
};

// Waits for the next refresh message posted to this thread's window.
bool WaitForRefresh(HWND window, DWORD ms)
{
    const UINT refresh = GetRefreshPrinterMessage();
    return testsupport::WaitUntil(
        [&] {
            MSG message;
            return PeekMessageW(&message, window, refresh, refresh, PM_REMOVE) != FALSE;
        },
        ms);
}

TEST(RefreshPrinterThread, PostsAtOnceThenEveryFiveSecondsWhileTheSessionIsActive)
{
    UniqueWindow window(CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    ASSERT_TRUE(window);
    PublishedSessionEvent event;
    ASSERT_NE(nullptr, event.get());

    auto* worker = new RefreshPrinterThread(window.get());
    EXPECT_EQ(E_ABORT, worker->Start(0));
    worker->Detach();

    DWORD started = GetTickCount();
    ASSERT_TRUE(WaitForRefresh(window.get(), 2000));
    EXPECT_LT(GetTickCount() - started, 2000u);

    // Inactive session: the worker blocks in its wait after the current sleep.
    ResetEvent(event.get());
    EXPECT_FALSE(WaitForRefresh(window.get(), 6500));

    // Active again: it wakes and posts at once.
    started = GetTickCount();
    SetEvent(event.get());
    ASSERT_TRUE(WaitForRefresh(window.get(), 2000));
    EXPECT_LT(GetTickCount() - started, 2000u);
    // The next one comes a refresh period later, not before.
    EXPECT_FALSE(WaitForRefresh(window.get(), 4000));
    EXPECT_TRUE(WaitForRefresh(window.get(), 3000));

    // At exit the global is cleared and the event closed: the worker ends at its next wait.
    event.End();
    EXPECT_FALSE(WaitForRefresh(window.get(), 6000));
}

}  // namespace
