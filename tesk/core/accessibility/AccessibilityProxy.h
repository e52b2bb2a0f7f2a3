#pragma once

// The Active Accessibility object of one framework element: IAccessible (with
// IDispatch), IOleWindow and IEnumVARIANT on one reference count, answering
// from the element's accessibility operations and from the element tree.
// Descendants are named by their elements' child ids. The element clears the
// back pointer when it dies; a proxy a client still holds then answers
// E_UNEXPECTED without touching the element.

#include "tesk/base/PointerArray.h"
#include "tesk/core/runtime/ComPointer.h"

#include <windows.h>
#include <oleacc.h>
#include <oleidl.h>

#include <cstdint>

namespace tesk {

class Element;

// The process-wide {VT_I4, CHILDID_SELF} that forwarded calls pass to the
// descendant's own proxy; zeroed by the framework's exit clean-up.
const VARIANT& AccessibleSelfVariant();

// The accessible children of an element: in document order, each effectively
// visible element that is accessible (not looked below), passing through
// visible elements that are not, skipping hidden subtrees. False when the
// list cannot grow.
bool CollectAccessibleChildren(Element& element, PointerArray& children);

class AccessibilityProxy : public IAccessible, public IOleWindow, public IEnumVARIANT {
public:
    AccessibilityProxy() noexcept = default;
    AccessibilityProxy(const AccessibilityProxy&) = delete;
    AccessibilityProxy& operator=(const AccessibilityProxy&) = delete;

    // IUnknown, shared by the three interfaces.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: not offered.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
        VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

    // IAccessible.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* helpFile, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

    // IOleWindow.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override;

    // IEnumVARIANT over the accessible children.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override;

    // Follows the IAccessible slots in the object's table.
    virtual ~AccessibilityProxy();

    Element* GetElement() const { return element_; }
    // Set by the element right after creation, cleared by its destructor.
    void SetElement(Element* element) { element_ = element; }

    // E_UNEXPECTED without an element, E_INVALIDARG for a child that is not
    // VT_I4, S_OK with null for CHILDID_SELF, S_OK with the descendant's proxy
    // (a reference of the caller's own), S_FALSE for an id outside the
    // subtree or an element without a proxy.
    HRESULT ResolveChild(const VARIANT& child, ComPointer<IAccessible>& descendant);
    // The proxy of the nearest accessible ancestor (a new reference), or null.
    AccessibilityProxy* GetParentProxy();

protected:
    // The navigation among the framework's elements (siblings and children).
    HRESULT NavigateElements(long direction, const VARIANT& start, VARIANT* end);

private:
    int32_t referenceCount_ = 0;
    Element* element_ = nullptr;  // not owned
    uint32_t enumerationPosition_ = 0;
};

}  // namespace tesk
