#pragma once

// Watches one registry key for changes, also while the key does not exist:
// the change notification is then armed on the key's nearest existing
// ancestor, for subkeys that appear or go. The notifications signal events,
// which one process-wide UI timer polls once a second for every live watcher,
// so changes are reported on the UI thread without a thread of their own.
// Every operation returns bool and leaves the failing call's Windows error in
// the thread's last error. UI thread only.

#include "tesk/base/RegistryKey.h"
#include "tesk/base/WideString.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

namespace tesk {

class RegistryWatcher;
class UiTimer;

using RegistryWatcherCallback = void (*)(RegistryWatcher* watcher, void* userData);

class RegistryWatcher {
public:
    RegistryWatcher() noexcept = default;
    ~RegistryWatcher();
    RegistryWatcher(const RegistryWatcher&) = delete;
    RegistryWatcher& operator=(const RegistryWatcher&) = delete;

    // Watches root\keyPath; a null root or callback fails with
    // ERROR_INVALID_PARAMETER. Any earlier watch of this object ends first.
    bool Start(HKEY root, const wchar_t* keyPath, RegistryWatcherCallback callback, void* userData);
    void Stop();
    // A change notification has arrived and not been handled yet.
    bool IsSignalled() const;

    // True while the key itself is open, false while an ancestor stands in.
    bool IsWatchingKeyItself() const { return watchingKeyItself_; }
    // The event the notifications signal, null before the first arm.
    HANDLE GetEvent() const { return event_.get(); }

    // A notification arrived: arm again, which moves the watch between the key
    // and its ancestor as the key appears or goes, then report the change.
    void OnSignalled();

private:
    bool Arm();
    void CloseKey();
    bool Register();
    void Unregister();

    HKEY root_ = nullptr;
    WideString keyPath_;
    RegistryKey key_;
    bool watchingKeyItself_ = false;
    win32::UniqueKernelHandle event_;
    RegistryWatcherCallback callback_ = nullptr;
    void* userData_ = nullptr;
};

#if !defined(_WIN64)
static_assert(sizeof(RegistryWatcher) == 28, "root, path, key, flag, event, callback, user data");
#endif

// The polling timer's callback: reports every live watcher whose event is set.
void RegistryWatcherTimerProc(UiTimer* timer, void* data);

}  // namespace tesk
