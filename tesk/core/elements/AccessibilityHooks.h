#pragma once

// What the element model asks of the accessibility proxies, which live above
// it: a plain proxy (Element's CreateAccessibilityProxy), cutting an element's
// proxy off as the element goes, and the answer to WM_GETOBJECT. The
// accessibility folder installs these at framework start-up and before it
// makes any proxy. Until then an element's default proxy is none and its
// WM_GETOBJECT answer 0; an element never holds a proxy without them.

#include <windows.h>

namespace tesk {

class AccessibilityProxy;
class Element;

struct AccessibilityHooks {
    // A new plain proxy without references, or null without memory.
    AccessibilityProxy* (*createProxy)() = nullptr;
    // Clears the proxy's element and releases the element's reference.
    void (*detachProxy)(AccessibilityProxy* proxy) = nullptr;
    // The element's proxy marshalled for the caller of WM_GETOBJECT, or 0.
    LRESULT (*handleGetObject)(Element& element, WPARAM wParam) = nullptr;
};

// Replaces the installed hooks. UI thread only; never while an element holds
// a proxy that the installed detachProxy would no longer release (a debug
// build asserts when the element lets it go without one).
void InstallAccessibilityHooks(const AccessibilityHooks& hooks);
const AccessibilityHooks& GetAccessibilityHooks();

}  // namespace tesk
