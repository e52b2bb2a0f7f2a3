// Element: the accessibility proxy made on first demand and handed to
// WM_GETOBJECT.
#include "tesk/core/accessibility/AccessibilityProxy.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/runtime/ComPointer.h"

#include <oleacc.h>

#include <utility>

namespace tesk {

void Element::CreateAccessibilityProxy(AccessibilityProxy** out)
{
    if (out)
        *out = new (std::nothrow) AccessibilityProxy();
}

void Element::DetachAccessibilityProxy()
{
    // A client may still hold the proxy: cut it off before this element goes.
    if (AccessibilityProxy* proxy = std::exchange(accessibilityProxy_, nullptr)) {
        proxy->SetElement(nullptr);
        proxy->Release();
    }
}

AccessibilityProxy* Element::GetAccessibilityProxy()
{
    if (!IsAccessible())
        return nullptr;
    if (!accessibilityProxy_) {
        AccessibilityProxy* proxy = nullptr;
        CreateAccessibilityProxy(&proxy);
        if (!proxy)
            return nullptr;
        proxy->SetElement(this);
        proxy->AddRef();
        accessibilityProxy_ = proxy;
    }
    accessibilityProxy_->AddRef();
    return accessibilityProxy_;
}

LRESULT Element::HandleGetObject(WPARAM wParam)
{
    ComPointer<IAccessible> proxy;
    *proxy.Put() = GetAccessibilityProxy();
    if (!proxy)
        return 0;
    return LresultFromObject(IID_IAccessible, wParam, proxy.Get());
}

}  // namespace tesk
