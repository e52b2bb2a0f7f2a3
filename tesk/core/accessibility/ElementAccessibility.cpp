// Element: the accessibility proxy made on first demand, and the hooks through
// which the element model reaches it.
#include "tesk/core/accessibility/ElementAccessibility.h"

#include "tesk/core/accessibility/AccessibilityProxy.h"
#include "tesk/core/elements/AccessibilityHooks.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/runtime/ComPointer.h"

#include <oleacc.h>

#include <new>

namespace tesk {

namespace {

AccessibilityProxy* CreatePlainProxy()
{
    return new (std::nothrow) AccessibilityProxy();
}

void DetachProxy(AccessibilityProxy* proxy)
{
    proxy->SetElement(nullptr);
    proxy->Release();
}

LRESULT AnswerGetObject(Element& element, WPARAM wParam)
{
    ComPointer<IAccessible> proxy;
    *proxy.Put() = element.GetAccessibilityProxy();
    if (!proxy)
        return 0;
    return LresultFromObject(IID_IAccessible, wParam, proxy.Get());
}

}  // namespace

void InstallElementAccessibility()
{
    if (GetAccessibilityHooks().createProxy == &CreatePlainProxy)
        return;
    AccessibilityHooks hooks;
    hooks.createProxy = &CreatePlainProxy;
    hooks.detachProxy = &DetachProxy;
    hooks.handleGetObject = &AnswerGetObject;
    InstallAccessibilityHooks(hooks);
}

AccessibilityProxy* Element::GetAccessibilityProxy()
{
    if (!IsAccessible())
        return nullptr;
    if (!accessibilityProxy_) {
        // The element releases the proxy through the hooks when it goes.
        InstallElementAccessibility();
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

}  // namespace tesk
