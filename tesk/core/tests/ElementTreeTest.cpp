/*
 * Drives a small element tree and compares, in order, the strings its elements write to a shared
 * journal when they are notified. The fixture builds the tree, gives it a host window and empties
 * the journal, so a test starts from silence and sees just what its own calls caused. Elements are
 * changed through their own methods, while focus, capture, hot element and drop target go through
 * free functions that keep process-wide pointers. The tree is owned through its root, and teardown
 * deletes it and checks that the live element count is back where it started.
 */
#include "tesk/base/TeskApplication.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementEvents.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/TestElements.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace tesk_test {
namespace {

using tesk::Element;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Just a recognisable value to pass down the tree and compare; no window is created for it here.
const HWND kHost = reinterpret_cast<HWND>(0x1234);

// root (a window element) holding a (a panel with a1 and a2) and b.
class ElementTree : public testing::Test {
protected:
    // Works from the leaves up: a gets its children before it joins root, and the host window is
    // set last, so one call has to carry it through all levels. The journal is cleared at the end
    // because building the tree can write to it.
    void SetUp() override
    {
        root = new TestWindow("root", journal);
        a = new TestPanel("a", journal);
        a1 = new RecordingElement("a1", journal);
        a2 = new RecordingElement("a2", journal);
        b = new RecordingElement("b", journal);
        ASSERT_EQ(0, a->AddChild(a1));
        ASSERT_EQ(0, a->AddChild(a2));
        ASSERT_EQ(0, root->AddChild(a));
        ASSERT_EQ(0, root->AddChild(b));
        root->SetHostWindow(kHost);
        journal.clear();
    }
    // Deleting root takes along whatever is still attached. A test that detaches an element must
    // therefore delete it or give it another owner, or the count below comes out too high.
    void TearDown() override
    {
        delete root;
        // The focus pointer outlives the fixture, so it is reset for the next test.
        tesk::SetFocusElement(nullptr);
        EXPECT_EQ(liveBefore, tesk::GetLiveElementCount()) << "every element of the tree is gone";
    }

public:
    // Read while the fixture is constructed, before SetUp creates elements, and kept when the
    // table test rebuilds the tree, so each teardown is measured against the same baseline. These
    // members are public because that test's lambdas reach them through an ElementTree&, which C++
    // does not allow for protected members of a base.
    int32_t liveBefore = tesk::GetLiveElementCount();
    ScopedTestWindowHooks hooks;
    Journal journal;
    TestWindow* root = nullptr;
    TestPanel* a = nullptr;
    RecordingElement* a1 = nullptr;
    RecordingElement* a2 = nullptr;
    RecordingElement* b = nullptr;
    // Filled by one table row, which creates the element in its setup and attaches it in its
    // operation; from then on the tree owns it.
    RecordingElement* extra = nullptr;
};

// Each row gets a fresh tree: setUp brings it to the starting state, operation is the call under
// test, and expected is the whole journal afterwards, so an extra entry fails as well as a missing
// one.
TEST_F(ElementTree, NotificationsOfTreeOperations)
{
    struct Case {
        const char* what;
        std::function<void(ElementTree&)> setUp;
        std::function<void(ElementTree&)> operation;
        std::vector<std::string> expected;
    };
    auto nothing = [](ElementTree&) {};
    // Entries report changes in the effective state, which is inherited. With a1 hidden
    // beforehand, hiding a reports a and a2 but not a1. Likewise a2, given direction 1 of its own,
    // is absent when root changes to 2. Collapsing and changing direction also ask root for layout
    // after each changed element; hiding and disabling do not. The detach row deletes what
    // RemoveChild returns, since the caller owns it from then on.
    const Case cases[] = {
        {"hide a panel", nothing, [](ElementTree& t) { t.a->SetVisible(false); },
            {"a.Visible=0", "a1.Visible=0", "a2.Visible=0"}},
        {"hide a panel whose child is hidden already", [](ElementTree& t) { t.a1->SetVisible(false); },
            [](ElementTree& t) { t.a->SetVisible(false); }, {"a.Visible=0", "a2.Visible=0"}},
        {"show it again", [](ElementTree& t) { t.a->SetVisible(false); }, [](ElementTree& t) { t.a->SetVisible(true); },
            {"a.Visible=1", "a1.Visible=1", "a2.Visible=1"}},
        {"set the value it has", nothing, [](ElementTree& t) { t.a->SetVisible(true); }, {}},
        {"disable the root", nothing, [](ElementTree& t) { t.root->SetDisabled(true); },
            {"root.Disabled=1", "a.Disabled=1", "a1.Disabled=1", "a2.Disabled=1", "b.Disabled=1"}},
        {"enable a child under a disabled parent", [](ElementTree& t) { t.a->SetDisabled(true); },
            [](ElementTree& t) { t.a1->SetDisabled(false); }, {}},
        {"collapse a panel", nothing, [](ElementTree& t) { t.a->SetCollapsed(true); },
            {"a.Collapsed=1", "root.RequestLayout", "a1.Collapsed=1", "root.RequestLayout", "a2.Collapsed=1",
                "root.RequestLayout"}},
        {"right to left from the root", [](ElementTree& t) { t.a2->SetLayoutDirection(1); },
            [](ElementTree& t) { t.root->SetLayoutDirection(2); },
            {"root.RightToLeft=1", "root.RequestLayout", "a.RightToLeft=1", "root.RequestLayout", "a1.RightToLeft=1",
                "root.RequestLayout", "b.RightToLeft=1", "root.RequestLayout"}},
        {"detach from a hidden parent", [](ElementTree& t) { t.a->SetVisible(false); },
            [](ElementTree& t) { delete t.a->RemoveChild(0); }, {"a1.Visible=1", "root.RequestLayout"}},
        {"attach under a disabled parent",
            [](ElementTree& t) {
                t.a->SetDisabled(true);
                t.extra = new RecordingElement("c", t.journal);
            },
            [](ElementTree& t) { t.a->AddChild(t.extra); }, {"c.Disabled=1", "root.RequestLayout"}},
        {"a vetoed change", [](ElementTree& t) { t.a->vetoChanges = true; },
            [](ElementTree& t) { EXPECT_EQ(tesk::kErrorCannotChangeNow, t.a->SetVisible(false)); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once before the test body, so that tree goes first.
        // The tree of the last row is left to the framework's own TearDown.
        TearDown();
        SetUp();
        c.setUp(*this);
        // Drops what the row's preparation wrote, such as the three Visible=0 entries from hiding
        // a.
        journal.clear();
        c.operation(*this);
        EXPECT_THAT(journal, ElementsAreArray(c.expected));
    }
}

// The refusal comes back with the same code from a setter and from SetProperty with text. The
// getters then show that no flag was stored before the veto was heard.
TEST_F(ElementTree, AVetoLeavesTheFlagsAlone)
{
    a->vetoChanges = true;
    EXPECT_EQ(tesk::kErrorCannotChangeNow, a->SetProperty(L"Visible", L"false"));
    EXPECT_EQ(tesk::kErrorCannotChangeNow, a->SetDisabled(true));
    EXPECT_EQ(tesk::kErrorCannotChangeNow, a->SetCollapsed(true));
    EXPECT_TRUE(a->GetVisible());
    EXPECT_FALSE(a->GetDisabled());
    EXPECT_FALSE(a->GetCollapsed());
    EXPECT_TRUE(a->IsShownAndEnabled());
}

// Tries both routes, from the child and from the new parent. A refused AddChild must also leave no
// entry behind in the would-be parent, hence the child count of 0. Once a1 is removed, its parent
// and host window are both null and the same AddChild succeeds.
TEST_F(ElementTree, ASecondParentIsRefused)
{
    EXPECT_EQ(tesk::kErrorCannotChangeNow, a1->SetParent(b));
    EXPECT_EQ(a, a1->GetParent());
    TestPanel other("other", journal);
    EXPECT_EQ(tesk::kErrorCannotChangeNow, other.AddChild(a1));
    EXPECT_EQ(0, other.GetChildCount());
    EXPECT_EQ(a, a1->GetParent());

    Element* detached = a->RemoveChild(0);
    ASSERT_EQ(a1, detached);
    EXPECT_EQ(nullptr, a1->GetParent());
    EXPECT_EQ(nullptr, a1->GetHostWindow());
    // other is a local, so it is destroyed before TearDown and deletes a1 with it. That works
    // because a no longer lists a1; otherwise root's deletion would reach it a second time.
    EXPECT_EQ(0, other.AddChild(a1));
    EXPECT_EQ(&other, a1->GetParent());
}

// a2 sits two levels below root and was attached before the host window was set, so the value has
// to be passed down. Clearing it travels the same way.
TEST_F(ElementTree, HostWindowReachesEveryDescendant)
{
    EXPECT_EQ(kHost, a2->GetHostWindow());
    root->SetHostWindow(nullptr);
    EXPECT_EQ(nullptr, a1->GetHostWindow());
    EXPECT_EQ(nullptr, b->GetHostWindow());
}

TEST_F(ElementTree, InheritedRightToLeftFollowsTheApplicationDefault)
{
    // a1 has no direction of its own and takes a's; b hangs directly under root and is not
    // touched. Once a is back to inherited, the search runs past root to the application.
    a->SetLayoutDirection(tesk::kLayoutDirectionRightToLeft);
    EXPECT_TRUE(a1->IsEffectivelyRightToLeft());
    EXPECT_FALSE(b->IsEffectivelyRightToLeft());
    a->SetLayoutDirection(tesk::kLayoutDirectionInherited);
    EXPECT_FALSE(a1->IsEffectivelyRightToLeft()) << "no application object: left to right";
    EXPECT_EQ(L"Inherited", [&] {
        tesk::WideString out;
        a->GetProperty(L"LayoutDirection", out);
        return std::wstring(out.CStr());
    }());
}

// Setting the focus to its present holder writes nothing, and on a move the old holder hears of it
// before the new one. SetFocus on an element takes a longer way: root is asked first, and the two
// notifications follow.
TEST_F(ElementTree, FocusMovesAndNotifiesOnce)
{
    tesk::SetFocusElement(a1);
    tesk::SetFocusElement(a1);
    tesk::SetFocusElement(b);
    EXPECT_THAT(journal, ElementsAre("a1.GotFocus", "a1.LostFocus", "b.GotFocus"));
    EXPECT_TRUE(b->HasFocus());
    EXPECT_FALSE(a1->HasFocus());

    journal.clear();
    a2->SetIsTabStop(true);
    a2->SetFocus();
    EXPECT_THAT(journal, ElementsAre("root.SetFocusElement", "b.LostFocus", "a2.GotFocus"));
}

TEST_F(ElementTree, CollapsingTheFocusHolderHandsTheFocusToTheRootWindow)
{
    tesk::SetFocusElement(a1);
    journal.clear();
    // The focus moves in the middle of the walk over the subtree: a1 is marked collapsed, loses
    // the focus to root, and only then is its layout request sent and a2 reached. Handlers of
    // LostFocus thus run while part of the subtree is still to be updated.
    a->SetCollapsed(true);
    EXPECT_EQ(root, tesk::GetFocusElement());
    EXPECT_THAT(journal,
        ElementsAre("a.Collapsed=1", "root.RequestLayout", "a1.Collapsed=1", "a1.LostFocus", "root.GotFocus",
            "root.RequestLayout", "a2.Collapsed=1", "root.RequestLayout"));
}

TEST_F(ElementTree, DisablingTheWindowLeavesNoFocus)
{
    tesk::SetFocusElement(b);
    // b is disabled by inheritance, and root, which takes the focus in the collapse test, cannot
    // do so here.
    root->SetDisabled(true);
    EXPECT_EQ(nullptr, tesk::GetFocusElement()) << "the window itself is disabled";
}

// When capture passes from a1 to b, root takes the native capture again before a1 is told of its
// loss. Hiding the holder gives capture up by itself, in the order flag, native release,
// notification.
TEST_F(ElementTree, CaptureMovesWithItsNotifications)
{
    EXPECT_TRUE(a1->SetCapture());
    EXPECT_TRUE(b->SetCapture());
    EXPECT_THAT(journal, ElementsAre("root.NativeCapture", "root.NativeCapture", "a1.CaptureLost"));
    journal.clear();
    a1->ReleaseCapture();
    EXPECT_THAT(journal, IsEmpty()) << "only the capture element releases";
    b->SetVisible(false);
    EXPECT_EQ(nullptr, tesk::GetCaptureElement());
    EXPECT_THAT(journal, ElementsAre("b.Visible=0", "root.NativeRelease", "b.CaptureLost"));
}

// The five pointers are raw addresses shared by the whole process, so one left behind would dangle
// after a delete. Three paths are covered: detaching, deleting an element already detached, and
// both in a row.
TEST_F(ElementTree, GlobalPointersAreClearedOnDetachAndDelete)
{
    auto pointAll = [](Element* element) {
        tesk::SetFocusElement(element);
        tesk::StoreCaptureElement(element);
        tesk::StoreHotElement(element);
        tesk::StoreDropTargetElement(element);
        tesk::SetToolTipElement(element);
    };
    auto allNull = [] {
        return !tesk::GetFocusElement() && !tesk::GetCaptureElement() && !tesk::GetHotElement() &&
            !tesk::GetDropTargetElement() && !tesk::GetToolTipElement();
    };
    pointAll(a1);
    Element* detached = a->RemoveChild(0);
    EXPECT_TRUE(allNull()) << "a new host window clears them";

    // A detached element has no host window left to lose, so this time the deletion itself must
    // clear the pointers.
    pointAll(detached);
    // Needed because giving detached the focus has just written entries of its own.
    journal.clear();
    delete detached;
    EXPECT_TRUE(allNull());
    EXPECT_THAT(journal, IsEmpty()) << "clearing sends no notifications";

    pointAll(b);
    delete root->RemoveChild(1);
    EXPECT_TRUE(allNull());
}

// MouseLeave goes to the old element and those ancestors that the new one does not share, and
// MouseMove then climbs from the new element to the root. From a1 to a2 the panel a is shared and
// gets no leave; from a2 to b it does, while root stays.
TEST_F(ElementTree, HotElementBetweenSiblings)
{
    tesk::UpdateHotElement(tesk::Point(1, 2), a1);
    journal.clear();
    tesk::UpdateHotElement(tesk::Point(3, 4), a2);
    EXPECT_THAT(journal,
        ElementsAre("a1.MouseLeave", "a2.MouseEnter", "a2.MouseMove(a2)", "a.MouseMove(a2)", "root.MouseMove(a2)"));

    journal.clear();
    tesk::UpdateHotElement(tesk::Point(3, 4), b);
    EXPECT_THAT(
        journal, ElementsAre("a2.MouseLeave", "a.MouseLeave", "b.MouseEnter", "b.MouseMove(b)", "root.MouseMove(b)"));

    journal.clear();
    // An element outside the tree shares no ancestor, so even root is left. The hot element is set
    // to null before this local goes out of scope.
    RecordingElement stranger("x", journal);
    tesk::UpdateHotElement(tesk::Point(0, 0), &stranger);
    EXPECT_THAT(journal, ElementsAre("b.MouseLeave", "root.MouseLeave", "x.MouseEnter", "x.MouseMove(x)"));
    tesk::UpdateHotElement(tesk::Point(0, 0), nullptr);
    EXPECT_EQ(nullptr, tesk::GetHotElement());
}

// DragOver climbs until an element returns something other than 0, and that value is the result:
// a1 gives 0, a gives 7, root is not asked. Enter and leave ignore this result and follow the
// difference between the old and new ancestor chains, so moving to b leaves a1 and a but not root.
TEST_F(ElementTree, DropTargetWalkAndDragOverResult)
{
    a->dragOverResult = 7;
    DWORD effect = 0;
    EXPECT_EQ(7, tesk::UpdateDropTargetElement(nullptr, 0, 0, 0, &effect, a1));
    EXPECT_THAT(journal, ElementsAre("a1.DragEnter", "a.DragEnter", "root.DragEnter", "a1.DragOver", "a.DragOver"));
    journal.clear();
    EXPECT_EQ(0, tesk::UpdateDropTargetElement(nullptr, 0, 0, 0, &effect, b));
    EXPECT_THAT(journal, ElementsAre("a1.DragLeave", "a.DragLeave", "b.DragEnter", "b.DragOver", "root.DragOver"));
    EXPECT_EQ(0, tesk::UpdateDropTargetElement(nullptr, 0, 0, 0, &effect, nullptr));
}

// The name in brackets is the element where the event started, and it stays the same while the
// event climbs. a handles the first one, so root sees only the one from b.
TEST_F(ElementTree, BubblingStopsAtTheFirstHandler)
{
    a->handleButtons = true;
    tesk::BubbleButtonDown(1, nullptr, a1);
    EXPECT_THAT(journal, ElementsAre("a1.ButtonDown(a1)", "a.ButtonDown(a1)"));
    journal.clear();
    tesk::BubbleButtonDown(1, nullptr, b);
    EXPECT_THAT(journal, ElementsAre("b.ButtonDown(b)", "root.ButtonDown(b)"));
}

// The search follows the order root, a, a1, a2, b. Going forward from b it wraps to root and
// passes a to reach a1; going back from a1 it passes a and root and wraps to b. The start need not
// be a tab stop itself.
TEST_F(ElementTree, TabOrder)
{
    for (Element* element : {static_cast<Element*>(a1), static_cast<Element*>(b)})
        element->SetIsTabStop(true);
    EXPECT_EQ(b, a1->FindNextTabStop());
    EXPECT_EQ(a1, b->FindNextTabStop()) << "wraps through the root";
    EXPECT_EQ(a1, b->FindPreviousTabStop());
    EXPECT_EQ(b, a1->FindPreviousTabStop()) << "wraps to the last descendant";
    EXPECT_EQ(a1, root->FindNextTabStop());
    EXPECT_EQ(a1, a->FindNextTabStop());

    b->SetIsTabStop(false);
    EXPECT_EQ(nullptr, a1->FindNextTabStop()) << "only the start can take the focus";
    EXPECT_EQ(nullptr, a1->FindPreviousTabStop());

    // Going back from a2, the disabled a1 is skipped, then a and root, and the search wraps to b.
    b->SetIsTabStop(true);
    a1->SetDisabled(true);
    EXPECT_EQ(b, a2->FindNextTabStop());
    EXPECT_EQ(b, a2->FindPreviousTabStop());
}

// The first tab stop in tree order wins unless an element is marked for initial focus. The mark
// counts only while that element can be used: hiding b brings the choice back to a2.
TEST_F(ElementTree, InitialFocus)
{
    EXPECT_EQ(nullptr, root->FindInitialFocus());
    a2->SetIsTabStop(true);
    b->SetIsTabStop(true);
    EXPECT_EQ(a2, root->FindInitialFocus());
    b->SetHasInitialFocus(true);
    EXPECT_EQ(b, root->FindInitialFocus());
    b->SetVisible(false);
    EXPECT_EQ(a2, root->FindInitialFocus());
}

// Ids are compared with case, so inner and Inner are two elements. Null and empty text find
// nothing, although root and a1 were given no Id here.
TEST_F(ElementTree, FindByIdAndChildId)
{
    ASSERT_EQ(0, a->SetProperty(L"Id", L"group"));
    ASSERT_EQ(0, a2->SetProperty(L"Id", L"inner"));
    ASSERT_EQ(0, b->SetProperty(L"Id", L"Inner"));
    EXPECT_EQ(a2, root->FindById(L"inner"));
    EXPECT_EQ(b, root->FindById(L"Inner"));
    EXPECT_EQ(nullptr, root->FindById(L""));
    EXPECT_EQ(nullptr, root->FindById(nullptr));

    ASSERT_EQ(0, a->SetProperty(L"HideContentsFromOutsideSearchers", L"true"));
    EXPECT_EQ(nullptr, root->FindById(L"inner"));
    EXPECT_EQ(a, root->FindById(L"group")) << "the hiding element itself is found";
    EXPECT_EQ(a2, a->FindById(L"inner")) << "the start's own flag is not looked at";

    // Child ids are searched within the start's subtree, so a cannot find b, and 0 matches no
    // element.
    EXPECT_EQ(a2, root->FindByChildId(a2->GetChildId()));
    EXPECT_EQ(nullptr, root->FindByChildId(0));
    EXPECT_EQ(nullptr, a->FindByChildId(b->GetChildId()));
}

TEST_F(ElementTree, WalksAndQueries)
{
    EXPECT_EQ(root, a2->GetRoot());
    EXPECT_EQ(b, root->GetLastDescendant());
    EXPECT_EQ(a2, a->GetLastDescendant());
    EXPECT_EQ(1, root->IndexOfChild(b));
    EXPECT_EQ(-1, root->IndexOfChild(a1));
    EXPECT_TRUE(root->IsSelfOrAncestorOf(a2));
    EXPECT_TRUE(a2->IsSelfOrAncestorOf(a2));
    EXPECT_FALSE(a->IsSelfOrAncestorOf(b));

    // The journal travels through the data pointer, as the lambda captures nothing. The downcast
    // is unchecked and holds only because root and a, which are visited too, are also
    // RecordingElements.
    auto names = [](Element* element, void* data) -> int {
        static_cast<Journal*>(data)->push_back(static_cast<RecordingElement*>(element)->Name());
        return tesk::kVisitContinue;
    };
    Journal order;
    root->VisitSubtree(names, &order);
    EXPECT_THAT(order, ElementsAre("root", "a", "a1", "a2", "b"));
    order.clear();
    root->VisitSubtreeReverse(names, &order);
    EXPECT_THAT(order, ElementsAre("b", "a2", "a1", "a", "root"));
    order.clear();
    // These two begin at an element inside the tree, leave it out, and go on past its parent to
    // the end or the start of the whole tree.
    Element::VisitElementsAfter(a1, names, &order);
    EXPECT_THAT(order, ElementsAre("a2", "b"));
    order.clear();
    Element::VisitElementsBefore(b, names, &order);
    EXPECT_THAT(order, ElementsAre("a2", "a1", "a", "root"));

    // Skipping children still counts as a full walk and returns true; only a stop makes
    // VisitSubtree return false.
    auto skipA = [](Element* element, void* data) -> int {
        static_cast<Journal*>(data)->push_back(static_cast<RecordingElement*>(element)->Name());
        return static_cast<RecordingElement*>(element)->Name() == "a" ? tesk::kVisitSkipChildren : tesk::kVisitContinue;
    };
    order.clear();
    EXPECT_TRUE(root->VisitSubtree(skipA, &order));
    EXPECT_THAT(order, ElementsAre("root", "a", "b"));
    auto stopAtA1 = [](Element* element, void* data) -> int {
        static_cast<Journal*>(data)->push_back(static_cast<RecordingElement*>(element)->Name());
        return static_cast<RecordingElement*>(element)->Name() == "a1" ? tesk::kVisitStop : tesk::kVisitContinue;
    };
    order.clear();
    EXPECT_FALSE(root->VisitSubtree(stopAtA1, &order));
    EXPECT_THAT(order, ElementsAre("root", "a", "a1"));
}

// A new padding asks for layout, the cursor only for a simulated mouse move. The journal is
// cleared after collapsing because that asks for layout itself; the later padding change is stored
// without a request.
TEST_F(ElementTree, LayoutRequestsReachTheRootWindowOnlyWithAHostAndUncollapsed)
{
    ASSERT_EQ(0, a1->SetProperty(L"PaddingLeft", L"3"));
    ASSERT_EQ(0, a1->SetProperty(L"PaddingLeft", L"3"));
    ASSERT_EQ(0, a1->SetProperty(L"Cursor", L"Wait"));
    EXPECT_THAT(journal, ElementsAre("root.RequestLayout", "root.FakeMouseMove")) << "an equal value asks nothing";
    journal.clear();
    a1->SetCollapsed(true);
    journal.clear();
    ASSERT_EQ(0, a1->SetProperty(L"PaddingLeft", L"4"));
    EXPECT_THAT(journal, IsEmpty());
}

// Runs without the fixture, so no element has a host window. Each of the 50 rounds adds a panel
// and a leaf to the level above: 1 + 50 * 2 = 101 elements, all owned through root.
TEST(ElementTreeWithoutWindow, DeletingATreeLeavesNoLiveElements)
{
    const int32_t liveBefore = tesk::GetLiveElementCount();
    Journal journal;
    auto* root = new TestPanel("root", journal);
    TestPanel* level = root;
    for (int i = 0; i < 50; ++i) {
        auto* next = new TestPanel("p", journal);
        ASSERT_EQ(0, level->AddChild(next));
        ASSERT_EQ(0, level->AddChild(new RecordingElement("leaf", journal)));
        level = next;
    }
    EXPECT_EQ(liveBefore + 101, tesk::GetLiveElementCount());
    delete root;
    EXPECT_EQ(liveBefore, tesk::GetLiveElementCount());
}

}  // namespace
}  // namespace tesk_test
