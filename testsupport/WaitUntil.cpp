#include "testsupport/WaitUntil.h"

namespace testsupport {

namespace {

// Short beside any timeout a test gives, long enough not to keep a loaded
// machine busy with asking.
constexpr DWORD kPollSliceMs = 20;

// Asks, then lets `pause` wait for at most the slice, until the deadline.
template <class Pause>
bool Poll(const std::function<bool()>& condition, DWORD timeoutMs, Pause pause)
{
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition())
            return true;
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline)
            return false;
        pause(static_cast<DWORD>(deadline - now < kPollSliceMs ? deadline - now : kPollSliceMs));
    }
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    return Poll(condition, timeoutMs, [](DWORD ms) { ::Sleep(ms); });
}

bool WaitUntilPumpingMessages(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const auto pumpThenAsk = [&condition] {
        PumpMessages();
        return condition();
    };
    // Every waiting message was just taken, so only a new one ends the pause early.
    return Poll(
        pumpThenAsk, timeoutMs, [](DWORD ms) { ::MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT); });
}

void PumpMessages()
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

}  // namespace testsupport
