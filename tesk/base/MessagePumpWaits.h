#pragma once

// Waits that keep the calling thread's message queue moving.

#include "win32/UniqueHandle.h"

#include <windows.h>

namespace tesk {

// Dispatches every waiting message of the calling thread, offering each to the
// installed keyboard pre-translation (tesk/base/FrameworkHooks.h) first. On WM_QUIT it posts the quit
// again (so the thread's own loop still ends) and returns false at once.
bool PumpPendingMessages();

// E_INVALIDARG for INFINITE; S_FALSE when a quit message ended the sleep.
HRESULT SleepPumpingMessages(DWORD ms);

// A manual-reset waitable timer due after ms; empty (and hr set) on failure.
win32::UniqueKernelHandle CreateRelativeTimer(HRESULT& hr, DWORD ms);

}  // namespace tesk
