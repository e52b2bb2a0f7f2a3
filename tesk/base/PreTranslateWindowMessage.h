#pragma once

#include <windows.h>

// Offers a queued message to the framework's keyboard pre-translation for the
// calling thread's active window. True when the framework consumed it; the
// caller then neither translates nor dispatches it.
bool PreTranslateWindowMessage(HWND activeWindow, MSG* message);
