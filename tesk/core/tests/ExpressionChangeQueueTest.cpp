// Changes that bindings start while a change runs wait in a queue: what runs,
// in which order, and where a circle is cut. Graphs of properties joined by
// relays (a relay hears one property change and sets another, or the same
// one, to a value never used before, so that every set is a change) are run
// through the real propagation and through a plain model of the rule: the
// waiting changes run in the order they came, each remembers the change that
// was running when it came (its cause), and a change of a property that
// already has a change on its chain of causes has come round in a circle; a
// propagation passes on kMaxQueuedPropagations of those and drops the rest.
#include "tesk/core/expressions/ExpressionChangeQueue.h"

#include "tesk/core/expressions/ComputedExpressionNode.h"
#include "tesk/core/expressions/ExpressionPropagation.h"
#include "tesk/core/expressions/PropertyValue.h"
#include "tesk/core/tests/ExpressionTestSupport.h"
#include "win32/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tesk {

namespace {

struct Edge {
    int from;
    int to;
};

// Properties r0, r1, ... and relays between them; the relays of one property
// are told in the order of the edges.
struct RelayGraph {
    int properties;
    std::vector<Edge> edges;
    int start;
};

struct Outcome {
    std::vector<int> fired;   // edge index of each relay told, in order
    std::vector<int> values;  // each property's value afterwards
    int dropped = 0;
    int firstDropped = -1;  // the property whose change was dropped first
    bool operator==(const Outcome& other) const
    {
        return fired == other.fired && values == other.values && dropped == other.dropped &&
            firstDropped == other.firstDropped;
    }
};

std::wstring PropertyName(int index)
{
    return L"r" + std::to_wstring(index);
}

// The rule, walking each chain of causes link by link. Gives up (false) when
// the run would take more than `budget` steps.
bool Model(const RelayGraph& graph, Outcome& out, long long budget)
{
    struct Change {
        int property;
        int cause;
    };
    std::vector<Change> queue {{graph.start, -1}};
    out = Outcome();
    out.values.assign(graph.properties, 0);
    int counter = 1;
    out.values[graph.start] = counter;
    int circleChanges = 0;
    for (size_t index = 0; index < queue.size(); ++index) {
        const int property = queue[index].property;
        for (size_t e = 0; e < graph.edges.size(); ++e) {
            if (graph.edges[e].from != property)
                continue;
            const int target = graph.edges[e].to;
            out.fired.push_back(static_cast<int>(e));
            out.values[target] = ++counter;
            bool circle = false;
            for (int at = static_cast<int>(index); at >= 0 && !circle; at = queue[at].cause) {
                circle = queue[at].property == target;
                if (--budget < 0)
                    return false;
            }
            if (circle) {
                if (circleChanges >= kMaxQueuedPropagations) {
                    if (out.dropped++ == 0)
                        out.firstDropped = target;
                    continue;
                }
                ++circleChanges;
            }
            queue.push_back({target, static_cast<int>(index)});
        }
    }
    return true;
}

// The same graph over real properties.
class RelayNet {
public:
    explicit RelayNet(const RelayGraph& graph) : graph_(graph)
    {
        for (int i = 0; i < graph.properties; ++i) {
            properties_.push_back(ExpressionNodeRef::Adopt(PropertyValue::Create(PropertyName(i).c_str())));
            Property(i)->SetNumber(0);
        }
        for (size_t e = 0; e < graph.edges.size(); ++e) {
            relays_.push_back(std::make_unique<Relay>(this, static_cast<int>(e)));
            EXPECT_TRUE(Property(graph.edges[e].from)->AddListener(relays_.back().get()));
        }
    }
    ~RelayNet()
    {
        for (size_t e = 0; e < relays_.size(); ++e)
            Property(graph_.edges[e].from)->RemoveListener(relays_[e].get());
    }
    RelayNet(const RelayNet&) = delete;
    RelayNet& operator=(const RelayNet&) = delete;

    PropertyValue* Property(int index) const { return static_cast<PropertyValue*>(properties_[index].Get()); }

    // Runs the graph's change; the debugger output it wrote goes to `report`.
    // The values of each run are new ones, counted from 1 as the model counts
    // them; a property the run did not set reads 0.
    Outcome Run(std::wstring& report)
    {
        Outcome out;
        fired_ = &out.fired;
        const int32_t base = counter_;
        counter_ = base + 1;
        {
            DebugOutputCapture output;
            Property(graph_.start)->SetNumber(counter_);
            report = output.Text();
        }
        fired_ = nullptr;
        for (int i = 0; i < graph_.properties; ++i) {
            const int32_t value = Property(i)->GetNumber();
            out.values.push_back(value > base ? value - base : 0);
        }
        return out;
    }

private:
    class Relay final : public IExpressionListener {
    public:
        Relay(RelayNet* net, int edge) : net_(net), edge_(edge) {}
        void OnExpressionMarkCachedValueInvalid() override {}
        void OnExpressionMarkCachedValueValid() override {}
        void OnExpressionValueChanged(const ExpressionNodeRef&) override
        {
            net_->fired_->push_back(edge_);
            net_->Property(net_->graph_.edges[edge_].to)->SetNumber(++net_->counter_);
        }
        void RetainListener() override {}
        void ReleaseListener() override {}

    private:
        RelayNet* net_;
        int edge_;
    };

    const RelayGraph& graph_;
    std::vector<ExpressionNodeRef> properties_;
    std::vector<std::unique_ptr<Relay>> relays_;
    std::vector<int>* fired_ = nullptr;
    int32_t counter_ = 0;
};

// What the real run wrote: nothing, or the one line about the cut.
void ExpectReport(const std::wstring& report, const Outcome& expected)
{
    if (expected.dropped == 0) {
        EXPECT_EQ(L"", report);
        return;
    }
    const std::wstring line = L"; " + PropertyName(expected.firstDropped) +
        L"] - Changes that came round in a circle were cut: " + std::to_wstring(expected.dropped) +
        L" change(s) of properties whose earlier change was still being passed on were "
        L"dropped, and what depends on them keeps its old value.\r\n";
    EXPECT_EQ(0u, report.rfind(L"[Expression 0x", 0)) << win32::ToUtf8(report);
    EXPECT_NE(std::wstring::npos, report.find(line)) << win32::ToUtf8(report);
    EXPECT_EQ(report.find(L"\r\n") + 2, report.size()) << "one line";
}

// Checks the real run against the model; the model's outcome comes back.
Outcome RunAndCompare(const RelayGraph& graph)
{
    Outcome expected;
    EXPECT_TRUE(Model(graph, expected, 1LL << 40));
    RelayNet net(graph);
    std::wstring report;
    const Outcome actual = net.Run(report);
    EXPECT_EQ(expected.fired.size(), actual.fired.size());
    EXPECT_TRUE(expected.fired == actual.fired) << "the relays were told in another order";
    EXPECT_EQ(expected.values, actual.values);
    ExpectReport(report, expected);
    // The machinery is back at rest: a later change starts afresh.
    std::wstring again;
    EXPECT_TRUE(net.Run(again) == actual);
    EXPECT_EQ(report, again);
    return expected;
}

// Property 0 feeds one circle of each length.
RelayGraph Circles(std::vector<int> lengths)
{
    RelayGraph graph {1, {}, 0};
    for (int length : lengths) {
        const int first = graph.properties;
        graph.edges.push_back({0, first});
        for (int i = 0; i < length; ++i)
            graph.edges.push_back({first + i, first + (i + 1) % length});
        graph.properties += length;
    }
    return graph;
}

// Property 0 starts a chain of `links` properties; each link's change writes
// each of `written` properties `writes` times, in turn, after it sets the next
// link. Each written property feeds a side chain of `side` properties, whose
// end, with `back`, writes the property twice again: a circle. While side
// chains run, the written properties have changes in flight at many depths,
// and every link asks about each of them again and again.
RelayGraph WrittenOften(int links, int written, int writes, int side, bool back)
{
    RelayGraph graph {links, {}, 0};
    std::vector<int> targets;
    for (int w = 0; w < written; ++w) {
        targets.push_back(graph.properties);
        graph.properties += 1 + side;
    }
    for (int i = 0; i < links; ++i) {
        if (i + 1 < links)
            graph.edges.push_back({i, i + 1});
        for (int r = 0; r < writes; ++r) {
            for (int target : targets)
                graph.edges.push_back({i, target});
        }
    }
    for (int target : targets) {
        for (int k = 0; k < side; ++k)
            graph.edges.push_back({target + k, target + k + 1});
        if (back) {
            graph.edges.push_back({target + side, target});
            graph.edges.push_back({target + side, target});
        }
    }
    return graph;
}

}  // namespace

TEST(ExpressionChangeQueue, AnswersLikeAWalkUpTheChainOfCauses)
{
    // The queue alone, run the way a propagation runs it, on trees of changes
    // with long chains, fan-outs and nodes that come back at every distance;
    // every answer is checked against a walk up the chain, before each change
    // is added and for nodes whose change would be cut.
    std::vector<ExpressionNodeRef> nodes;
    for (int i = 0; i < 2000; ++i)
        nodes.push_back(ExpressionNodeRef::Adopt(PropertyValue::Create(PropertyName(i).c_str())));
    auto node = [&nodes](int i) { return static_cast<MutableExpressionNode*>(nodes[i].Get()); };
    std::mt19937 random(5163);
    for (int tree = 0; tree < 12; ++tree) {
        SCOPED_TRACE("tree " + std::to_string(tree));
        // Few nodes make short circles, many make long ones.
        const int nodeCount = tree % 3 == 0 ? 3 : tree % 3 == 1 ? 40 : 2000;
        struct Entry {
            int node;
            int cause;
        };
        std::vector<Entry> changes {{static_cast<int>(random() % nodeCount), -1}};
        ExpressionChangeQueue queue;
        EXPECT_FALSE(queue.HasChangeOnChainOfCauses(node(changes[0].node))) << "nothing runs yet";
        ASSERT_TRUE(queue.Push(node(changes[0].node)));
        int mismatches = 0;
        int circles = 0;
        for (int index = 0; index < static_cast<int>(changes.size()); ++index) {
            queue.Start(index);
            // Mostly one change each, so that chains grow long; now and then
            // none or several, so that they branch and end. Half the trees
            // branch seldom and grow thousands of changes deep.
            const uint32_t roll = random() % (tree % 2 == 0 ? 16 : 2048);
            int caused = roll == 0 ? 0 : roll < 12 || roll > 15 ? 1 : roll < 15 ? 2 : 4;
            if (changes.size() > 6000)
                caused = 0;
            else if (caused == 0 && index + 1 == static_cast<int>(changes.size()))
                caused = 1;  // the tree goes on
            for (int c = 0; c < caused + 1; ++c) {
                const int candidate = static_cast<int>(random() % nodeCount);
                bool expected = false;
                for (int at = index; at >= 0 && !expected; at = changes[at].cause)
                    expected = changes[at].node == candidate;
                const bool actual = queue.HasChangeOnChainOfCauses(node(candidate));
                mismatches += actual != expected ? 1 : 0;
                circles += expected ? 1 : 0;
                if (c == caused)
                    continue;  // asked about, then cut
                ASSERT_TRUE(queue.Push(node(candidate)));
                changes.push_back({candidate, index});
            }
            queue.Finish(index);
        }
        EXPECT_EQ(0, mismatches);
        EXPECT_LT(100, circles);
        EXPECT_EQ(static_cast<int32_t>(changes.size()), queue.GetCount());
        queue.Clear();
        EXPECT_EQ(0, queue.GetCount());
    }
    for (const ExpressionNodeRef& held : nodes)
        EXPECT_EQ(1, held->GetRefCount()) << "the queue let every node go";
}

TEST(ExpressionChangeQueue, NodesAskedAboutAgainWhileManyOfTheirChangesAreInFlight)
{
    // A main chain of changes gives two hot nodes changes at every link, and
    // each of those feeds a side chain of other nodes that runs for a while
    // and now and then gives a hot node a change again: the hot nodes have
    // changes in flight at many depths, are on the chains of the side chains
    // they fed and off the main chain's. Each running change asks about them
    // several times, in turn with other nodes, before and after adding its
    // changes; every answer is checked against a walk up the chain. Between
    // one change finishing and the next starting nothing runs: no node is on
    // a chain.
    std::vector<ExpressionNodeRef> nodes;
    for (int i = 0; i < 42; ++i)
        nodes.push_back(ExpressionNodeRef::Adopt(PropertyValue::Create(PropertyName(i).c_str())));
    auto node = [&nodes](int i) { return static_cast<MutableExpressionNode*>(nodes[i].Get()); };
    std::mt19937 random(163);
    struct Entry {
        int node;
        int cause;
        bool main;
    };
    std::vector<Entry> changes {{2, -1, true}};
    ExpressionChangeQueue queue;
    ASSERT_TRUE(queue.Push(node(2)));
    int mismatches = 0;
    int yes = 0;
    int no = 0;
    int onChainBetween = 0;
    auto ask = [&](int index, int candidate) {
        bool expected = false;
        for (int at = index; at >= 0 && !expected; at = changes[at].cause)
            expected = changes[at].node == candidate;
        mismatches += queue.HasChangeOnChainOfCauses(node(candidate)) != expected ? 1 : 0;
        if (candidate < 2)
            (expected ? yes : no) += 1;
    };
    for (int index = 0; index < static_cast<int>(changes.size()); ++index) {
        queue.Start(index);
        const int other = 2 + static_cast<int>(random() % 40);
        const int asked[] = {0, 1, other, 0, 0, 1, 0};
        for (int candidate : asked)
            ask(index, candidate);
        std::vector<Entry> caused;
        if (changes[index].main) {
            caused = {{other, index, true}, {0, index, false}, {1, index, false}, {0, index, false}};
        } else if (random() % 20 != 0) {
            const uint32_t roll = random() % 20;
            caused.push_back({roll == 0 ? 0 : roll == 1 ? 1 : other, index, false});
        }
        for (const Entry& entry : caused) {
            if (changes.size() >= 8000)
                break;
            ASSERT_TRUE(queue.Push(node(entry.node)));
            changes.push_back(entry);
        }
        for (int candidate : asked)
            ask(index, candidate);
        queue.Finish(index);
        for (int candidate : {0, 1, changes[index].node})
            onChainBetween += queue.HasChangeOnChainOfCauses(node(candidate)) ? 1 : 0;
    }
    EXPECT_EQ(0, mismatches);
    EXPECT_EQ(0, onChainBetween);
    EXPECT_LT(1000, yes) << "the hot nodes were on chains";
    EXPECT_LT(1000, no) << "and off them";
    queue.Clear();
}

TEST(ExpressionChangeQueue, StorageGrownPastWhatIsKeptIsFreedWhenEmptied)
{
    // Two passes of one chain of changes each: storage that grew past
    // kKeptCapacity changes is given back when the queue is emptied, smaller
    // storage is kept for the next pass, and the next pass runs alike.
    ExpressionNodeRef chained = ExpressionNodeRef::Adopt(PropertyValue::Create(L"r0"));
    ExpressionNodeRef elsewhere = ExpressionNodeRef::Adopt(PropertyValue::Create(L"r1"));
    MutableExpressionNode* node = static_cast<MutableExpressionNode*>(chained.Get());
    MutableExpressionNode* other = static_cast<MutableExpressionNode*>(elsewhere.Get());
    constexpr int32_t kKept = ExpressionChangeQueue::kKeptCapacity;
    struct Case {
        const char* name;
        int32_t changes;
        bool kept;
    };
    const Case cases[] = {
        {"a few changes", 10, true},
        {"as many as are kept", kKept, true},
        {"one more", kKept + 1, false},
        {"a great many", 300000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpressionChangeQueue queue;
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            ASSERT_TRUE(queue.Push(node));
            for (int32_t index = 0; index < c.changes; ++index) {
                queue.Start(index);
                if (index + 1 < c.changes) {
                    ASSERT_TRUE(queue.Push(node));
                } else {
                    EXPECT_TRUE(queue.HasChangeOnChainOfCauses(node));
                    EXPECT_FALSE(queue.HasChangeOnChainOfCauses(other));
                }
                queue.Finish(index);
            }
            EXPECT_EQ(c.changes, queue.GetCount());
            // Every change of the chain started a group of its own.
            EXPECT_LE(c.changes, queue.GetChangeCapacity());
            EXPECT_LE(c.changes, queue.GetGroupCapacity());
            queue.Clear();
            EXPECT_EQ(0, queue.GetCount());
            if (c.kept) {
                EXPECT_LE(c.changes, queue.GetChangeCapacity()) << "changes kept for the next pass";
                EXPECT_LE(c.changes, queue.GetGroupCapacity()) << "groups kept for the next pass";
            } else {
                EXPECT_GE(kKept, queue.GetChangeCapacity()) << "changes given back";
                EXPECT_GE(kKept, queue.GetGroupCapacity()) << "groups given back";
            }
        }
    }
    EXPECT_EQ(1, chained->GetRefCount()) << "the queue let the node go";
}

TEST(ExpressionChangeQueue, ShapesRunInOrderAndCirclesAreCutAtTheBound)
{
    // Besides matching the model: how many relays each shape tells, how many
    // circle changes it drops and whose change was dropped first.
    struct Case {
        const char* name;
        RelayGraph graph;
        size_t fired;
        int dropped;
        int firstDropped;
    };
    const Case cases[] = {
        {"a property that sets itself", {1, {{0, 0}}, 0}, 10001, 1, 0},
        {"circle of two", {2, {{0, 1}, {1, 0}}, 0}, 10002, 1, 0},
        {"circle of three", {3, {{0, 1}, {1, 2}, {2, 0}}, 0}, 10003, 1, 1},
        {"circle of seven", {7, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 0}}, 0}, 10007, 1, 4},
        {"circle through a fan-out", {3, {{0, 1}, {0, 2}, {1, 0}, {2, 0}}, 0}, 14120, 4096, 2},
        {"two circles fed by one change", {5, {{0, 1}, {0, 3}, {1, 2}, {2, 1}, {3, 4}, {4, 3}}, 0}, 10006, 2, 1},
        {"diamond whose join comes back to the start", {4, {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {3, 0}}, 0}, 12072, 2048,
            3},
        {"uneven diamond, no circle", {5, {{0, 1}, {1, 2}, {2, 4}, {0, 3}, {3, 4}, {0, 4}}, 0}, 6, 0, -1},
        {"chain entered in the middle of a circle", {4, {{0, 1}, {1, 2}, {2, 3}, {3, 1}}, 0}, 10004, 1, 2},
        {"circle with a branch out of it", {4, {{0, 1}, {1, 0}, {1, 2}, {2, 3}}, 0}, 20004, 1, 0},
        {"circle of 2,500", Circles({2500}), 12501, 1, 1},
        {"circles of 1,500 and 1,000 fed by one change", Circles({1500, 1000}), 12502, 2, 251},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = RunAndCompare(c.graph);
        EXPECT_EQ(c.fired, outcome.fired.size());
        EXPECT_EQ(c.dropped, outcome.dropped);
        EXPECT_EQ(c.firstDropped, outcome.firstDropped);
    }
}

TEST(ExpressionChangeQueue, GeneratedGraphsFollowTheRule)
{
    // Small graphs with fan-outs, fan-ins, diamonds and circles of every
    // length, each run for real and in the model; the seed is fixed so that
    // the same graphs are checked every time.
    std::mt19937 random(20261217);
    int checked = 0;
    int cut = 0;
    for (int attempt = 0; checked < 40 && attempt < 1000; ++attempt) {
        RelayGraph graph;
        graph.properties = 2 + static_cast<int>(random() % 6);
        const int edges = 1 + static_cast<int>(random() % (2 * graph.properties));
        for (int e = 0; e < edges; ++e)
            graph.edges.push_back(
                {static_cast<int>(random() % graph.properties), static_cast<int>(random() % graph.properties)});
        graph.start = static_cast<int>(random() % graph.properties);
        Outcome expected;
        if (!Model(graph, expected, 3000000) || expected.fired.size() > 40000)
            continue;  // too big to run here
        SCOPED_TRACE("graph " + std::to_string(attempt));
        RunAndCompare(graph);
        ++checked;
        cut += expected.dropped > 0 ? 1 : 0;
    }
    EXPECT_EQ(40, checked);
    EXPECT_LE(10, cut) << "enough of them go round in circles";
}

TEST(ExpressionChangeQueue, PropertiesWrittenOftenWhileTheirChangesAreInFlightFollowTheRule)
{
    // Every link of a chain writes the same properties several times while
    // the side chains their earlier changes fed still run; where the side
    // chains come back, those writes come round in a circle and are cut.
    struct Case {
        const char* name;
        RelayGraph graph;
        bool cut;
    };
    const Case cases[] = {
        {"one property written by every link", WrittenOften(12, 1, 4, 5, false), false},
        {"two properties written in turn", WrittenOften(12, 2, 3, 5, false), false},
        {"a side chain that writes its property again", WrittenOften(6, 1, 3, 4, true), true},
        {"two side chains that write their properties again", WrittenOften(6, 2, 2, 3, true), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = RunAndCompare(c.graph);
        EXPECT_EQ(c.cut, outcome.dropped > 0);
    }
}

TEST(ExpressionChangeQueue, ManyChainsFedByOneChangeAllReachTheirEnds)
{
    // One change feeds four chains longer together than the circle bound, and
    // their ends all set one property: nothing comes round, nothing is cut.
    RelayGraph graph {1, {}, 0};
    constexpr int kChains = 4;
    constexpr int kLinks = kMaxQueuedPropagations / 2;
    const int join = graph.properties++;
    for (int c = 0; c < kChains; ++c) {
        int previous = 0;
        for (int i = 0; i < kLinks; ++i) {
            const int next = graph.properties++;
            graph.edges.push_back({previous, next});
            previous = next;
        }
        graph.edges.push_back({previous, join});
    }
    Outcome expected;
    ASSERT_TRUE(Model(graph, expected, 1LL << 40));
    RelayNet net(graph);
    std::wstring report;
    const Outcome actual = net.Run(report);
    EXPECT_EQ(static_cast<size_t>(kChains * (kLinks + 1)), actual.fired.size());
    EXPECT_TRUE(expected == actual);
    EXPECT_EQ(L"", report) << "nothing was cut";
}

TEST(ExpressionChangeQueue, ACircleThroughComputedNodesEndsWhereItAlwaysHas)
{
    // p feeds "p + 1" and "p * 2", whose bindings set a and b; a binding on
    // "(a + b) % 1000003" sets p again: a circle through a diamond of
    // computed nodes. Where it is cut, p keeps its last value but what
    // depends on it never hears of it, and every computed node ends valid.
    ExpressionPropertyCollection properties;
    properties.SetNumber(L"p", 0);
    properties.SetNumber(L"a", 0);
    properties.SetNumber(L"b", 0);
    PropertyValue* p = properties.Find(L"p");
    PropertyValue* a = properties.Find(L"a");
    PropertyValue* b = properties.Find(L"b");
    ExpressionNodeRef toA = Parse(L"p + 1", &properties);
    ExpressionNodeRef toB = Parse(L"p * 2", &properties);
    ExpressionNodeRef sum = Parse(L"a + b", &properties);
    ExpressionNodeRef back = Parse(L"(a + b) % 1000003", &properties);
    ASSERT_TRUE(toA && toB && sum && back);

    struct Setter final : IExpressionListener {
        Setter(ExpressionNode* source, PropertyValue* target) : from(source), to(target) { from->AddListener(this); }
        ~Setter() { from->RemoveListener(this); }
        void OnExpressionMarkCachedValueInvalid() override {}
        void OnExpressionMarkCachedValueValid() override {}
        void OnExpressionValueChanged(const ExpressionNodeRef& source) override
        {
            ++told;
            to->SetNumber(source->GetNumber());
        }
        void RetainListener() override {}
        void ReleaseListener() override {}
        ExpressionNode* from;
        PropertyValue* to;
        int told = 0;
    };
    Setter setA(toA.Get(), a);
    Setter setB(toB.Get(), b);
    Setter setP(back.Get(), p);
    DebugOutputCapture output;
    p->SetNumber(1);
    EXPECT_EQ(655250, p->GetNumber());
    EXPECT_EQ(885086, a->GetNumber());
    EXPECT_EQ(1770170, b->GetNumber());
    EXPECT_EQ(2655256, sum->GetNumber());
    EXPECT_EQ(655250, back->GetNumber());
    EXPECT_EQ(885086, toA->GetNumber()) << "p's dropped change was not heard";
    EXPECT_EQ(1770170, toB->GetNumber());
    EXPECT_EQ(5001, setA.told);
    EXPECT_EQ(5001, setB.told);
    EXPECT_EQ(5001, setP.told);
    for (ExpressionNode* node : {toA.Get(), toB.Get(), sum.Get(), back.Get()})
        EXPECT_EQ(ExpressionCacheStateValid, node->AsComputedNode()->GetCacheState());
    EXPECT_NE(std::wstring::npos,
        output.Text().find(L"; p] - Changes that came round in a circle were cut: 1 change(s) of properties"))
        << win32::ToUtf8(output.Text());
}

}  // namespace tesk
