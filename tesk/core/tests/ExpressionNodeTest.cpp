/*
 * Exercises expression nodes through the text parser and through direct LookupOrCreate calls:
 * operator results, literals, reference counts, rebuilding in another context, node lists and the
 * storage behind process-wide lists. Equal structure gives one shared node, so many checks compare
 * node pointers instead of contents. The lifetime tests take InternCounts before building anything
 * and expect the same counts once the last reference is gone. The NodeTest fixture supplies
 * string, number, boolean and undefined properties as operands.
 */
#include "tesk/core/expressions/BinaryOperatorExpression.h"
#include "tesk/core/expressions/ExpressionLiterals.h"
#include "tesk/core/expressions/ExpressionNodeList.h"
#include "tesk/core/expressions/ExpressionRebuilder.h"
#include "tesk/core/expressions/FunctionCallExpression.h"
#include "tesk/core/expressions/PropertyValue.h"
#include "tesk/core/expressions/QuestionMarkOperator.h"
#include "tesk/core/expressions/UnaryOperatorExpression.h"
#include "tesk/core/runtime/PointerArraySingleton.h"
#include "tesk/core/tests/ExpressionTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

namespace tesk {

namespace {

// Holds one property for each way an operand can convert: text that is a number, text that is not,
// empty text, a number, a boolean and an undefined value. gtest constructs a fresh fixture for
// every test, so changes to the collection do not carry over.
class NodeTest : public testing::Test {
protected:
    NodeTest()
    {
        properties_.SetString(L"s12", L"12");
        properties_.SetString(L"sx", L"x");
        properties_.SetString(L"empty", L"");
        properties_.SetNumber(L"n5", 5);
        properties_.SetBoolean(L"t", true);
        // The property is never given a value, which leaves it undefined. GetOrCreate also hands a
        // reference to the caller; releasing it leaves the collection as the owner.
        PropertyValue* undefined = properties_.GetOrCreate(L"u");
        undefined->Release();
    }

    ExpressionPropertyCollection properties_;
};

}  // namespace

TEST_F(NodeTest, OperatorResults)
{
    struct Case {
        const wchar_t* text;
        ExpressionValueKind kind;
        const wchar_t* value;
        // Expected for whatever has no number: NaN itself, but also text such as 'x' and undefined
        // results.
        bool isNaN;
    };
    const auto N = ExpressionValueKindNumber;
    const auto S = ExpressionValueKindString;
    const auto B = ExpressionValueKindBoolean;
    const auto U = ExpressionValueKindUndefined;
    // The rows fix the corner cases. Division truncates towards zero, so -7 / 2 is -3 and -7 % 2
    // is -1; overflow wraps, so 65536 * 65536 gives 0 and MinInt / -1 gives MinInt again. '10' <
    // '9' is true because two strings compare as text, while 10 < '9' compares numbers. The
    // operators "and" and "or" yield one of their operands, not a boolean: 0 and 'x' stays 0, ''
    // or 5 gives 5. As conditions, '0' and 'false' count as true, being non-empty strings.
    const Case cases[] = {
        {L"7 / 0", N, L"NaN", true},
        {L"7 % 0", N, L"NaN", true},
        {L"-7 / 2", N, L"-3", false},
        {L"-7 % 2", N, L"-1", false},
        {L"7 % -2", N, L"1", false},
        {L"2147483647 + 1", N, L"-2147483648", false},
        {L"MinInt - 1", N, L"2147483647", false},
        {L"65536 * 65536", N, L"0", false},
        {L"MinInt * -1", N, L"-2147483648", false},
        {L"MinInt / -1", N, L"-2147483648", false},
        {L"MinInt % -1", N, L"0", false},
        {L"7 / -1", N, L"-7", false},
        {L"s12 + 1", N, L"13", false},
        {L"sx + 1", N, L"NaN", true},
        {L"empty + 1", N, L"NaN", true},
        {L"t + 1", N, L"2", false},
        {L"u + 1", N, L"NaN", true},
        {L"1 / u", N, L"NaN", true},
        {L"'10' < '9'", B, L"true", false},
        {L"10 < '9'", B, L"false", false},
        {L"'9' > 10", B, L"false", false},
        {L"'abc' < 'abd'", B, L"true", false},
        {L"u < 1", B, L"false", false},
        {L"u <= 1", B, L"false", false},
        {L"u > 1", B, L"false", false},
        {L"u >= 1", B, L"false", false},
        {L"(0 / 0) <= 1", B, L"false", false},
        {L"t >= u", B, L"false", false},
        {L"'a' <= 'a'", B, L"true", false},
        {L"'b' >= 'a'", B, L"true", false},
        {L"'a' > 'b'", B, L"false", false},
        {L"'' < 'a'", B, L"true", false},
        {L"1 <= 1", B, L"true", false},
        {L"2 > 1", B, L"true", false},
        {L"'5' == 5", B, L"true", false},
        {L"t == 1", B, L"true", false},
        {L"t == '1'", B, L"true", false},
        {L"u == u", B, L"true", false},
        {L"u == 0", B, L"false", false},
        {L"u == ''", B, L"false", false},
        {L"'' == 0", B, L"false", false},
        {L"'abc' == 'ABC'", B, L"false", false},
        {L"'abc' != 'ABC'", B, L"true", false},
        {L"1 and 'x'", S, L"x", true},
        {L"0 and 'x'", N, L"0", false},
        {L"0 or 'y'", S, L"y", true},
        {L"'' or 5", N, L"5", false},
        {L"'a' or 5", S, L"a", true},
        {L"u or 3", N, L"3", false},
        {L"u and 3", U, L"undefined", true},
        {L"n5 ? 'yes' : 'no'", S, L"yes", true},
        {L"'' ? 1 : 2", N, L"2", false},
        {L"'false' ? 1 : 2", N, L"1", false},
        {L"'0' ? 1 : 2", N, L"1", false},
        {L"u ? 1 : 2", N, L"2", false},
        {L"(0 / 0) ? 1 : 2", N, L"2", false},
        {L"t ? u : 1", U, L"undefined", true},
        {L"!''", B, L"true", false},
        {L"!'false'", B, L"false", false},
        {L"!u", B, L"true", false},
        {L"!0", B, L"true", false},
        {L"-'5'", N, L"-5", false},
        {L"-u", N, L"NaN", true},
        {L"-MinInt", N, L"-2147483648", false},
        {L"-t", N, L"-1", false},
        {L"'a' + 'b'", N, L"NaN", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        std::wstring error;
        ExpressionNodeRef node = Parse(c.text, &properties_, &error);
        // The assertion ends the whole test, since the checks below would dereference an empty
        // reference.
        ASSERT_TRUE(node) << Narrow(error);
        EXPECT_EQ(c.kind, node->GetKind());
        EXPECT_STREQ(c.value, node->GetText());
        EXPECT_EQ(c.isNaN, node->IsNaN());
    }
}

TEST_F(NodeTest, Literals)
{
    ExpressionNodeRef minInt = NumberLiteral::LookupOrCreate(INT_MIN);
    ASSERT_TRUE(minInt);
    EXPECT_EQ(L"-2147483648", DescribeNode(minInt.Get()));
    // Comparing references compares the nodes themselves, so the parser must have found the
    // literal created above and not an equal copy.
    EXPECT_EQ(minInt, Parse(L"MinInt", &properties_));
    EXPECT_EQ(NumberLiteral::LookupOrCreate(-1), Parse(L"0xFFFFFFFF", &properties_));

    ExpressionNodeRef quoted = StringLiteral::LookupOrCreate(L"say \"x\\y\"");
    ASSERT_TRUE(quoted);
    // Quotes and backslashes come out escaped, so that parsing the description leads back to the
    // same interned literal.
    EXPECT_EQ(L"\"say \\\"x\\\\y\\\"\"", DescribeNode(quoted.Get()));
    EXPECT_EQ(quoted, Parse(DescribeNode(quoted.Get()).c_str(), &properties_));

    ExpressionNodeRef yes = GetBooleanTrueLiteral();
    ExpressionNodeRef no = GetBooleanFalseLiteral();
    ASSERT_TRUE(yes && no);
    EXPECT_EQ(yes, GetBooleanTrueLiteral());
    EXPECT_EQ(L"true", DescribeNode(yes.Get()));
    EXPECT_EQ(L"false", DescribeNode(no.Get()));
    EXPECT_EQ(1, yes->GetNumber());
    EXPECT_FALSE(no->GetBoolean());
    EXPECT_FALSE(no->IsNaN());

    // Constants never change: they take no listeners and hold no references for them.
    const int32_t before = minInt->GetRefCount();
    EXPECT_FALSE(minInt->AddListener(yes.Get()));
    EXPECT_FALSE(quoted->AddListener(yes.Get()));
    EXPECT_FALSE(yes->AddListener(no.Get()));
    EXPECT_EQ(before, minInt->GetRefCount());
    // The argument is a property name. A literal whose text happens to match it still refers to no
    // property.
    EXPECT_FALSE(minInt->ReferencesProperty(L"-2147483648"));
}

TEST_F(NodeTest, NodesLiveExactlyAsLongAsTheirReferences)
{
    PropertyValue* a = properties_.GetOrCreate(L"a");
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(2, a->GetRefCount());  // the collection's and ours
    const InternCounts before = InternCounts::Now();
    {
        ExpressionNodeRef sum = Parse(L"a + 1", &properties_);
        ASSERT_TRUE(sum);
        EXPECT_EQ(1, sum->GetRefCount());
        // The operand reference and the listener registration.
        EXPECT_EQ(4, a->GetRefCount());
        EXPECT_EQ(1, a->GetListenerCount());
        ExpressionNodeRef bigger = Parse(L"(a + 1) * (a + 1) + Concat(a, 'z') + (t ? 'q' : -a)", &properties_);
        ASSERT_TRUE(bigger);
        // The ten are a + 1 and the literal 1, then 'z', 'q', -a, the Concat call, the
        // conditional, the product and the two outer sums. The properties a and t add nothing, as
        // they existed before the first count.
        EXPECT_EQ(before.Total() + 10, InternCounts::Now().Total());  // "a + 1" and its literal are shared
        // Ours, both operand slots of the product, and its one registration.
        EXPECT_EQ(4, sum->GetRefCount());
        EXPECT_EQ(1, sum->AsComputedNode()->GetListenerCount());
    }
    EXPECT_TRUE(before == InternCounts::Now());
    EXPECT_EQ(2, a->GetRefCount());
    EXPECT_EQ(0, a->GetListenerCount());
    // GetOrCreate handed out this reference, so the test gives it back; the collection's own
    // remains.
    a->Release();
}

TEST_F(NodeTest, InternListsEmptyOnceEverythingIsReleased)
{
    const InternCounts before = InternCounts::Now();
    {
        ExpressionPropertyCollection local;
        local.SetNumber(L"p", 1);
        std::vector<ExpressionNodeRef> held;
        for (const wchar_t* text : {L"p + 1", L"'s' + p", L"-p", L"!p", L"p ? 1 : 2", L"Concat(p, 'x', 3)",
                 L"CurrentIso8601DateTime()", L"p.GetLength() == 1", L"MaxInt", L"'only here'"})
            held.push_back(Parse(text, &local));
        for (const auto& node : held)
            ASSERT_TRUE(node);
        // The counts have to differ while the nodes are held, or the equality after the block
        // would prove nothing.
        EXPECT_FALSE(before == InternCounts::Now());
        // The collection goes first: its properties stay alive for the expressions.
    }
    EXPECT_TRUE(before == InternCounts::Now());
}

TEST_F(NodeTest, ReleasingAVeryLongChainDoesNotNest)
{
    // Built directly: far longer than any text the parser accepts is needed.
    const InternCounts before = InternCounts::Now();
    ExpressionNodeRef one = NumberLiteral::LookupOrCreate(1);
    ExpressionNodeRef chain;
    chain.Assign(properties_.Find(L"n5"));
    // Each round wraps the previous chain in a new sum. The new node holds a reference to its left
    // operand, so replacing the one in chain does not free the nodes below.
    for (int i = 0; i < 200000; ++i)
        chain = BinaryOperatorExpression::LookupOrCreate(BinaryOperatorAdd, chain.Get(), one.Get());
    ASSERT_TRUE(chain);
    // 5 from the property plus 200000 additions of 1.
    EXPECT_EQ(200005, chain->GetNumber());
    chain.Reset();  // one destructor after the other, not 200000 nested ones
    one.Reset();
    EXPECT_TRUE(before == InternCounts::Now());
}

TEST_F(NodeTest, RebuildResolvesNamesAnew)
{
    ExpressionPropertyCollection nearer;
    nearer.SetNumber(L"n5", 50);
    // Parses as ((n5 * 2 + ToString(s12)) + MinInt). The GetInput paths below follow this shape
    // and have to change with the text.
    ExpressionNodeRef node = Parse(L"n5 * 2 + s12.ToString() + MinInt", &properties_);
    ASSERT_TRUE(node);
    EXPECT_EQ(node, RebuildExpression(node.Get(), &properties_));  // same context, same node
    // Only the names the nearer context defines move; the negative literal stays.
    ExpressionNodeRef moved = RebuildExpression(node.Get(), &nearer);
    EXPECT_FALSE(moved);  // s12 is not in the nearer context
    nearer.SetString(L"s12", L"abc");
    moved = RebuildExpression(node.Get(), &nearer);
    ASSERT_TRUE(moved);
    EXPECT_NE(node, moved);
    // Descriptions give the names of properties and not their values, so two different graphs read
    // the same here.
    EXPECT_EQ(DescribeNode(node.Get()), DescribeNode(moved.Get()));
    EXPECT_TRUE(moved->ReferencesProperty(L"n5"));
    // Input 0 of the root is the inner sum, input 0 of that the product n5 * 2, and input 0 of the
    // product the property itself. Input 1 of the inner sum is the ToString call, whose input is
    // s12.
    EXPECT_EQ(static_cast<ExpressionNode*>(nearer.Find(L"n5")), moved->GetInput(0)->GetInput(0)->GetInput(0));
    EXPECT_EQ(static_cast<ExpressionNode*>(nearer.Find(L"s12")), moved->GetInput(0)->GetInput(1)->GetInput(0));
    EXPECT_EQ(node->GetInput(1), moved->GetInput(1));  // MinInt's literal itself
}

TEST(ExpressionNodeList, HoldsOneReferencePerEntry)
{
    ExpressionNodeRef literal = StringLiteral::LookupOrCreate(L"list entry");
    ASSERT_TRUE(literal);
    {
        ExpressionNodeList list;
        EXPECT_FALSE(list.Append(nullptr));
        EXPECT_TRUE(list.Append(literal.Get()));
        EXPECT_TRUE(list.Append(literal.Get()));
        EXPECT_EQ(2, list.GetCount());
        // The test's own reference and one for each of the two entries, although both entries are
        // the same node.
        EXPECT_EQ(3, literal->GetRefCount());
        list.ReleaseAll();
        EXPECT_EQ(0, list.GetCount());
        EXPECT_EQ(1, literal->GetRefCount());
        // Left in the list on purpose: the list's destructor has to release it, which the count
        // after the block shows.
        EXPECT_TRUE(list.Append(literal.Get()));
    }
    EXPECT_EQ(1, literal->GetRefCount());
}

TEST(ExpressionNodeRef, CopiesRetainAndAssignmentReleases)
{
    ExpressionNodeRef a = StringLiteral::LookupOrCreate(L"ref a");
    ExpressionNodeRef b = StringLiteral::LookupOrCreate(L"ref b");
    ASSERT_TRUE(a && b);
    ExpressionNodeRef copy = a;
    EXPECT_EQ(2, a->GetRefCount());
    copy.Assign(b.Get());
    EXPECT_EQ(1, a->GetRefCount());
    EXPECT_EQ(2, b->GetRefCount());
    copy = copy;  // self-assignment keeps the reference
    EXPECT_EQ(2, b->GetRefCount());
    // Moving hands the reference over: the source ends up empty and the count stays at 2.
    ExpressionNodeRef moved = std::move(copy);
    EXPECT_FALSE(copy);
    EXPECT_EQ(2, b->GetRefCount());
    moved.Reset();
    EXPECT_EQ(1, b->GetRefCount());
    EXPECT_TRUE(a != b);
}

TEST(PointerArraySingleton, BuiltOnFirstUseAndRebuiltAfterCleanup)
{
    static PointerArraySingleton singleton;  // zero storage, like every process-wide list
    EXPECT_FALSE(singleton.IsConstructed());
    ConstructPointerArraySingleton(nullptr);
    ConstructPointerArraySingleton(&singleton);
    ASSERT_TRUE(singleton.IsConstructed());
    int item = 0;
    ASSERT_TRUE(singleton.Get().Append(&item));
    ConstructPointerArraySingleton(&singleton);  // built already: the items stay
    EXPECT_EQ(1, singleton.Get().GetCount());

    // The framework's exit clean-up frees the storage and clears the marker.
    ASSERT_TRUE(TeskApplication::Initialize(false));
    static PointerArraySingleton registered;
    // Get() builds the list on first use. That use falls between Initialize and Shutdown, so the
    // exit clean-up finds the list built and has something to undo.
    registered.Get().Append(&item);
    TeskApplication::Shutdown();
    EXPECT_FALSE(registered.IsConstructed());
    EXPECT_EQ(0, registered.Get().GetCount());  // a later use builds it again, empty
}

}  // namespace tesk
