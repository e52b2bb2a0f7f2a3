#pragma once

// Drives a control's UiTimer by hand: a fake clock that moves only when the
// test says so, so the native timer's own WM_TIMER messages are always early
// and dropped, and each tick is one direct call with the clock at the due time.

#include "tesk/core/runtime/UiTimer.h"

#include <cstdint>

namespace tesk_test {

class TimerTicks {
public:
    TimerTicks();
    ~TimerTicks();
    TimerTicks(const TimerTicks&) = delete;
    TimerTicks& operator=(const TimerTicks&) = delete;

    // The running interval in milliseconds; 0 when the timer is stopped or has no record.
    static int32_t Interval(const tesk::UiTimer& timer);
    // Moves the clock to the timer's due time and delivers one tick; false
    // when the timer is not running. The milliseconds the clock moved are
    // added to elapsed.
    bool Tick(const tesk::UiTimer& timer, uint32_t* elapsed = nullptr);
    uint32_t Now() const;
};

}  // namespace tesk_test
