#include "tesk/core/expressions/ExpressionPropagation.h"

#include "tesk/core/expressions/BinaryOperatorExpression.h"
#include "tesk/core/expressions/ComputedExpressionNode.h"
#include "tesk/core/expressions/ExpressionLiterals.h"
#include "tesk/core/expressions/PropertyValue.h"
#include "tesk/core/tests/ExpressionTestSupport.h"
#include "win32/UniqueHandle.h"
#include "win32/Utf8.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tesk {

namespace {

// A listener at the end of a chain, as a binding is: records what it was told
// and, optionally, does something while it is being told.
class RecordingListener final : public IExpressionListener {
public:
    static RecordingListener* Create() { return new RecordingListener(); }

    void OnExpressionMarkCachedValueInvalid() override { ++invalidations; }
    void OnExpressionMarkCachedValueValid() override { ++revalidations; }
    void OnExpressionValueChanged(const ExpressionNodeRef& source) override
    {
        ++changes;
        texts.push_back(source->GetText());
        if (onChange)
            onChange();
    }
    void RetainListener() override { ++references; }
    void ReleaseListener() override
    {
        if (--references == 0)
            delete this;
    }

    int references = 1;
    int invalidations = 0;
    int revalidations = 0;
    int changes = 0;
    std::vector<std::wstring> texts;
    std::function<void()> onChange;

private:
    RecordingListener() = default;
    ~RecordingListener() { *alive = false; }

public:
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// Holds one reference on a recording listener for the test.
struct ListenerHolder {
    ListenerHolder() : listener(RecordingListener::Create()) {}
    ~ListenerHolder()
    {
        if (listener)
            listener->ReleaseListener();
    }
    RecordingListener* operator->() const { return listener; }
    RecordingListener* listener;
};

class PropagationTest : public testing::Test {
protected:
    PropagationTest() { properties_.SetNumber(L"x", 1); }

    ExpressionNodeRef Node(const wchar_t* text)
    {
        std::wstring error;
        ExpressionNodeRef node = Parse(text, &properties_, &error);
        EXPECT_TRUE(node) << win32::ToUtf8(error);
        return node;
    }
    PropertyValue* Property(const wchar_t* name) { return properties_.Find(name); }

    ExpressionPropertyCollection properties_;
};

}  // namespace

TEST_F(PropagationTest, DiamondRecomputesEachDependentOnce)
{
    ExpressionNodeRef y = Node(L"x + 1");
    ExpressionNodeRef z = Node(L"x * 2");
    ExpressionNodeRef w = Node(L"(x + 1) + (x * 2)");
    ListenerHolder binding;
    ASSERT_TRUE(w->AddListener(binding.listener));
    EXPECT_EQ(4, w->GetNumber());

    RecomputeCounter counter;
    EXPECT_TRUE(Property(L"x")->SetNumber(10));
    EXPECT_EQ(1, counter.Of(y.Get()));
    EXPECT_EQ(1, counter.Of(z.Get()));
    EXPECT_EQ(1, counter.Of(w.Get()));
    EXPECT_EQ(3, counter.Total());
    EXPECT_EQ(1, binding->changes);
    EXPECT_EQ(std::vector<std::wstring> {L"31"}, binding->texts);  // both inputs already current
    EXPECT_EQ(1, binding->invalidations);
    EXPECT_EQ(1, binding->revalidations);
    for (ExpressionNode* node : {y.Get(), z.Get(), w.Get()})
        EXPECT_EQ(ExpressionCacheStateValid, node->AsComputedNode()->GetCacheState());
    w->RemoveListener(binding.listener);
}

TEST_F(PropagationTest, InputReadBeforeItsTurnIsRecomputedOnDemandOnce)
{
    // w hears from "x + 1" first and reads "x * 2" while that is still invalid.
    ExpressionNodeRef y = Node(L"x + 1");
    ExpressionNodeRef z = Node(L"x * 2");
    ExpressionNodeRef w = Node(L"(x * 2) - (x + 1)");
    ListenerHolder binding;
    ASSERT_TRUE(w->AddListener(binding.listener));

    RecomputeCounter counter;
    Property(L"x")->SetNumber(5);
    EXPECT_EQ(1, counter.Of(y.Get()));
    EXPECT_EQ(1, counter.Of(z.Get()));
    EXPECT_EQ(1, counter.Of(w.Get()));
    EXPECT_NE(std::wstring::npos, counter.Log().find(L"Value changed, deferring notifying dependent expressions"));
    EXPECT_EQ(std::vector<std::wstring> {L"4"}, binding->texts);
    w->RemoveListener(binding.listener);
}

TEST_F(PropagationTest, SameValueOrUnchangedResultStopsTheChange)
{
    ExpressionNodeRef flat = Node(L"x * 0");
    ExpressionNodeRef after = Node(L"x * 0 + 1");
    ListenerHolder binding;
    ASSERT_TRUE(after->AddListener(binding.listener));

    RecomputeCounter counter;
    EXPECT_FALSE(Property(L"x")->SetNumber(1));  // the value it has
    EXPECT_EQ(0, counter.Total());
    EXPECT_EQ(0, binding->invalidations);

    EXPECT_TRUE(Property(L"x")->SetNumber(2));
    EXPECT_EQ(1, counter.Of(flat.Get()));
    EXPECT_EQ(0, counter.Of(after.Get()));  // its input did not change
    EXPECT_EQ(0, binding->changes);
    EXPECT_EQ(1, binding->invalidations);  // marked, then marked valid again
    EXPECT_EQ(1, binding->revalidations);
    EXPECT_EQ(ExpressionCacheStateValid, after->AsComputedNode()->GetCacheState());
    after->RemoveListener(binding.listener);
}

TEST_F(PropagationTest, UnreadBranchesStayCurrent)
{
    properties_.SetBoolean(L"c", true);
    properties_.SetNumber(L"b", 1);
    ExpressionNodeRef choice = Node(L"c ? x : b + 100");
    ListenerHolder binding;
    ASSERT_TRUE(choice->AddListener(binding.listener));
    EXPECT_EQ(1, choice->GetNumber());

    Property(L"b")->SetNumber(7);  // the branch not taken
    EXPECT_EQ(0, binding->changes);
    Property(L"c")->SetBoolean(false);
    EXPECT_EQ(107, choice->GetNumber());
    EXPECT_EQ(std::vector<std::wstring> {L"107"}, binding->texts);
    choice->RemoveListener(binding.listener);
}

TEST_F(PropagationTest, ListenersRemovedOrDeletedDuringAPassAreNotUsedAfterFree)
{
    ExpressionNodeRef node = Node(L"x + 1");
    ListenerHolder first;
    RecordingListener* second = RecordingListener::Create();
    std::shared_ptr<bool> secondAlive = second->alive;
    ASSERT_TRUE(node->AddListener(first.listener));
    ASSERT_TRUE(node->AddListener(second));
    // The first listener unregisters the second and drops the last reference
    // the test had on it, while the pass still has it to call.
    first->onChange = [&]() {
        node->RemoveListener(second);
        second->ReleaseListener();
    };
    Property(L"x")->SetNumber(2);
    EXPECT_EQ(1, first->changes);
    EXPECT_FALSE(*secondAlive);  // freed once the pass let it go
    EXPECT_EQ(1, node->AsComputedNode()->GetListenerCount());

    // A listener that drops the last reference to the expression it listens to.
    ExpressionNodeRef* held = &node;
    first->onChange = [held]() { held->Reset(); };
    const InternCounts before = InternCounts::Now();
    ExpressionNode* raw = node.Get();
    Property(L"x")->SetNumber(3);
    EXPECT_EQ(2, first->changes);
    EXPECT_FALSE(node);
    // The node outlives the pass only through the listener's registration.
    EXPECT_EQ(1, raw->GetRefCount());
    raw->RemoveListener(first.listener);
    EXPECT_EQ(before.Total() - 2, InternCounts::Now().Total());  // the sum and its literal
}

TEST_F(PropagationTest, AChangeStartedByAListenerRunsToTheEndFirst)
{
    properties_.SetNumber(L"echo", 0);
    ExpressionNodeRef source = Node(L"x + 1");
    ExpressionNodeRef echoed = Node(L"echo * 10");
    ExpressionNodeRef both = Node(L"(x + 1) + echo * 10");
    ListenerHolder writer;
    ListenerHolder reader;
    ASSERT_TRUE(source->AddListener(writer.listener));
    ASSERT_TRUE(both->AddListener(reader.listener));
    ASSERT_TRUE(echoed->AddListener(reader.listener));
    // Like a binding whose property sets another expression property.
    writer->onChange = [this, &source]() { Property(L"echo")->SetNumber(source->GetNumber()); };

    Property(L"x")->SetNumber(4);
    EXPECT_EQ(55, both->GetNumber());
    EXPECT_EQ(50, echoed->GetNumber());
    // The sum was told of x's change first; echo's change followed once x's
    // propagation was done, and reached the sum although it had already been
    // recomputed.
    EXPECT_EQ((std::vector<std::wstring> {L"5", L"55", L"50"}), reader->texts);
    for (ExpressionNode* node : {source.Get(), echoed.Get(), both.Get()})
        EXPECT_EQ(ExpressionCacheStateValid, node->AsComputedNode()->GetCacheState());
    source->RemoveListener(writer.listener);
    both->RemoveListener(reader.listener);
    echoed->RemoveListener(reader.listener);
}

TEST_F(PropagationTest, BindingsFeedingEachOtherInACircleStop)
{
    properties_.SetNumber(L"p", 0);
    ExpressionNodeRef next = Node(L"p + 1");
    ListenerHolder writer;
    ASSERT_TRUE(next->AddListener(writer.listener));
    writer->onChange = [this, &next]() { Property(L"p")->SetNumber(next->GetNumber()); };
    Property(L"p")->SetNumber(1);
    // Each change starts the next; after the bound the circle is cut.
    EXPECT_EQ(kMaxQueuedPropagations + 1, writer->changes);
    EXPECT_EQ(kMaxQueuedPropagations + 2, Property(L"p")->GetNumber());
    next->RemoveListener(writer.listener);
    Property(L"p")->SetNumber(-5);  // the machinery still works afterwards
    EXPECT_EQ(-4, next->GetNumber());
}

TEST_F(PropagationTest, ListenersAreToldInRegistrationOrderDepthFirst)
{
    std::vector<std::wstring> order;
    ListenerHolder first;
    ListenerHolder second;
    ListenerHolder third;
    first->onChange = [&]() { order.push_back(L"first"); };
    second->onChange = [&]() { order.push_back(L"second"); };
    third->onChange = [&]() { order.push_back(L"third"); };
    ExpressionNodeRef a = Node(L"x + 1");
    ExpressionNodeRef b = Node(L"x + 2");
    ExpressionNodeRef below = Node(L"x + 1 + 5");
    ASSERT_TRUE(a->AddListener(first.listener));
    ASSERT_TRUE(below->AddListener(second.listener));
    ASSERT_TRUE(b->AddListener(third.listener));
    Property(L"x")->SetNumber(9);
    // x tells a, which tells "a + 5" (registered when it was built, before
    // first) and that one second, then first; only then does x tell b.
    EXPECT_EQ((std::vector<std::wstring> {L"second", L"first", L"third"}), order);
    a->RemoveListener(first.listener);
    below->RemoveListener(second.listener);
    b->RemoveListener(third.listener);
}

TEST_F(PropagationTest, PassesStartedInsideAPassOfAnotherKindReachEveryListener)
{
    // A listener told of x's change runs the other two passes over y's
    // thousands of listeners, inside the pass that tells it and before that
    // pass reaches b: every pass, nested or not, reaches each of its
    // listeners once, however large the pass before it grew, and a plain
    // change of y still does afterwards.
    properties_.SetNumber(L"y", 1);
    PropertyValue* y = Property(L"y");
    constexpr int kListeners = 5000;
    std::vector<std::unique_ptr<ListenerHolder>> many;
    for (int i = 0; i < kListeners; ++i) {
        many.push_back(std::make_unique<ListenerHolder>());
        ASSERT_TRUE(y->AddListener(many.back()->listener));
    }
    ExpressionNodeRef a = Node(L"x + 1");
    ExpressionNodeRef b = Node(L"x + 2");  // told after a: the outer pass goes on
    ListenerHolder outer;
    ListenerHolder after;
    ASSERT_TRUE(a->AddListener(outer.listener));
    ASSERT_TRUE(b->AddListener(after.listener));
    outer->onChange = [y]() {
        MarkListenersInvalid(y);
        MarkListenersValid(y);
    };
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        Property(L"x")->SetNumber(round + 10);
        EXPECT_EQ(round, outer->changes);
        EXPECT_EQ(round, after->changes);
        EXPECT_EQ(ExpressionCacheStateValid, b->AsComputedNode()->GetCacheState());
        int reached = 0;
        for (const auto& holder : many)
            reached += (*holder)->invalidations == round && (*holder)->revalidations == round ? 1 : 0;
        EXPECT_EQ(kListeners, reached);
    }
    y->SetNumber(2);
    int told = 0;
    for (const auto& holder : many)
        told += (*holder)->changes == 1 && (*holder)->invalidations == 3 ? 1 : 0;
    EXPECT_EQ(kListeners, told);
    a->RemoveListener(outer.listener);
    b->RemoveListener(after.listener);
    for (const auto& holder : many)
        y->RemoveListener(holder->listener);
}

TEST_F(PropagationTest, TraceLinesCarryTheNodeAndTheDepth)
{
    ExpressionNodeRef y = Node(L"x + 1");
    RecomputeCounter counter;
    Property(L"x")->SetNumber(3);
    const std::wstring& log = counter.Log();
    EXPECT_NE(std::wstring::npos, log.find(L"; x; 3] - Set property number value.\r\n"));
    EXPECT_NE(std::wstring::npos,
        log.find(L"; x] - \tBEGIN PASS 1: Invalidate all expressions that depend on this expression...\r\n"));
    EXPECT_NE(std::wstring::npos, log.find(L"; (x + 1)] - \t\tInvalidated.\r\n"));
    EXPECT_NE(std::wstring::npos, log.find(L"; (x + 1)] - \t\t\tAn input changed, recomputing value...\r\n"));
    EXPECT_NE(std::wstring::npos, log.find(L"END PASS 3: Done Revalidating.\r\n\r\n"));
    EXPECT_EQ(0, ExpressionTraceDepth);
}

TEST_F(PropagationTest, VeryLongChainsPropagateOnASmallStack)
{
    // Every pass and every on-demand recomputation walks the chain on a work
    // stack: a chain a hundred thousand nodes long fits a 256 KB stack.
    struct Job {
        ExpressionPropertyCollection* properties;
        int32_t result = 0;
        int changes = 0;
        bool described = false;
    } job {&properties_};
    auto run = [](void* data) -> DWORD {
        auto* job = static_cast<Job*>(data);
        PropertyValue* x = job->properties->Find(L"x");
        ExpressionNodeRef one = NumberLiteral::LookupOrCreate(1);
        ExpressionNodeRef chain(x);
        for (int i = 0; i < 100000; ++i)
            chain = BinaryOperatorExpression::LookupOrCreate(BinaryOperatorAdd, chain.Get(), one.Get());
        RecordingListener* end = RecordingListener::Create();
        chain->AddListener(end);
        x->SetNumber(5);
        job->result = chain->GetNumber();
        job->changes = end->changes;
        WideString description;
        job->described = chain->Describe(description) && description.GetLength() > 500000;
        // An on-demand recomputation of the whole chain: invalidate it by hand.
        chain->RemoveListener(end);
        end->ReleaseListener();
        return 0;
    };
    win32::UniqueKernelHandle thread(
        CreateThread(nullptr, 256 * 1024, run, &job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    ASSERT_TRUE(thread);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread.get(), 120000));
    DWORD exitCode = 1;
    ASSERT_TRUE(GetExitCodeThread(thread.get(), &exitCode));
    EXPECT_EQ(0u, exitCode);
    EXPECT_EQ(100005, job.result);
    EXPECT_EQ(1, job.changes);
    EXPECT_TRUE(job.described);
}

TEST_F(PropagationTest, InvalidChainIsRecomputedBottomUpOnDemand)
{
    ExpressionNodeRef one = NumberLiteral::LookupOrCreate(1);
    ExpressionNodeRef chain(Property(L"x"));
    std::vector<ExpressionNodeRef> links;
    for (int i = 0; i < 50000; ++i) {
        chain = BinaryOperatorExpression::LookupOrCreate(BinaryOperatorAdd, chain.Get(), one.Get());
        links.push_back(chain);
    }
    // Mark the whole chain invalid without recomputing: pass 1 alone.
    Property(L"x")->SetNumber(1);  // unchanged: nothing happens
    MarkListenersInvalid(Property(L"x"));
    EXPECT_EQ(ExpressionCacheStateInvalid, links.back()->AsComputedNode()->GetCacheState());
    // Reading the top recomputes everything below, bottom first: each link is
    // then marked recomputed (x itself did not change).
    EXPECT_EQ(50001, chain->GetNumber());
    for (const ExpressionNodeRef& link : links)
        ASSERT_EQ(ExpressionCacheStateRecomputedUnchanged, link->AsComputedNode()->GetCacheState());
    EXPECT_EQ(2, links.front()->GetNumber());
    MarkListenersValid(Property(L"x"));
    EXPECT_EQ(ExpressionCacheStateValid, links.front()->AsComputedNode()->GetCacheState());
}

}  // namespace tesk
