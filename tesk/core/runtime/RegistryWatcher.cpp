#include "tesk/core/runtime/RegistryWatcher.h"

#include "tesk/base/PointerArray.h"
#include "tesk/base/RegistryPath.h"
#include "tesk/core/runtime/TeskGlobalObject.h"
#include "tesk/core/runtime/UiTimer.h"

#include <cstddef>

namespace tesk {

namespace {

constexpr int32_t kPollingInterval = 1000;

TeskGlobalObject<PointerArray> g_liveWatchers;
TeskGlobalObject<UiTimer> g_pollingTimer;

// Keeps the last error of a failure across the clean-up that follows it.
class LastErrorKeeper {
public:
    LastErrorKeeper() : error_(GetLastError()) {}
    ~LastErrorKeeper() { SetLastError(error_); }
    LastErrorKeeper(const LastErrorKeeper&) = delete;
    LastErrorKeeper& operator=(const LastErrorKeeper&) = delete;

private:
    DWORD error_;
};

bool IsMissingKeyError(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_KEY_DELETED;
}

}  // namespace

RegistryWatcher::~RegistryWatcher()
{
    Stop();
    event_.reset();
    key_.Close();
    keyPath_.Free();
}

bool RegistryWatcher::Start(HKEY root, const wchar_t* keyPath, RegistryWatcherCallback callback, void* userData)
{
    Stop();
    if (!root || !callback) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (!keyPath_.Assign(keyPath))
        return false;
    root_ = root;
    callback_ = callback;
    userData_ = userData;
    if (!Arm()) {
        LastErrorKeeper keep;
        Stop();
        return false;
    }
    if (!Register()) {
        LastErrorKeeper keep;
        Stop();
        return false;
    }
    return true;
}

void RegistryWatcher::Stop()
{
    Unregister();
    CloseKey();
    root_ = nullptr;
    keyPath_.Clear();
    callback_ = nullptr;
    userData_ = nullptr;
}

bool RegistryWatcher::IsSignalled() const
{
    return event_ && WaitForSingleObject(event_.get(), 0) == WAIT_OBJECT_0;
}

void RegistryWatcher::CloseKey()
{
    // Closing the key may complete its notification: the reset comes after.
    key_.Close();
    watchingKeyItself_ = false;
    if (event_)
        ResetEvent(event_.get());
}

bool RegistryWatcher::Arm()
{
    CloseKey();
    if (key_.Open(root_, keyPath_.CStr(), KEY_NOTIFY, false)) {
        watchingKeyItself_ = true;
    } else {
        DWORD error = GetLastError();
        if (!IsMissingKeyError(error))
            return false;
        WideString ancestor(keyPath_);
        if (ancestor.GetLength() != keyPath_.GetLength())
            return false;  // no memory for the copy
        bool opened = false;
        // The empty path opens the root itself; past it nothing is left to try.
        while (!opened && IsMissingKeyError(error) && !ancestor.IsEmpty()) {
            RemoveLastKeyName(ancestor);
            opened = key_.Open(root_, ancestor.CStr(), KEY_NOTIFY, false);
            error = GetLastError();
        }
        if (!opened) {
            SetLastError(error);
            return false;
        }
    }

    if (!event_) {
        event_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!event_)
            return false;
    }
    // A key of its own per arm: a second notification on the same handle
    // would keep the first one's filter.
    const DWORD filter = watchingKeyItself_ ? REG_NOTIFY_CHANGE_LAST_SET : REG_NOTIFY_CHANGE_NAME;
    const LONG status = RegNotifyChangeKeyValue(key_.Get(), FALSE, filter, event_.get(), TRUE);
    if (status != ERROR_SUCCESS) {
        SetLastError(static_cast<DWORD>(status));
        return false;
    }
    return true;
}

bool RegistryWatcher::Register()
{
    PointerArray& watchers = g_liveWatchers.Get();
    if (watchers.IndexOf(this) >= 0)
        return true;
    if (!watchers.Append(this)) {
        SetLastError(ERROR_OUTOFMEMORY);
        return false;
    }
    if (watchers.GetCount() == 1)
        g_pollingTimer.Get().Start(kPollingInterval, &RegistryWatcherTimerProc, nullptr);
    return true;
}

void RegistryWatcher::Unregister()
{
    // After the exit clean-up there is no list, and no reason to build one.
    if (!g_liveWatchers.IsConstructed())
        return;
    PointerArray& watchers = g_liveWatchers.Get();
    if (!watchers.Remove(this))
        return;
    if (watchers.GetCount() == 0 && g_pollingTimer.IsConstructed())
        g_pollingTimer.Get().Stop();
}

void RegistryWatcher::OnSignalled()
{
    if (!Arm()) {
        Unregister();
        CloseKey();
    }
    // The callback may stop, restart or delete this watcher: nothing of it is
    // used afterwards.
    if (callback_)
        callback_(this, userData_);
}

void RegistryWatcherTimerProc(UiTimer*, void*)
{
    if (!g_liveWatchers.IsConstructed())
        return;
    PointerArray& watchers = g_liveWatchers.Get();
    PointerArray signalled;
    for (int32_t i = 0; i < watchers.GetCount(); ++i) {
        auto* watcher = static_cast<RegistryWatcher*>(watchers.At(i));
        // A watcher left out for want of memory stays signalled for the next pass.
        if (watcher->IsSignalled())
            signalled.Append(watcher);
    }
    for (int32_t i = 0; i < signalled.GetCount(); ++i) {
        auto* watcher = static_cast<RegistryWatcher*>(signalled.At(i));
        // An earlier callback of this pass may have deleted this watcher, or
        // stopped and started it on a new notification: only a watcher still
        // live and still signalled is reported.
        if (!g_liveWatchers.IsConstructed() || g_liveWatchers.Get().IndexOf(watcher) < 0 || !watcher->IsSignalled())
            continue;
        watcher->OnSignalled();
    }
    signalled.FreeStorage();
}

}  // namespace tesk
