#include <windows.h>

#include <chrono>

#include <gtest/gtest.h>

#include "tesk/base/MessagePumpWaits.h"

namespace {

using Clock = std::chrono::steady_clock;

int g_dispatched = 0;

LRESULT CALLBACK CountingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP) {
        ++g_dispatched;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(MessagePumpWaits, SleepLimits)
{
    EXPECT_EQ(E_INVALIDARG, SleepPumpingMessages(INFINITE));
    auto before = Clock::now();
    EXPECT_EQ(S_OK, SleepPumpingMessages(0));
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(500));

    before = Clock::now();
    EXPECT_EQ(S_OK, SleepPumpingMessages(150));
    auto slept = Clock::now() - before;
    EXPECT_GE(slept, std::chrono::milliseconds(140));
    EXPECT_LT(slept, std::chrono::milliseconds(2000));
}

TEST(MessagePumpWaits, QuitEndsTheSleepAndStaysQueued)
{
    PostQuitMessage(5);
    auto before = Clock::now();
    EXPECT_EQ(S_FALSE, SleepPumpingMessages(3000));
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(1500));
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_QUIT), message.message);
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessagePumpWaits, MessagesAreDispatchedWhileSleeping)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = CountingWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"MessagePumpWaitsTestWindow";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(
        0, windowClass.lpszClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(nullptr, window);
    g_dispatched = 0;
    PostMessageW(window, WM_APP, 0, 0);
    PostMessageW(window, WM_APP, 0, 0);
    EXPECT_EQ(S_OK, SleepPumpingMessages(100));
    EXPECT_EQ(2, g_dispatched);

    g_dispatched = 0;
    PostMessageW(window, WM_APP, 0, 0);
    EXPECT_TRUE(PumpPendingMessages());
    EXPECT_EQ(1, g_dispatched);
    DestroyWindow(window);
}

TEST(MessagePumpWaits, RelativeTimerFiresAfterItsTime)
{
    HRESULT hr = E_FAIL;
    HANDLE timer = CreateRelativeTimer(hr, 100);
    ASSERT_NE(nullptr, timer);
    EXPECT_EQ(S_OK, hr);
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(timer, 0));
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(timer, 3000));
    // Manual reset: it stays signalled.
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(timer, 0));
    CloseHandle(timer);
}

}  // namespace
