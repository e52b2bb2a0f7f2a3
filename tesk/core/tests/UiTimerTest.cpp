/*
 * Tests UiTimer by taking time into its own hands: the fixture swaps the clock for a global
 * number, and the tests move that number and deliver WM_TIMER to the hidden timer window
 * themselves. A tick passes from the message through the timer's record, found by id, to the
 * callback, which writes to the object handed to Start. Native timers mostly get intervals of
 * minutes so that they stay out of the way; one test goes back to the real clock and lets them
 * tick. The window exists only after a first Start, so sending a tick needs a started timer.
 */
#include "tesk/core/runtime/UiTimer.h"

#include "tesk/base/TeskApplication.h"
#include "tesk/core/runtime/FrameworkWindowClass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tesk {
namespace {

// Milliseconds. A global because the clock is a plain function with no context argument, and
// unsigned so that sums wrap modulo 2^32 as a tick count does.
uint32_t g_fakeNow = 0;

DWORD WINAPI FakeClock()
{
    return g_fakeNow;
}

// Long enough that the native timer never ticks while a test drives the
// ticks itself.
constexpr int32_t kLongInterval = 600000;

// Returning FALSE ends the enumeration at the first match; without a match the caller's variable
// keeps the value it had.
BOOL CALLBACK FindTimerWindow(HWND window, LPARAM result)
{
    const WideString expected = MakeUniqueClassName(L"__Tesk_WndClass_UiTimerWndClass");
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    // The buffer stays empty when GetClassNameW fails, so an empty expected name would match such
    // a window; that is ruled out first.
    if (expected.IsEmpty() || wcscmp(name, expected.CStr()) != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(result) = window;
    return FALSE;
}

// The timer window of this thread, found by its class name (other test
// programs running beside this one have windows of the same name).
HWND TimerWindow()
{
    // Null is a real answer here: before the first Start no window matches.
    HWND window = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindTimerWindow, reinterpret_cast<LPARAM>(&window));
    return window;
}

// Every tick in order: which timer, and the due time its record had then.
struct TickLog {
    std::vector<UiTimer*> owners;
    std::vector<uint32_t> dues;
};

// Looks the record up while the callback runs, so the logged due time shows whether it was moved
// on before the call or after it. A due of 0 is logged when there is no record.
void RecordTick(UiTimer* owner, void* data)
{
    auto* log = static_cast<TickLog*>(data);
    log->owners.push_back(owner);
    const UiTimerEntry* entry = FindUiTimerEntry(owner->GetId());
    log->dues.push_back(entry ? entry->GetDue() : 0);
}

// SendMessageW to a window of the same thread calls its procedure directly, so any callback has
// finished on return and the queue is bypassed.
void SendTick(const UiTimer& timer)
{
    SendMessageW(TimerWindow(), WM_TIMER, static_cast<WPARAM>(timer.GetId()), 0);
}

// Delivers what is queued for this thread without waiting.
void PumpQueuedMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

class UiTimers : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TeskApplication::Initialize(false));
        // Start adds 600000 to this, giving a due time of 1600000, far from the wrap that has a
        // test of its own.
        g_fakeNow = 1000000;
        SetUiTimerClock(&FakeClock);
    }
    void TearDown() override
    {
        // Null puts the real clock back, so that the fake one does not leak into the next test.
        SetUiTimerClock(nullptr);
        TeskApplication::Shutdown();
    }

    // Callbacks get its address through Start. As a fixture member it outlives the timers that are
    // local to a test body.
    TickLog log;
};

TEST_F(UiTimers, OneHiddenWindowOfTheFrameworkClassOwnsTheTimers)
{
    UiTimer first;
    UiTimer second;
    EXPECT_EQ(nullptr, TimerWindow()) << "made on the first Start";
    ASSERT_TRUE(first.Start(kLongInterval, &RecordTick, &log));
    const HWND window = TimerWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(nullptr, GetParent(window));
    wchar_t title[8] = L"x";
    EXPECT_EQ(0, GetWindowTextW(window, title, 8));
    ASSERT_TRUE(second.Start(kLongInterval, &RecordTick, &log));
    EXPECT_EQ(window, TimerWindow());

    // The native timers are the window's, under the timers' ids.
    EXPECT_TRUE(KillTimer(window, static_cast<UINT_PTR>(first.GetId())));
    EXPECT_TRUE(KillTimer(window, static_cast<UINT_PTR>(second.GetId())));
}

TEST_F(UiTimers, IdsFollowTheOrderOfFirstStartAndAreNeverReused)
{
    UiTimer never;
    EXPECT_EQ(0, never.GetId());
    EXPECT_EQ(nullptr, FindUiTimerEntry(0));

    // On the heap so that it can be deleted in the middle of the test while b keeps running.
    auto* a = new UiTimer;
    UiTimer b;
    ASSERT_TRUE(a->Start(kLongInterval, &RecordTick, &log));
    ASSERT_TRUE(b.Start(kLongInterval, &RecordTick, &log));
    const int32_t idA = a->GetId();
    EXPECT_GE(idA, 1);
    EXPECT_EQ(idA + 1, b.GetId());
    ASSERT_TRUE(a->Start(kLongInterval / 2, &RecordTick, &log));
    EXPECT_EQ(idA, a->GetId()) << "a restart keeps the id";

    delete a;
    EXPECT_EQ(nullptr, FindUiTimerEntry(idA)) << "the destructor removes the record";
    UiTimer c;
    ASSERT_TRUE(c.Start(kLongInterval, &RecordTick, &log));
    // The first timer took idA and b took idA + 1. The deleted timer's id is not handed out again,
    // so c gets idA + 2.
    EXPECT_EQ(idA + 2, c.GetId());
    ASSERT_NE(nullptr, FindUiTimerEntry(c.GetId()));
    EXPECT_EQ(&c, FindUiTimerEntry(c.GetId())->GetOwner());
}

TEST_F(UiTimers, EarlyTimerMessagesAreIgnored)
{
    // Asked for at run time because it depends on the machine's clock increment; the cases below
    // are built around it.
    const uint32_t tolerance = GetUiTimerTolerance();
    ASSERT_GT(tolerance, 0u) << "twice the clock increment";
    struct Case {
        const char* name;
        int64_t early;  // how long before due the message arrives; negative: late
        bool ticks;
    };
    const Case cases[] = {
        {"3 x tolerance early", 3 * static_cast<int64_t>(tolerance), false},
        {"just over the tolerance early", static_cast<int64_t>(tolerance) + 1, false},
        {"half the interval early", kLongInterval / 2, false},
        {"the tolerance early", tolerance, true},
        {"1 ms early", 1, true},
        {"on time", 0, true},
        {"late", -5000, true},
    };
    UiTimer timer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log = TickLog();
        g_fakeNow = 2000000;
        ASSERT_TRUE(timer.Start(kLongInterval, &RecordTick, &log));
        // 2000000 + 600000 = 2600000. Each round starts the same timer again, which sets the due
        // time afresh whatever the round before left.
        const uint32_t due = g_fakeNow + kLongInterval;
        ASSERT_EQ(due, FindUiTimerEntry(timer.GetId())->GetDue());

        // The "late" case gives 2600000 + 5000 = 2605000. The next due time is then 3205000,
        // counted from the moment of the tick and not from the missed due time.
        g_fakeNow = static_cast<uint32_t>(due - c.early);
        SendTick(timer);
        if (c.ticks) {
            ASSERT_EQ(1u, log.owners.size());
            EXPECT_EQ(&timer, log.owners[0]);
            EXPECT_EQ(g_fakeNow + kLongInterval, log.dues[0]) << "due moved on before the callback";
        } else {
            EXPECT_EQ(0u, log.owners.size());
            EXPECT_EQ(due, FindUiTimerEntry(timer.GetId())->GetDue()) << "an early message changes nothing";
        }
    }
}

// Due times must be compared by their wrapped difference. With a plain "now >= due" the first case
// would tick, since a count just below 2^32 is greater than the wrapped due time 499999.
TEST_F(UiTimers, DueTimesAcrossTheWrapOfTheTickCount)
{
    const uint32_t tolerance = GetUiTimerTolerance();
    struct Case {
        const char* name;
        // Starting at 2^32 - 1 - 100000 gives due 499999 after the wrap; starting at 2^32 - 1 -
        // 600000 + 2 gives due 1. In the second group due - tolerance itself falls below zero and
        // wraps back to a huge number.
        uint32_t start;
        uint32_t fireAt;
        bool ticks;
    };
    // kLongInterval is 600000 ms: due = start + 600000, modulo 2^32.
    const Case cases[] = {
        {"due wrapped, message well before the wrap", 0xFFFFFFFFu - 100000, 0xFFFFFFFFu - 50000, false},
        {"due wrapped, message past the wrap but early", 0xFFFFFFFFu - 100000, 400000, false},
        {"due wrapped, message on time", 0xFFFFFFFFu - 100000, 499999, true},
        {"due wrapped, message within the tolerance", 0xFFFFFFFFu - 100000, 499999 - tolerance, true},
        {"due just past zero, message within the tolerance before the wrap", 0xFFFFFFFFu - kLongInterval + 2,
            0xFFFFFFFFu - tolerance + 2, true},
        {"due - tolerance below zero, message on time", 0xFFFFFFFFu - kLongInterval + 2, 1, true},
        {"due - tolerance below zero, message early", 0xFFFFFFFFu - kLongInterval + 2, 0xFFFFFFFFu - 100000, false},
    };
    UiTimer timer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log = TickLog();
        g_fakeNow = c.start;
        ASSERT_TRUE(timer.Start(kLongInterval, &RecordTick, &log));
        g_fakeNow = c.fireAt;
        SendTick(timer);
        EXPECT_EQ(c.ticks ? 1u : 0u, log.owners.size());
    }
}

TEST_F(UiTimers, ABurstOfMessagesGivesOneTickPerInterval)
{
    UiTimer timer;
    ASSERT_TRUE(timer.Start(kLongInterval, &RecordTick, &log));
    // The first message is 3000 ms late and ticks, which moves the due time a full interval past
    // now. The other four then come 600000 ms early and are dropped.
    g_fakeNow += kLongInterval + 3000;  // a long block
    for (int i = 0; i < 5; ++i)
        PostMessageW(TimerWindow(), WM_TIMER, static_cast<WPARAM>(timer.GetId()), 0);
    PumpQueuedMessages();
    EXPECT_EQ(1u, log.owners.size());

    g_fakeNow += kLongInterval;
    SendTick(timer);
    EXPECT_EQ(2u, log.owners.size());
}

TEST_F(UiTimers, AStoppedTimerIgnoresItsQueuedMessageAndStartsAgain)
{
    UiTimer timer;
    ASSERT_TRUE(timer.Start(kLongInterval, &RecordTick, &log));
    const int32_t id = timer.GetId();
    // Posted before Stop on purpose: killing a native timer does not take back a WM_TIMER that is
    // already in the queue.
    PostMessageW(TimerWindow(), WM_TIMER, static_cast<WPARAM>(id), 0);
    timer.Stop();
    EXPECT_FALSE(KillTimer(TimerWindow(), static_cast<UINT_PTR>(id))) << "the native timer is gone";
    ASSERT_NE(nullptr, FindUiTimerEntry(id)) << "the record stays";
    EXPECT_EQ(0, FindUiTimerEntry(id)->GetInterval());
    // With the clock at the old due time, the messages cannot be turned away for being early; only
    // the stopped state can hold them back.
    g_fakeNow += kLongInterval;
    PumpQueuedMessages();
    SendTick(timer);
    EXPECT_EQ(0u, log.owners.size());
    timer.Stop();  // stopping twice is harmless

    ASSERT_TRUE(timer.Start(kLongInterval, &RecordTick, &log));
    EXPECT_EQ(id, timer.GetId());
    g_fakeNow += kLongInterval;
    SendTick(timer);
    EXPECT_EQ(1u, log.owners.size());
}

TEST_F(UiTimers, ASecondStartReplacesTheIntervalAndTheDueTime)
{
    UiTimer timer;
    ASSERT_TRUE(timer.Start(kLongInterval, &RecordTick, &log));
    // Sets the two starts apart, so the due time checked below can only come from the second one.
    g_fakeNow += 100;
    ASSERT_TRUE(timer.Start(2 * kLongInterval, &RecordTick, &log));
    const UiTimerEntry* entry = FindUiTimerEntry(timer.GetId());
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(2 * kLongInterval, entry->GetInterval());
    EXPECT_EQ(g_fakeNow + 2 * kLongInterval, entry->GetDue());

    // The clock is now 600100 past the first start. The first due time was at 600000, the second
    // is at 1200100, so a tick here would mean that the old one still counts.
    g_fakeNow += kLongInterval;  // due under the first interval
    SendTick(timer);
    EXPECT_EQ(0u, log.owners.size());
}

TEST_F(UiTimers, StartWithoutAPositiveIntervalSetsNoNativeTimer)
{
    UiTimer timer;
    for (int32_t interval : {0, -1, INT32_MIN}) {
        SCOPED_TRACE(interval);
        // Each round first starts the timer properly, so that the refused Start has a native timer
        // to remove.
        ASSERT_TRUE(timer.Start(kLongInterval, &RecordTick, &log));
        EXPECT_FALSE(timer.Start(interval, &RecordTick, &log));
        EXPECT_FALSE(KillTimer(TimerWindow(), static_cast<UINT_PTR>(timer.GetId())))
            << "the earlier native timer went too";
        g_fakeNow += kLongInterval;
        SendTick(timer);
        EXPECT_EQ(0u, log.owners.size());
    }
}

TEST_F(UiTimers, UnknownIdsAndOtherMessages)
{
    UiTimer timer;
    ASSERT_TRUE(timer.Start(kLongInterval, &RecordTick, &log));
    EXPECT_EQ(0, SendMessageW(TimerWindow(), WM_TIMER, static_cast<WPARAM>(timer.GetId() + 1000), 0));
    EXPECT_EQ(0u, log.owners.size());
    // Everything but WM_TIMER gets the default handling.
    EXPECT_EQ(
        DefWindowProcW(TimerWindow(), WM_GETTEXTLENGTH, 0, 0), SendMessageW(TimerWindow(), WM_GETTEXTLENGTH, 0, 0));
}

// Two timers due together; the first callback deletes its own timer and the
// other one, whose message is already queued.
struct TwoTimers {
    // Raw pointers because the callback has to delete them while one of them is in the middle of
    // its tick.
    UiTimer* first = new UiTimer;
    UiTimer* second = new UiTimer;
    std::vector<std::string> calls;
};

void DeleteBoth(UiTimer* owner, void* data)
{
    auto* timers = static_cast<TwoTimers*>(data);
    // Recorded before the deletes, while owner still points to a live timer.
    timers->calls.push_back(owner == timers->first ? "first" : "second");
    delete timers->first;
    delete timers->second;
    // Were the callback to run again, its deletes would do nothing and the extra entry in calls
    // would show it.
    timers->first = nullptr;
    timers->second = nullptr;
}

TEST_F(UiTimers, ACallbackDeletingItsOwnTimerAndAnotherTimer)
{
    TwoTimers timers;
    ASSERT_TRUE(timers.first->Start(kLongInterval, &DeleteBoth, &timers));
    ASSERT_TRUE(timers.second->Start(kLongInterval, &DeleteBoth, &timers));
    const int32_t firstId = timers.first->GetId();
    const int32_t secondId = timers.second->GetId();
    g_fakeNow += kLongInterval;
    PostMessageW(TimerWindow(), WM_TIMER, static_cast<WPARAM>(firstId), 0);
    PostMessageW(TimerWindow(), WM_TIMER, static_cast<WPARAM>(secondId), 0);
    PumpQueuedMessages();

    // A single entry means that the second message, though queued and due, found no record and
    // called nothing.
    EXPECT_EQ(std::vector<std::string> {"first"}, timers.calls);
    EXPECT_EQ(nullptr, FindUiTimerEntry(firstId));
    EXPECT_EQ(nullptr, FindUiTimerEntry(secondId));
    EXPECT_FALSE(KillTimer(TimerWindow(), static_cast<UINT_PTR>(firstId)));
    EXPECT_FALSE(KillTimer(TimerWindow(), static_cast<UINT_PTR>(secondId)));
}

// Restarts the timer from inside its own tick and hands over to RecordTick, so this callback runs
// once.
void RestartLonger(UiTimer* owner, void* data)
{
    RecordTick(owner, data);
    owner->Start(3 * kLongInterval, &RecordTick, data);
}

TEST_F(UiTimers, ACallbackRestartingItsOwnTimerKeepsTheNewDueTime)
{
    UiTimer timer;
    ASSERT_TRUE(timer.Start(kLongInterval, &RestartLonger, &log));
    g_fakeNow += kLongInterval;
    SendTick(timer);
    ASSERT_EQ(1u, log.owners.size());
    const UiTimerEntry* entry = FindUiTimerEntry(timer.GetId());
    EXPECT_EQ(3 * kLongInterval, entry->GetInterval());
    EXPECT_EQ(g_fakeNow + 3 * kLongInterval, entry->GetDue());
    // Due under the old interval, but still two intervals before the new due time.
    g_fakeNow += kLongInterval;
    SendTick(timer);
    EXPECT_EQ(1u, log.owners.size()) << "the restart's callback and due time hold";
}

struct CountDown {
    int remaining;
    int ticks = 0;
};

void TickAndStopAtZero(UiTimer* owner, void* data)
{
    auto* count = static_cast<CountDown*>(data);
    ++count->ticks;
    // remaining must start above zero: the test is for exactly zero, so a count that began there
    // would run on below it.
    if (--count->remaining == 0)
        owner->Stop();
}

TEST_F(UiTimers, NativeTimersTickThroughTheMessageLoop)
{
    // Native timers fire in real time, so the due times have to be counted on the real clock as
    // well.
    SetUiTimerClock(nullptr);
    UiTimer timer;
    CountDown count {3};
    ASSERT_TRUE(timer.Start(20, &TickAndStopAtZero, &count));
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps. The limit of ten seconds
    // makes missing ticks fail the test and not hang it.
    while (count.remaining > 0 && GetTickCount() - start < 10000) {
        // Wakes after 100 ms even when no message comes, so that the time limit is looked at.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        PumpQueuedMessages();
    }
    EXPECT_EQ(3, count.ticks);
    EXPECT_EQ(0, FindUiTimerEntry(timer.GetId())->GetInterval());
}

TEST_F(UiTimers, ShutdownDestroysTheWindowAndTheRecords)
{
    // Outlives its record: Start, Stop and later the destructor run on an object whose id leads
    // nowhere.
    UiTimer survivor;
    ASSERT_TRUE(survivor.Start(kLongInterval, &RecordTick, &log));
    const int32_t id = survivor.GetId();
    const HWND window = TimerWindow();
    TeskApplication::Shutdown();

    EXPECT_FALSE(IsWindow(window));
    WNDCLASSEXW info = {};
    info.cbSize = sizeof(info);
    EXPECT_FALSE(
        GetClassInfoExW(GetProgramModule(), MakeUniqueClassName(L"__Tesk_WndClass_UiTimerWndClass").CStr(), &info))
        << "the class went with the window";
    EXPECT_EQ(nullptr, FindUiTimerEntry(id));
    EXPECT_FALSE(survivor.Start(kLongInterval, &RecordTick, &log)) << "its record has gone";
    survivor.Stop();

    // TearDown's Shutdown belongs to this second Initialize.
    ASSERT_TRUE(TeskApplication::Initialize(false));
    UiTimer fresh;
    ASSERT_TRUE(fresh.Start(kLongInterval, &RecordTick, &log));
    // If the count began again, a timer object kept from before the clean-up could share its id
    // with a new record.
    EXPECT_GT(fresh.GetId(), id) << "ids are not reused after the clean-up";
    ASSERT_NE(nullptr, TimerWindow());
    g_fakeNow += kLongInterval;
    SendTick(fresh);
    EXPECT_EQ(1u, log.owners.size());
}

}  // namespace
}  // namespace tesk
