/*
 * Checks two functions that poll a condition until it holds or a timeout in milliseconds runs out.
 * The shared rules run against both through a table: how often the condition is asked, when the
 * wait ends, and that another thread's change is seen. The last two tests cover what sets the
 * pumping one apart, using a thread timer and a key message posted to a window. Time limits are
 * loose above and strict below, so a slow machine does not fail them.
 */
#include "testsupport/WaitUntil.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

using testsupport::WaitUntil;
using testsupport::WaitUntilPumpingMessages;

namespace {

using WaitFunction = bool (*)(const std::function<bool()>&, DWORD);

// The name goes into the trace, so a failure in a loop shows which function it came from.
struct Waiter {
    const char* name;
    WaitFunction wait;
};

const Waiter kWaiters[] = {{"WaitUntil", &WaitUntil}, {"WaitUntilPumpingMessages", &WaitUntilPumpingMessages}};

// Set by a thread timer's callback, which only a dispatched WM_TIMER calls.
std::atomic<int> g_timerCalls {0};

void CALLBACK CountTimerCall(HWND, UINT, UINT_PTR, DWORD)
{
    ++g_timerCalls;
}

TEST(WaitUntil, AConditionThatHoldsIsAskedOnceAndEndsTheWaitAtOnce)
{
    for (const Waiter& waiter : kWaiters) {
        SCOPED_TRACE(waiter.name);
        int asked = 0;
        const ULONGLONG start = ::GetTickCount64();
        EXPECT_TRUE(waiter.wait(
            [&] {
                ++asked;
                return true;
            },
            60000));
        EXPECT_EQ(1, asked);
        // Far below the 60 second timeout, yet roomy enough for a busy machine.
        EXPECT_LT(::GetTickCount64() - start, 5000u);
    }
}

TEST(WaitUntil, AConditionThatNeverHoldsIsAskedAgainWhenTheTimeIsUp)
{
    for (const Waiter& waiter : kWaiters) {
        SCOPED_TRACE(waiter.name);
        int asked = 0;
        ULONGLONG lastAsked = 0;
        const ULONGLONG start = ::GetTickCount64();
        EXPECT_FALSE(waiter.wait(
            [&] {
                ++asked;
                lastAsked = ::GetTickCount64();
                return false;
            },
            500));
        const ULONGLONG waited = ::GetTickCount64() - start;
        EXPECT_GE(waited, 500u);
        EXPECT_LT(waited, 10000u);
        // A condition that comes true during the last pause must still count.
        EXPECT_GE(lastAsked - start, 500u) << "the last ask comes when the time is up";
        EXPECT_GE(asked, 3) << "asked between the start and the deadline too";
        // At most 100 asks in 500 ms, which is a pause of about 5 ms or more.
        EXPECT_LE(asked, 500 / 5) << "it pauses between asks instead of spinning";
    }
}

TEST(WaitUntil, AZeroTimeoutAsksExactlyOnce)
{
    for (const Waiter& waiter : kWaiters) {
        SCOPED_TRACE(waiter.name);
        int asked = 0;
        EXPECT_FALSE(waiter.wait(
            [&] {
                ++asked;
                return false;
            },
            0));
        EXPECT_EQ(1, asked);
    }
}

TEST(WaitUntil, SeesWhatAnotherThreadBringsAboutBeforeTheTimeIsUp)
{
    for (const Waiter& waiter : kWaiters) {
        SCOPED_TRACE(waiter.name);
        std::atomic<bool> done {false};
        std::thread other([&] {
            ::Sleep(100);
            done = true;
        });
        const ULONGLONG start = ::GetTickCount64();
        // EXPECT and not ASSERT: leaving before the join would destroy a running thread, which
        // ends the program, and the thread writes to a local of this loop.
        EXPECT_TRUE(waiter.wait([&] { return done.load(); }, 60000));
        EXPECT_LT(::GetTickCount64() - start, 30000u);
        other.join();
    }
}

TEST(WaitUntil, OnlyThePumpingWaitDispatchesThisThreadsMessages)
{
    // The counter is global, so a repeated run would start with old calls.
    g_timerCalls = 0;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &CountTimerCall);
    ASSERT_NE(0u, timer);
    // The timer falls due many times in 200 ms, but its callback runs on this thread and only when
    // a message is dispatched.
    EXPECT_FALSE(WaitUntil([] { return g_timerCalls > 0; }, 200));
    // Pending timer messages are merged into one, so a second call shows that pumping goes on
    // during the wait.
    EXPECT_TRUE(WaitUntilPumpingMessages([] { return g_timerCalls >= 2; }, 10000));
    ::KillTimer(nullptr, timer);
    // KillTimer leaves a WM_TIMER that is already queued, so the queue is emptied for the tests
    // that follow.
    testsupport::PumpMessages();
}

// What the window was typed, character by character.
LRESULT CALLBACK RecordCharacters(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR) {
        // Null while the window is being created, before the test stores its string.
        auto* typed = reinterpret_cast<std::wstring*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (typed)
            *typed += static_cast<wchar_t>(wParam);
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

TEST(WaitUntil, PumpingTranslatesKeysIntoCharacters)
{
    WNDCLASSW windowClass {};
    windowClass.lpfnWndProc = &RecordCharacters;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"WaitUntilTestTyped";
    // The class is not unregistered, so a second run in the same process finds it there.
    ASSERT_TRUE(::RegisterClassW(&windowClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS);
    win32::UniqueWindow window(::CreateWindowExW(
        0, windowClass.lpszClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, nullptr));
    ASSERT_TRUE(window);
    // Declared after the window and so destroyed before it, which is why the test takes the
    // pointer back at its end.
    std::wstring typed;
    ::SetWindowLongPtrW(window.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&typed));

    // 'Q' is a virtual key code here. It becomes a WM_CHAR only if the pump calls
    // TranslateMessage, and without Shift or Caps Lock that gives a small letter.
    ASSERT_TRUE(::PostMessageW(window.get(), WM_KEYDOWN, 'Q', 1));
    EXPECT_TRUE(WaitUntilPumpingMessages([&] { return !typed.empty(); }, 10000));
    EXPECT_EQ(L"q", typed);
    ::SetWindowLongPtrW(window.get(), GWLP_USERDATA, 0);
}

}  // namespace
