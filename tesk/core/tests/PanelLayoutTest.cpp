/*
 * Checks panels against written-out values: layout, ownership of children, the host window, hit
 * testing, properties and type registration. The layout test is a table whose rows each build a
 * panel with plain children, measure it, compare the desired size, then arrange it and compare the
 * children's rectangles. A child added to a panel is deleted by that panel unless RemoveChild has
 * handed it back, and a live element count verifies this.
 */
#include "tesk/core/elements/Container.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/HorizontalPanel.h"
#include "tesk/core/elements/OverlapPanel.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/ApplicationScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tesk {
namespace {

struct Property {
    const wchar_t* name;
    const wchar_t* value;
};

struct ChildSpec {
    int32_t width;  // desired size through MinWidth / MinHeight
    int32_t height;
    std::vector<Property> properties;
};

enum class Kind { Vertical, Horizontal, Overlap, Container };

// The caller owns the result. The null at the end is reached only for a value outside the
// enumeration.
Panel* MakePanel(Kind kind)
{
    switch (kind) {
    case Kind::Vertical:
        return new VerticalPanel;
    case Kind::Horizontal:
        return new HorizontalPanel;
    case Kind::Overlap:
        return new OverlapPanel;
    case Kind::Container:
        return new Container;
    }
    return nullptr;
}

// The expected list has one rectangle for each child, collapsed ones included. The desired size
// covers padding and may be larger than the bounds.
struct LayoutCase {
    const char* name;
    Kind kind;
    std::vector<Property> panelProperties;
    std::vector<ChildSpec> children;
    Rect bounds;
    Size desired;
    std::vector<Rect> expected;
};

// Comparing texts instead of single edges lets one failure message show the whole rectangle.
std::string Describe(const Rect& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
        std::to_string(r.bottom) + ")";
}

// Padding adds to the desired size: in the padding row the width is 2 + 4 + 10 + 1 = 17 and the
// height 3 + 5 + 10 + 1 = 19, and the child starts at 2 + 4 = 6 and 3 + 5 = 8. It fills the width
// up to 30 - 1 = 29. Where the minimum width 50 exceeds the maximum 30, the result is 30 plus the
// right padding of 3. In a right-to-left panel a left padding of 10 is taken off the right side,
// so a child 20 wide in 100 lies from 70 to 90.
TEST(PanelLayout, PlacesChildrenAsTheLayoutRulesSay)
{
    // In the first row the children need 20 + 10 + 30 = 60 of 100, so bottom alignment starts them
    // at 40. Fill children divide what is left over and the last one takes the remainder: 40 - 30
    // = 10 gives 3, 3 and 4, and in the horizontal row 41 - 30 = 11 gives 5 and 6. A collapsed
    // child gets an empty rectangle and costs no spacing, so the height there is 10 + 5 + 10 = 25.
    // A child larger than the panel is cut to it, as with the one 60 wide in an overlap panel of
    // 50.
    const LayoutCase cases[] = {
        {"vertical bottom with spacing", Kind::Vertical,
            {{L"VerticalAlignment", L"Bottom"}, {L"PaddingBetweenChildren", L"10"}}, {{15, 20, {}}, {25, 30, {}}},
            Rect(0, 0, 50, 100), {25, 60}, {Rect(0, 40, 15, 60), Rect(0, 70, 25, 100)}},
        {"vertical centre and horizontal alignment", Kind::Vertical,
            {{L"VerticalAlignment", L"Center"}, {L"HorizontalAlignment", L"Right"}}, {{10, 20, {}}, {30, 20, {}}},
            Rect(0, 0, 50, 100), {30, 40}, {Rect(40, 30, 50, 50), Rect(20, 50, 50, 70)}},
        {"three fill children share 10 as 3, 3, 4", Kind::Vertical, {{L"VerticalAlignment", L"Bottom"}},
            {{10, 10, {{L"FillVertical", L"true"}}}, {10, 10, {{L"FillVertical", L"true"}}},
                {10, 10, {{L"FillVertical", L"true"}, {L"FillHorizontal", L"true"}}}},
            Rect(0, 0, 40, 40), {10, 30}, {Rect(0, 0, 10, 13), Rect(0, 13, 10, 26), Rect(0, 26, 40, 40)}},
        {"one fill child: vertical alignment ignored", Kind::Vertical, {{L"VerticalAlignment", L"Bottom"}},
            {{10, 10, {}}, {10, 10, {{L"FillVertical", L"true"}}}}, Rect(0, 0, 20, 50), {10, 20},
            {Rect(0, 0, 10, 10), Rect(0, 10, 10, 50)}},
        {"collapsed child adds no height and no spacing", Kind::Vertical, {{L"PaddingBetweenChildren", L"5"}},
            {{10, 10, {}}, {10, 10, {{L"Collapsed", L"true"}}}, {10, 10, {}}}, Rect(0, 0, 20, 50), {10, 25},
            {Rect(0, 0, 10, 10), Rect(0, 15, 0, 15), Rect(0, 15, 10, 25)}},
        {"children beyond the height are cut", Kind::Vertical, {}, {{10, 30, {}}, {10, 30, {}}}, Rect(0, 0, 20, 40),
            {10, 60}, {Rect(0, 0, 10, 30), Rect(0, 30, 10, 40)}},
        {"padding and inner padding", Kind::Vertical,
            {{L"PaddingLeft", L"2"}, {L"PaddingTop", L"3"}, {L"InnerPaddingLeft", L"4"}, {L"InnerPaddingTop", L"5"},
                {L"InnerPaddingRight", L"1"}, {L"InnerPaddingBottom", L"1"}},
            {{10, 10, {{L"FillHorizontal", L"true"}}}}, Rect(0, 0, 30, 30), {17, 19}, {Rect(6, 8, 29, 18)}},
        {"horizontal right alignment, vertical centre per child", Kind::Horizontal,
            {{L"HorizontalAlignment", L"Right"}, {L"VerticalAlignment", L"Center"}, {L"PaddingBetweenChildren", L"2"}},
            {{10, 10, {}}, {20, 30, {{L"FillVertical", L"true"}}}}, Rect(0, 0, 100, 40), {32, 30},
            {Rect(68, 15, 78, 25), Rect(80, 0, 100, 40)}},
        {"horizontal fill shares", Kind::Horizontal, {},
            {{10, 10, {{L"FillHorizontal", L"true"}}}, {10, 10, {}}, {10, 10, {{L"FillHorizontal", L"true"}}}},
            Rect(0, 0, 41, 10), {30, 10}, {Rect(0, 0, 15, 10), Rect(15, 0, 25, 10), Rect(25, 0, 41, 10)}},
        {"right-to-left horizontal starts at the right edge", Kind::Horizontal, {{L"LayoutDirection", L"RightToLeft"}},
            {{10, 10, {}}, {20, 10, {}}}, Rect(0, 0, 100, 10), {30, 10}, {Rect(90, 0, 100, 10), Rect(70, 0, 90, 10)}},
        {"right-to-left mirrors within the content", Kind::Vertical,
            {{L"LayoutDirection", L"RightToLeft"}, {L"PaddingLeft", L"10"}}, {{20, 10, {}}}, Rect(0, 0, 100, 10),
            {30, 10}, {Rect(70, 0, 90, 10)}},
        {"minimum above maximum: the maximum wins", Kind::Vertical,
            {{L"MinWidth", L"50"}, {L"MaxWidth", L"30"}, {L"PaddingRight", L"3"}}, {}, Rect(0, 0, 10, 10), {33, 0}, {}},
        {"overlap aligns each child", Kind::Overlap,
            {{L"HorizontalAlignment", L"Center"}, {L"VerticalAlignment", L"Bottom"}},
            {{10, 10, {}}, {60, 5, {}}, {10, 10, {{L"FillHorizontal", L"true"}}}, {5, 5, {{L"Collapsed", L"true"}}}},
            Rect(0, 0, 50, 40), {60, 10},
            {Rect(20, 30, 30, 40), Rect(0, 35, 50, 40), Rect(0, 30, 50, 40), Rect(0, 0, 0, 0)}},
        {"container fills vertically when the child is taller", Kind::Container,
            {{L"InnerPaddingLeft", L"5"}, {L"HorizontalAlignment", L"Right"}}, {{10, 80, {}}}, Rect(0, 0, 50, 40),
            {15, 80}, {Rect(40, 0, 50, 40)}},
        {"empty container", Kind::Container, {{L"InnerPaddingTop", L"4"}}, {}, Rect(0, 0, 50, 40), {0, 4}, {}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Panel> panel(MakePanel(c.kind));
        for (const Property& p : c.panelProperties)
            ASSERT_EQ(0, panel->SetProperty(p.name, p.value)) << static_cast<const void*>(p.name);
        std::vector<Element*> children;
        for (const ChildSpec& childCase : c.children) {
            // A plain element has its minimum size as its desired size here, which makes the
            // expected numbers independent of fonts and content.
            auto* child = new Element;
            child->SetMinWidth(Dimension(childCase.width));
            child->SetMinHeight(Dimension(childCase.height));
            for (const Property& p : childCase.properties)
                ASSERT_EQ(0, child->SetProperty(p.name, p.value));
            ASSERT_EQ(0, panel->AddChild(child));
            // Kept only for looking at the bounds later; the panel owns the child by now.
            children.push_back(child);
        }
        // The panel is offered the size of the bounds but may ask for more: two children 30 high
        // in bounds 40 high still give a desired height of 60.
        panel->Measure(Size {c.bounds.Width(), c.bounds.Height()});
        EXPECT_EQ(c.desired.width, panel->GetDesiredWidth());
        EXPECT_EQ(c.desired.height, panel->GetDesiredHeight());
        panel->Arrange(c.bounds);
        EXPECT_EQ(Describe(c.bounds), Describe(panel->GetBounds()));
        // Fatal because the loop below uses one index for both lists.
        ASSERT_EQ(c.expected.size(), children.size());
        for (size_t i = 0; i < children.size(); ++i)
            EXPECT_EQ(Describe(c.expected[i]), Describe(children[i]->GetBounds())) << "child " << i;
    }
}

TEST(PanelLayout, HugeSizesSaturateInsteadOfOverflowing)
{
    VerticalPanel panel;
    // 0x7FFFFFF0 is 15 short of the largest int32_t, so the inner padding and the first child
    // together already exceed the range. The desired height must then stay at 0x7FFFFFFF and not
    // wrap to a negative number.
    ASSERT_EQ(0, panel.SetProperty(L"PaddingBetweenChildren", L"0x7FFFFFF0"));
    ASSERT_EQ(0, panel.SetProperty(L"InnerPaddingTop", L"0x7FFFFFF0"));
    for (int i = 0; i < 3; ++i) {
        auto* child = new Element;
        child->SetMinHeight(Dimension(0x7FFFFFF0));
        ASSERT_EQ(0, panel.AddChild(child));
    }
    panel.Measure(Size {100, 100});
    EXPECT_EQ(0x7FFFFFFF, panel.GetDesiredHeight());
    panel.Arrange(Rect(0, 0, 100, 100));
    // The positions have no exact expected values here. An edge that wrapped around would put the
    // bottom above the top or the right before the left, and these checks catch that.
    for (int i = 0; i < 3; ++i) {
        const Rect& r = panel.GetChild(i)->GetBounds();
        EXPECT_LE(r.top, r.bottom);
        EXPECT_LE(r.left, r.right);
    }
}

TEST(Panels, ChildManagement)
{
    // The inner block ends before the count is compared again, so that both panels have been
    // destroyed by then.
    const int32_t live = GetLiveElementCount();
    {
        Container container;
        auto* first = new Element;
        // Lives on the stack, so the container must not adopt it: it would later delete it. Hence
        // the check that the refused child has no parent.
        Element second;
        // A null child is accepted without error but takes no place; otherwise the single slot
        // would be full for the next call.
        EXPECT_EQ(0, container.AddChild(nullptr));
        EXPECT_EQ(0, container.AddChild(first));
        EXPECT_EQ(kErrorOnlyOneChild, container.AddChild(&second));
        EXPECT_EQ(first, container.GetSingleChild());
        EXPECT_EQ(nullptr, second.GetParent());
        EXPECT_EQ(1, container.GetChildCount());
        EXPECT_EQ(nullptr, container.GetChild(1));
        EXPECT_EQ(nullptr, container.RemoveChild(1));
        // Removal returns the child to the caller, who has to delete it or add it again, as
        // happens below.
        EXPECT_EQ(first, container.RemoveChild(0));
        EXPECT_EQ(nullptr, first->GetParent());
        EXPECT_EQ(0, container.GetChildCount());
        EXPECT_EQ(0, container.AddChild(first)) << "deleted with the container";

        VerticalPanel stack;
        auto* a = new Element;
        auto* b = new Element;
        auto* c = new Element;
        EXPECT_EQ(0, stack.AddChild(a));
        EXPECT_EQ(0, stack.AddChild(b));
        // Inserting at 0 puts the newcomer in front, so the order becomes c, a, b.
        EXPECT_EQ(0, stack.InsertChild(c, 0));
        // Refused because the element has a parent, even though it is this same panel; the count
        // of 3 below shows that nothing was added twice.
        EXPECT_EQ(kErrorCannotChangeNow, stack.AddChild(a)) << "already has a parent";
        ASSERT_EQ(3, stack.GetChildCount());
        EXPECT_EQ(c, stack.GetChild(0));
        EXPECT_EQ(a, stack.GetChild(1));
        EXPECT_EQ(nullptr, stack.GetChild(3));
        EXPECT_EQ(nullptr, stack.RemoveChild(-1));
        // Index 1 is a, so c and b remain. With the element appended at the out-of-range index 99
        // there are three again.
        Element* removed = stack.RemoveChild(1);
        EXPECT_EQ(a, removed);
        EXPECT_EQ(nullptr, a->GetParent());
        delete removed;
        EXPECT_EQ(0, stack.InsertChild(new Element, 99)) << "out of range appends";
        EXPECT_EQ(3, stack.GetChildCount());
    }
    EXPECT_EQ(live, GetLiveElementCount()) << "panels delete their children";
}

TEST(Panels, HostWindowReachesTheChildren)
{
    OverlapPanel panel;
    auto* inner = new Container;
    auto* leaf = new Element;
    ASSERT_EQ(0, inner->AddChild(leaf));
    ASSERT_EQ(0, panel.AddChild(inner));
    // A made-up handle is enough, as the test only compares the value that comes back.
    const HWND window = reinterpret_cast<HWND>(0x1234);
    // Set after the tree is complete, so the handle has to travel down two levels to reach the
    // leaf.
    panel.SetHostWindow(window);
    EXPECT_EQ(window, leaf->GetHostWindow());
    // Taking out the inner container must clear the handle in its whole subtree, not just in the
    // container itself.
    Element* removed = panel.RemoveChild(0);
    EXPECT_EQ(nullptr, leaf->GetHostWindow());
    delete removed;
}

TEST(Panels, HitTestingSkipsMouseTransparentPanels)
{
    OverlapPanel root;
    auto* transparent = new OverlapPanel;
    auto* leaf = new Element;
    // The root is transparent to the mouse too; otherwise it would answer at (50, 50) itself and
    // the null expected there could not be seen.
    ASSERT_EQ(0, root.SetProperty(L"IsInvisibleToMouse", L"true"));
    ASSERT_EQ(0, transparent->SetProperty(L"IsInvisibleToMouse", L"true"));
    // Filling both ways makes this panel cover the full 100 by 100, while the leaf takes only the
    // 10 by 10 corner at the origin.
    ASSERT_EQ(0, transparent->SetProperty(L"FillHorizontal", L"true"));
    ASSERT_EQ(0, transparent->SetProperty(L"FillVertical", L"true"));
    leaf->SetMinWidth(Dimension(10));
    leaf->SetMinHeight(Dimension(10));
    ASSERT_EQ(0, transparent->AddChild(leaf));
    ASSERT_EQ(0, root.AddChild(transparent));
    // Without layout the elements would have no bounds to test a point against.
    root.Measure(Size {100, 100});
    root.Arrange(Rect(0, 0, 100, 100));

    EXPECT_EQ(leaf, root.HitTest(Point(5, 5)));
    EXPECT_EQ(nullptr, root.HitTest(Point(50, 50))) << "no child there and mouse-transparent";
    EXPECT_EQ(nullptr, root.HitTest(Point(150, 5))) << "outside";
    ASSERT_EQ(0, transparent->SetProperty(L"IsInvisibleToMouse", L"false"));
    EXPECT_EQ(transparent, root.HitTest(Point(50, 50)));
    // A hidden leaf no longer takes the hit, so the point falls to the panel behind it, which the
    // mouse can now see.
    ASSERT_EQ(0, leaf->SetProperty(L"Visible", L"false"));
    EXPECT_EQ(transparent, root.HitTest(Point(5, 5)));
}

TEST(Panels, PropertiesAndTypes)
{
    VerticalPanel panel;
    PointerArray names;
    panel.EnumPropertyNames(names);
    // The order is part of what is checked: the panel's own property comes first and the more
    // general ones follow, up to Id. Further names may come after these 14.
    const wchar_t* const first[] = {L"PaddingBetweenChildren", L"BackgroundColor", L"BackgroundGradientColor",
        L"BackgroundGradient", L"BorderColor", L"RoundedCorners", L"HorizontalAlignment", L"VerticalAlignment",
        L"InnerPaddingLeft", L"InnerPaddingTop", L"InnerPaddingRight", L"InnerPaddingBottom", L"IsInvisibleToMouse",
        L"Id"};
    // Fatal, because the loop reads 14 entries by index.
    ASSERT_GE(names.GetCount(), 14);
    for (int i = 0; i < 14; ++i)
        EXPECT_STREQ(first[i], static_cast<const wchar_t*>(names.At(i)));
    names.FreeStorage();

    struct Case {
        const wchar_t* name;
        const wchar_t* text;
        int32_t code;
        const wchar_t* readBack;
    };
    // Rows with code 4 hold a text that is refused, and reading back then gives the default:
    // "Middle" leaves the vertical alignment at "Top". "@4" comes back as it was written, with its
    // prefix.
    const Case cases[] = {
        {L"BackgroundColor", L"#102030", 0, L"#102030"},
        {L"BackgroundColor", L"", 4, L"Transparent"},
        {L"BorderColor", L"SysBtnFace", 0, L"SysBtnFace"},
        {L"BackgroundGradient", L"SouthWestNorthEast", 0, L"SouthWestNorthEast"},
        {L"BackgroundGradient", L"Diagonal", 4, L"None"},
        {L"RoundedCorners", L"true", 0, L"true"},
        {L"HorizontalAlignment", L"Center", 0, L"Center"},
        {L"VerticalAlignment", L"Middle", 4, L"Top"},
        {L"InnerPaddingBottom", L"@4", 0, L"@4"},
        {L"PaddingBetweenChildren", L"7", 0, L"7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new panel for each row, so that a refused value is followed by the default and not by
        // the value of an earlier row.
        VerticalPanel fresh;
        EXPECT_EQ(c.code, fresh.SetProperty(c.name, c.text));
        WideString out;
        ASSERT_TRUE(fresh.GetProperty(c.name, out));
        EXPECT_STREQ(c.readBack, out.CStr());
    }
    HorizontalPanel row;
    // The spacing property belongs to the two stacking panels; an overlap panel does not know it
    // and says so with its own error code.
    EXPECT_EQ(kErrorNoSuchProperty, OverlapPanel().SetProperty(L"PaddingBetweenChildren", L"1"));
    EXPECT_EQ(0, row.SetProperty(L"PaddingBetweenChildren", L"1"));

    EXPECT_STREQ(L"VerticalPanel", panel.GetTypeName());
    // A query for the panel's own type or one of its bases returns the object itself. Sibling
    // types give null, as the two checks after the loop show.
    for (int32_t id : {VerticalPanel::GetClassTypeId(), MultiChildPanel::GetClassTypeId(), Panel::GetClassTypeId(),
             Element::GetClassTypeId()})
        EXPECT_EQ(&panel, panel.QueryType(id));
    EXPECT_EQ(nullptr, panel.QueryType(HorizontalPanel::GetClassTypeId()));
    EXPECT_EQ(nullptr, panel.QueryType(SingleChildPanel::GetClassTypeId()));
    Container container;
    EXPECT_EQ(&container, container.QueryType(SingleChildPanel::GetClassTypeId()));
    EXPECT_STREQ(L"Container", container.GetTypeName());
    EXPECT_STREQ(L"OverlapPanel", OverlapPanel().GetTypeName());
    EXPECT_STREQ(L"HorizontalPanel", row.GetTypeName());
}

TEST(Panels, RegisterTheirElementTypes)
{
    // The registry is freed by the application's clean-up only.
    const tesk_test::ApplicationScope application;
    ASSERT_TRUE(application.IsInitialized());
    // Starting from an empty registry proves that the entries found below come from these four
    // Register calls.
    ASSERT_EQ(0, GetElementTypeCount());
    Container::Register();
    VerticalPanel::Register();
    HorizontalPanel::Register();
    OverlapPanel::Register();
    const wchar_t* const names[] = {L"Container", L"VerticalPanel", L"HorizontalPanel", L"OverlapPanel"};
    for (const wchar_t* name : names) {
        SCOPED_TRACE(static_cast<const void*>(name));
        ElementFactory factory = GetElementFactory(name);
        ASSERT_NE(nullptr, factory);
        std::unique_ptr<Element> element(factory());
        ASSERT_NE(nullptr, element);
        EXPECT_STREQ(name, element->GetTypeName());
        // The id stored under the name and the id the created element reports must agree, or a
        // lookup by name and QueryType would speak of different types.
        EXPECT_EQ(GetElementTypeId(name), element->GetTypeId());
        EXPECT_FALSE(IsWindowElementType(name));
    }
}

}  // namespace
}  // namespace tesk
