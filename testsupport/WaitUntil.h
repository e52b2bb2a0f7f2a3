#pragma once

// Waits with a deadline for what no event announces: a file another process
// writes, a window it makes, a message or a timer of this thread. A test that
// can wait for a handle waits for the handle instead.

#include <windows.h>

#include <functional>

namespace testsupport {

// Asks the condition until it holds or the time is up; true when it held. It
// is asked at once and once more when the time is up, so a zero timeout asks
// exactly once.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs);

// The same, dispatching this thread's messages before each ask, for what the
// thread's own windows, timers and hooks bring about. Between asks it wakes as
// soon as a message arrives.
bool WaitUntilPumpingMessages(const std::function<bool()>& condition, DWORD timeoutMs);

// Dispatches every message waiting for this thread, translated so that keys
// arrive as characters too; returns without waiting when there is none.
void PumpMessages();

}  // namespace testsupport
