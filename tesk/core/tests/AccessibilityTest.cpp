/*
 * Drives the accessibility objects of elements through the COM interfaces that a screen reader
 * would use. The fixture builds a small element tree in a real window for each of its tests;
 * elements are addressed either by child id through the frame's proxy or as self through their own
 * proxy. Output variables are often filled with a marker before a call, so that a call which
 * leaves them untouched is noticed. Several tests delete elements or the window while proxies are
 * still held. COM has to be initialised before the proxies are used, and they are released before
 * CoUninitialize.
 */
#include "tesk/core/accessibility/AccessibilityProxy.h"

#include "tesk/core/FrameworkInstall.h"
#include "tesk/core/accessibility/SystemControlAccessibilityProxy.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/runtime/ComPointer.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/windows/WindowBase.h"
#include "tesk/testsupport/TestFrameWindow.h"
#include "win32/UniqueBstr.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::PumpMessages;
using tesk_test::TestFrameWindow;

// A panel that answers the accessibility operations from its fields.
class AccElement : public VerticalPanel {
public:
    // The minimum height and the horizontal fill give a panel without children an area of its own;
    // the location and hit tests need a rectangle that is not empty.
    AccElement(const wchar_t* name, int32_t role = ROLE_SYSTEM_PUSHBUTTON) : name_(name), role_(role)
    {
        SetProperty(L"MinHeight", L"10");
        SetProperty(L"FillHorizontal", L"true");
    }

    bool IsAccessible() const override { return accessible; }
    void GetAccessibleName(WideString& out) override { out.Assign(name_.c_str()); }
    void GetAccessibleValue(WideString& out) override { out.Assign(value.c_str()); }
    int32_t GetAccessibleRole() override { return role_; }
    wchar_t GetAccessKey() const override { return accessKey; }

    // These fields are public so that a test can set the answers after construction. An empty
    // value and a zero access key stand for having none, which the table test expects to come back
    // as S_FALSE with a null string.
    bool accessible = true;
    std::wstring value;
    wchar_t accessKey = 0;

private:
    std::wstring name_;
    int32_t role_;
};

// A panel that is not accessible: its accessible descendants belong to the
// nearest accessible ancestor.
class PlainPanel : public VerticalPanel {
public:
    // Sized like AccElement, so that a plain panel without children, such as deco_, still has a
    // centre that can be hit. IsAccessible is left to the base class, and the first test relies on
    // that answer being false.
    PlainPanel()
    {
        SetProperty(L"MinHeight", L"10");
        SetProperty(L"FillHorizontal", L"true");
    }
};

// A top-level window that takes part in the accessibility tree as a dialog. Its accessible flag is
// cleared by one test to see WM_GETOBJECT answered with 0.
class AccessibleFrame : public TestFrameWindow {
public:
    using TestFrameWindow::TestFrameWindow;
    bool IsAccessible() const override { return accessible; }
    void GetAccessibleName(WideString& out) override { out.Assign(L"Frame"); }
    int32_t GetAccessibleRole() override { return ROLE_SYSTEM_DIALOG; }
    bool accessible = true;
};

// An element hosting a native control: the system's standard object answers for it.
class HostedControl : public Element {
public:
    bool IsAccessible() const override { return true; }
    HWND GetOwnHwnd() const override { return control; }
    // Replaces the proxy that other elements get with one that forwards to the system's object for
    // the control. A failed allocation leaves a null pointer in out instead of throwing.
    void CreateAccessibilityProxy(AccessibilityProxy** out) override
    {
        *out = new (std::nothrow) SystemControlAccessibilityProxy();
    }
    // Not owned: the test creates and destroys the control itself and puts a new handle, or null,
    // here to change what the proxy finds behind the element.
    HWND control = nullptr;
};

// IAccessible takes its child argument as a VARIANT. The proxies accept VT_I4 only; another type
// is expected to fail with E_INVALIDARG.
VARIANT ChildVariant(int32_t childId)
{
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = childId;
    return child;
}

VARIANT Self()
{
    return ChildVariant(CHILDID_SELF);
}

// GetAccessibilityProxy hands out a counted reference, so it is stored through Put and the
// returned pointer becomes its owner. The result is empty for an element that is not accessible.
ComPointer<IAccessible> ProxyOf(Element& element)
{
    ComPointer<IAccessible> proxy;
    *proxy.Put() = element.GetAccessibilityProxy();
    return proxy;
}

std::wstring TakeBstr(BSTR text)
{
    // Takes ownership, so the string is freed on return, after the copy has been made. A null
    // string reads as "<null>" and thus differs from an empty one in a comparison.
    const win32::UniqueBstr owned(text);
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring(L"<null>");
}

// The frame:
//   root (plain)
//     ok "OK" (key O)
//     group "Group"
//       inner "Inner" (value 42)
//       deco (plain)
//     hidden "Hidden" (not visible)
//       hiddenChild "HiddenChild"
//     plain (plain)
//       nested "Nested"
//     last "Last"
class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Messages still queued on this thread are handled before the new window exists.
        PumpMessages();
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        // Left, top, right, bottom: a window of 100 by 80 at (10, 10). The location test expects
        // exactly these numbers, and the hit test uses (5, 5) as a point outside.
        frame_ = std::make_unique<AccessibleFrame>(Rect(10, 10, 110, 90));
        root_ = new PlainPanel();
        ok_ = new AccElement(L"OK");
        ok_->accessKey = L'O';
        group_ = new AccElement(L"Group", ROLE_SYSTEM_GROUPING);
        inner_ = new AccElement(L"Inner", ROLE_SYSTEM_SPINBUTTON);
        inner_->value = L"42";
        deco_ = new PlainPanel();
        hidden_ = new AccElement(L"Hidden");
        hiddenChild_ = new AccElement(L"HiddenChild");
        plain_ = new PlainPanel();
        nested_ = new AccElement(L"Nested");
        last_ = new AccElement(L"Last");
        ASSERT_EQ(kErrorNone, frame_->AddChild(root_));
        for (Element* child : {static_cast<Element*>(ok_), static_cast<Element*>(group_),
                 static_cast<Element*>(hidden_), static_cast<Element*>(plain_), static_cast<Element*>(last_)})
            ASSERT_EQ(kErrorNone, root_->AddChild(child));
        ASSERT_EQ(kErrorNone, group_->AddChild(inner_));
        ASSERT_EQ(kErrorNone, group_->AddChild(deco_));
        ASSERT_EQ(kErrorNone, hidden_->AddChild(hiddenChild_));
        ASSERT_EQ(kErrorNone, plain_->AddChild(nested_));
        ASSERT_EQ(kErrorNone, hidden_->SetVisible(false));
        ASSERT_TRUE(frame_->Create(WS_POPUP));
        // The pump after the request lets the layout finish; without it the location and hit tests
        // could read rectangles that are not set yet.
        frame_->RequestLayout();
        PumpMessages();
        frameProxy_ = ProxyOf(*frame_);
        ASSERT_TRUE(frameProxy_);
    }

    void TearDown() override
    {
        // The order matters: the focus must not point to an element about to be deleted, the
        // frame's proxy is released, then the window and its tree go, and COM is closed last.
        // Tests that already reset frame_ are fine, because a second reset does nothing.
        SetFocusElement(nullptr);
        frameProxy_.Assign(nullptr);
        frame_.reset();
        PumpMessages();
        CoUninitialize();
    }

    // A result other than S_OK is turned into text, so a failed comparison shows the code in
    // decimal: S_FALSE reads "hr 1".
    std::wstring NameOf(IAccessible* proxy, int32_t childId)
    {
        BSTR name = nullptr;
        const HRESULT result = proxy->get_accName(ChildVariant(childId), &name);
        if (result != S_OK)
            return L"hr " + std::to_wstring(result);
        return TakeBstr(name);
    }

    // The midpoint in screen coordinates, as accHitTest expects them: left 10 and right 110 give x
    // = 60.
    POINT CenterOf(Element* element)
    {
        Rect rect;
        element->GetScreenContentRect(rect);
        return POINT {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    std::unique_ptr<AccessibleFrame> frame_;
    ComPointer<IAccessible> frameProxy_;
    // These pointers do not own anything. Elements in the tree go with the frame; one taken out
    // with RemoveChild belongs to the test, which has to delete it. After frame_.reset() none of
    // them may be followed.
    PlainPanel* root_ = nullptr;
    AccElement* ok_ = nullptr;
    AccElement* group_ = nullptr;
    AccElement* inner_ = nullptr;
    PlainPanel* deco_ = nullptr;
    AccElement* hidden_ = nullptr;
    AccElement* hiddenChild_ = nullptr;
    PlainPanel* plain_ = nullptr;
    AccElement* nested_ = nullptr;
    AccElement* last_ = nullptr;
};

TEST_F(AccessibilityTest, ProxiesExistOnlyForAccessibleElementsAndAreMadeOnce)
{
    EXPECT_EQ(nullptr, root_->GetAccessibilityProxy());
    // 0 is the answer to WM_GETOBJECT that means no object is offered, so a plain element must
    // give it too.
    EXPECT_EQ(0, root_->HandleGetObject(0));
    AccessibilityProxy* first = ok_->GetAccessibilityProxy();
    AccessibilityProxy* second = ok_->GetAccessibilityProxy();
    ASSERT_NE(nullptr, first);
    // The same pointer twice shows that the element keeps the proxy it made for the first call.
    EXPECT_EQ(first, second);
    EXPECT_EQ(ok_, first->GetElement());
    // The element's own reference and the two handed out.
    EXPECT_EQ(2u, first->Release());
    // The count runs from 3 to 2 to 1 over the two releases. The one left is the element's own, so
    // the test must not release again.
    EXPECT_EQ(1u, second->Release());
}

TEST_F(AccessibilityTest, ChildrenSkipHiddenSubtreesAndPassThroughPlainPanels)
{
    // Starts at -1, a value no count can have, so a call that does not write it fails the
    // comparison.
    long count = -1;
    EXPECT_EQ(S_OK, frameProxy_->get_accChildCount(&count));
    // The four are ok, group, nested and last: the plain root and plain panels are looked through,
    // and hidden is left out with everything below it.
    EXPECT_EQ(4, count);
    ComPointer<IAccessible> group = ProxyOf(*group_);
    EXPECT_EQ(S_OK, group->get_accChildCount(&count));
    // Only inner counts. deco is plain and has no accessible descendants to contribute.
    EXPECT_EQ(1, count);
    ComPointer<IAccessible> inner = ProxyOf(*inner_);
    EXPECT_EQ(S_OK, inner->get_accChildCount(&count));
    EXPECT_EQ(0, count);

    // Showing the hidden element brings it back, its own child still below it.
    ASSERT_EQ(kErrorNone, hidden_->SetVisible(true));
    EXPECT_EQ(S_OK, frameProxy_->get_accChildCount(&count));
    // One more, not two: hiddenChild is now reachable, but it counts as a child of hidden and not
    // of the frame.
    EXPECT_EQ(5, count);
}

TEST_F(AccessibilityTest, NamesValuesRolesStatesAndShortcutsByChildId)
{
    // A null value or shortcut in a row means that the element has none: the call is then expected
    // to return S_FALSE and a null string.
    struct Case {
        Element* element;
        const wchar_t* name;
        const wchar_t* value;
        long role;
        const wchar_t* shortcut;
    };
    const Case cases[] = {
        {frame_.get(), L"Frame", nullptr, ROLE_SYSTEM_DIALOG, nullptr},
        {ok_, L"OK", nullptr, ROLE_SYSTEM_PUSHBUTTON, L"Alt+O"},
        {group_, L"Group", nullptr, ROLE_SYSTEM_GROUPING, nullptr},
        {inner_, L"Inner", L"42", ROLE_SYSTEM_SPINBUTTON, nullptr},
        {nested_, L"Nested", nullptr, ROLE_SYSTEM_PUSHBUTTON, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name);
        // Through the frame's proxy (a descendant forwards to its own) and
        // through the element's own proxy as self.
        ComPointer<IAccessible> own = ProxyOf(*c.element);
        // Both routes have to give the same answers. The frame's row also shows that a proxy
        // accepts its own element's id and not just CHILDID_SELF.
        for (auto [proxy, childId] : {std::make_pair(frameProxy_.Get(), c.element->GetChildId()),
                 std::make_pair(own.Get(), static_cast<int32_t>(CHILDID_SELF))}) {
            EXPECT_EQ(c.name, NameOf(proxy, childId));

            // The address 1 is only a marker and is never read through. The call must replace it
            // with a string or with null, even when there is no value.
            BSTR text = reinterpret_cast<BSTR>(1);
            const HRESULT valueResult = proxy->get_accValue(ChildVariant(childId), &text);
            if (c.value) {
                EXPECT_EQ(S_OK, valueResult);
                EXPECT_EQ(c.value, TakeBstr(text));
            } else {
                EXPECT_EQ(S_FALSE, valueResult);
                EXPECT_EQ(nullptr, text);
            }

            VARIANT role;
            EXPECT_EQ(S_OK, proxy->get_accRole(ChildVariant(childId), &role));
            EXPECT_EQ(VT_I4, role.vt);
            EXPECT_EQ(c.role, role.lVal);

            text = reinterpret_cast<BSTR>(1);
            const HRESULT shortcutResult = proxy->get_accKeyboardShortcut(ChildVariant(childId), &text);
            if (c.shortcut) {
                EXPECT_EQ(S_OK, shortcutResult);
                // The text is built from the access key alone: the fixture gave ok the key O, so
                // the proxy answers "Alt+O".
                EXPECT_EQ(c.shortcut, TakeBstr(text));
            } else {
                EXPECT_EQ(S_FALSE, shortcutResult);
                EXPECT_EQ(nullptr, text);
            }
        }
    }
}

TEST_F(AccessibilityTest, StateFollowsTheElement)
{
    const VARIANT okId = ChildVariant(ok_->GetChildId());
    VARIANT state;
    EXPECT_EQ(S_OK, frameProxy_->get_accState(okId, &state));
    EXPECT_EQ(VT_I4, state.vt);
    // No bits at all: the element is shown, enabled, without the focus and not yet a tab stop.
    EXPECT_EQ(0, state.lVal);

    ASSERT_EQ(kErrorNone, ok_->SetIsTabStop(true));
    EXPECT_EQ(S_OK, frameProxy_->get_accState(okId, &state));
    // Being a tab stop is what makes the element count as focusable.
    EXPECT_EQ(static_cast<LONG>(STATE_SYSTEM_FOCUSABLE), state.lVal);

    SetFocusElement(ok_);
    EXPECT_EQ(S_OK, frameProxy_->get_accState(okId, &state));
    EXPECT_EQ(static_cast<LONG>(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED), state.lVal);

    // The focus is cleared before the next state is read, so the last comparison depends on the
    // disabling alone.
    SetFocusElement(nullptr);
    ASSERT_EQ(kErrorNone, group_->SetDisabled(true));
    EXPECT_EQ(S_OK, frameProxy_->get_accState(ChildVariant(inner_->GetChildId()), &state));
    // Only the group was disabled, yet inner reports itself unavailable: the state has to take
    // disabled ancestors into account.
    EXPECT_EQ(static_cast<LONG>(STATE_SYSTEM_UNAVAILABLE), state.lVal);
}

TEST_F(AccessibilityTest, ChildIdsThatDoNotResolve)
{
    ComPointer<IAccessible> group = ProxyOf(*group_);
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = nullptr;
    // A live, accessible element that was never added to the frame. It has a child id of its own,
    // which the frame's proxy must not resolve just because the element exists.
    AccElement stranger(L"Stranger");

    struct Case {
        const char* what;
        IAccessible* proxy;
        VARIANT child;
        HRESULT expected;
    };
    // Two kinds of failure are kept apart: an argument of the wrong type is an error,
    // E_INVALIDARG, while a well-formed id that names nothing below the proxy's element gives
    // S_FALSE. The group's rows show that an id valid for the frame is not valid for each proxy
    // inside it.
    const Case cases[] = {
        {"not VT_I4", frameProxy_.Get(), text, E_INVALIDARG},
        {"outside the subtree (the parent)", group.Get(), ChildVariant(frame_->GetChildId()), S_FALSE},
        {"outside the subtree (a sibling)", group.Get(), ChildVariant(ok_->GetChildId()), S_FALSE},
        {"another tree", frameProxy_.Get(), ChildVariant(stranger.GetChildId()), S_FALSE},
        {"not accessible", frameProxy_.Get(), ChildVariant(root_->GetChildId()), S_FALSE},
        {"never given", frameProxy_.Get(), ChildVariant(0x7FFFFFF0), S_FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BSTR name = reinterpret_cast<BSTR>(1);
        EXPECT_EQ(c.expected, c.proxy->get_accName(c.child, &name));
        EXPECT_EQ(nullptr, name);
        IDispatch* child = reinterpret_cast<IDispatch*>(1);
        EXPECT_EQ(c.expected, c.proxy->get_accChild(c.child, &child));
        EXPECT_EQ(nullptr, child);
        VARIANT role;
        EXPECT_EQ(c.expected, c.proxy->get_accRole(c.child, &role));
        EXPECT_EQ(VT_I4, role.vt);
        // Even a failed call fills in a role, and ROLE_SYSTEM_CLIENT is the fallback.
        EXPECT_EQ(ROLE_SYSTEM_CLIENT, role.lVal);
        long left = 5;
        long top = 5;
        long width = 5;
        long height = 5;
        EXPECT_EQ(c.expected, c.proxy->accLocation(&left, &top, &width, &height, c.child));
        // The four started at 5, a sum of 20, so 0 shows that the outputs were cleared on failure.
        EXPECT_EQ(0, left + top + width + height);
    }
}

TEST_F(AccessibilityTest, ChildAndParentObjects)
{
    ComPointer<IAccessible> ok = ProxyOf(*ok_);
    ComPointer<IAccessible> group = ProxyOf(*group_);
    ComPointer<IAccessible> inner = ProxyOf(*inner_);

    ComPointer<IDispatch> child;
    EXPECT_EQ(S_OK, frameProxy_->get_accChild(Self(), child.Put()));
    // COM identity is compared, not the pointer, because IDispatch and IAccessible pointers to one
    // object need not be equal in general.
    EXPECT_TRUE(IsSameComObject(child.Get(), frameProxy_.Get()));
    // inner is a grandchild in the accessible tree: the frame's proxy resolves ids at any depth,
    // not just those of its direct children.
    EXPECT_EQ(S_OK, frameProxy_->get_accChild(ChildVariant(inner_->GetChildId()), child.Put()));
    EXPECT_TRUE(IsSameComObject(child.Get(), inner.Get()));

    ComPointer<IDispatch> parent;
    EXPECT_EQ(S_OK, inner->get_accParent(parent.Put()));
    EXPECT_TRUE(IsSameComObject(parent.Get(), group.Get()));
    // The plain panels between are passed over.
    EXPECT_EQ(S_OK, ok->get_accParent(parent.Put()));
    EXPECT_TRUE(IsSameComObject(parent.Get(), frameProxy_.Get()));
    // The window's proxy has the system's window object above it.
    EXPECT_EQ(S_OK, frameProxy_->get_accParent(parent.Put()));
    ASSERT_TRUE(parent);
    // (Wine's window object answers few of its calls: only its identity is checked.)
    ComPointer<IAccessible> windowObject;
    EXPECT_EQ(S_OK, parent->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(windowObject.Put())));
    EXPECT_TRUE(windowObject);
    // The object above the window is a different one. Were it the same, a client walking upwards
    // would never leave the frame.
    EXPECT_FALSE(IsSameComObject(parent.Get(), frameProxy_.Get()));

    // Without an accessible ancestor and without a window there is none.
    AccElement lone(L"Lone");
    // This element has neither a parent nor a window, so the walk upwards ends at once with
    // S_FALSE and a null output.
    ComPointer<IAccessible> loneProxy = ProxyOf(lone);
    IDispatch* none = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(S_FALSE, loneProxy->get_accParent(&none));
    EXPECT_EQ(nullptr, none);
}

TEST_F(AccessibilityTest, Navigation)
{
    ComPointer<IAccessible> ok = ProxyOf(*ok_);
    ComPointer<IAccessible> inner = ProxyOf(*inner_);
    ComPointer<IAccessible> last = ProxyOf(*last_);
    // Negative markers for the table, apart from the child ids that successful rows expect.
    const int32_t none = -1;
    const int32_t notImplemented = -2;
    struct Case {
        const char* what;
        IAccessible* proxy;
        int32_t start;
        long direction;
        int32_t expected;  // a child id, none (S_FALSE) or notImplemented
    };
    // The order walked is ok, group, nested, last. Next from group passes over hidden and enters
    // the plain panel to reach nested; previous from last reaches nested in the same way. The ends
    // give S_FALSE instead of wrapping round. Up and right, and a value just past
    // NAVDIR_LASTCHILD, are refused with E_NOTIMPL.
    const Case cases[] = {
        {"next of the first", ok.Get(), CHILDID_SELF, NAVDIR_NEXT, group_->GetChildId()},
        {"next through a plain panel", frameProxy_.Get(), group_->GetChildId(), NAVDIR_NEXT, nested_->GetChildId()},
        {"next of the last", last.Get(), CHILDID_SELF, NAVDIR_NEXT, none},
        {"previous of the first", ok.Get(), CHILDID_SELF, NAVDIR_PREVIOUS, none},
        {"previous, forwarded", frameProxy_.Get(), last_->GetChildId(), NAVDIR_PREVIOUS, nested_->GetChildId()},
        {"next of the only child", inner.Get(), CHILDID_SELF, NAVDIR_NEXT, none},
        {"next of the root", frameProxy_.Get(), CHILDID_SELF, NAVDIR_NEXT, none},
        {"first child", frameProxy_.Get(), CHILDID_SELF, NAVDIR_FIRSTCHILD, ok_->GetChildId()},
        {"last child", frameProxy_.Get(), CHILDID_SELF, NAVDIR_LASTCHILD, last_->GetChildId()},
        {"first child, forwarded", frameProxy_.Get(), group_->GetChildId(), NAVDIR_FIRSTCHILD, inner_->GetChildId()},
        {"no children", inner.Get(), CHILDID_SELF, NAVDIR_LASTCHILD, none},
        {"up", ok.Get(), CHILDID_SELF, NAVDIR_UP, notImplemented},
        {"right", ok.Get(), CHILDID_SELF, NAVDIR_RIGHT, notImplemented},
        {"past the last direction", ok.Get(), CHILDID_SELF, NAVDIR_LASTCHILD + 1, notImplemented},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VARIANT end;
        // Preset to a type the call never returns here, so that VT_EMPTY afterwards proves that
        // the output was cleared.
        end.vt = VT_BSTR;
        const HRESULT result = c.proxy->accNavigate(c.direction, ChildVariant(c.start), &end);
        if (c.expected == notImplemented) {
            EXPECT_EQ(E_NOTIMPL, result);
            EXPECT_EQ(VT_EMPTY, end.vt);
        } else if (c.expected == none) {
            EXPECT_EQ(S_FALSE, result);
            EXPECT_EQ(VT_EMPTY, end.vt);
        } else {
            EXPECT_EQ(S_OK, result);
            EXPECT_EQ(VT_I4, end.vt);
            EXPECT_EQ(c.expected, end.lVal);
        }
    }
}

TEST_F(AccessibilityTest, FocusIsReportedByTheNearestAccessibleElement)
{
    ComPointer<IAccessible> group = ProxyOf(*group_);
    AccElement stranger(L"Stranger");
    struct Case {
        const char* what;
        IAccessible* proxy;
        Element* focus;
        HRESULT result;
        VARTYPE type;
        int32_t childId;
    };
    // An element that is not accessible hands the focus to its nearest accessible ancestor: deco
    // gives group, and root gives the frame. The frame answers CHILDID_SELF when it has the focus
    // itself, but its real id when the focus sits on a plain element below it; the group's proxy
    // does the same for deco. Focus outside the proxy's own subtree is reported as none.
    const Case cases[] = {
        {"no focus", frameProxy_.Get(), nullptr, S_FALSE, VT_EMPTY, 0},
        {"the element itself", frameProxy_.Get(), frame_.get(), S_OK, VT_I4, CHILDID_SELF},
        {"an accessible descendant", frameProxy_.Get(), ok_, S_OK, VT_I4, ok_->GetChildId()},
        {"inside a plain panel", frameProxy_.Get(), nested_, S_OK, VT_I4, nested_->GetChildId()},
        {"a plain element below an accessible one", frameProxy_.Get(), deco_, S_OK, VT_I4, group_->GetChildId()},
        {"a plain element below the element", group.Get(), deco_, S_OK, VT_I4, group_->GetChildId()},
        {"a plain element with only the root above", frameProxy_.Get(), root_, S_OK, VT_I4, frame_->GetChildId()},
        {"outside the subtree", group.Get(), ok_, S_FALSE, VT_EMPTY, 0},
        {"another tree", frameProxy_.Get(), &stranger, S_FALSE, VT_EMPTY, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFocusElement(c.focus);
        VARIANT focus;
        focus.vt = VT_BSTR;
        EXPECT_EQ(c.result, c.proxy->get_accFocus(&focus));
        EXPECT_EQ(c.type, focus.vt);
        // lVal means something only for VT_I4; for an empty variant there is no id to compare.
        if (c.type == VT_I4) {
            EXPECT_EQ(c.childId, focus.lVal);
        }
    }
    // The last row put the focus on stranger, a local that is destroyed when the test returns, so
    // the focus must be taken off it first.
    SetFocusElement(nullptr);
}

TEST_F(AccessibilityTest, SelectTakesTheFocusOfShownEnabledElementsOnly)
{
    ComPointer<IAccessible> ok = ProxyOf(*ok_);
    // SELFLAG_TAKEFOCUS has to stand alone: another flag is refused, and so is a combination that
    // contains it. The focus is then checked to show that the refused calls had no partial effect.
    EXPECT_EQ(E_INVALIDARG, ok->accSelect(SELFLAG_TAKESELECTION, Self()));
    EXPECT_EQ(E_INVALIDARG, ok->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, Self()));
    EXPECT_NE(ok_, GetFocusElement());

    EXPECT_EQ(S_OK, frameProxy_->accSelect(SELFLAG_TAKEFOCUS, ChildVariant(ok_->GetChildId())));
    EXPECT_EQ(ok_, GetFocusElement());

    ASSERT_EQ(kErrorNone, last_->SetDisabled(true));
    EXPECT_EQ(E_INVALIDARG, frameProxy_->accSelect(SELFLAG_TAKEFOCUS, ChildVariant(last_->GetChildId())));
    // hidden is enabled but not shown, and last above is shown but disabled; either condition is
    // enough to refuse the focus.
    EXPECT_EQ(E_INVALIDARG, frameProxy_->accSelect(SELFLAG_TAKEFOCUS, ChildVariant(hidden_->GetChildId())));
    // The focus is still where the successful call put it, so the refused calls did not clear it
    // either.
    EXPECT_EQ(ok_, GetFocusElement());
}

TEST_F(AccessibilityTest, LocationIsTheScreenContentRectangle)
{
    long left = 0;
    long top = 0;
    long width = 0;
    long height = 0;
    EXPECT_EQ(S_OK, frameProxy_->accLocation(&left, &top, &width, &height, Self()));
    EXPECT_EQ(10, left);
    EXPECT_EQ(10, top);
    // From the fixture's rectangle: 110 - 10 = 100 wide and 90 - 10 = 80 high. The popup style
    // adds no border, so the content fills the window.
    EXPECT_EQ(100, width);
    EXPECT_EQ(80, height);

    for (Element* element :
        {static_cast<Element*>(ok_), static_cast<Element*>(inner_), static_cast<Element*>(nested_)}) {
        Rect expected;
        element->GetScreenContentRect(expected);
        EXPECT_EQ(S_OK, frameProxy_->accLocation(&left, &top, &width, &height, ChildVariant(element->GetChildId())));
        EXPECT_EQ(expected.left, left);
        EXPECT_EQ(expected.top, top);
        EXPECT_EQ(expected.Width(), width);
        EXPECT_EQ(expected.Height(), height);
        // Two empty rectangles would also compare equal, so the size is checked apart from the
        // comparison.
        EXPECT_GT(height, 0);
        EXPECT_GT(width, 0);
    }
    // The rows lie one below the other inside the window.
    Rect okRect;
    Rect nestedRect;
    ok_->GetScreenContentRect(okRect);
    nested_->GetScreenContentRect(nestedRect);
    EXPECT_EQ(10, okRect.top);
    // On whole numbers, less than top + 1 means at most top: the rows may touch but must not
    // overlap.
    EXPECT_LT(okRect.bottom, nestedRect.top + 1);
}

TEST_F(AccessibilityTest, HitTestReportsTheNearestAccessibleElement)
{
    struct Case {
        const char* what;
        POINT point;
        HRESULT result;
        VARTYPE type;
        int32_t childId;
    };
    // The rows for deco and nested differ in what lies on the way up: deco has no accessible
    // element of its own to report, so the group answers for it, while nested is accessible and is
    // reported although its parent is plain.
    const Case cases[] = {
        {"an accessible leaf", CenterOf(ok_), S_OK, VT_I4, ok_->GetChildId()},
        {"a leaf in an accessible group", CenterOf(inner_), S_OK, VT_I4, inner_->GetChildId()},
        {"a plain element in a group", CenterOf(deco_), S_OK, VT_I4, group_->GetChildId()},
        {"inside a plain panel", CenterOf(nested_), S_OK, VT_I4, nested_->GetChildId()},
        {"outside the window", POINT {5, 5}, S_FALSE, VT_EMPTY, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VARIANT hit;
        hit.vt = VT_BSTR;
        EXPECT_EQ(c.result, frameProxy_->accHitTest(c.point.x, c.point.y, &hit));
        EXPECT_EQ(c.type, hit.vt);
        if (c.type == VT_I4) {
            EXPECT_EQ(c.childId, hit.lVal);
        }
    }

    // Only a window's proxy tests points.
    ComPointer<IAccessible> ok = ProxyOf(*ok_);
    // The point lies on ok itself, so the S_FALSE below comes from the kind of proxy asked and not
    // from a miss.
    const POINT center = CenterOf(ok_);
    VARIANT hit;
    hit.vt = VT_BSTR;
    EXPECT_EQ(S_FALSE, ok->accHitTest(center.x, center.y, &hit));
    EXPECT_EQ(VT_EMPTY, hit.vt);
}

TEST_F(AccessibilityTest, EnumerationOfTheAccessibleChildren)
{
    ComPointer<IEnumVARIANT> enumeration;
    ASSERT_EQ(S_OK, frameProxy_->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(enumeration.Put())));
    // The frame's accessible children in tree order: group's child inner is not among them, and
    // nested is, because its parent is plain.
    const std::vector<int32_t> all = {
        ok_->GetChildId(), group_->GetChildId(), nested_->GetChildId(), last_->GetChildId()};
    // Asks for count items and expects ids to come back, with the result code given. The slots
    // beyond the delivered ones must be cleared to VT_EMPTY. The array has six slots, so count
    // must not be larger than that.
    auto next = [&](ULONG count, HRESULT expected, std::vector<int32_t> ids) {
        VARIANT items[6];
        for (VARIANT& item : items)
            item.vt = VT_BSTR;
        ULONG fetched = 99;
        EXPECT_EQ(expected, enumeration->Next(count, items, &fetched));
        EXPECT_EQ(ids.size(), fetched);
        for (ULONG i = 0; i < count; ++i) {
            if (i < ids.size()) {
                EXPECT_EQ(VT_I4, items[i].vt);
                EXPECT_EQ(ids[i], items[i].lVal);
            } else {
                EXPECT_EQ(VT_EMPTY, items[i].vt);
            }
        }
    };

    // The position moves 0, 2, 4: the second call asks for three but gets the remaining two with
    // S_FALSE, and the third gets nothing.
    next(2, S_OK, {all[0], all[1]});
    next(3, S_FALSE, {all[2], all[3]});
    next(1, S_FALSE, {});
    EXPECT_EQ(S_OK, enumeration->Reset());
    next(4, S_OK, all);
    EXPECT_EQ(S_OK, enumeration->Reset());
    EXPECT_EQ(S_OK, enumeration->Skip(3));
    next(1, S_OK, {all[3]});
    EXPECT_EQ(S_OK, enumeration->Reset());
    // Skipping to the end or past it stops at the end.
    EXPECT_EQ(S_FALSE, enumeration->Skip(4));
    // Skip(4) over four children returned S_FALSE although it passed each of them: arriving at the
    // end already counts as the end, and nothing is left to fetch.
    next(1, S_FALSE, {});
    EXPECT_EQ(S_OK, enumeration->Reset());
    // The largest count, which would read as -1 in a signed 32-bit number. The position must go to
    // the end, neither wrapping nor moving backwards.
    EXPECT_EQ(S_FALSE, enumeration->Skip(0xFFFFFFFF));
    next(2, S_FALSE, {});
    EXPECT_EQ(S_OK, enumeration->Reset());

    VARIANT item;
    item.vt = VT_BSTR;
    ULONG fetched = 99;
    // Asking for zero items is an error here, but the fetched count is still cleared. The position
    // stays put, as the next call shows by returning the first child.
    EXPECT_EQ(E_INVALIDARG, enumeration->Next(0, &item, &fetched));
    EXPECT_EQ(0u, fetched);
    // With a count of one the caller may leave out the fetched count, because S_OK alone says that
    // the item came.
    EXPECT_EQ(S_OK, enumeration->Next(1, &item, nullptr));
    EXPECT_EQ(all[0], item.lVal);

    IEnumVARIANT* clone = reinterpret_cast<IEnumVARIANT*>(1);
    // A copy of the enumeration is not offered. Its position is part of the proxy object, which
    // the next test shows to be shared by all these interfaces.
    EXPECT_EQ(E_NOTIMPL, enumeration->Clone(&clone));
    EXPECT_EQ(nullptr, clone);
}

TEST_F(AccessibilityTest, InterfacesShareOneObject)
{
    struct Case {
        const char* what;
        const IID* iid;
        HRESULT result;
    };
    const Case cases[] = {
        {"IUnknown", &IID_IUnknown, S_OK},
        {"IDispatch", &IID_IDispatch, S_OK},
        {"IAccessible", &IID_IAccessible, S_OK},
        {"IOleWindow", &IID_IOleWindow, S_OK},
        {"IEnumVARIANT", &IID_IEnumVARIANT, S_OK},
        {"IStream", &IID_IStream, E_NOINTERFACE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A refused interface must replace this marker with null, as QueryInterface requires.
        void* raw = reinterpret_cast<void*>(1);
        EXPECT_EQ(c.result, frameProxy_->QueryInterface(*c.iid, &raw));
        if (c.result != S_OK) {
            EXPECT_EQ(nullptr, raw);
            continue;
        }
        // Holds the reference that QueryInterface gave out and releases it at the end of the pass.
        // The cast from void* works because a COM interface starts with the methods of IUnknown.
        ComPointer<IUnknown> held;
        *held.Put() = static_cast<IUnknown*>(raw);
        EXPECT_TRUE(IsSameComObject(held.Get(), frameProxy_.Get()));
    }

    UINT count = 7;
    // IDispatch is present for its identity only: type information and late-bound calls are
    // refused, and clients have to use IAccessible directly.
    EXPECT_EQ(E_NOTIMPL, frameProxy_->GetTypeInfoCount(&count));
    EXPECT_EQ(E_NOTIMPL, frameProxy_->Invoke(0, IID_NULL, 0, 0, nullptr, nullptr, nullptr, nullptr));

    ComPointer<IOleWindow> oleWindow;
    ASSERT_EQ(S_OK, frameProxy_->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(oleWindow.Put())));
    HWND window = nullptr;
    EXPECT_EQ(S_OK, oleWindow->GetWindow(&window));
    EXPECT_EQ(frame_->GetWindow(), window);
    EXPECT_EQ(E_NOTIMPL, oleWindow->ContextSensitiveHelp(TRUE));
    // Any element of the tree answers with its root's window.
    ComPointer<IAccessible> inner = ProxyOf(*inner_);
    ASSERT_EQ(S_OK, inner->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(oleWindow.Put())));
    EXPECT_EQ(S_OK, oleWindow->GetWindow(&window));
    EXPECT_EQ(frame_->GetWindow(), window);

    // Outside a window tree there is no handle to give. That is S_FALSE with a null window, unlike
    // the E_UNEXPECTED of a proxy whose element has gone.
    AccElement lone(L"Lone");
    ComPointer<IAccessible> loneProxy = ProxyOf(lone);
    ASSERT_EQ(S_OK, loneProxy->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(oleWindow.Put())));
    window = reinterpret_cast<HWND>(1);
    EXPECT_EQ(S_FALSE, oleWindow->GetWindow(&window));
    EXPECT_EQ(nullptr, window);
}

TEST_F(AccessibilityTest, WindowAnswersGetObjectWithItsProxy)
{
    const HWND window = frame_->GetWindow();
    // OBJID_CLIENT is negative. Passing it through DWORD gives the LPARAM zero upper bits in a
    // 64-bit build instead of copies of the sign.
    const LRESULT result = SendMessageW(window, WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<DWORD>(OBJID_CLIENT)));
    // A positive result is a reference to the object packed for the trip through a message; 0
    // would mean no object, and a negative value an error code.
    ASSERT_GT(result, 0);
    ComPointer<IAccessible> fromResult;
    // Unpacks the reference. A packed result may be used for this only once, so it is not passed
    // to a second call.
    ASSERT_EQ(S_OK, ObjectFromLresult(result, IID_IAccessible, 0, reinterpret_cast<void**>(fromResult.Put())));
    EXPECT_EQ(L"Frame", NameOf(fromResult.Get(), CHILDID_SELF));
    EXPECT_EQ(L"Inner", NameOf(fromResult.Get(), inner_->GetChildId()));

    // The system function sends the message and unpacks the answer by itself, the way a real
    // client obtains the object.
    ComPointer<IAccessible> fromWindow;
    ASSERT_EQ(S_OK,
        AccessibleObjectFromWindow(
            window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(fromWindow.Put())));
    EXPECT_EQ(L"Frame", NameOf(fromWindow.Get(), CHILDID_SELF));
    long count = 0;
    EXPECT_EQ(S_OK, fromWindow->get_accChildCount(&count));
    EXPECT_EQ(4, count);

    // Other objects are the system's.
    EXPECT_EQ(0, SendMessageW(window, WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<DWORD>(OBJID_WINDOW))));
}

TEST_F(AccessibilityTest, WindowThatIsNotAccessibleAnswersGetObjectWithZero)
{
    AccessibleFrame plainFrame;
    plainFrame.accessible = false;
    ASSERT_TRUE(plainFrame.Create(WS_POPUP));
    // The window exists but is not accessible, so it has no proxy; the message must come to the
    // same conclusion and not make one.
    EXPECT_EQ(nullptr, plainFrame.GetAccessibilityProxy());
    EXPECT_EQ(0,
        SendMessageW(plainFrame.GetWindow(), WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<DWORD>(OBJID_CLIENT))));
}

// The window is asked before anything in the process has made a proxy (each
// test runs in a process of its own): the framework's start-up is what lets
// windows reach the accessibility proxies, which live above them.
TEST(AccessibilityStartUp, WindowAnswersGetObjectOnceTheFrameworkIsInstalled)
{
    // The hooks found at the start are put back at the end, so the installation does not outlast
    // the test.
    const FrameworkHooks previous = GetFrameworkHooks();
    InstallFramework();
    PumpMessages();
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        // The inner block ends before CoUninitialize, so the proxy and the window are gone while
        // COM is still open.
        AccessibleFrame frame(Rect(10, 10, 110, 90));
        ASSERT_TRUE(frame.Create(WS_POPUP));
        const LRESULT result =
            SendMessageW(frame.GetWindow(), WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<DWORD>(OBJID_CLIENT)));
        ASSERT_GT(result, 0);
        ComPointer<IAccessible> proxy;
        ASSERT_EQ(S_OK, ObjectFromLresult(result, IID_IAccessible, 0, reinterpret_cast<void**>(proxy.Put())));
        BSTR name = nullptr;
        ASSERT_EQ(S_OK, proxy->get_accName(Self(), &name));
        EXPECT_EQ(L"Frame", TakeBstr(name));
    }
    PumpMessages();
    CoUninitialize();
    InstallFrameworkHooks(previous);
}

struct WinEventRecord {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
};
// Global because a WinEvent callback gets no pointer of the caller's own. The test clears it
// before raising its events.
std::vector<WinEventRecord> g_winEvents;

void CALLBACK RecordWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    g_winEvents.push_back({event, window, object, child});
}

TEST_F(AccessibilityTest, EventsNameTheElementByItsChildId)
{
    // The hook covers the range of event ids from focus to value change, with state change between
    // them, and only this process and thread. Out-of-context events arrive through this thread's
    // message queue, so they are recorded only while messages are pumped.
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE, nullptr, &RecordWinEvent,
        GetCurrentProcessId(), GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(nullptr, hook);
    // Events already on their way are delivered first and then thrown away with the clear, so that
    // the list holds only what the calls below raise.
    PumpMessages();
    g_winEvents.clear();

    ok_->NotifyAccessibleFocus();
    inner_->NotifyAccessibleStateChange();
    nested_->NotifyAccessibleValueChange();
    // Not accessible, or without a window: nothing is raised.
    root_->NotifyAccessibleStateChange();
    AccElement lone(L"Lone");
    lone.NotifyAccessibleValueChange();
    // Must come before the hook is removed, since the events raised above are still waiting in the
    // queue.
    PumpMessages();
    UnhookWinEvent(hook);

    const HWND window = frame_->GetWindow();
    std::vector<WinEventRecord> expected = {
        {EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, ok_->GetChildId()},
        {EVENT_OBJECT_STATECHANGE, window, OBJID_CLIENT, inner_->GetChildId()},
        {EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, nested_->GetChildId()},
    };
    // Three records for five notifications: this also shows that the plain root and the element
    // without a window raised nothing. It stops the test on a mismatch, so the loop cannot index
    // past the end.
    ASSERT_EQ(expected.size(), g_winEvents.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].event, g_winEvents[i].event);
        EXPECT_EQ(expected[i].window, g_winEvents[i].window);
        EXPECT_EQ(expected[i].object, g_winEvents[i].object);
        EXPECT_EQ(expected[i].child, g_winEvents[i].child);
    }
    // A client resolves the event's child id through the window's object.
    ComPointer<IAccessible> fromWindow;
    ASSERT_EQ(S_OK,
        AccessibleObjectFromWindow(
            window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(fromWindow.Put())));
    // Record 1 is the state change of inner, so its child id must lead back to that name.
    EXPECT_EQ(L"Inner", NameOf(fromWindow.Get(), g_winEvents[1].child));
}

// Every call of a proxy whose element is gone, with the outputs it clears.
void ExpectEveryCallUnexpected(IAccessible* proxy, int32_t childId)
{
    // Callers pass CHILDID_SELF as well as the element's former id. The missing element has to be
    // noticed before the id is looked up, or the former id would give S_FALSE.
    const VARIANT child = ChildVariant(childId);
    BSTR text = reinterpret_cast<BSTR>(1);
    IDispatch* dispatch = reinterpret_cast<IDispatch*>(1);
    VARIANT value;
    long number = 5;
    long numbers[4] = {5, 5, 5, 5};

    EXPECT_EQ(E_UNEXPECTED, proxy->get_accParent(&dispatch));
    EXPECT_EQ(nullptr, dispatch);
    EXPECT_EQ(E_UNEXPECTED, proxy->get_accChildCount(&number));
    EXPECT_EQ(0, number);
    dispatch = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(E_UNEXPECTED, proxy->get_accChild(child, &dispatch));
    EXPECT_EQ(nullptr, dispatch);
    EXPECT_EQ(E_UNEXPECTED, proxy->get_accName(child, &text));
    EXPECT_EQ(nullptr, text);
    text = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(E_UNEXPECTED, proxy->get_accValue(child, &text));
    EXPECT_EQ(nullptr, text);
    EXPECT_EQ(E_UNEXPECTED, proxy->get_accRole(child, &value));
    // The same fallback role as for an id that does not resolve.
    EXPECT_EQ(ROLE_SYSTEM_CLIENT, value.lVal);
    EXPECT_EQ(E_UNEXPECTED, proxy->get_accState(child, &value));
    EXPECT_EQ(0, value.lVal);
    text = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(E_UNEXPECTED, proxy->get_accKeyboardShortcut(child, &text));
    EXPECT_EQ(nullptr, text);
    // The type is set anew before each call that should clear it; otherwise the VT_EMPTY left by
    // an earlier call would let a later one pass without writing anything.
    value.vt = VT_BSTR;
    EXPECT_EQ(E_UNEXPECTED, proxy->get_accFocus(&value));
    EXPECT_EQ(VT_EMPTY, value.vt);
    EXPECT_EQ(E_UNEXPECTED, proxy->accSelect(SELFLAG_TAKEFOCUS, child));
    EXPECT_EQ(E_UNEXPECTED, proxy->accLocation(&numbers[0], &numbers[1], &numbers[2], &numbers[3], child));
    EXPECT_EQ(0, numbers[0] + numbers[1] + numbers[2] + numbers[3]);
    value.vt = VT_BSTR;
    EXPECT_EQ(E_UNEXPECTED, proxy->accNavigate(NAVDIR_NEXT, child, &value));
    EXPECT_EQ(VT_EMPTY, value.vt);
    value.vt = VT_BSTR;
    EXPECT_EQ(E_UNEXPECTED, proxy->accHitTest(20, 20, &value));
    EXPECT_EQ(VT_EMPTY, value.vt);

    ComPointer<IOleWindow> oleWindow;
    // The set of interfaces belongs to the proxy object and not to the element, so the query still
    // succeeds and only the call through it fails.
    ASSERT_EQ(S_OK, proxy->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(oleWindow.Put())));
    HWND window = reinterpret_cast<HWND>(1);
    EXPECT_EQ(E_UNEXPECTED, oleWindow->GetWindow(&window));
    EXPECT_EQ(nullptr, window);
}

TEST_F(AccessibilityTest, ProxyOfADeletedElementAnswersUnexpected)
{
    ComPointer<IAccessible> group = ProxyOf(*group_);
    ComPointer<IAccessible> inner = ProxyOf(*inner_);
    // Read while the element is alive, because it is needed after the deletion.
    const int32_t innerId = inner_->GetChildId();
    // inner is child 0 of the group. RemoveChild hands it back to the caller, which makes the
    // delete below the test's task.
    ASSERT_EQ(inner_, group_->RemoveChild(0));
    delete inner_;
    inner_ = nullptr;

    ExpectEveryCallUnexpected(inner.Get(), CHILDID_SELF);
    ExpectEveryCallUnexpected(inner.Get(), innerId);
    ComPointer<IEnumVARIANT> enumeration;
    ASSERT_EQ(S_OK, inner->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(enumeration.Put())));
    VARIANT item;
    ULONG fetched = 9;
    // The enumeration reports the missing element as well, and clears the fetched count instead of
    // leaving the 9.
    EXPECT_EQ(E_UNEXPECTED, enumeration->Next(1, &item, &fetched));
    EXPECT_EQ(0u, fetched);
    EXPECT_EQ(E_UNEXPECTED, enumeration->Skip(1));
    EXPECT_EQ(E_UNEXPECTED, enumeration->Reset());
    // What is not offered stays not offered.
    EXPECT_EQ(E_NOTIMPL, inner->accDoDefaultAction(Self()));
    EXPECT_EQ(E_NOTIMPL, inner->put_accName(Self(), nullptr));

    // The parent no longer knows the id.
    BSTR name = nullptr;
    EXPECT_EQ(S_FALSE, group->get_accName(ChildVariant(innerId), &name));
    long count = -1;
    EXPECT_EQ(S_OK, group->get_accChildCount(&count));
    // deco is still in the group, but being plain it does not count.
    EXPECT_EQ(0, count);

    // The whole window goes; its proxy and a descendant's stay answerable.
    ComPointer<IAccessible> ok = ProxyOf(*ok_);
    // Deletes the window with its tree while three proxies are held. They keep only themselves
    // alive, not their elements, and must go on answering.
    frame_.reset();
    ExpectEveryCallUnexpected(frameProxy_.Get(), CHILDID_SELF);
    ExpectEveryCallUnexpected(ok.Get(), CHILDID_SELF);
    ExpectEveryCallUnexpected(group.Get(), CHILDID_SELF);
}

// The element lives on pages of its own that are made inaccessible after its
// destructor: any read of it through the proxy would crash the test.
TEST(AccessibilityDeadElement, ProxyNeverTouchesTheFreedElement)
{
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    // Rounds up to whole pages, because protection works per page. With 4096-byte pages an object
    // of 600 bytes gets 600 / 4096 + 1 = 1 page; an exact multiple gets one page to spare, never
    // too little.
    const SIZE_T size = (sizeof(AccElement) / system.dwPageSize + 1) * system.dwPageSize;
    void* pages = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_NE(nullptr, pages);
    // Built in the pages by placement new, so it is ended by an explicit destructor call. A delete
    // would hand memory to the heap that did not come from it.
    auto* element = new (pages) AccElement(L"Doomed");
    const int32_t childId = element->GetChildId();
    ComPointer<IAccessible> proxy = ProxyOf(*element);
    ASSERT_TRUE(proxy);
    // Shows that the proxy works while the element lives, so the failures below are due to its
    // destruction. The temporary long lasts until the end of the statement.
    EXPECT_EQ(S_OK, proxy->get_accChildCount(std::make_unique<long>().get()));
    element->~AccElement();
    DWORD previous = 0;
    ASSERT_TRUE(VirtualProtect(pages, size, PAGE_NOACCESS, &previous));

    ExpectEveryCallUnexpected(proxy.Get(), CHILDID_SELF);
    ExpectEveryCallUnexpected(proxy.Get(), childId);
    // Released while the pages are still inaccessible, so a final Release that touched the element
    // would be caught too.
    proxy.Assign(nullptr);
    // MEM_RELEASE needs the address that VirtualAlloc returned and a size of 0; it frees the whole
    // reservation.
    EXPECT_TRUE(VirtualFree(pages, 0, MEM_RELEASE));
}

TEST_F(AccessibilityTest, SystemControlProxyForwardsToTheStandardObject)
{
    // Goes to the root's tree when it is added, and is taken out again and deleted at the end of
    // the test.
    auto* hosted = new HostedControl();
    ASSERT_EQ(kErrorNone, root_->AddChild(hosted));
    // The button is a native child of the frame's window and is placed by hand at 40 by 20, the
    // size that the location check expects.
    hosted->control = CreateWindowExW(0, L"BUTTON", L"Print", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 40, 20,
        frame_->GetWindow(), nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, hosted->control);

    ComPointer<IAccessible> proxy = ProxyOf(*hosted);
    ASSERT_TRUE(proxy);
    EXPECT_EQ(L"Print", NameOf(proxy.Get(), CHILDID_SELF));
    // Through the window's proxy the call goes to the control's proxy as self.
    EXPECT_EQ(L"Print", NameOf(frameProxy_.Get(), hosted->GetChildId()));
    // The role is the standard object's own answer for the control.
    ComPointer<IAccessible> standard;
    ASSERT_EQ(S_OK,
        CreateStdAccessibleObject(
            hosted->control, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(standard.Put())));
    VARIANT expectedRole;
    // The expected role is asked from the system's object instead of being written down, so the
    // comparison does not depend on how that object describes a button.
    ASSERT_EQ(S_OK, standard->get_accRole(Self(), &expectedRole));
    VARIANT role;
    role.vt = VT_EMPTY;
    EXPECT_EQ(S_OK, proxy->get_accRole(Self(), &role));
    EXPECT_EQ(expectedRole.vt, role.vt);
    EXPECT_EQ(expectedRole.lVal, role.lVal);
    RECT controlRect;
    GetWindowRect(hosted->control, &controlRect);
    long location[4] = {};
    EXPECT_EQ(S_OK, proxy->accLocation(&location[0], &location[1], &location[2], &location[3], Self()));
    EXPECT_EQ(controlRect.left, location[0]);
    EXPECT_EQ(controlRect.top, location[1]);
    EXPECT_EQ(40, location[2]);
    EXPECT_EQ(20, location[3]);

    void* enumeration = reinterpret_cast<void*>(1);
    // Unlike the proxies of the framework's own elements, this one does not offer enumeration.
    EXPECT_EQ(E_NOINTERFACE, proxy->QueryInterface(IID_IEnumVARIANT, &enumeration));
    EXPECT_EQ(nullptr, enumeration);
    ComPointer<IOleWindow> oleWindow;
    ASSERT_EQ(S_OK, proxy->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(oleWindow.Put())));
    HWND window = nullptr;
    EXPECT_EQ(S_OK, oleWindow->GetWindow(&window));
    // The control's own handle, where an ordinary element would answer with the window of its
    // tree's root.
    EXPECT_EQ(hosted->control, window);

    // Siblings are the framework's: the control follows the last element.
    VARIANT end;
    // hosted was added to the root after last, so last is the one before it. This call is answered
    // from the element tree and not forwarded, as the system's object knows nothing of framework
    // siblings.
    EXPECT_EQ(S_OK, proxy->accNavigate(NAVDIR_PREVIOUS, Self(), &end));
    EXPECT_EQ(last_->GetChildId(), end.lVal);
    ComPointer<IDispatch> parent;
    EXPECT_EQ(S_OK, proxy->get_accParent(parent.Put()));
    EXPECT_TRUE(IsSameComObject(parent.Get(), frameProxy_.Get()));

    // A new control window gets a standard object of its own.
    DestroyWindow(hosted->control);
    hosted->control = CreateWindowExW(0, L"BUTTON", L"Cancel", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 40, 20,
        frame_->GetWindow(), nullptr, GetModuleHandleW(nullptr), nullptr);
    // The proxy is the one held since the start. Had it kept the object made for the first button,
    // it could not give the new caption.
    EXPECT_EQ(L"Cancel", NameOf(proxy.Get(), CHILDID_SELF));

    // Without a window there is nothing to forward to.
    DestroyWindow(hosted->control);
    hosted->control = nullptr;
    BSTR name = reinterpret_cast<BSTR>(1);
    // The element is alive but has no control, so forwarded calls fail, with their outputs still
    // cleared or set to the fallback role.
    EXPECT_EQ(E_UNEXPECTED, proxy->get_accName(Self(), &name));
    EXPECT_EQ(nullptr, name);
    role.vt = VT_EMPTY;
    EXPECT_EQ(E_UNEXPECTED, proxy->get_accRole(Self(), &role));
    EXPECT_EQ(VT_I4, role.vt);
    EXPECT_EQ(ROLE_SYSTEM_CLIENT, role.lVal);
    window = reinterpret_cast<HWND>(1);
    // GetWindow treats a missing control more mildly than the forwarded calls do: S_FALSE while
    // the element lives, and E_UNEXPECTED only after it is deleted.
    EXPECT_EQ(S_FALSE, oleWindow->GetWindow(&window));
    EXPECT_EQ(nullptr, window);

    // And none once the element is gone.
    const int32_t index = root_->GetChildCount() - 1;
    // hosted was added last, as the sixth child, so it has index 6 - 1 = 5. The proxy is still
    // held and must now answer like that of any deleted element.
    delete root_->RemoveChild(index);
    ExpectEveryCallUnexpected(proxy.Get(), CHILDID_SELF);
}

}  // namespace
}  // namespace tesk
