/*
 * Checks that the waiting functions keep handling this thread's messages, stop for a quit message
 * and respect an installed pre-translation hook. A window procedure and the hook functions record
 * what reaches them in globals, which a test resets before it posts messages. Messages are posted
 * first and pumped afterwards on the same thread, so their order is fixed and the records can be
 * compared exactly. Tests share the thread's queue and must leave it empty for the next one.
 */
#include <windows.h>

#include <chrono>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "tesk/base/FrameworkHooks.h"
#include "tesk/base/MessagePumpWaits.h"
#include "tesk/base/tests/TestHolders.h"

namespace tesk {

namespace {

using Clock = std::chrono::steady_clock;

int g_dispatched = 0;

// WM_APP, WM_KEYDOWN and WM_CHAR as the window got them. Fixed room, so that
// nothing in the window procedure can throw.
UINT g_seen[8];
// Also the index of the next free slot, so setting it to 0 starts a new record without clearing
// the array.
size_t g_seenCount = 0;

std::vector<UINT> SeenSoFar()
{
    return std::vector<UINT>(g_seen, g_seen + g_seenCount);
}

LRESULT CALLBACK CountingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Once the eight slots are full, further messages are handled but no longer recorded.
    if ((message == WM_APP || message == WM_KEYDOWN || message == WM_CHAR) && g_seenCount < std::size(g_seen))
        g_seen[g_seenCount++] = message;
    if (message == WM_APP) {
        ++g_dispatched;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

UniqueWindow CreateCountingWindow()
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = CountingWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"MessagePumpWaitsTestWindow";
    // The result is not looked at: on a later call the class already exists, registration fails,
    // and the window is made from the existing class.
    RegisterClassW(&windowClass);
    return CreateMessageWindow(windowClass.lpszClassName);
}

// Installs a pre-translation for one scope.
class InstalledPreTranslation {
public:
    explicit InstalledPreTranslation(PreTranslateMessageFunction preTranslate)
    {
        FrameworkHooks hooks;
        hooks.preTranslateMessage = preTranslate;
        InstallFrameworkHooks(hooks);
    }
    // Puts back default hooks, not the ones that were installed before, so these scopes cannot be
    // nested.
    ~InstalledPreTranslation() { InstallFrameworkHooks(FrameworkHooks()); }
    InstalledPreTranslation(const InstalledPreTranslation&) = delete;
    InstalledPreTranslation& operator=(const InstalledPreTranslation&) = delete;
};

std::vector<UINT> g_offered;  // what the pre-translation was offered

// Returning false lets the message go on to translation and dispatch.
bool OfferOnly(HWND, MSG* message)
{
    g_offered.push_back(message->message);
    return false;
}

// Returning true for a key press ends its handling there, while other messages pass.
bool ConsumeKeys(HWND, MSG* message)
{
    g_offered.push_back(message->message);
    return message->message == WM_KEYDOWN;
}

TEST(MessagePumpWaits, SleepLimits)
{
    // An endless sleep is refused with an error and does not block.
    EXPECT_EQ(E_INVALIDARG, SleepPumpingMessages(INFINITE));
    auto before = Clock::now();
    EXPECT_EQ(S_OK, SleepPumpingMessages(0));
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(500));

    before = Clock::now();
    EXPECT_EQ(S_OK, SleepPumpingMessages(150));
    auto slept = Clock::now() - before;
    // Slightly under the 150 ms asked for, to allow for timer granularity.
    EXPECT_GE(slept, std::chrono::milliseconds(140));
    EXPECT_LT(slept, std::chrono::milliseconds(2000));
}

TEST(MessagePumpWaits, QuitEndsTheSleepAndStaysQueued)
{
    PostQuitMessage(5);
    auto before = Clock::now();
    EXPECT_EQ(S_FALSE, SleepPumpingMessages(3000));
    // Half of the requested time, so passing means the quit message ended the sleep and not the
    // timeout.
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(1500));
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_QUIT), message.message);
    // The quit message was in the queue exactly once, and taking it out keeps it from the next
    // test.
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessagePumpWaits, MessagesAreDispatchedWhileSleeping)
{
    UniqueWindow window = CreateCountingWindow();
    ASSERT_TRUE(window);
    g_dispatched = 0;
    PostMessageW(window.get(), WM_APP, 0, 0);
    PostMessageW(window.get(), WM_APP, 0, 0);
    EXPECT_EQ(S_OK, SleepPumpingMessages(100));
    EXPECT_EQ(2, g_dispatched);

    g_dispatched = 0;
    PostMessageW(window.get(), WM_APP, 0, 0);
    // The same dispatching without a sleep; it handles what is queued and returns.
    EXPECT_TRUE(PumpPendingMessages());
    EXPECT_EQ(1, g_dispatched);
}

TEST(MessagePumpWaits, InstalledPreTranslationDecidesWhatIsTranslatedAndDispatched)
{
    // The key of "A", with its scan code, as the keyboard would post it.
    const WPARAM key = 'A';
    // The low bits hold the repeat count 1 and bits 16 to 23 the scan code, which makes
    // 0x001E0001.
    const LPARAM keyData = 1 | (0x1E << 16);
    struct Case {
        const char* name;
        PreTranslateMessageFunction preTranslate;
        std::vector<UINT> offered;
        std::vector<UINT> seen;
    };
    const Case cases[] = {
        // The key is dispatched, and its translation is queued and dispatched in the same pump.
        {"none installed", nullptr, {}, {WM_KEYDOWN, WM_APP, WM_CHAR}},
        {"offered, not consumed", OfferOnly, {WM_KEYDOWN, WM_APP, WM_CHAR}, {WM_KEYDOWN, WM_APP, WM_CHAR}},
        // A consumed key is neither dispatched nor translated.
        {"key consumed", ConsumeKeys, {WM_KEYDOWN, WM_APP}, {WM_APP}},
    };
    UniqueWindow window = CreateCountingWindow();
    ASSERT_TRUE(window);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew in each pass, so one case's hook is removed before the next is installed.
        InstalledPreTranslation installed(c.preTranslate);
        g_offered.clear();
        g_seenCount = 0;
        PostMessageW(window.get(), WM_KEYDOWN, key, keyData);
        PostMessageW(window.get(), WM_APP, 0, 0);
        EXPECT_TRUE(PumpPendingMessages());
        EXPECT_EQ(c.offered, g_offered);
        EXPECT_EQ(c.seen, SeenSoFar());
        MSG left;
        // A message left behind would be recorded in the next case.
        EXPECT_FALSE(PeekMessageW(&left, nullptr, 0, 0, PM_REMOVE)) << "message " << left.message;
    }
}

TEST(MessagePumpWaits, RelativeTimerFiresAfterItsTime)
{
    // Starts as a failure, so the S_OK checked below must have been written by the call.
    HRESULT hr = E_FAIL;
    win32::UniqueKernelHandle timer = CreateRelativeTimer(hr, 100);
    ASSERT_TRUE(timer);
    EXPECT_EQ(S_OK, hr);
    // A zero wait only looks at the state: the timer must not be signalled yet.
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(timer.get(), 0));
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(timer.get(), 3000));
    // Manual reset: it stays signalled.
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(timer.get(), 0));
}

}  // namespace

}  // namespace tesk
