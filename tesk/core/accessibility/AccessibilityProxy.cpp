#include "tesk/core/accessibility/AccessibilityProxy.h"

#include "tesk/base/WideString.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/runtime/TeskGlobalObject.h"
#include "tesk/core/windows/WindowBase.h"
#include "win32/ComBoundary.h"

#include <cstddef>
#include <new>

namespace tesk {

namespace {

struct SelfVariant {
    SelfVariant() noexcept
    {
        VariantInit(&value);
        value.vt = VT_I4;
        value.lVal = CHILDID_SELF;
    }
    VARIANT value;
};

TeskGlobalObject<SelfVariant> g_accessibleSelfVariant;

void SetChildIdVariant(VARIANT* out, int32_t childId)
{
    out->vt = VT_I4;
    out->lVal = childId;
}

// S_FALSE and no string for empty text.
HRESULT TextToBstr(const WideString& text, BSTR* out)
{
    if (text.IsEmpty())
        return S_FALSE;
    *out = SysAllocStringLen(text.CStr(), static_cast<UINT>(text.GetLength()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

void AppendAccessibleChildren(Element& element, PointerArray& children, bool& grew)
{
    for (int32_t i = 0; grew && i < element.GetChildCount(); ++i) {
        Element* child = element.GetChild(i);
        if (!child || !child->HasFlag(kFlagEffectivelyVisible))
            continue;
        if (child->IsAccessible())
            grew = children.Append(child);
        else
            AppendAccessibleChildren(*child, children, grew);
    }
}

Element* AccessibleChildAt(const PointerArray& children, int32_t index)
{
    return static_cast<Element*>(children.At(index));
}

// The first accessible element from start up to stop (both included); null
// when the walk reaches the root without meeting stop.
bool FindAccessibleOnPath(Element* start, Element* stop, Element*& firstAccessible)
{
    firstAccessible = nullptr;
    for (Element* element = start; element; element = element->GetParent()) {
        if (!firstAccessible && element->IsAccessible())
            firstAccessible = element;
        if (element == stop)
            return true;
    }
    return false;
}

}  // namespace

const VARIANT& AccessibleSelfVariant()
{
    return g_accessibleSelfVariant.Get().value;
}

bool CollectAccessibleChildren(Element& element, PointerArray& children)
{
    bool grew = true;
    AppendAccessibleChildren(element, children, grew);
    return grew;
}

AccessibilityProxy::~AccessibilityProxy()
{
#if !defined(_WIN64)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(offsetof(AccessibilityProxy, referenceCount_) == 12, "after the three interfaces");
    static_assert(offsetof(AccessibilityProxy, element_) == 16, "32-bit layout");
    static_assert(sizeof(AccessibilityProxy) == 24, "32-bit layout");
#pragma GCC diagnostic pop
#endif
}

HRESULT AccessibilityProxy::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, IID_IOleWindow))
        *out = static_cast<IOleWindow*>(this);
    else if (IsEqualIID(iid, IID_IAccessible) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_IUnknown))
        *out = static_cast<IAccessible*>(this);
    else if (IsEqualIID(iid, IID_IEnumVARIANT))
        *out = static_cast<IEnumVARIANT*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG AccessibilityProxy::AddRef()
{
    return static_cast<ULONG>(++referenceCount_);
}

ULONG AccessibilityProxy::Release()
{
    const int32_t count = --referenceCount_;
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

HRESULT AccessibilityProxy::GetTypeInfoCount(UINT*)
{
    return E_NOTIMPL;
}

HRESULT AccessibilityProxy::GetTypeInfo(UINT, LCID, ITypeInfo**)
{
    return E_NOTIMPL;
}

HRESULT AccessibilityProxy::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT AccessibilityProxy::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

HRESULT AccessibilityProxy::ResolveChild(const VARIANT& child, ComPointer<IAccessible>& descendant)
{
    descendant.Assign(nullptr);
    if (!element_)
        return E_UNEXPECTED;
    if (child.vt != VT_I4)
        return E_INVALIDARG;
    if (child.lVal == CHILDID_SELF)
        return S_OK;
    Element* found = element_->FindByChildId(child.lVal);
    AccessibilityProxy* proxy = found ? found->GetAccessibilityProxy() : nullptr;
    if (!proxy)
        return S_FALSE;
    *descendant.Put() = static_cast<IAccessible*>(proxy);
    return S_OK;
}

AccessibilityProxy* AccessibilityProxy::GetParentProxy()
{
    if (!element_)
        return nullptr;
    for (Element* ancestor = element_->GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (ancestor->IsAccessible())
            return ancestor->GetAccessibilityProxy();
    }
    return nullptr;
}

HRESULT AccessibilityProxy::get_accParent(IDispatch** parent)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!parent)
            return E_POINTER;
        *parent = nullptr;
        if (!element_)
            return E_UNEXPECTED;
        if (AccessibilityProxy* proxy = GetParentProxy()) {
            *parent = static_cast<IAccessible*>(proxy);
            return S_OK;
        }
        WindowBase* root = element_->GetRoot()->AsWindowBase();
        if (root && root->GetWindow())
            return AccessibleObjectFromWindow(
                root->GetWindow(), static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch, reinterpret_cast<void**>(parent));
        return S_FALSE;
    });
}

HRESULT AccessibilityProxy::get_accChildCount(long* count)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!count)
            return E_POINTER;
        *count = 0;
        if (!element_)
            return E_UNEXPECTED;
        PointerArray children;
        if (!CollectAccessibleChildren(*element_, children))
            return E_OUTOFMEMORY;
        *count = children.GetCount();
        return S_OK;
    });
}

HRESULT AccessibilityProxy::get_accChild(VARIANT child, IDispatch** out)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        ComPointer<IAccessible> descendant;
        const HRESULT resolved = ResolveChild(child, descendant);
        if (resolved != S_OK)
            return resolved;
        IAccessible* result = descendant ? descendant.Get() : static_cast<IAccessible*>(this);
        result->AddRef();
        *out = result;
        return S_OK;
    });
}

HRESULT AccessibilityProxy::get_accName(VARIANT child, BSTR* name)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!name)
            return E_POINTER;
        *name = nullptr;
        ComPointer<IAccessible> descendant;
        const HRESULT resolved = ResolveChild(child, descendant);
        if (resolved != S_OK)
            return resolved;
        if (descendant)
            return descendant->get_accName(AccessibleSelfVariant(), name);
        WideString text;
        element_->GetAccessibleName(text);
        return TextToBstr(text, name);
    });
}

HRESULT AccessibilityProxy::get_accValue(VARIANT child, BSTR* value)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!value)
            return E_POINTER;
        *value = nullptr;
        ComPointer<IAccessible> descendant;
        const HRESULT resolved = ResolveChild(child, descendant);
        if (resolved != S_OK)
            return resolved;
        if (descendant)
            return descendant->get_accValue(AccessibleSelfVariant(), value);
        WideString text;
        element_->GetAccessibleValue(text);
        return TextToBstr(text, value);
    });
}

HRESULT AccessibilityProxy::get_accDescription(VARIANT, BSTR*)
{
    return E_NOTIMPL;
}

HRESULT AccessibilityProxy::get_accRole(VARIANT child, VARIANT* role)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!role)
            return E_POINTER;
        SetChildIdVariant(role, ROLE_SYSTEM_CLIENT);
        ComPointer<IAccessible> descendant;
        const HRESULT resolved = ResolveChild(child, descendant);
        if (resolved != S_OK)
            return resolved;
        if (descendant)
            return descendant->get_accRole(AccessibleSelfVariant(), role);
        role->lVal = element_->GetAccessibleRole();
        return S_OK;
    });
}

HRESULT AccessibilityProxy::get_accState(VARIANT child, VARIANT* state)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!state)
            return E_POINTER;
        SetChildIdVariant(state, 0);
        ComPointer<IAccessible> descendant;
        const HRESULT resolved = ResolveChild(child, descendant);
        if (resolved != S_OK)
            return resolved;
        if (descendant)
            return descendant->get_accState(AccessibleSelfVariant(), state);
        state->lVal = static_cast<LONG>(element_->GetAccessibleState());
        return S_OK;
    });
}

HRESULT AccessibilityProxy::get_accHelp(VARIANT, BSTR*)
{
    return E_NOTIMPL;
}

HRESULT AccessibilityProxy::get_accHelpTopic(BSTR*, VARIANT, long*)
{
    return E_NOTIMPL;
}

HRESULT AccessibilityProxy::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!shortcut)
            return E_POINTER;
        *shortcut = nullptr;
        ComPointer<IAccessible> descendant;
        const HRESULT resolved = ResolveChild(child, descendant);
        if (resolved != S_OK)
            return resolved;
        if (descendant)
            return descendant->get_accKeyboardShortcut(AccessibleSelfVariant(), shortcut);
        const wchar_t key = element_->GetAccessKey();
        if (key == 0)
            return S_FALSE;
        const wchar_t text[] = {L'A', L'l', L't', L'+', key, 0};
        *shortcut = SysAllocString(text);
        return *shortcut ? S_OK : E_OUTOFMEMORY;
    });
}

HRESULT AccessibilityProxy::get_accFocus(VARIANT* focus)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!focus)
            return E_POINTER;
        VariantInit(focus);
        if (!element_)
            return E_UNEXPECTED;
        Element* focusElement = GetFocusElement();
        if (!focusElement)
            return S_FALSE;
        if (focusElement == element_) {
            SetChildIdVariant(focus, CHILDID_SELF);
            return S_OK;
        }
        Element* accessible = nullptr;
        if (!FindAccessibleOnPath(focusElement, element_, accessible))
            return S_FALSE;
        if (accessible)
            SetChildIdVariant(focus, accessible->GetChildId());
        return S_OK;
    });
}

HRESULT AccessibilityProxy::get_accSelection(VARIANT*)
{
    return E_NOTIMPL;
}

HRESULT AccessibilityProxy::get_accDefaultAction(VARIANT, BSTR*)
{
    return E_NOTIMPL;
}

HRESULT AccessibilityProxy::accSelect(long flags, VARIANT child)
{
    return win32::ComBoundary([&]() -> HRESULT {
        ComPointer<IAccessible> descendant;
        const HRESULT resolved = ResolveChild(child, descendant);
        if (resolved != S_OK)
            return resolved;
        if (descendant)
            return descendant->accSelect(flags, AccessibleSelfVariant());
        if (flags != SELFLAG_TAKEFOCUS || !element_->IsShownAndEnabled())
            return E_INVALIDARG;
        element_->SetFocus();
        return S_OK;
    });
}

HRESULT AccessibilityProxy::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!left || !top || !width || !height)
            return E_POINTER;
        *left = *top = *width = *height = 0;
        ComPointer<IAccessible> descendant;
        const HRESULT resolved = ResolveChild(child, descendant);
        if (resolved != S_OK)
            return resolved;
        if (descendant)
            return descendant->accLocation(left, top, width, height, AccessibleSelfVariant());
        Rect rect;
        element_->GetScreenContentRect(rect);
        *left = rect.left;
        *top = rect.top;
        *width = rect.Width();
        *height = rect.Height();
        return S_OK;
    });
}

HRESULT AccessibilityProxy::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    return win32::ComBoundary([&]() -> HRESULT { return NavigateElements(direction, start, end); });
}

HRESULT AccessibilityProxy::NavigateElements(long direction, const VARIANT& start, VARIANT* end)
{
    if (!end)
        return E_POINTER;
    VariantInit(end);
    ComPointer<IAccessible> descendant;
    const HRESULT resolved = ResolveChild(start, descendant);
    if (resolved != S_OK)
        return resolved;
    if (descendant)
        return descendant->accNavigate(direction, AccessibleSelfVariant(), end);
    if (direction < NAVDIR_NEXT || direction > NAVDIR_LASTCHILD)
        return E_NOTIMPL;
    PointerArray children;
    int32_t index = 0;
    if (direction == NAVDIR_NEXT || direction == NAVDIR_PREVIOUS) {
        ComPointer<IAccessible> parent;
        AccessibilityProxy* parentProxy = GetParentProxy();
        *parent.Put() = parentProxy;
        if (!parentProxy || !parentProxy->element_)
            return S_FALSE;
        if (!CollectAccessibleChildren(*parentProxy->element_, children))
            return E_OUTOFMEMORY;
        index = children.IndexOf(element_) + (direction == NAVDIR_NEXT ? 1 : -1);
    } else {
        if (!CollectAccessibleChildren(*element_, children))
            return E_OUTOFMEMORY;
        index = direction == NAVDIR_FIRSTCHILD ? 0 : children.GetCount() - 1;
    }
    if (index < 0 || index >= children.GetCount())
        return S_FALSE;
    SetChildIdVariant(end, AccessibleChildAt(children, index)->GetChildId());
    return S_OK;
}

HRESULT AccessibilityProxy::accHitTest(long x, long y, VARIANT* hit)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!hit)
            return E_POINTER;
        VariantInit(hit);
        if (!element_)
            return E_UNEXPECTED;
        WindowBase* window = element_->AsWindowBase();
        if (!window)
            return S_FALSE;
        // The window's bounds are in its parent's client coordinates when it
        // is a child window and in screen coordinates otherwise.
        POINT point {x, y};
        HWND hwnd = window->GetWindow();
        if (hwnd && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD))
            ScreenToClient(::GetParent(hwnd), &point);
        Element* hitElement = window->HitTest(Point(point.x, point.y));
        if (!hitElement)
            return S_FALSE;
        if (hitElement == element_) {
            SetChildIdVariant(hit, CHILDID_SELF);
            return S_OK;
        }
        Element* accessible = nullptr;
        if (!FindAccessibleOnPath(hitElement, element_, accessible) || !accessible)
            return S_FALSE;
        SetChildIdVariant(hit, accessible->GetChildId());
        return S_OK;
    });
}

HRESULT AccessibilityProxy::accDoDefaultAction(VARIANT)
{
    return E_NOTIMPL;
}

HRESULT AccessibilityProxy::put_accName(VARIANT, BSTR)
{
    return E_NOTIMPL;
}

HRESULT AccessibilityProxy::put_accValue(VARIANT, BSTR)
{
    return E_NOTIMPL;
}

HRESULT AccessibilityProxy::GetWindow(HWND* window)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!window)
            return E_POINTER;
        *window = nullptr;
        if (!element_)
            return E_UNEXPECTED;
        WindowBase* root = element_->GetRoot()->AsWindowBase();
        *window = root ? root->GetWindow() : nullptr;
        return *window ? S_OK : S_FALSE;
    });
}

HRESULT AccessibilityProxy::ContextSensitiveHelp(BOOL)
{
    return E_NOTIMPL;
}

HRESULT AccessibilityProxy::Next(ULONG count, VARIANT* items, ULONG* fetched)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (count > 0 && !items)
            return E_POINTER;
        for (ULONG i = 0; i < count; ++i)
            VariantInit(&items[i]);
        if (fetched)
            *fetched = 0;
        if (count == 0)
            return E_INVALIDARG;
        if (!element_)
            return E_UNEXPECTED;
        PointerArray children;
        if (!CollectAccessibleChildren(*element_, children))
            return E_OUTOFMEMORY;
        ULONG written = 0;
        for (uint32_t index = enumerationPosition_;
             written < count && index < static_cast<uint32_t>(children.GetCount()); ++index)
            SetChildIdVariant(
                &items[written++], AccessibleChildAt(children, static_cast<int32_t>(index))->GetChildId());
        enumerationPosition_ += written;
        if (fetched)
            *fetched = written;
        return written == count ? S_OK : S_FALSE;
    });
}

HRESULT AccessibilityProxy::Skip(ULONG count)
{
    return win32::ComBoundary([&]() -> HRESULT {
        if (!element_)
            return E_UNEXPECTED;
        PointerArray children;
        if (!CollectAccessibleChildren(*element_, children))
            return E_OUTOFMEMORY;
        const uint64_t total = static_cast<uint64_t>(children.GetCount());
        const uint64_t position = static_cast<uint64_t>(enumerationPosition_) + count;
        if (position >= total) {
            enumerationPosition_ = static_cast<uint32_t>(total);
            return S_FALSE;
        }
        enumerationPosition_ = static_cast<uint32_t>(position);
        return S_OK;
    });
}

HRESULT AccessibilityProxy::Reset()
{
    enumerationPosition_ = 0;
    return element_ ? S_OK : E_UNEXPECTED;
}

HRESULT AccessibilityProxy::Clone(IEnumVARIANT** out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

}  // namespace tesk
