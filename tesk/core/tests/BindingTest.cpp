#include "tesk/core/elements/Binding.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/base/ValueConversions.h"
#include "tesk/core/elements/BindingList.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ToolTip.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/expressions/ExpressionPropagation.h"
#include "tesk/core/expressions/GlobalExpressionPropertyCollection.h"
#include "tesk/core/expressions/PropertyValue.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/ExpressionTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tesk {

namespace {

// An element with two bindable properties of its own: Caption takes any
// text, Count only integers (4 otherwise). It records every text it accepts.
class BoundElement : public Element {
public:
    int32_t SetProperty(const wchar_t* name, const wchar_t* text) override
    {
        if (StrEquals(name, L"Caption")) {
            captions.push_back(text ? text : L"");
            if (onCaption)
                onCaption();
            return kErrorNone;
        }
        if (StrEquals(name, L"Count")) {
            bool ok = false;
            const int32_t value = ParseInt(text, ok);
            if (!ok)
                return kErrorInvalidValue;
            counts.push_back(value);
            return kErrorNone;
        }
        return Element::SetProperty(name, text);
    }

    std::vector<std::wstring> captions;
    std::vector<int32_t> counts;
    std::function<void()> onCaption;
};

// Owns a panel tree for a test: the root and its children go together.
struct Tree {
    Tree() : root(new VerticalPanel()) {}
    ~Tree() { delete root; }
    template <class T>
    T* Add(Element* parent, T* child)
    {
        EXPECT_EQ(kErrorNone, parent->AddChild(child));
        return child;
    }
    VerticalPanel* root;
};

std::wstring Bind(Element* element, const wchar_t* property, const wchar_t* expression, int32_t expected)
{
    WideString error;
    const int32_t code = element->SetBinding(property, expression, element, &error);
    EXPECT_EQ(expected, code) << Narrow(error.CStr());
    return error.CStr();
}

// An owner whose tooltip holds a bound element that has a tooltip of its own
// with another: all three bind Caption to the same name, which the tooltips
// look up through their owners.
struct OwnerWithToolTips {
    OwnerWithToolTips(Tree& tree, Element* parent, const wchar_t* name)
    {
        owner = tree.Add(parent, new BoundElement());
        auto* toolTip = new ToolTip();
        tipContent = tree.Add(toolTip, new BoundElement());
        owner->SetToolTip(toolTip);
        auto* nestedToolTip = new ToolTip();
        nestedTipContent = tree.Add(nestedToolTip, new BoundElement());
        tipContent->SetToolTip(nestedToolTip);
        for (BoundElement* element : {owner, tipContent, nestedTipContent})
            Bind(element, L"Caption", name, kErrorNone);
    }
    std::vector<std::wstring> LastCaptions() const
    {
        std::vector<std::wstring> last;
        for (BoundElement* element : {owner, tipContent, nestedTipContent})
            last.push_back(element->captions.empty() ? L"<none>" : element->captions.back());
        return last;
    }

    BoundElement* owner;
    BoundElement* tipContent;
    BoundElement* nestedTipContent;
};

// Expression properties for a binding test, and an element per link whose
// Caption, when a binding applies it, sets one of those properties. The names
// an expression uses must be defined first.
struct Relays {
    BoundElement* Add(const wchar_t* expression, const wchar_t* targetName)
    {
        elements.push_back(std::make_unique<BoundElement>());
        BoundElement* relay = elements.back().get();
        WideString error;
        EXPECT_EQ(kErrorNone, relay->SetBinding(L"Caption", expression, &properties, &error)) << Narrow(error.CStr());
        PropertyValue* target = properties.GetOrCreate(targetName);
        target->Release();  // the collection keeps it
        relay->onCaption = [relay, target]() { target->SetString(relay->captions.back().c_str()); };
        return relay;
    }
    std::wstring Text(const wchar_t* name)
    {
        PropertyValue* property = properties.Find(name);
        return property ? property->GetText() : L"<none>";
    }

    ExpressionPropertyCollection properties;  // outlives the bindings on it
    std::vector<std::unique_ptr<BoundElement>> elements;
};

std::wstring LinkName(int index)
{
    return L"link" + std::to_wstring(index);
}

}  // namespace

TEST(Binding, BoundPropertyFollowsItsSource)
{
    Tree tree;
    auto* label = tree.Add(tree.root, new BoundElement());
    ASSERT_EQ(kErrorNone, tree.root->SetExpressionProperty(L"count", 21));
    Bind(label, L"Caption", L"count * 2", kErrorNone);
    EXPECT_EQ(std::vector<std::wstring> {L"42"}, label->captions);  // applied at once

    tree.root->SetExpressionProperty(L"count", 5);
    tree.root->SetExpressionProperty(L"count", 5);  // same value: nothing to apply
    EXPECT_EQ((std::vector<std::wstring> {L"42", L"10"}), label->captions);

    tree.root->SetExpressionProperty(L"count", L"text");  // a string that is no number
    EXPECT_EQ(L"NaN", label->captions.back());
    tree.root->SetExpressionProperty(L"count", true);
    EXPECT_EQ(L"2", label->captions.back());
}

TEST(Binding, DiamondAppliesOncePerChange)
{
    Tree tree;
    auto* label = tree.Add(tree.root, new BoundElement());
    tree.root->SetExpressionProperty(L"x", 1);
    Bind(label, L"Caption", L"(x + 1) + (x * 2)", kErrorNone);
    tree.root->SetExpressionProperty(L"x", 10);
    EXPECT_EQ((std::vector<std::wstring> {L"4", L"31"}), label->captions);
}

TEST(Binding, UnknownNameBecomesAnUndefinedGlobal)
{
    Tree tree;
    auto* label = tree.Add(tree.root, new BoundElement());
    Bind(label, L"Caption", L"bindingTestNowhere", kErrorNone);
    EXPECT_EQ(std::vector<std::wstring> {L"undefined"}, label->captions);
    PropertyValue* global = GetGlobalExpressionPropertyCollection().Find(L"bindingTestNowhere");
    ASSERT_NE(nullptr, global);
    EXPECT_EQ(ExpressionValueKindUndefined, global->GetKind());

    // Defined later on an ancestor: the binding moves to it and applies its value.
    tree.root->SetExpressionProperty(L"bindingTestNowhere", L"found");
    EXPECT_EQ((std::vector<std::wstring> {L"undefined", L"found"}), label->captions);
    global->SetString(L"global again");  // no longer followed
    EXPECT_EQ(2u, label->captions.size());
    // Nearer still: on the element itself.
    label->SetExpressionProperty(L"bindingTestNowhere", L"own");
    EXPECT_EQ(L"own", label->captions.back());
    tree.root->SetExpressionProperty(L"bindingTestNowhere", L"ignored");
    EXPECT_EQ(L"own", label->captions.back());
    GetGlobalExpressionPropertyCollection().UndefineProperty(L"bindingTestNowhere");
}

TEST(Binding, SetBindingCodes)
{
    Tree tree;
    auto* label = tree.Add(tree.root, new BoundElement());
    tree.root->SetExpressionProperty(L"n", 3);

    EXPECT_EQ(L"", Bind(label, L"", L"n", kErrorNoSuchProperty));
    EXPECT_EQ(L"", Bind(label, L"Caption", L"", kErrorNone));  // removes nothing: there was none
    EXPECT_EQ(L"Unexpected token.", Bind(label, L"Caption", L"n +", kErrorInvalidValue));
    EXPECT_EQ(nullptr, label->GetBindingList());

    // A property the element does not have: 3, and no binding stays.
    EXPECT_EQ(L"", Bind(label, L"NoSuchProperty", L"n", kErrorNoSuchProperty));
    ASSERT_NE(nullptr, label->GetBindingList());
    EXPECT_EQ(0, label->GetBindingList()->GetCount());

    // A first value the property rejects keeps the binding; later values apply.
    Bind(label, L"Count", L"n > 2", kErrorNone);  // "true" is no integer
    EXPECT_TRUE(label->counts.empty());
    EXPECT_EQ(0, label->GetBindingList()->IndexOf(L"Count"));
    tree.root->SetExpressionProperty(L"n", L"x");  // "n > 2" is now false: still rejected
    EXPECT_TRUE(label->counts.empty());
    Bind(label, L"Count", L"n + 0x10", kErrorNone);  // replaces the binding of Count
    EXPECT_EQ(1, label->GetBindingList()->GetCount());
    tree.root->SetExpressionProperty(L"n", 1);
    EXPECT_EQ((std::vector<int32_t> {17}), label->counts);

    // Removing by an empty expression.
    EXPECT_EQ(L"", Bind(label, L"Count", L"", kErrorNone));
    EXPECT_EQ(-1, label->GetBindingList()->IndexOf(L"Count"));
    tree.root->SetExpressionProperty(L"n", 2);
    EXPECT_EQ(1u, label->counts.size());

    // The error text is emptied when the binding succeeds.
    WideString error;
    error.Assign(L"stale");
    EXPECT_EQ(kErrorNone, label->SetBinding(L"Caption", L"n", label, &error));
    EXPECT_STREQ(L"", error.CStr());
}

TEST(Binding, BindingsFollowTheirElementWhenReparented)
{
    Tree tree;
    auto* left = tree.Add(tree.root, new VerticalPanel());
    auto* right = tree.Add(tree.root, new VerticalPanel());
    left->SetExpressionProperty(L"mode", L"left");
    right->SetExpressionProperty(L"mode", L"right");
    auto* middle = tree.Add(left, new VerticalPanel());
    auto* label = tree.Add(middle, new BoundElement());
    Bind(label, L"Caption", L"mode", kErrorNone);
    Bind(label, L"Count", L"MinInt + 1", kErrorNone);  // a negative literal rebinds as it is
    EXPECT_EQ(std::vector<std::wstring> {L"left"}, label->captions);

    // Moving the branch moves the names with it: detach, then attach elsewhere.
    Element* branch = left->RemoveChild(0);
    ASSERT_EQ(middle, branch);
    EXPECT_EQ(L"undefined", label->captions.back());  // at a root of its own: the global collection
    ASSERT_EQ(kErrorNone, right->AddChild(branch));
    EXPECT_EQ(L"right", label->captions.back());
    left->SetExpressionProperty(L"mode", L"left again");
    EXPECT_EQ(L"right", label->captions.back());
    right->SetExpressionProperty(L"mode", L"right again");
    EXPECT_EQ(L"right again", label->captions.back());
    EXPECT_EQ((std::vector<int32_t> {INT32_MIN + 1}), label->counts);  // applied once: it never moved
    GetGlobalExpressionPropertyCollection().UndefineProperty(L"mode");
}

TEST(Binding, BindingRemovedByAnotherBindingsApplyIsSkipped)
{
    Tree tree;
    auto* first = tree.Add(tree.root, new BoundElement());
    auto* second = tree.Add(tree.root, new BoundElement());
    tree.root->SetExpressionProperty(L"v", 1);
    Bind(first, L"Caption", L"v", kErrorNone);
    Bind(second, L"Caption", L"v", kErrorNone);
    // first's setter removes second's binding while the change is on its way
    // to both.
    first->onCaption = [second]() { second->RemoveBinding(L"Caption"); };
    tree.root->SetExpressionProperty(L"v", 2);
    EXPECT_EQ((std::vector<std::wstring> {L"1", L"2"}), first->captions);
    EXPECT_EQ(std::vector<std::wstring> {L"1"}, second->captions);
}

TEST(Binding, ElementDeletedByAnotherBindingsApplyIsNotTouched)
{
    Tree tree;
    auto* first = tree.Add(tree.root, new BoundElement());
    auto* doomed = tree.Add(tree.root, new BoundElement());
    tree.root->SetExpressionProperty(L"v", 1);
    Bind(first, L"Caption", L"v * 3", kErrorNone);
    Bind(doomed, L"Caption", L"v * 3", kErrorNone);
    Bind(doomed, L"Count", L"v * 3", kErrorNone);
    const int32_t live = GetLiveElementCount();
    first->onCaption = [&tree, doomed]() {
        const int32_t index = tree.root->IndexOfChild(doomed);
        if (index >= 0)
            delete tree.root->RemoveChild(index);
    };
    tree.root->SetExpressionProperty(L"v", 2);
    EXPECT_EQ(L"6", first->captions.back());
    EXPECT_EQ(live - 1, GetLiveElementCount());
    tree.root->SetExpressionProperty(L"v", 3);
    EXPECT_EQ(L"9", first->captions.back());
}

TEST(Binding, TreesLeaveNoNodesBehind)
{
    const InternCounts before = InternCounts::Now();
    {
        Tree tree;
        auto* label = tree.Add(tree.root, new BoundElement());
        tree.root->SetExpressionProperty(L"a", 2);
        label->SetExpressionProperty(L"b", L"x");
        Bind(label, L"Caption", L"a * 7 == 14 ? b : 'no'", kErrorNone);
        Bind(label, L"Count", L"-a % 5", kErrorNone);
        EXPECT_EQ(L"x", label->captions.back());
        EXPECT_EQ(-2, label->counts.back());
    }
    EXPECT_TRUE(before == InternCounts::Now());
}

TEST(Binding, ApplyAndRebindDirectly)
{
    BoundElement owner;
    ExpressionPropertyCollection closer;
    ExpressionPropertyCollection outer;
    closer.SetString(L"p", L"near");
    outer.SetString(L"p", L"far");
    ExpressionNodeRef expression = Parse(L"p", &outer);
    Binding* binding = Binding::Create(&owner, L"Caption", expression.Get());
    ASSERT_NE(nullptr, binding);
    EXPECT_EQ(kErrorNone, binding->Apply());
    EXPECT_EQ(std::vector<std::wstring> {L"far"}, owner.captions);

    EXPECT_FALSE(binding->Rebind(&closer, L"q"));  // another name: nothing to do
    EXPECT_EQ(expression.Get(), binding->GetExpression());
    EXPECT_TRUE(binding->Rebind(&closer, L"p"));
    EXPECT_TRUE(binding->IsPending());
    EXPECT_EQ(static_cast<ExpressionNode*>(closer.Find(L"p")), binding->GetExpression());
    ExpressionPropertyCollection empty;
    EXPECT_TRUE(binding->Rebind(&empty, nullptr));  // unresolvable there: keeps what it has
    EXPECT_EQ(static_cast<ExpressionNode*>(closer.Find(L"p")), binding->GetExpression());
    closer.SetString(L"p", L"changed");  // follows the new node: applied by the change
    EXPECT_EQ(L"changed", owner.captions.back());
    EXPECT_FALSE(binding->IsPending());
    outer.SetString(L"p", L"old");
    EXPECT_EQ(2u, owner.captions.size());

    binding->Detach();
    closer.SetString(L"p", L"after detach");
    EXPECT_EQ(2u, owner.captions.size());
    EXPECT_EQ(kErrorNone, binding->Apply());
    EXPECT_EQ(2u, owner.captions.size());
    binding->ReleaseListener();
}

TEST(Binding, TooltipContentsFollowANameDefinedLaterAboveTheOwner)
{
    {
        Tree tree;
        OwnerWithToolTips scene(tree, tree.root, L"bindingTestTipWidth");
        EXPECT_EQ((std::vector<std::wstring> {L"undefined", L"undefined", L"undefined"}), scene.LastCaptions());
        tree.root->SetExpressionProperty(L"bindingTestTipWidth", 42);
        EXPECT_EQ((std::vector<std::wstring> {L"42", L"42", L"42"}), scene.LastCaptions());
        // Defined again on the owner itself: nearer for all three.
        scene.owner->SetExpressionProperty(L"bindingTestTipWidth", 5);
        EXPECT_EQ((std::vector<std::wstring> {L"5", L"5", L"5"}), scene.LastCaptions());
    }
    GetGlobalExpressionPropertyCollection().UndefineProperty(L"bindingTestTipWidth");
}

TEST(Binding, TooltipContentsFollowTheirOwnerIntoAnotherPanel)
{
    Tree tree;
    tree.root->SetExpressionProperty(L"w", 42);
    auto* panel = tree.Add(tree.root, new VerticalPanel());
    panel->SetExpressionProperty(L"w", 7);
    OwnerWithToolTips scene(tree, tree.root, L"w");
    EXPECT_EQ((std::vector<std::wstring> {L"42", L"42", L"42"}), scene.LastCaptions());

    // Detached and attached again, each step refreshing the inherited state.
    Element* moved = tree.root->RemoveChild(tree.root->IndexOfChild(scene.owner));
    ASSERT_EQ(scene.owner, moved);
    ASSERT_EQ(kErrorNone, panel->AddChild(moved));
    EXPECT_EQ((std::vector<std::wstring> {L"7", L"7", L"7"}), scene.LastCaptions());
    panel->SetExpressionProperty(L"w", 8);
    EXPECT_EQ((std::vector<std::wstring> {L"8", L"8", L"8"}), scene.LastCaptions());
    tree.root->SetExpressionProperty(L"w", 43);
    EXPECT_EQ((std::vector<std::wstring> {L"8", L"8", L"8"}), scene.LastCaptions());
}

TEST(Binding, ALongChainOfBindingsIsPassedOnToItsEnd)
{
    // Each link's binding sets the next link's property: far more changes
    // than any circle may make, but none comes back to a property.
    constexpr int kLinks = kMaxQueuedPropagations + 5;
    Relays relays;
    for (int i = 0; i <= kLinks; ++i)
        relays.properties.SetString(LinkName(i).c_str(), L"");
    for (int i = 0; i < kLinks; ++i)
        relays.Add(LinkName(i).c_str(), LinkName(i + 1).c_str());
    BoundElement* last = relays.elements.back().get();
    DebugOutputCapture output;
    relays.properties.SetString(L"link0", L"sent");
    EXPECT_EQ(L"sent", last->captions.back());
    EXPECT_EQ(L"sent", relays.Text(LinkName(kLinks).c_str()));
    EXPECT_EQ(L"", output.Text()) << "nothing was cut";
}

TEST(Binding, ManyChangesOfOnePropertyFromOneChangeAreNoCircle)
{
    // One change sets the same property again and again from different
    // bindings: each of those changes is passed on.
    constexpr int kSetters = kMaxQueuedPropagations + 5;
    Relays relays;
    relays.properties.SetNumber(L"x", 0);
    relays.properties.SetNumber(L"y", 0);
    for (int i = 0; i < kSetters; ++i)
        relays.Add((L"x + " + std::to_wstring(i)).c_str(), L"y");
    BoundElement* reader = relays.Add(L"y", L"unused");
    const size_t before = reader->captions.size();
    DebugOutputCapture output;
    relays.properties.SetNumber(L"x", 1000000);
    EXPECT_EQ(before + kSetters, reader->captions.size());
    EXPECT_EQ(std::to_wstring(1000000 + kSetters - 1), reader->captions.back());
    EXPECT_EQ(L"", output.Text()) << "nothing was cut";
}

TEST(Binding, BindingsThatFeedEachOtherForeverAreCutAndSaySo)
{
    Relays relays;
    relays.properties.SetNumber(L"p", 0);
    relays.properties.SetNumber(L"q", 0);
    BoundElement* toQ = relays.Add(L"p + 1", L"q");
    BoundElement* toP = relays.Add(L"q + 1", L"p");
    const size_t before = toQ->captions.size() + toP->captions.size();
    {
        DebugOutputCapture output;
        relays.properties.SetNumber(L"p", 1);
        // q's first change has not come round yet; every change after it has.
        EXPECT_EQ(before + 1 + kMaxQueuedPropagations + 1, toQ->captions.size() + toP->captions.size());
        const std::wstring& text = output.Text();
        EXPECT_EQ(0u, text.rfind(L"[Expression 0x", 0)) << Narrow(text);
        EXPECT_NE(std::wstring::npos,
            text.find(L"; p] - Changes that came round in a circle were cut: 1 change(s) of properties whose earlier "
                      L"change was still being passed on were dropped, and what depends on them keeps its old "
                      L"value.\r\n"))
            << Narrow(text);
        EXPECT_EQ(text.find(L"\r\n") + 2, text.size()) << "one line";
    }
    // The next change starts afresh: the circle goes round again as far.
    DebugOutputCapture again;
    const size_t second = toQ->captions.size() + toP->captions.size();
    relays.properties.SetNumber(L"p", -1000000);
    EXPECT_EQ(second + 1 + kMaxQueuedPropagations + 1, toQ->captions.size() + toP->captions.size());
    EXPECT_NE(std::wstring::npos, again.Text().find(L"1 change(s)"));
}

}  // namespace tesk
