// What expressions cost as they grow: parsing while the intern lists fill up,
// chains of operators of growing length (time and heap), the propagation of
// one change through a fan-out, a chain and a lattice of diamonds, with the
// number of recomputations each change makes beside the time, and chains of
// bindings, where each link's change waits for the one before: one long chain
// against several shorter ones of the same total fed by one change, and a
// chain whose links all write one property that has many changes in flight.
// The memory section, run alone in a process of its own, shows what the
// process keeps after one propagation of many changes.
//
//   ExpressionBenchmark [parse] [chains] [propagation] [bindings] [memory]
#include "tesk/core/expressions/BinaryOperatorExpression.h"
#include "tesk/core/expressions/ComputedExpressionNode.h"
#include "tesk/core/expressions/ExpressionInternList.h"
#include "tesk/core/expressions/ExpressionLiterals.h"
#include "tesk/core/expressions/ExpressionParser.h"
#include "tesk/core/expressions/ExpressionPropertyCollection.h"
#include "tesk/core/expressions/PropertyValue.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace tesk;

namespace {

double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Bytes in use in every heap of the process.
long long HeapBytesInUse()
{
    HANDLE heaps[64];
    const DWORD count = GetProcessHeaps(64, heaps);
    long long total = 0;
    for (DWORD i = 0; i < count && i < 64; ++i) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry {};
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                total += entry.cbData;
        }
        HeapUnlock(heaps[i]);
    }
    return total;
}

// Counts the recomputations of one change, per node.
struct RecomputeCount {
    std::unordered_map<ComputedExpressionNode*, int> perNode;
    long long total = 0;

    int MaxPerNode() const
    {
        int most = 0;
        for (const auto& entry : perNode)
            most = entry.second > most ? entry.second : most;
        return most;
    }
};

RecomputeCount* g_count = nullptr;

void CountRecompute(ComputedExpressionNode* node)
{
    ++g_count->perNode[node];
    ++g_count->total;
}

// A binding stand-in: counts how often the change reaches it.
class CountingListener final : public IExpressionListener {
public:
    void OnExpressionMarkCachedValueInvalid() override {}
    void OnExpressionMarkCachedValueValid() override {}
    void OnExpressionValueChanged(const ExpressionNodeRef&) override { ++applied; }
    void RetainListener() override {}
    void ReleaseListener() override {}
    long long applied = 0;
};

ExpressionNodeRef ParseOrDie(const wchar_t* text, IExpressionContext* context)
{
    ExpressionNodeRef node;
    WideString error;
    if (!ParseExpression(node, text, context, &error)) {
        std::fwprintf(stderr, L"parse failed: %ls\n", error.CStr());
        ExitProcess(1);
    }
    return node;
}

void ParseCostWhileInterning()
{
    std::wprintf(L"\nParse cost while the intern lists grow (each text \"p + <n>\" adds a number and a sum;\n"
                 L"best of 5 runs, each run starting from empty lists)\n");
    std::wprintf(L"%22ls %18ls %22ls\n", L"interned nodes before", L"ns per new node", L"ns per repeated parse");
    ExpressionPropertyCollection context;
    context.SetNumber(L"p", 1);
    std::vector<std::wstring> texts;
    for (int i = 0; i < 5000; ++i)
        texts.push_back(L"p + " + std::to_wstring(100000 + i));
    const int batch = 500;  // 1,000 new nodes per row
    const size_t rows = texts.size() / batch;
    std::vector<double> bestNew(rows, 1e9);
    std::vector<double> bestRepeated(rows, 1e9);
    std::vector<int> before(rows, 0);
    for (int run = 0; run < 5; ++run) {
        std::vector<ExpressionNodeRef> held;
        held.reserve(texts.size());
        for (size_t row = 0; row < rows; ++row) {
            const size_t start = row * batch;
            before[row] = GetNumberLiteralInternList().GetCount() + GetBinaryOperatorInternList().GetCount();
            double t0 = Now();
            for (size_t i = start; i < start + batch; ++i)
                held.push_back(ParseOrDie(texts[i].c_str(), &context));
            double t1 = Now();
            // The same texts again: found in the lists, nothing new.
            for (size_t i = start; i < start + batch; ++i)
                ParseOrDie(texts[i].c_str(), &context);
            double t2 = Now();
            bestNew[row] = std::min(bestNew[row], (t1 - t0) * 1e9 / (2 * batch));
            bestRepeated[row] = std::min(bestRepeated[row], (t2 - t1) * 1e9 / batch);
        }
    }
    for (size_t row = 0; row < rows; ++row)
        std::wprintf(L"%22d %18.0f %22.0f\n", before[row], bestNew[row], bestRepeated[row]);
}

std::wstring ChainText(int terms)
{
    std::wstring text = L"a";
    for (int i = 1; i < terms; ++i)
        text += (i % 2) ? L" + b" : L" - 1";
    return text;
}

void Chains()
{
    std::wprintf(L"\nChains of terms (a + b - 1 + b - 1 ...), held while measured\n");
    std::wprintf(L"%8ls %14ls %12ls %14ls %16ls %14ls %12ls %14ls\n", L"terms", L"parse us", L"ns/term", L"heap bytes",
        L"bytes/term", L"change us", L"recomputed", L"release us");
    ExpressionPropertyCollection context;
    context.SetNumber(L"a", 1);
    context.SetNumber(L"b", 2);
    PropertyValue* a = context.Find(L"a");
    for (int terms : {100, 1000, 10000, 100000}) {
        const std::wstring text = ChainText(terms);
        const long long heapBefore = HeapBytesInUse();
        double t0 = Now();
        ExpressionNodeRef chain = ParseOrDie(text.c_str(), &context);
        double t1 = Now();
        const long long heap = HeapBytesInUse() - heapBefore;

        RecomputeCount count;
        g_count = &count;
        SetExpressionRecomputeObserver(&CountRecompute);
        a->SetNumber(a->GetNumber() + 1);
        SetExpressionRecomputeObserver(nullptr);
        double t2 = Now();
        a->SetNumber(a->GetNumber() + 1);
        double t3 = Now();
        chain.Reset();
        double t4 = Now();
        std::wprintf(L"%8d %14.0f %12.0f %14lld %16.1f %14.0f %12lld %14.0f\n", terms, (t1 - t0) * 1e6,
            (t1 - t0) * 1e9 / terms, heap, static_cast<double>(heap) / terms, (t3 - t2) * 1e6, count.total,
            (t4 - t3) * 1e6);
    }
}

struct Shape {
    explicit Shape(const wchar_t* shapeName) : name(shapeName) {}
    const wchar_t* name;
    std::vector<ExpressionNodeRef> nodes;  // every computed node of the graph
    std::vector<ExpressionNode*> ends;     // where the bindings listen
};

void MeasureShape(Shape& shape, PropertyValue* x)
{
    CountingListener binding;
    for (ExpressionNode* end : shape.ends)
        end->AddListener(&binding);

    RecomputeCount count;
    g_count = &count;
    SetExpressionRecomputeObserver(&CountRecompute);
    x->SetNumber(x->GetNumber() + 1);
    SetExpressionRecomputeObserver(nullptr);
    const long long appliedOnce = binding.applied;

    const int rounds = 200;
    double t0 = Now();
    for (int i = 0; i < rounds; ++i)
        x->SetNumber(x->GetNumber() + 1);
    double t1 = Now();

    std::wprintf(L"%-22ls %8zu %12lld %10d %10lld %10zu %14.1f\n", shape.name, shape.nodes.size(), count.total,
        count.MaxPerNode(), appliedOnce, shape.ends.size(), (t1 - t0) * 1e6 / rounds);
    for (ExpressionNode* end : shape.ends)
        end->RemoveListener(&binding);
}

void Propagation()
{
    std::wprintf(L"\nOne change of x through a graph (bindings listen at the ends)\n");
    std::wprintf(L"%-22ls %8ls %12ls %10ls %10ls %10ls %14ls\n", L"shape", L"nodes", L"recomputed", L"max/node",
        L"applied", L"bindings", L"us per change");
    ExpressionPropertyCollection context;
    context.SetNumber(L"x", 1);
    PropertyValue* x = context.Find(L"x");

    {
        Shape fanOut {L"fan-out 1,000"};
        for (int i = 1; i <= 1000; ++i) {
            fanOut.nodes.push_back(
                BinaryOperatorExpression::LookupOrCreate(BinaryOperatorAdd, x, NumberLiteral::LookupOrCreate(i).Get()));
            fanOut.ends.push_back(fanOut.nodes.back().Get());
        }
        MeasureShape(fanOut, x);
    }
    {
        Shape chain {L"chain 1,000"};
        ExpressionNodeRef one = NumberLiteral::LookupOrCreate(1);
        ExpressionNode* below = x;
        for (int i = 0; i < 1000; ++i) {
            chain.nodes.push_back(BinaryOperatorExpression::LookupOrCreate(BinaryOperatorAdd, below, one.Get()));
            below = chain.nodes.back().Get();
        }
        chain.ends.push_back(below);
        MeasureShape(chain, x);
    }
    {
        // d(k) = (d(k-1) + 1) + (d(k-1) * 2): each diamond's join reads both sides.
        Shape diamonds {L"diamond chain 1,000"};
        ExpressionNodeRef one = NumberLiteral::LookupOrCreate(1);
        ExpressionNodeRef two = NumberLiteral::LookupOrCreate(2);
        ExpressionNode* below = x;
        for (int i = 0; i < 1000; ++i) {
            ExpressionNodeRef left = BinaryOperatorExpression::LookupOrCreate(BinaryOperatorAdd, below, one.Get());
            ExpressionNodeRef right =
                BinaryOperatorExpression::LookupOrCreate(BinaryOperatorMultiply, below, two.Get());
            diamonds.nodes.push_back(left);
            diamonds.nodes.push_back(right);
            diamonds.nodes.push_back(
                BinaryOperatorExpression::LookupOrCreate(BinaryOperatorSubtract, left.Get(), right.Get()));
            below = diamonds.nodes.back().Get();
        }
        diamonds.ends.push_back(below);
        MeasureShape(diamonds, x);
    }
    {
        // A lattice 32 wide and 32 deep: node (l, j) = (l-1, j) + (l-1, j+1 mod 32).
        Shape lattice {L"diamond lattice 32x32"};
        std::vector<ExpressionNode*> layer;
        for (int j = 0; j < 32; ++j) {
            lattice.nodes.push_back(
                BinaryOperatorExpression::LookupOrCreate(BinaryOperatorAdd, x, NumberLiteral::LookupOrCreate(j).Get()));
            layer.push_back(lattice.nodes.back().Get());
        }
        for (int l = 1; l < 32; ++l) {
            std::vector<ExpressionNode*> next;
            for (int j = 0; j < 32; ++j) {
                lattice.nodes.push_back(
                    BinaryOperatorExpression::LookupOrCreate(BinaryOperatorAdd, layer[j], layer[(j + 1) % 32]));
                next.push_back(lattice.nodes.back().Get());
            }
            layer = next;
        }
        lattice.ends = layer;
        MeasureShape(lattice, x);
    }
}

// A binding stand-in that passes the change on: it sets its property to the
// value it hears, which starts that property's own change.
class Relay final : public IExpressionListener {
public:
    explicit Relay(PropertyValue* target) : target_(target) {}
    void OnExpressionMarkCachedValueInvalid() override {}
    void OnExpressionMarkCachedValueValid() override {}
    void OnExpressionValueChanged(const ExpressionNodeRef& source) override { target_->SetNumber(source->GetNumber()); }
    void RetainListener() override {}
    void ReleaseListener() override {}

private:
    PropertyValue* target_;
};

// The properties, nodes and listeners of a graph of bindings; the listeners
// leave their nodes when it goes.
class ListeningGraph {
public:
    ListeningGraph() = default;
    ~ListeningGraph()
    {
        for (size_t i = 0; i < listeners_.size(); ++i)
            from_[i]->RemoveListener(listeners_[i]);
    }
    ListeningGraph(const ListeningGraph&) = delete;
    ListeningGraph& operator=(const ListeningGraph&) = delete;

protected:
    PropertyValue* NewProperty()
    {
        PropertyValue* property = PropertyValue::Create(L"link");
        properties_.push_back(ExpressionNodeRef::Adopt(property));
        return property;
    }
    ExpressionNode* Keep(ExpressionNodeRef node)
    {
        nodes_.push_back(std::move(node));
        return nodes_.back().Get();
    }
    // "property + 1", the node a binding of the next link reads.
    ExpressionNode* PlusOne(PropertyValue* property)
    {
        return Keep(BinaryOperatorExpression::LookupOrCreate(
            BinaryOperatorAdd, property, NumberLiteral::LookupOrCreate(1).Get()));
    }
    template <class Listener, class... Args>
    void Listen(ExpressionNode* from, Args... args)
    {
        // Listeners have no virtual destructor: each is owned as its own type.
        auto listener = std::make_shared<Listener>(args...);
        owned_.push_back(listener);
        listeners_.push_back(listener.get());
        from_.push_back(from);
        from->AddListener(listener.get());
    }

private:
    std::vector<ExpressionNodeRef> properties_;
    std::vector<ExpressionNodeRef> nodes_;
    std::vector<std::shared_ptr<void>> owned_;
    std::vector<IExpressionListener*> listeners_;
    std::vector<ExpressionNode*> from_;  // what each listener listens to
};

// x feeds `chains` relays, each the head of a chain of `links` properties in
// which property i sets property i + 1 through the node "property + 1".
class BindingChainGraph : private ListeningGraph {
public:
    BindingChainGraph(PropertyValue* x, int chains, int links)
    {
        for (int c = 0; c < chains; ++c) {
            PropertyValue* property = NewProperty();
            Listen<Relay>(x, property);
            for (int i = 1; i < links; ++i) {
                PropertyValue* next = NewProperty();
                Listen<Relay>(PlusOne(property), next);
                property = next;
            }
        }
    }
};

// A binding stand-in that writes one property `writes` times when it hears a
// change, each time a value never used before (the writers of one graph
// share one counter), so that every write is a change. The values of one
// link's writes divided by `writes` give one number, a new one each link.
class Writer final : public IExpressionListener {
public:
    Writer(PropertyValue* target, int writes, int32_t* next) : target_(target), writes_(writes), next_(next) {}
    void OnExpressionMarkCachedValueInvalid() override {}
    void OnExpressionMarkCachedValueValid() override {}
    void OnExpressionValueChanged(const ExpressionNodeRef&) override
    {
        for (int i = 0; i < writes_; ++i)
            target_->SetNumber((*next_)++);
    }
    void RetainListener() override {}
    void ReleaseListener() override {}

private:
    PropertyValue* target_;
    int writes_;
    int32_t* next_;
};

// x sets p1, the head of a chain of `links` properties in which p(i) sets
// p(i + 1) through "p(i) + 1", as a chain of bindings does. Besides, every
// link's change writes w `writes` times, and "w / writes", which changes once
// a link, feeds a side chain of `side` properties built the same way. A side
// chain takes `side` turns of the queue to run out, and the change of w that
// fed it is in flight until it does: w has a group of changes in flight for
// each of the last `side` links, and every link asks `writes` times whether
// w's new change comes round in a circle.
class HotNodeGraph : private ListeningGraph {
public:
    HotNodeGraph(PropertyValue* x, int links, int side, int writes)
        : links_(links), side_(side), writes_(writes), next_(writes)
    {
        PropertyValue* w = NewProperty();
        w->SetNumber(0);
        PropertyValue* property = NewProperty();
        Listen<Relay>(x, property);
        for (int i = 0; i < links; ++i) {
            PropertyValue* next = nullptr;
            if (i + 1 < links) {
                next = NewProperty();
                Listen<Relay>(PlusOne(property), next);
            }
            // Heard after the node: the next link's change comes before w's.
            Listen<Writer>(property, w, writes, &next_);
            property = next;
        }
        ExpressionNode* feed = Keep(BinaryOperatorExpression::LookupOrCreate(
            BinaryOperatorDivide, w, NumberLiteral::LookupOrCreate(writes).Get()));
        for (int i = 0; i < side; ++i) {
            PropertyValue* next = NewProperty();
            Listen<Relay>(feed, next);
            feed = PlusOne(next);
        }
    }

    // The changes one change of x makes: x, the links, w's and the side
    // chain's for each link.
    long long Changes() const { return 1 + static_cast<long long>(links_) * (1 + writes_ + side_); }

private:
    int links_;
    int side_;
    int writes_;
    int32_t next_;  // w's next value
};

void BindingChains()
{
    std::wprintf(L"\nOne change of x through chains of bindings, each link a property whose change waits for the\n"
                 L"one before (min and median of several changes)\n");
    std::wprintf(L"%-10ls %10ls %10ls %8ls %14ls %14ls %14ls\n", L"chains", L"links", L"total", L"changes", L"min ms",
        L"median ms", L"ns per link");
    struct Row {
        int chains;
        int links;
        int changes;
    };
    const Row rows[] = {
        {1, 1000, 401},
        {1, 20000, 7},
        {2, 10000, 7},
        {4, 5000, 7},
        {1, 40000, 7},
        {2, 20000, 7},
        {4, 10000, 7},
        {1, 80000, 5},
        {2, 40000, 5},
        {4, 20000, 5},
    };
    ExpressionPropertyCollection context;
    context.SetNumber(L"x", 0);
    PropertyValue* x = context.Find(L"x");
    for (const Row& row : rows) {
        BindingChainGraph graph(x, row.chains, row.links);
        x->SetNumber(x->GetNumber() + 1);  // warm up
        std::vector<double> times;
        for (int i = 0; i < row.changes; ++i) {
            const double t0 = Now();
            x->SetNumber(x->GetNumber() + 1);
            times.push_back(Now() - t0);
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        const long long total = static_cast<long long>(row.chains) * row.links;
        std::wprintf(L"%-10d %10d %10lld %8d %14.3f %14.3f %14.0f\n", row.chains, row.links, total, row.changes,
            times.front() * 1e3, median * 1e3, median * 1e9 / static_cast<double>(total));
    }

    std::wprintf(
        L"\nOne change of x through a chain whose every link writes w 2,000 times, while w's changes feed\n"
        L"a side chain (w has a group of changes in flight for each side link; min and median of 3 changes)\n");
    std::wprintf(L"%-10ls %10ls %12ls %14ls %14ls %14ls %14ls\n", L"links", L"side", L"changes", L"min ms",
        L"median ms", L"us/change min", L"us/change med");
    struct HotRow {
        int links;
        int side;
    };
    const HotRow hotRows[] = {{1200, 100}, {600, 400}, {1200, 800}};
    for (const HotRow& row : hotRows) {
        HotNodeGraph graph(x, row.links, row.side, 2000);
        std::vector<double> times;
        for (int i = 0; i < 3; ++i) {
            const double t0 = Now();
            x->SetNumber(x->GetNumber() + 1);
            times.push_back(Now() - t0);
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        const double changes = static_cast<double>(graph.Changes());
        std::wprintf(L"%-10d %10d %12lld %14.0f %14.0f %14.2f %14.2f\n", row.links, row.side, graph.Changes(),
            times.front() * 1e3, median * 1e3, times.front() * 1e6 / changes, median * 1e6 / changes);
    }
}

struct ProcessMemory {
    double privateMB;  // private bytes (Wine counts those in memory)
    double workingSetMB;
    double peakWorkingSetMB;
};

ProcessMemory ProcessMemoryNow()
{
    PROCESS_MEMORY_COUNTERS counters {};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)))
        return {-1, -1, -1};
    return {static_cast<double>(counters.PagefileUsage) / 1e6, static_cast<double>(counters.WorkingSetSize) / 1e6,
        static_cast<double>(counters.PeakWorkingSetSize) / 1e6};
}

// Meaningful only as the one section of a fresh process: what the process
// keeps after one propagation of 1,360,641 changes whose graph is deleted.
void KeptMemory()
{
    std::wprintf(L"\nMemory the process keeps after one propagation (run alone: ExpressionBenchmark memory)\n");
    std::wprintf(L"%-30ls %12ls %16ls %20ls\n", L"", L"private MB", L"working set MB", L"peak working set MB");
    const ProcessMemory start = ProcessMemoryNow();
    long long changes = 0;
    ProcessMemory run {};
    {
        ExpressionPropertyCollection context;
        context.SetNumber(L"x", 0);
        PropertyValue* x = context.Find(L"x");
        HotNodeGraph graph(x, 640, 125, 2000);
        changes = graph.Changes();
        x->SetNumber(1);
        run = ProcessMemoryNow();
    }
    const ProcessMemory end = ProcessMemoryNow();
    auto row = [](const wchar_t* name, const ProcessMemory& memory) {
        std::wprintf(
            L"%-30ls %12.1f %16.1f %20.1f\n", name, memory.privateMB, memory.workingSetMB, memory.peakWorkingSetMB);
    };
    row(L"at the start", start);
    row(L"after the propagation", run);
    row(L"its graph deleted", end);
    std::wprintf(L"%-30ls %12.1f %16.1f\n", L"kept (deleted minus start)", end.privateMB - start.privateMB,
        end.workingSetMB - start.workingSetMB);
    std::wprintf(L"(%lld changes in the propagation)\n", changes);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // Sections named on the command line run alone: parse, chains,
    // propagation, bindings, memory (only when named).
    auto wanted = [argc, argv](const wchar_t* section) {
        if (argc < 2)
            return true;
        for (int i = 1; i < argc; ++i) {
            if (std::wcscmp(argv[i], section) == 0)
                return true;
        }
        return false;
    };
    std::wprintf(L"Expression benchmark (x64 under Wine; times are wall clock)\n");
    if (wanted(L"parse"))
        ParseCostWhileInterning();
    if (wanted(L"chains"))
        Chains();
    if (wanted(L"propagation"))
        Propagation();
    if (wanted(L"bindings"))
        BindingChains();
    if (argc >= 2 && wanted(L"memory"))
        KeptMemory();
    return 0;
}
