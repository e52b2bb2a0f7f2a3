#pragma once

// Timers of the UI thread. One hidden window owns every native timer; each
// started UiTimer has a record in a process-wide list, found by the timer's id
// when its WM_TIMER arrives. WM_TIMER messages that come earlier than the due
// time allows are dropped, so a burst after a long block gives one tick.
// UI thread only.

#include <windows.h>

#include <cstdint>

namespace tesk {

class UiTimer;

using UiTimerCallback = void (*)(UiTimer* owner, void* data);

// The handle an owner embeds: the timer's id, 0 before the first Start. It
// must not move while its timer runs, since the record points back to it.
class UiTimer {
public:
    UiTimer() noexcept = default;
    // Stops the timer and deletes its record.
    ~UiTimer();
    UiTimer(const UiTimer&) = delete;
    UiTimer& operator=(const UiTimer&) = delete;

    // Starts or restarts the timer; interval in milliseconds. False when no
    // record can be made, when the record has gone (after the framework's
    // exit clean-up) or when the native timer cannot be set.
    bool Start(int32_t interval, UiTimerCallback callback, void* data);
    // The record and the id stay, so the timer can be started again.
    void Stop();
    int32_t GetId() const { return id_; }

private:
    friend class UiTimerEntry;

    int32_t id_ = 0;
};

static_assert(sizeof(UiTimer) == 4, "one 32-bit id");

class UiTimerEntry {
public:
    explicit UiTimerEntry(UiTimer* owner) noexcept : owner_(owner) {}
    UiTimerEntry(const UiTimerEntry&) = delete;
    UiTimerEntry& operator=(const UiTimerEntry&) = delete;

    // Gives the owner an id when it has none, sets the due time and the
    // native timer.
    bool Arm(int32_t interval, UiTimerCallback callback, void* data);
    void Disarm();
    // One WM_TIMER: a tick unless the message is early or the timer stopped.
    void Fire();

    UiTimer* GetOwner() const { return owner_; }
    int32_t GetInterval() const { return interval_; }
    uint32_t GetDue() const { return due_; }

private:
    UiTimer* owner_;
    UiTimerCallback callback_ = nullptr;
    void* data_ = nullptr;
    int32_t interval_ = 0;
    uint32_t due_ = 0;
};

#if !defined(_WIN64)
static_assert(sizeof(UiTimerEntry) == 20, "owner, callback, data, interval, due");
#endif

// The record of a timer id, null when there is none (also after clean-up).
UiTimerEntry* FindUiTimerEntry(int32_t id);
// Takes the record out of the list, disarms and deletes it.
void RemoveUiTimerEntry(int32_t id);
// How early a WM_TIMER may come and still count as a tick: twice the system
// clock increment, in milliseconds.
uint32_t GetUiTimerTolerance();
LRESULT CALLBACK UiTimerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The millisecond clock of due times; null puts GetTickCount back. Lets tests
// put the clock anywhere, the wrap of the 32-bit count included.
using UiTimerClock = DWORD(WINAPI*)();
void SetUiTimerClock(UiTimerClock clock);

}  // namespace tesk
