/*
 * Checks the behaviour that element classes share: type ids, type queries, the counters behind
 * child and window ids, the defaults of the virtual operations, hit testing and rectangles. Three
 * small classes derived from Element stand in for real ones, two of them forming a chain so that a
 * query can climb from class to base. The id counters belong to the whole program and keep their
 * state between tests, so the checks compare values with each other or with a starting value more
 * often than with fixed numbers.
 */
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <gtest/gtest.h>

namespace tesk {
namespace {

// A small class chain of the form every element class follows.
class PanelLike : public Element {
public:
    static int32_t GetClassTypeId()
    {
        // Each class needs a static of its own. It is 0 until the first call, which stores a new
        // id in it, and later calls return that same id. Sharing one between classes would make
        // their types indistinguishable.
        static int32_t typeId = 0;
        return AllocateTypeIdOnce(typeId);
    }
    const wchar_t* GetTypeName() const override { return L"PanelLike"; }
    int32_t GetTypeId() const override { return GetClassTypeId(); }
    Element* QueryType(int32_t typeId) override
    {
        // A class answers for its own id and passes other ids to its direct base. A StackLike
        // asked for Element's id goes through PanelLike to Element, and an id nobody on the way
        // knows ends in null.
        return typeId == GetClassTypeId() ? this : Element::QueryType(typeId);
    }
};

class StackLike : public PanelLike {
public:
    static int32_t GetClassTypeId()
    {
        static int32_t typeId = 0;
        return AllocateTypeIdOnce(typeId);
    }
    const wchar_t* GetTypeName() const override { return L"StackLike"; }
    int32_t GetTypeId() const override { return GetClassTypeId(); }
    Element* QueryType(int32_t typeId) override
    {
        return typeId == GetClassTypeId() ? this : PanelLike::QueryType(typeId);
    }
};

// Supplies a type id that lies outside the chain of the other two classes.
class Unrelated : public Element {
public:
    static int32_t GetClassTypeId()
    {
        static int32_t typeId = 0;
        return AllocateTypeIdOnce(typeId);
    }
};

TEST(ElementTypes, TypeIdsFollowFirstRequestAndAreNeverZero)
{
    const int32_t element = Element::GetClassTypeId();
    const int32_t panel = PanelLike::GetClassTypeId();
    const int32_t stack = StackLike::GetClassTypeId();
    EXPECT_NE(0, element);
    // The ids are neighbours because this test, the first to run in gtest's default order,
    // requests PanelLike's id and then StackLike's with nothing in between.
    EXPECT_EQ(panel + 1, stack) << "ids follow the order of first request";
    EXPECT_EQ(panel, PanelLike::GetClassTypeId()) << "kept after the first call";
    const int32_t next = AllocateTypeId();
    EXPECT_GT(next, stack);
}

TEST(ElementTypes, QueryTypeAnswersForTheClassAndItsBases)
{
    StackLike stack;
    EXPECT_EQ(&stack, stack.QueryType(StackLike::GetClassTypeId()));
    EXPECT_EQ(&stack, stack.QueryType(PanelLike::GetClassTypeId()));
    EXPECT_EQ(&stack, stack.QueryType(Element::GetClassTypeId()));
    EXPECT_EQ(nullptr, stack.QueryType(Unrelated::GetClassTypeId()));
    // Since 0 is never given out as an id, no class answers to it.
    EXPECT_EQ(nullptr, stack.QueryType(0));
    EXPECT_EQ(StackLike::GetClassTypeId(), stack.GetTypeId());
    EXPECT_STREQ(L"StackLike", stack.GetTypeName());

    PanelLike panel;
    EXPECT_EQ(nullptr, panel.QueryType(StackLike::GetClassTypeId()));
    Element element;
    EXPECT_STREQ(L"Element", element.GetTypeName());
    EXPECT_EQ(nullptr, element.QueryType(PanelLike::GetClassTypeId()));
}

TEST(ElementTypes, ChildIdsCountUpAcrossClassesAndLiveElementsAreCounted)
{
    // Other elements may be alive already, so the count is compared with this starting value.
    const int32_t liveBefore = GetLiveElementCount();
    {
        Element first;
        StackLike second;
        PanelLike third;
        EXPECT_GT(first.GetChildId(), 0);
        // The three objects have different classes but draw from one counter, so their ids are
        // consecutive in order of construction.
        EXPECT_EQ(first.GetChildId() + 1, second.GetChildId());
        EXPECT_EQ(first.GetChildId() + 2, third.GetChildId());
        EXPECT_EQ(liveBefore + 3, GetLiveElementCount());
    }
    EXPECT_EQ(liveBefore, GetLiveElementCount());
    Element later;
    EXPECT_GT(later.GetChildId(), 0) << "child ids are never reused";
}

TEST(ElementTypes, NativeChildWindowIdsWrapTo100)
{
    uint16_t id = NextChildHwndId();
    EXPECT_GE(id, 101);
    uint16_t previous = id;
    // Walks the 16-bit counter up to its last value, checking that no id is skipped. The sum
    // previous + 1 is computed as int and does not wrap.
    while (previous != 0xFFFF) {
        id = NextChildHwndId();
        ASSERT_EQ(previous + 1, id);
        previous = id;
    }
    // After 65535 the counter goes on at 100 rather than 0, so the low numbers are not handed out.
    EXPECT_EQ(100, NextChildHwndId());
    EXPECT_EQ(101, NextChildHwndId());
}

TEST(ElementTypes, DefaultsOfTheVirtualOperations)
{
    Element element;
    Element other;
    EXPECT_EQ(kErrorNoChildrenAllowed, element.AddChild(&other));
    // Adding null is accepted as nothing to do, while a real child is refused. Text follows the
    // same pattern: null and empty pass, but a single space already counts as text.
    EXPECT_EQ(kErrorNone, element.AddChild(nullptr));
    EXPECT_EQ(kErrorNone, element.AddText(L""));
    EXPECT_EQ(kErrorNone, element.AddText(nullptr));
    EXPECT_EQ(kErrorNoTextAllowed, element.AddText(L" "));
    element.DeleteAllChildren();
    EXPECT_EQ(0, element.GetChildCount());
    EXPECT_EQ(nullptr, element.GetChild(0));
    EXPECT_EQ(nullptr, element.RemoveChild(0));
    EXPECT_EQ(nullptr, element.GetOwnHwnd());
    EXPECT_FALSE(
        element.WantsTabKey() || element.WantsEnterKey() || element.WantsEscapeKey() || element.WantsCharacters());
    EXPECT_EQ(0, element.GetAccessKey());
    EXPECT_FALSE(element.IsAccessible());
    EXPECT_EQ(10, element.GetAccessibleRole());
    EXPECT_EQ(0u, element.GetDragData(nullptr, MK_LBUTTON));
    EXPECT_EQ(0, element.OnDragOver(nullptr, 0, 0, 0, nullptr, &element));
    EXPECT_TRUE(element.OnButtonDown(1, nullptr, &element));
    EXPECT_TRUE(element.OnKeyDown(VK_RETURN, 0, &element));
    EXPECT_TRUE(element.OnButtonClicked(&element));
    EXPECT_TRUE(element.OnMenuCommand(1));
    MSG message {};
    EXPECT_FALSE(element.PreTranslateMessage(&message));
    // Starts non-empty so that the check proves the call clears the string.
    WideString text(L"x");
    element.GetAccessibleName(text);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(ElementTypes, HitTestUsesTheContentRectangleOfAShownElement)
{
    Element element;
    element.Arrange(Rect(0, 0, 20, 20));
    // The padding moves the left edge of the content from 0 to 5, so x = 5 hits and x = 4 misses.
    // The right edge is exclusive, so x = 20 misses.
    ASSERT_EQ(0, element.SetProperty(L"PaddingLeft", L"5"));
    EXPECT_EQ(&element, element.HitTest(Point(5, 5)));
    EXPECT_EQ(nullptr, element.HitTest(Point(4, 5)));
    EXPECT_EQ(nullptr, element.HitTest(Point(20, 5)));
    ASSERT_EQ(0, element.SetCollapsed(true));
    EXPECT_EQ(nullptr, element.HitTest(Point(5, 5)));
    // Expanded again before hiding, so that the last miss comes from visibility alone.
    ASSERT_EQ(0, element.SetCollapsed(false));
    ASSERT_EQ(0, element.SetVisible(false));
    EXPECT_EQ(nullptr, element.HitTest(Point(5, 5)));
}

TEST(ElementTypes, RectOperations)
{
    // The right edge, 5, lies left of the left edge, 10. Normalize brings it to 10, while the
    // bottom edge is already in order and stays at 20.
    Rect rect(10, 10, 5, 20);
    rect.Normalize();
    EXPECT_EQ(10, rect.right);
    EXPECT_EQ(20, rect.bottom);
    Rect box(0, 0, 10, 10);
    EXPECT_TRUE(box.Contains(Point(0, 0)));
    EXPECT_FALSE(box.Contains(Point(10, 5)));
    // A null rectangle counts as intersecting.
    EXPECT_TRUE(box.Intersects(nullptr));
    const RECT clip {5, 5, 15, 15};
    EXPECT_TRUE(box.Intersects(&clip));
    // Shares only the edge x = 10 with the box, and touching is not intersecting.
    const RECT apart {10, 0, 20, 10};
    EXPECT_FALSE(box.Intersects(&apart));
}

}  // namespace
}  // namespace tesk
