#pragma once

// Waits that keep the calling thread's message queue moving.

#include <windows.h>

// Dispatches every waiting message of the calling thread, offering each to the
// framework's keyboard pre-translation first. On WM_QUIT it posts the quit
// again (so the thread's own loop still ends) and returns false at once.
bool PumpPendingMessages();

// E_INVALIDARG for INFINITE; S_FALSE when a quit message ended the sleep.
HRESULT SleepPumpingMessages(DWORD ms);

// A manual-reset waitable timer due after ms; null (and hr set) on failure.
HANDLE CreateRelativeTimer(HRESULT& hr, DWORD ms);
