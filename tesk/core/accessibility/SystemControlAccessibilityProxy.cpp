#include "tesk/core/accessibility/SystemControlAccessibilityProxy.h"

#include "tesk/core/elements/Element.h"
#include "win32/ComBoundary.h"

#include <objbase.h>

#include <cstddef>
#include <new>

namespace tesk {

namespace {

void SetI4(VARIANT* out, LONG value)
{
    VariantInit(out);
    out->vt = VT_I4;
    out->lVal = value;
}

}  // namespace

SystemControlAccessibilityProxy::~SystemControlAccessibilityProxy()
{
#if !defined(_WIN64)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(offsetof(SystemControlAccessibilityProxy, controlWindow_) == 24, "32-bit layout");
    static_assert(offsetof(SystemControlAccessibilityProxy, standardObject_) == 28, "32-bit layout");
    static_assert(offsetof(SystemControlAccessibilityProxy, comInitialized_) == 32, "32-bit layout");
#pragma GCC diagnostic pop
#endif
    // The standard object goes before the apartment it lives in.
    standardObject_.Assign(nullptr);
    if (comInitialized_)
        CoUninitialize();
}

HRESULT SystemControlAccessibilityProxy::QueryInterface(REFIID iid, void** out)
{
    if (IsEqualIID(iid, IID_IEnumVARIANT)) {
        if (out)
            *out = nullptr;
        return out ? E_NOINTERFACE : E_POINTER;
    }
    return AccessibilityProxy::QueryInterface(iid, out);
}

bool SystemControlAccessibilityProxy::EnsureStandardObject()
{
    Element* element = GetElement();
    HWND window = element ? element->GetOwnHwnd() : nullptr;
    if (!window) {
        standardObject_.Assign(nullptr);
        controlWindow_ = nullptr;
        return false;
    }
    if (window == controlWindow_)
        return static_cast<bool>(standardObject_);
    controlWindow_ = window;
    standardObject_.Assign(nullptr);
    if (!comInitialized_) {
        const HRESULT initialized = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (initialized != S_OK && initialized != S_FALSE)
            return false;
        comInitialized_ = true;
    }
    ComPointer<IAccessible> created;
    if (FAILED(
            CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(created.Put()))))
        created.Assign(nullptr);
    standardObject_ = created;
    return static_cast<bool>(standardObject_);
}

HRESULT SystemControlAccessibilityProxy::get_accChildCount(long* count)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!count)
            return E_POINTER;
        *count = 0;
        if (!EnsureStandardObject())
            return E_UNEXPECTED;
        return standardObject_->get_accChildCount(count);
    });
}

HRESULT SystemControlAccessibilityProxy::get_accChild(VARIANT child, IDispatch** out)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!EnsureStandardObject())
            return E_UNEXPECTED;
        return standardObject_->get_accChild(child, out);
    });
}

HRESULT SystemControlAccessibilityProxy::get_accName(VARIANT child, BSTR* name)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!name)
            return E_POINTER;
        *name = nullptr;
        if (!EnsureStandardObject())
            return E_UNEXPECTED;
        return standardObject_->get_accName(child, name);
    });
}

HRESULT SystemControlAccessibilityProxy::get_accValue(VARIANT child, BSTR* value)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!value)
            return E_POINTER;
        *value = nullptr;
        if (!EnsureStandardObject())
            return E_UNEXPECTED;
        return standardObject_->get_accValue(child, value);
    });
}

HRESULT SystemControlAccessibilityProxy::get_accDescription(VARIANT child, BSTR* description)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!description)
            return E_POINTER;
        *description = nullptr;
        if (!EnsureStandardObject())
            return E_UNEXPECTED;
        return standardObject_->get_accDescription(child, description);
    });
}

HRESULT SystemControlAccessibilityProxy::get_accRole(VARIANT child, VARIANT* role)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!role)
            return E_POINTER;
        SetI4(role, ROLE_SYSTEM_CLIENT);
        if (!EnsureStandardObject())
            return E_UNEXPECTED;
        return standardObject_->get_accRole(child, role);
    });
}

HRESULT SystemControlAccessibilityProxy::get_accState(VARIANT child, VARIANT* state)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!state)
            return E_POINTER;
        SetI4(state, 0);
        if (!EnsureStandardObject())
            return E_UNEXPECTED;
        return standardObject_->get_accState(child, state);
    });
}

HRESULT SystemControlAccessibilityProxy::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!shortcut)
            return E_POINTER;
        *shortcut = nullptr;
        if (!EnsureStandardObject())
            return E_UNEXPECTED;
        return standardObject_->get_accKeyboardShortcut(child, shortcut);
    });
}

HRESULT SystemControlAccessibilityProxy::get_accFocus(VARIANT* focus)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!focus)
            return E_POINTER;
        VariantInit(focus);
        if (!EnsureStandardObject())
            return E_UNEXPECTED;
        return standardObject_->get_accFocus(focus);
    });
}

HRESULT SystemControlAccessibilityProxy::get_accSelection(VARIANT* selection)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!selection)
            return E_POINTER;
        VariantInit(selection);
        if (!EnsureStandardObject())
            return E_UNEXPECTED;
        return standardObject_->get_accSelection(selection);
    });
}

HRESULT SystemControlAccessibilityProxy::get_accDefaultAction(VARIANT child, BSTR* action)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!action)
            return E_POINTER;
        *action = nullptr;
        if (!EnsureStandardObject())
            return E_UNEXPECTED;
        return standardObject_->get_accDefaultAction(child, action);
    });
}

HRESULT SystemControlAccessibilityProxy::accSelect(long flags, VARIANT child)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!EnsureStandardObject())
            return E_UNEXPECTED;
        return standardObject_->accSelect(flags, child);
    });
}

HRESULT SystemControlAccessibilityProxy::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!left || !top || !width || !height)
            return E_POINTER;
        *left = *top = *width = *height = 0;
        if (!EnsureStandardObject())
            return E_UNEXPECTED;
        return standardObject_->accLocation(left, top, width, height, child);
    });
}

HRESULT SystemControlAccessibilityProxy::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    return win32::ComBoundary([&]() -> HRESULT {
        // Siblings are the framework's; only the control's own children are
        // the standard object's.
        if (direction != NAVDIR_FIRSTCHILD && direction != NAVDIR_LASTCHILD)
            return NavigateElements(direction, start, end);
        if (!end)
            return E_POINTER;
        VariantInit(end);
        if (!EnsureStandardObject())
            return E_UNEXPECTED;
        return standardObject_->accNavigate(direction, start, end);
    });
}

HRESULT SystemControlAccessibilityProxy::accHitTest(long x, long y, VARIANT* hit)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!hit)
            return E_POINTER;
        VariantInit(hit);
        if (!EnsureStandardObject())
            return E_UNEXPECTED;
        return standardObject_->accHitTest(x, y, hit);
    });
}

HRESULT SystemControlAccessibilityProxy::accDoDefaultAction(VARIANT child)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!EnsureStandardObject())
            return E_UNEXPECTED;
        return standardObject_->accDoDefaultAction(child);
    });
}

HRESULT SystemControlAccessibilityProxy::put_accName(VARIANT child, BSTR name)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!EnsureStandardObject())
            return E_UNEXPECTED;
        return standardObject_->put_accName(child, name);
    });
}

HRESULT SystemControlAccessibilityProxy::put_accValue(VARIANT child, BSTR value)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!EnsureStandardObject())
            return E_UNEXPECTED;
        return standardObject_->put_accValue(child, value);
    });
}

HRESULT SystemControlAccessibilityProxy::GetWindow(HWND* window)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!window)
            return E_POINTER;
        *window = nullptr;
        if (!GetElement())
            return E_UNEXPECTED;
        EnsureStandardObject();
        *window = controlWindow_;
        return controlWindow_ ? S_OK : S_FALSE;
    });
}

}  // namespace tesk
