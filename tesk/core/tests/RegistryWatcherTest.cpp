/*
 * Drives RegistryWatcher against real keys below HKCU and checks when its callback runs and which
 * key is being watched. The usual path is to change the registry, wait until the watcher's event
 * is signalled, then call Poll, which runs the timer procedure directly so that the callback fires
 * inside that call. RecordChange writes to the fixture's CallbackLog; other callbacks delete,
 * restart or stop watchers in the middle of a pass. Waiting before Poll matters, since a pass that
 * comes before the signal finds nothing to report.
 */
#include "tesk/core/runtime/RegistryWatcher.h"

#include "tesk/base/TeskApplication.h"
#include "tesk/core/runtime/UiTimer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace tesk {
namespace {

// A key of this test alone below HKCU, removed with everything in it before
// (a crashed run may have left it) and after the test.
class TestRegistryKey {
public:
    TestRegistryKey()
        : path_(L"Software\\LumoraTests\\RegistryWatcher-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
              std::to_wstring(GetTickCount()))
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
            ERROR_SUCCESS)
            RegCloseKey(key);
    }
    ~TestRegistryKey() { RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str()); }
    // The destructor deletes the key, so a copy would remove it under the original.
    TestRegistryKey(const TestRegistryKey&) = delete;
    TestRegistryKey& operator=(const TestRegistryKey&) = delete;

    std::wstring Path(const wchar_t* below) const { return path_ + L"\\" + below; }

    // RegCreateKeyExW makes missing keys along the path as well, so Create(L"A\\B") makes both A
    // and B. A key that exists already is opened and counts as success.
    bool Create(const wchar_t* below) const
    {
        HKEY key = nullptr;
        const LONG status = RegCreateKeyExW(
            HKEY_CURRENT_USER, Path(below).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        if (status == ERROR_SUCCESS)
            RegCloseKey(key);
        return status == ERROR_SUCCESS;
    }
    bool SetValue(const wchar_t* below, const wchar_t* name, DWORD value) const
    {
        return RegSetKeyValueW(HKEY_CURRENT_USER, Path(below).c_str(), name, REG_DWORD, &value, sizeof(value)) ==
            ERROR_SUCCESS;
    }
    bool Delete(const wchar_t* below) const
    {
        return RegDeleteTreeW(HKEY_CURRENT_USER, Path(below).c_str()) == ERROR_SUCCESS;
    }

private:
    std::wstring path_;
};

// Both lists grow by one entry per callback, so index n describes the same call in each.
struct CallbackLog {
    std::vector<RegistryWatcher*> watchers;
    std::vector<bool> watchingKeyItself;  // as the callback saw it
};

void RecordChange(RegistryWatcher* watcher, void* userData)
{
    auto* log = static_cast<CallbackLog*>(userData);
    log->watchers.push_back(watcher);
    log->watchingKeyItself.push_back(watcher->IsWatchingKeyItself());
}

// The system signals within a millisecond; the deadline only ends a failing test.
bool WaitForNotification(const RegistryWatcher& watcher)
{
    // The Poll that follows must still find the signal, so the tests count on this wait not
    // clearing the event.
    return watcher.GetEvent() && WaitForSingleObject(watcher.GetEvent(), 5000) == WAIT_OBJECT_0;
}

// Windows completes the notification of a key that is deleted; Wine 8 does
// not, so the test gives the signal the system would have given.
bool WaitForDeletionNotification(const RegistryWatcher& watcher)
{
    if (watcher.GetEvent() && !watcher.IsSignalled())
        SetEvent(watcher.GetEvent());
    return WaitForNotification(watcher);
}

// One pass of the polling timer, driven directly.
void Poll()
{
    // No message loop is involved: the callbacks of this pass have run by the time the call
    // returns.
    RegistryWatcherTimerProc(nullptr, nullptr);
}

// The polling timer's record: the only timer of these tests, and it ticks
// once a second.
const UiTimerEntry* PollingTimer()
{
    // Ids are probed one by one. Null means that no id from 1 to 999 has a 1000 ms timer, which
    // the tests read as polling being off.
    for (int32_t id = 1; id < 1000; ++id) {
        const UiTimerEntry* entry = FindUiTimerEntry(id);
        if (entry && entry->GetInterval() == 1000)
            return entry;
    }
    return nullptr;
}

// gtest builds a new fixture for each test, so the log starts empty. Both members are destroyed
// after TearDown, while a watcher local to a test body is destroyed before it, ahead of the final
// Shutdown.
class RegistryWatchers : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(TeskApplication::Initialize(false)); }
    void TearDown() override { TeskApplication::Shutdown(); }

    TestRegistryKey testKey;
    CallbackLog log;
};

TEST_F(RegistryWatchers, StartRefusesANullRootOrCallback)
{
    RegistryWatcher watcher;
    // Cleared first so that an error left by an earlier call cannot satisfy the check.
    SetLastError(0);
    EXPECT_FALSE(watcher.Start(nullptr, testKey.Path(L"K").c_str(), &RecordChange, &log));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    SetLastError(0);
    EXPECT_FALSE(watcher.Start(HKEY_CURRENT_USER, testKey.Path(L"K").c_str(), nullptr, &log));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    EXPECT_FALSE(watcher.IsSignalled());
}

// A missing key makes Start watch an ancestor instead, but a root handle that is not valid must
// make it fail and leave no timer behind.
TEST_F(RegistryWatchers, AnOpenErrorOtherThanAMissingKeyFailsStart)
{
    RegistryWatcher watcher;
    const HKEY bogusRoot = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x7654321));
    EXPECT_FALSE(watcher.Start(bogusRoot, L"Software", &RecordChange, &log));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
    EXPECT_EQ(nullptr, PollingTimer()) << "a failed start registers nothing";
}

TEST_F(RegistryWatchers, AKeyCreatedChangedAndDeletedWhileWatched)
{
    RegistryWatcher watcher;
    ASSERT_TRUE(watcher.Start(HKEY_CURRENT_USER, testKey.Path(L"K").c_str(), &RecordChange, &log));
    EXPECT_FALSE(watcher.IsWatchingKeyItself()) << "the key is missing: its parent stands in";
    Poll();
    EXPECT_TRUE(log.watchers.empty()) << "nothing changed yet";

    ASSERT_TRUE(testKey.Create(L"K"));
    ASSERT_TRUE(WaitForNotification(watcher));
    Poll();
    ASSERT_EQ(1u, log.watchers.size());
    EXPECT_EQ(&watcher, log.watchers[0]);
    EXPECT_TRUE(log.watchingKeyItself[0]) << "re-armed on the new key before the callback";
    EXPECT_FALSE(watcher.IsSignalled());

    ASSERT_TRUE(testKey.SetValue(L"K", L"Value", 1));
    ASSERT_TRUE(WaitForNotification(watcher));
    Poll();
    EXPECT_EQ(2u, log.watchers.size());
    EXPECT_TRUE(watcher.IsWatchingKeyItself());

    // Two changes within one polling interval are one callback.
    ASSERT_TRUE(testKey.SetValue(L"K", L"Value", 2));
    ASSERT_TRUE(testKey.SetValue(L"K", L"Other", 3));
    ASSERT_TRUE(WaitForNotification(watcher));
    Poll();
    Poll();
    EXPECT_EQ(3u, log.watchers.size());

    ASSERT_TRUE(testKey.Delete(L"K"));
    ASSERT_TRUE(WaitForDeletionNotification(watcher));
    Poll();
    ASSERT_EQ(4u, log.watchers.size());
    EXPECT_FALSE(log.watchingKeyItself[3]) << "the watch moved to the parent";

    ASSERT_TRUE(testKey.Create(L"K"));
    ASSERT_TRUE(WaitForNotification(watcher));
    Poll();
    ASSERT_EQ(5u, log.watchers.size());
    EXPECT_TRUE(log.watchingKeyItself[4]);
}

// Neither A nor B exists, so the watch starts on the test key, the nearest ancestor that does, and
// moves down as keys appear: test key, then A, then A\B.
TEST_F(RegistryWatchers, AKeyWhoseParentDoesNotExistYet)
{
    RegistryWatcher watcher;
    ASSERT_TRUE(watcher.Start(HKEY_CURRENT_USER, testKey.Path(L"A\\B").c_str(), &RecordChange, &log));
    EXPECT_FALSE(watcher.IsWatchingKeyItself());

    // An unrelated subkey of the watched ancestor is a change too; the watch
    // stays on the ancestor.
    ASSERT_TRUE(testKey.Create(L"Unrelated"));
    ASSERT_TRUE(WaitForNotification(watcher));
    Poll();
    // A callback therefore means that something may have changed; it does not prove that the
    // watched key did.
    ASSERT_EQ(1u, log.watchers.size());
    EXPECT_FALSE(log.watchingKeyItself[0]);

    ASSERT_TRUE(testKey.Create(L"A"));
    ASSERT_TRUE(WaitForNotification(watcher));
    Poll();
    ASSERT_EQ(2u, log.watchers.size());
    EXPECT_FALSE(log.watchingKeyItself[1]) << "now the parent A stands in";

    // A value of the standing-in ancestor is no change of the watched key.
    ASSERT_TRUE(testKey.SetValue(L"A", L"Value", 1));
    ASSERT_TRUE(testKey.Create(L"A\\B"));
    ASSERT_TRUE(WaitForNotification(watcher));
    Poll();
    ASSERT_EQ(3u, log.watchers.size());
    EXPECT_TRUE(log.watchingKeyItself[2]);

    ASSERT_TRUE(testKey.SetValue(L"A\\B", L"Value", 1));
    ASSERT_TRUE(WaitForNotification(watcher));
    Poll();
    EXPECT_EQ(4u, log.watchers.size());

    // Deleting A takes B with it: the watch falls back to the test key.
    ASSERT_TRUE(testKey.Delete(L"A"));
    ASSERT_TRUE(WaitForDeletionNotification(watcher));
    Poll();
    ASSERT_EQ(5u, log.watchers.size());
    EXPECT_FALSE(log.watchingKeyItself[4]);
    // One call makes both A and B, so a single pass takes the watch from the test key down to B
    // and reports once.
    ASSERT_TRUE(testKey.Create(L"A\\B"));
    ASSERT_TRUE(WaitForNotification(watcher));
    Poll();
    ASSERT_EQ(6u, log.watchers.size());
    EXPECT_TRUE(log.watchingKeyItself[5]);
}

TEST_F(RegistryWatchers, AStoppedWatcherReportsNothing)
{
    ASSERT_TRUE(testKey.Create(L"K"));
    RegistryWatcher watcher;
    ASSERT_TRUE(watcher.Start(HKEY_CURRENT_USER, testKey.Path(L"K").c_str(), &RecordChange, &log));
    EXPECT_TRUE(watcher.IsWatchingKeyItself());
    ASSERT_TRUE(testKey.SetValue(L"K", L"Value", 1));
    ASSERT_TRUE(WaitForNotification(watcher));
    // The change has been signalled but not yet polled; Stop must drop it, not leave it for a
    // later pass.
    watcher.Stop();
    EXPECT_FALSE(watcher.IsSignalled());
    Poll();
    EXPECT_TRUE(log.watchers.empty());
    watcher.Stop();  // twice is harmless

    // Started again, it reports only what happens from then on.
    ASSERT_TRUE(watcher.Start(HKEY_CURRENT_USER, testKey.Path(L"K").c_str(), &RecordChange, &log));
    Poll();
    EXPECT_TRUE(log.watchers.empty());
    ASSERT_TRUE(testKey.SetValue(L"K", L"Value", 2));
    ASSERT_TRUE(WaitForNotification(watcher));
    Poll();
    EXPECT_EQ(1u, log.watchers.size());
}

TEST_F(RegistryWatchers, ThePollingTimerRunsOnlyWhileAWatcherIsRegistered)
{
    ASSERT_TRUE(testKey.Create(L"K"));
    EXPECT_EQ(nullptr, PollingTimer());
    RegistryWatcher first;
    // On the heap so that its destructor can run in the middle of the test: destroying a running
    // watcher must unregister it as Stop does.
    auto* second = new RegistryWatcher;
    ASSERT_TRUE(first.Start(HKEY_CURRENT_USER, testKey.Path(L"K").c_str(), &RecordChange, &log));
    ASSERT_NE(nullptr, PollingTimer());
    ASSERT_TRUE(second->Start(HKEY_CURRENT_USER, testKey.Path(L"Missing").c_str(), &RecordChange, &log));
    // Restarting must not register the watcher twice. If it did, the single Stop below would leave
    // an entry behind, and the timer would still be there after the other watcher is deleted.
    ASSERT_TRUE(first.Start(HKEY_CURRENT_USER, testKey.Path(L"K").c_str(), &RecordChange, &log))
        << "a restart while another watcher runs";
    first.Stop();
    EXPECT_NE(nullptr, PollingTimer()) << "one watcher is left";
    delete second;
    EXPECT_EQ(nullptr, PollingTimer());
    ASSERT_TRUE(first.Start(HKEY_CURRENT_USER, testKey.Path(L"K").c_str(), &RecordChange, &log));
    EXPECT_NE(nullptr, PollingTimer()) << "started again with the first watcher";
}

// Two watchers in storage of the test's own, so that what a deleted watcher
// leaves behind is poison rather than whatever the heap keeps there.
struct WatcherSlots {
    alignas(RegistryWatcher) unsigned char storage[2][sizeof(RegistryWatcher)];
    // Placement new puts the watchers into the storage, so they are ended by an explicit
    // destructor call, not by delete. A null entry marks one that is already destroyed.
    RegistryWatcher* watchers[2] = {new (storage[0]) RegistryWatcher, new (storage[1]) RegistryWatcher};
    int calls = 0;

    ~WatcherSlots()
    {
        for (RegistryWatcher* watcher : watchers) {
            if (watcher)
                watcher->~RegistryWatcher();
        }
    }
};

// Destroys the watcher whose callback is running as well as the other one. The storage is then
// overwritten with 0xDD, so a pass that still reads either object meets nonsense instead of
// members that happen to look intact. The counter and the pointers lie outside the storage and
// survive.
void DeleteBoth(RegistryWatcher*, void* userData)
{
    auto* slots = static_cast<WatcherSlots*>(userData);
    ++slots->calls;
    for (RegistryWatcher*& watcher : slots->watchers) {
        watcher->~RegistryWatcher();
        watcher = nullptr;
    }
    std::memset(slots->storage, 0xDD, sizeof(slots->storage));
}

// Two watchers signalled in the same pass; whichever callback comes first
// stops and starts the other on a fresh notification.
struct TwoWatchers {
    RegistryWatcher* first = new RegistryWatcher;
    RegistryWatcher* second = new RegistryWatcher;
    std::wstring restartPath;
    int calls = 0;

    ~TwoWatchers()
    {
        delete first;
        delete second;
    }
};

// Start on a running watcher has to replace its watch and drop the signal it already had.
// Whichever watcher is the other one, it restarts on restartPath, so the expected result does not
// depend on which callback runs first.
void RestartTheOther(RegistryWatcher* watcher, void* userData)
{
    auto* watchers = static_cast<TwoWatchers*>(userData);
    ++watchers->calls;
    RegistryWatcher* other = watcher == watchers->first ? watchers->second : watchers->first;
    other->Start(HKEY_CURRENT_USER, watchers->restartPath.c_str(), &RestartTheOther, userData);
}

TEST_F(RegistryWatchers, ACallbackDeletingItsOwnWatcherAndAnotherWatcher)
{
    ASSERT_TRUE(testKey.Create(L"K1"));
    ASSERT_TRUE(testKey.Create(L"K2"));
    WatcherSlots slots;
    ASSERT_TRUE(slots.watchers[0]->Start(HKEY_CURRENT_USER, testKey.Path(L"K1").c_str(), &DeleteBoth, &slots));
    ASSERT_TRUE(slots.watchers[1]->Start(HKEY_CURRENT_USER, testKey.Path(L"K2").c_str(), &DeleteBoth, &slots));
    ASSERT_TRUE(testKey.SetValue(L"K1", L"Value", 1));
    ASSERT_TRUE(testKey.SetValue(L"K2", L"Value", 1));
    // Both signals must be in before Poll, or the two watchers would not be due in the same pass
    // and a count of one would prove nothing.
    ASSERT_TRUE(WaitForNotification(*slots.watchers[0]));
    ASSERT_TRUE(WaitForNotification(*slots.watchers[1]));
    Poll();
    EXPECT_EQ(1, slots.calls) << "the deleted watcher is not called in the same pass";
    EXPECT_EQ(nullptr, PollingTimer());
    Poll();
    EXPECT_EQ(1, slots.calls);
}

TEST_F(RegistryWatchers, AWatcherRestartedByAnotherCallbackIsNotReportedInTheSamePass)
{
    ASSERT_TRUE(testKey.Create(L"K1"));
    ASSERT_TRUE(testKey.Create(L"K2"));
    TwoWatchers watchers;
    watchers.restartPath = testKey.Path(L"K2");
    ASSERT_TRUE(watchers.first->Start(HKEY_CURRENT_USER, testKey.Path(L"K1").c_str(), &RestartTheOther, &watchers));
    ASSERT_TRUE(watchers.second->Start(HKEY_CURRENT_USER, testKey.Path(L"K2").c_str(), &RestartTheOther, &watchers));
    ASSERT_TRUE(testKey.SetValue(L"K1", L"Value", 1));
    ASSERT_TRUE(testKey.SetValue(L"K2", L"Value", 1));
    ASSERT_TRUE(WaitForNotification(*watchers.first));
    ASSERT_TRUE(WaitForNotification(*watchers.second));
    Poll();
    EXPECT_EQ(1, watchers.calls) << "the restarted watcher's new watch has seen no change";
}

// The entry is written before Stop, so it still shows the running watch. The watcher must bear
// being stopped from within its own callback.
void CountAndStop(RegistryWatcher* watcher, void* userData)
{
    RecordChange(watcher, userData);
    watcher->Stop();
}

TEST_F(RegistryWatchers, ChangesArriveThroughThePollingTimer)
{
    ASSERT_TRUE(testKey.Create(L"K"));
    RegistryWatcher watcher;
    ASSERT_TRUE(watcher.Start(HKEY_CURRENT_USER, testKey.Path(L"K").c_str(), &CountAndStop, &log));
    ASSERT_TRUE(testKey.SetValue(L"K", L"Value", 1));
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is
    // 0x200, or 512 ms. Ten seconds leave ample room for a timer that ticks once a second.
    while (log.watchers.empty() && GetTickCount() - start < 10000) {
        // Returns when a message arrives or after 200 ms, so the deadline is checked even if no
        // message comes.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 200, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    ASSERT_EQ(1u, log.watchers.size());
    EXPECT_EQ(&watcher, log.watchers[0]);
    EXPECT_EQ(nullptr, PollingTimer()) << "the callback stopped the only watcher";
}

// The framework goes away while the watcher is still started. Stop has to work without it, and the
// same object must be able to start again after the next Initialize, which also gives TearDown
// something to shut down.
TEST_F(RegistryWatchers, WatchersOutliveTheFrameworkShutdown)
{
    ASSERT_TRUE(testKey.Create(L"K"));
    RegistryWatcher watcher;
    ASSERT_TRUE(watcher.Start(HKEY_CURRENT_USER, testKey.Path(L"K").c_str(), &RecordChange, &log));
    TeskApplication::Shutdown();
    watcher.Stop();  // no list to leave, and none is built again
    ASSERT_TRUE(TeskApplication::Initialize(false));
    ASSERT_TRUE(watcher.Start(HKEY_CURRENT_USER, testKey.Path(L"K").c_str(), &RecordChange, &log));
    EXPECT_NE(nullptr, PollingTimer());
    ASSERT_TRUE(testKey.SetValue(L"K", L"Value", 1));
    ASSERT_TRUE(WaitForNotification(watcher));
    Poll();
    EXPECT_EQ(1u, log.watchers.size());
}

}  // namespace
}  // namespace tesk
