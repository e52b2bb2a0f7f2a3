#include <windows.h>

#include <gtest/gtest.h>

#include "quillonprint/ListenerWindow.h"
#include "quillonprint/RefreshPrinterThread.h"
#include "quillonprint/SessionEvent.h"

namespace {

// Waits for the next refresh message posted to this thread's window.
bool WaitForRefresh(HWND window, DWORD ms)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        if (PeekMessageW(&message, window, GetRefreshPrinterMessage(), GetRefreshPrinterMessage(), PM_REMOVE))
            return true;
        if (GetTickCount() - start > ms)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_POSTMESSAGE);
    }
}

TEST(RefreshPrinterThread, PostsAtOnceThenEveryFiveSecondsWhileTheSessionIsActive)
{
    HWND window = CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    SetSessionEvent(event);

    auto* worker = new RefreshPrinterThread(window);
    EXPECT_EQ(E_ABORT, worker->Start(0));
    worker->Detach();

    DWORD started = GetTickCount();
    ASSERT_TRUE(WaitForRefresh(window, 2000));
    EXPECT_LT(GetTickCount() - started, 2000u);

    // Inactive session: the worker blocks in its wait after the current sleep.
    ResetEvent(event);
    EXPECT_FALSE(WaitForRefresh(window, 6500));

    // Active again: it wakes and posts at once.
    started = GetTickCount();
    SetEvent(event);
    ASSERT_TRUE(WaitForRefresh(window, 2000));
    EXPECT_LT(GetTickCount() - started, 2000u);
    // The next one comes a refresh period later, not before.
    EXPECT_FALSE(WaitForRefresh(window, 4000));
    EXPECT_TRUE(WaitForRefresh(window, 3000));

    // At exit the global is cleared and the event closed: the worker ends at its next wait.
    SetSessionEvent(nullptr);
    CloseHandle(event);
    EXPECT_FALSE(WaitForRefresh(window, 6000));
    DestroyWindow(window);
}

}  // namespace
