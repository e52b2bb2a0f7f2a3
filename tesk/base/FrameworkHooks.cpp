#include "tesk/base/FrameworkHooks.h"

#include <atomic>

namespace tesk {

namespace {

// The table is read only by Initialize on the UI thread; the pre-translation is
// read by every thread that pumps its queue, so it is published atomically.
const ElementTypeRegistrationFunction* g_elementTypeRegistrations = nullptr;
size_t g_elementTypeRegistrationCount = 0;
std::atomic<PreTranslateMessageFunction> g_preTranslateMessage {nullptr};

}  // namespace

void InstallFrameworkHooks(const FrameworkHooks& hooks)
{
    g_elementTypeRegistrations = hooks.elementTypeRegistrations;
    g_elementTypeRegistrationCount = hooks.elementTypeRegistrations ? hooks.elementTypeRegistrationCount : 0;
    g_preTranslateMessage.store(hooks.preTranslateMessage);
}

FrameworkHooks GetFrameworkHooks()
{
    FrameworkHooks hooks;
    hooks.elementTypeRegistrations = g_elementTypeRegistrations;
    hooks.elementTypeRegistrationCount = g_elementTypeRegistrationCount;
    hooks.preTranslateMessage = g_preTranslateMessage.load();
    return hooks;
}

bool PreTranslateWindowMessage(HWND activeWindow, MSG* message)
{
    PreTranslateMessageFunction preTranslate = g_preTranslateMessage.load();
    return preTranslate && preTranslate(activeWindow, message);
}

}  // namespace tesk
