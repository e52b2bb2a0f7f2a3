/*
 * Refreshes the framework when system settings change. One invisible top-level window, made on
 * first use, receives WM_SETTINGCHANGE; its procedure finds the watcher through the window's user
 * data. The watcher then resets the caches, calls the listeners and last notifies the framework's
 * windows. While suspended it only notes that a change came, and Resume catches up.
 */
#include "tesk/core/windows/SystemSettingsWatcher.h"

#include "tesk/core/graphics/BitmapCache.h"
#include "tesk/core/graphics/ColorCaches.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/IconHandle.h"
#include "tesk/core/graphics/ScreenMetrics.h"
#include "tesk/core/runtime/FrameworkWindowClass.h"
#include "tesk/core/runtime/TeskGlobalObject.h"
#include "tesk/core/runtime/WindowUtilities.h"
#include "tesk/core/windows/WindowBase.h"
#include "win32/WindowProcBoundary.h"

namespace tesk {

namespace {

FrameworkWindowClass g_watcherClass(L"__Tesk_WndClass_SystemSettingsWatcher", &SystemSettingsWatcherWndProc, 0);
TeskGlobalObject<SystemSettingsWatcher> g_watcher;

}  // namespace

SystemSettingsWatcher::~SystemSettingsWatcher()
{
    // Clear the back pointer first: destroying the window must not call in here.
    SetWindowUserData(window_.Get(), 0);
    window_.Destroy();
    listeners_.FreeStorage();
}

bool SystemSettingsWatcher::CreateWindowOnce()
{
    // Creation is tried once: after a failure later calls answer false without another attempt.
    if (windowTried_)
        return window_.Get() != nullptr;
    windowTried_ = true;
    const ATOM atom = g_watcherClass.Get();
    return atom != 0 && window_.CreateWithAtom(atom, nullptr, nullptr, nullptr, 0, 0, this);
}

void SystemSettingsWatcher::OnSettingChange()
{
    // Several changes during a suspension collapse into one refresh: three messages still set one
    // flag.
    if (suspended_) {
        changePending_ = true;
        return;
    }
    // Cleared before the work, so a change deferred while the listeners run keeps its mark.
    changePending_ = false;
    ResetScreenDpiCache();
    ResetColorCaches();
    FontCache::Get().ResetFontHandles();
    ResetShieldIcon();
    UnloadAllBitmaps();

    // A listener may add or remove listeners: walk a copy, and skip pairs
    // that an earlier listener removed.
    const PointerArray snapshot(listeners_);
    // Listeners and their data lie side by side in one flat array: two pairs fill slots 0 to 3,
    // and the walk visits 0 and 2.
    for (int32_t i = 0; i + 1 < snapshot.GetCount(); i += 2) {
        const auto listener = reinterpret_cast<Listener>(snapshot.At(i));
        void* data = snapshot.At(i + 1);
        if (FindListener(listener, data) >= 0)
            listener(data);
    }
    NotifyWindowsSettingsChanged();
}

bool SystemSettingsWatcher::AddListener(Listener listener, void* data)
{
    // Room for both halves is reserved before either is appended, so a pair is never left half
    // stored. Duplicates are accepted: a pair added twice is called twice and must be removed
    // twice.
    if (!listener || !listeners_.EnsureCapacity(listeners_.GetCount() + 2))
        return false;
    listeners_.Append(reinterpret_cast<void*>(listener));
    listeners_.Append(data);
    return true;
}

void SystemSettingsWatcher::RemoveListener(Listener listener, void* data)
{
    const int32_t index = FindListener(listener, data);
    if (index >= 0) {
        // The higher slot goes first. Removing the listener first would move its data down into
        // its place and leave index + 1 pointing at the next pair.
        listeners_.RemoveAt(index + 1);
        listeners_.RemoveAt(index);
    }
}

void SystemSettingsWatcher::Resume()
{
    // Must come before the call below, which would otherwise just defer the change again.
    suspended_ = false;
    if (changePending_)
        OnSettingChange();
}

int32_t SystemSettingsWatcher::FindListener(Listener listener, void* data) const
{
    for (int32_t i = 0; i + 1 < listeners_.GetCount(); i += 2) {
        // Both halves must match, so one function can be registered with several data pointers.
        if (listeners_.At(i) == reinterpret_cast<void*>(listener) && listeners_.At(i + 1) == data)
            return i;
    }
    return -1;
}

SystemSettingsWatcher& GetSystemSettingsWatcher()
{
    // The class is made before the watcher so that the watcher's clean-up,
    // registered later, runs before the class is unregistered.
    g_watcherClass.Get();
    SystemSettingsWatcher& watcher = g_watcher.Get();
    watcher.CreateWindowOnce();
    return watcher;
}

bool IsSystemSettingsWatcherCreated()
{
    // Asks without creating the watcher, unlike the accessor above.
    return g_watcher.IsConstructed();
}

HWND GetSettingsWatcherWindow()
{
    return GetSystemSettingsWatcher().GetWindow();
}

LRESULT CALLBACK SystemSettingsWatcherWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Until this message has stored the pointer, and again after the destructor clears it, the
    // lookup below gives null and the change is passed over.
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowUserData(window, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == WM_SETTINGCHANGE) {
        if (auto* watcher = reinterpret_cast<SystemSettingsWatcher*>(GetWindowUserData(window))) {
            win32::WindowProcBoundary([&] { watcher->OnSettingChange(); });
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace tesk
