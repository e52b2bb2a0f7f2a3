#pragma once

// A hidden top-level window that hears WM_SETTINGCHANGE, drops the caches
// that depend on system settings (DPI, colours, fonts, the shield icon) so
// they are rebuilt on next use, and has every framework window refresh its
// fonts, lay out and repaint. Its window is also the one the theme colours
// are read for; the first theme-colour lookup creates it. UI thread only.

#include "tesk/base/PointerArray.h"
#include "tesk/core/runtime/WindowHolder.h"

#include <windows.h>

namespace tesk {

class SystemSettingsWatcher {
public:
    using Listener = void (*)(void* data);

    SystemSettingsWatcher() noexcept = default;
    ~SystemSettingsWatcher();
    SystemSettingsWatcher(const SystemSettingsWatcher&) = delete;
    SystemSettingsWatcher& operator=(const SystemSettingsWatcher&) = delete;

    HWND GetWindow() const { return window_.Get(); }
    void OnSettingChange();

    // Listeners are called after the caches are dropped, in the order they
    // were added; one removed by an earlier listener of the same change is not
    // called any more.
    bool AddListener(Listener listener, void* data);
    void RemoveListener(Listener listener, void* data);
    // While suspended a change is only recorded; resuming runs it then.
    void Suspend() { suspended_ = true; }
    void Resume();
    bool IsChangePending() const { return changePending_; }

private:
    friend SystemSettingsWatcher& GetSystemSettingsWatcher();

    bool CreateWindowOnce();
    int32_t FindListener(Listener listener, void* data) const;

    WindowHolder window_;
    bool suspended_ = false;
    bool changePending_ = false;
    bool windowTried_ = false;
    PointerArray listeners_;  // pairs: listener, then its data
};

// The process-wide watcher, with its window, built on first use and removed
// by the application's exit clean-up.
SystemSettingsWatcher& GetSystemSettingsWatcher();
bool IsSystemSettingsWatcherCreated();
// The watcher's window (creating the watcher); null when it cannot be made.
HWND GetSettingsWatcherWindow();
LRESULT CALLBACK SystemSettingsWatcherWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace tesk
