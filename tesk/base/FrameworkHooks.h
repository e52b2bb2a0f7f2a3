#pragma once

// What the UI framework core hands the base library at start-up: its
// element-type registrations and its keyboard pre-translation. The base library
// knows neither the core nor its element types; until the core installs its
// hooks, no element type is registered and no message is pre-translated.

#include <windows.h>

#include <cstddef>

namespace tesk {

// One registration function per element type, run once at framework start-up.
using ElementTypeRegistrationFunction = void (*)();
// Offered each queued message with the calling thread's active window before it
// is translated and dispatched; true when it consumed the message.
using PreTranslateMessageFunction = bool (*)(HWND activeWindow, MSG* message);

struct FrameworkHooks {
    // Run in order by TeskApplication::Initialize; empty entries are skipped.
    // The table must outlive the application.
    const ElementTypeRegistrationFunction* elementTypeRegistrations = nullptr;
    size_t elementTypeRegistrationCount = 0;
    PreTranslateMessageFunction preTranslateMessage = nullptr;
};

// Replaces the installed hooks; an empty record removes them. Installed before
// TeskApplication::Initialize, on the thread that will be the UI thread.
void InstallFrameworkHooks(const FrameworkHooks& hooks);
FrameworkHooks GetFrameworkHooks();

// Offers a queued message to the installed pre-translation. True when it
// consumed the message; the caller then neither translates nor dispatches it.
// False when no pre-translation is installed.
bool PreTranslateWindowMessage(HWND activeWindow, MSG* message);

}  // namespace tesk
