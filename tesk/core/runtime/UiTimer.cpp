#include "tesk/core/runtime/UiTimer.h"

#include "tesk/base/PointerArray.h"
#include "tesk/core/runtime/FrameworkWindowClass.h"
#include "tesk/core/runtime/TeskGlobalObject.h"
#include "win32/UniqueHandle.h"
#include "win32/WindowProcBoundary.h"

#include <new>

namespace tesk {

namespace {

class UiTimerList {
public:
    UiTimerList() noexcept = default;
    UiTimerList(const UiTimerList&) = delete;
    UiTimerList& operator=(const UiTimerList&) = delete;
    ~UiTimerList()
    {
        for (int32_t i = 0; i < entries_.GetCount(); ++i) {
            auto* entry = static_cast<UiTimerEntry*>(entries_.At(i));
            entry->Disarm();
            delete entry;
        }
        entries_.FreeStorage();
    }

    PointerArray& Entries() { return entries_; }

private:
    PointerArray entries_;
};

struct UiTimerWindow {
    win32::UniqueWindow window;
};

TeskGlobalObject<UiTimerList> g_timerList;
TeskGlobalObject<UiTimerWindow> g_timerWindow;
FrameworkWindowClass g_timerWindowClass(L"__Tesk_WndClass_UiTimerWndClass", &UiTimerWndProc, 0);
int32_t g_nextTimerId = 1;
UiTimerClock g_clock = nullptr;

uint32_t Now()
{
    return g_clock ? g_clock() : GetTickCount();
}

int CompareUiTimerId(const void* key, void* item)
{
    return static_cast<UiTimerEntry*>(item)->GetOwner()->GetId() == *static_cast<const int32_t*>(key) ? 0 : 1;
}

// The timer window, made on first use. The class comes first so that its
// clean-up, registered earlier, runs after the window's.
HWND EnsureTimerWindow()
{
    const ATOM atom = g_timerWindowClass.Get();
    if (atom == 0)
        return nullptr;
    UiTimerWindow& holder = g_timerWindow.Get();
    if (!holder.window) {
        holder.window.reset(CreateWindowExW(
            0, MAKEINTATOM(atom), nullptr, 0, 0, 0, 0, 0, nullptr, nullptr, GetProgramModule(), nullptr));
    }
    return holder.window.get();
}

// The timer window when it exists; stopping a timer never makes one.
HWND ExistingTimerWindow()
{
    return g_timerWindow.IsConstructed() ? g_timerWindow.Get().window.get() : nullptr;
}

}  // namespace

UiTimer::~UiTimer()
{
    if (id_ != 0) {
        Stop();
        RemoveUiTimerEntry(id_);
    }
}

bool UiTimer::Start(int32_t interval, UiTimerCallback callback, void* data)
{
    UiTimerEntry* entry = nullptr;
    if (id_ == 0) {
        entry = new (std::nothrow) UiTimerEntry(this);
        if (!entry)
            return false;
        if (!g_timerList.Get().Entries().Append(entry)) {
            delete entry;
            return false;
        }
    } else {
        entry = FindUiTimerEntry(id_);
        if (!entry)
            return false;
    }
    return entry->Arm(interval, callback, data);
}

void UiTimer::Stop()
{
    if (id_ == 0)
        return;
    if (UiTimerEntry* entry = FindUiTimerEntry(id_))
        entry->Disarm();
}

bool UiTimerEntry::Arm(int32_t interval, UiTimerCallback callback, void* data)
{
    if (owner_->id_ == 0)
        owner_->id_ = g_nextTimerId++;
    // A record with no positive interval reads stopped and drops every tick, so
    // a native timer for it would only wake the thread for nothing.
    if (interval <= 0) {
        Disarm();
        callback_ = callback;
        data_ = data;
        return false;
    }
    callback_ = callback;
    data_ = data;
    interval_ = interval;
    due_ = Now() + static_cast<uint32_t>(interval);
    // SetTimer without a window would make a thread timer with an id of the
    // system's choosing, which nothing could ever kill.
    const HWND window = EnsureTimerWindow();
    if (window && SetTimer(window, static_cast<UINT_PTR>(owner_->id_), static_cast<UINT>(interval), nullptr) != 0)
        return true;
    interval_ = 0;  // no native timer: the record reads stopped
    return false;
}

void UiTimerEntry::Disarm()
{
    if (interval_ <= 0)
        return;
    interval_ = 0;
    if (const HWND window = ExistingTimerWindow())
        KillTimer(window, static_cast<UINT_PTR>(owner_->id_));
}

void UiTimerEntry::Fire()
{
    if (interval_ <= 0)
        return;
    const uint32_t now = Now();
    // Signed distance, so the wrap of the tick count every 49.7 days neither
    // drops a tick that is due nor lets an early message through.
    const auto early = static_cast<int32_t>(due_ - now);
    if (early > 0 && static_cast<uint32_t>(early) > GetUiTimerTolerance())
        return;
    due_ = now + static_cast<uint32_t>(interval_);
    // The callback may stop, restart or destroy this timer: nothing of the
    // record is used after it.
    if (callback_)
        callback_(owner_, data_);
}

UiTimerEntry* FindUiTimerEntry(int32_t id)
{
    if (!g_timerList.IsConstructed())
        return nullptr;
    PointerArray& entries = g_timerList.Get().Entries();
    return static_cast<UiTimerEntry*>(entries.At(entries.FindIndex(&id, &CompareUiTimerId)));
}

void RemoveUiTimerEntry(int32_t id)
{
    if (!g_timerList.IsConstructed())
        return;
    PointerArray& entries = g_timerList.Get().Entries();
    auto* entry = static_cast<UiTimerEntry*>(entries.RemoveAt(entries.FindIndex(&id, &CompareUiTimerId)));
    if (entry) {
        entry->Disarm();
        delete entry;
    }
}

uint32_t GetUiTimerTolerance()
{
    static const uint32_t tolerance = [] {
        DWORD adjustment = 0;
        DWORD increment = 0;  // in 100 ns units
        BOOL disabled = FALSE;
        return GetSystemTimeAdjustment(&adjustment, &increment, &disabled) ? 2 * (increment / 10000) : 0;
    }();
    return tolerance;
}

LRESULT CALLBACK UiTimerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TIMER)
        return DefWindowProcW(window, message, wParam, lParam);
    // A callback's failure ends here.
    win32::WindowProcBoundary([&] {
        if (UiTimerEntry* entry = FindUiTimerEntry(static_cast<int32_t>(wParam)))
            entry->Fire();
    });
    return 0;
}

void SetUiTimerClock(UiTimerClock clock)
{
    g_clock = clock;
}

}  // namespace tesk
