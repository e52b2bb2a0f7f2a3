/*
 * Replaces the UI timer clock with a process-wide counter that only Tick moves, so a test reaches
 * a timer's due time without waiting; the counter carries on from one test to the next.
 */
#include "tesk/controls/tests/TimerTicks.h"

namespace tesk_test {

namespace {

uint32_t g_now = 1000000;

DWORD WINAPI FakeClock()
{
    return g_now;
}

}  // namespace

TimerTicks::TimerTicks()
{
    tesk::SetUiTimerClock(&FakeClock);
}

TimerTicks::~TimerTicks()
{
    tesk::SetUiTimerClock(nullptr);
}

int32_t TimerTicks::Interval(const tesk::UiTimer& timer)
{
    const tesk::UiTimerEntry* entry = timer.GetId() ? tesk::FindUiTimerEntry(timer.GetId()) : nullptr;
    return entry ? entry->GetInterval() : 0;
}

bool TimerTicks::Tick(const tesk::UiTimer& timer, uint32_t* elapsed)
{
    tesk::UiTimerEntry* entry = timer.GetId() ? tesk::FindUiTimerEntry(timer.GetId()) : nullptr;
    if (!entry || entry->GetInterval() <= 0)
        return false;
    // Unsigned subtraction keeps the step right even when the due time has wrapped past zero.
    const uint32_t step = entry->GetDue() - g_now;
    g_now = entry->GetDue();
    if (elapsed)
        *elapsed += step;
    entry->Fire();
    return true;
}

uint32_t TimerTicks::Now() const
{
    return g_now;
}

}  // namespace tesk_test
