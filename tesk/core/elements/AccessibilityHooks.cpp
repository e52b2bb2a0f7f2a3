/*
 * Keeps one shared set of function pointers, null at first, which installing overwrites whole and
 * readers see by reference.
 */
#include "tesk/core/elements/AccessibilityHooks.h"

namespace tesk {

namespace {

AccessibilityHooks g_accessibilityHooks;

}  // namespace

void InstallAccessibilityHooks(const AccessibilityHooks& hooks)
{
    g_accessibilityHooks = hooks;
}

const AccessibilityHooks& GetAccessibilityHooks()
{
    return g_accessibilityHooks;
}

}  // namespace tesk
