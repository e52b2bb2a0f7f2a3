// Element: its side of the accessibility proxy, reached through the hooks that
// the accessibility folder installs.
#include "tesk/core/elements/AccessibilityHooks.h"
#include "tesk/core/elements/Element.h"

#include <cassert>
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
    // Only the installed hooks make proxies, so they are there to do it;
    // hooks taken away while a proxy exists are a programming error, and the
    // proxy would keep a pointer to a deleted element.
    if (AccessibilityProxy* proxy = std::exchange(accessibilityProxy_, nullptr)) {
        auto detachProxy = GetAccessibilityHooks().detachProxy;
        assert(detachProxy && "an element holds an accessibility proxy, but no accessibility hooks are installed");
        if (detachProxy)
            detachProxy(proxy);
    }
}

LRESULT Element::HandleGetObject(WPARAM wParam)
{
    auto handleGetObject = GetAccessibilityHooks().handleGetObject;
    return handleGetObject ? handleGetObject(*this, wParam) : 0;
}

}  // namespace tesk
