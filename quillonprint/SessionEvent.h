#pragma once

// The manual-reset event shared by the UI thread and the refresh worker:
// signalled while the session is active (connected, logged on, unlocked).
// The worker reads the global anew before each of its waits; WinMain closes
// the event and clears the global at exit.

#include <windows.h>

HANDLE GetSessionEvent();
void SetSessionEvent(HANDLE event);
