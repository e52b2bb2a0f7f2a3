// Element: its side of the accessibility proxy, reached through the hooks that
// the accessibility folder installs.
#include "tesk/core/elements/AccessibilityHooks.h"
#include "tesk/core/elements/Element.h"

#include <utility>

namespace tesk {

void Element::CreateAccessibilityProxy(AccessibilityProxy** out)
{
    if (!out)
        return;
    auto createProxy = GetAccessibilityHooks().createProxy;
    *out = createProxy ? createProxy() : nullptr;
}

void Element::DetachAccessibilityProxy()
{
    // A client may still hold the proxy: cut it off before this element goes.
    // Only the installed hooks make proxies, so they are there to do it.
    if (AccessibilityProxy* proxy = std::exchange(accessibilityProxy_, nullptr)) {
        if (auto detachProxy = GetAccessibilityHooks().detachProxy)
            detachProxy(proxy);
    }
}

LRESULT Element::HandleGetObject(WPARAM wParam)
{
    auto handleGetObject = GetAccessibilityHooks().handleGetObject;
    return handleGetObject ? handleGetObject(*this, wParam) : 0;
}

}  // namespace tesk
