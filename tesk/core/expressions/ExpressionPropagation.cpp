#include "tesk/core/expressions/ExpressionPropagation.h"

#include "tesk/core/expressions/ExpressionNode.h"
#include "tesk/core/expressions/ExpressionTrace.h"
#include "tesk/core/expressions/MutableExpressionNode.h"
#include "tesk/core/runtime/GrowableArray.h"

namespace tesk {

namespace {

enum class PassKind { Invalidate, Notify, Revalidate };

// One pass over the graph. A computed node that passes the pass on to its own
// listeners while this pass is calling it gets a frame pushed here instead of
// a nested call; the loop takes the newest frame first, which is the order of
// a recursive walk.
class ListenerPass {
public:
    explicit ListenerPass(PassKind kind);
    ~ListenerPass();
    ListenerPass(const ListenerPass&) = delete;
    ListenerPass& operator=(const ListenerPass&) = delete;

    PassKind GetKind() const { return kind_; }
    void Push(MutableExpressionNode* node);
    void Run();

private:
    struct Frame {
        MutableExpressionNode* node;
        int32_t begin;  // the node's listeners, copied into listeners_
        int32_t end;
        int32_t next;
    };

    void PopFrame();
    void Call(IExpressionListener* listener, MutableExpressionNode* node);

    PassKind kind_;
    ListenerPass* outer_;
    GrowableArray<Frame> frames_;
    GrowableArray<IExpressionListener*> listeners_;
};

// The pass that is calling listeners right now, if any.
ListenerPass* g_activePass = nullptr;

ListenerPass::ListenerPass(PassKind kind) : kind_(kind), outer_(g_activePass)
{
    g_activePass = this;
}

ListenerPass::~ListenerPass()
{
    while (!frames_.IsEmpty())
        PopFrame();
    g_activePass = outer_;
}

void ListenerPass::Push(MutableExpressionNode* node)
{
    const ExpressionListenerSet& set = node->GetListeners();
    const int32_t begin = listeners_.GetCount();
    // A copy that cannot be made calls nobody for this node.
    if (!listeners_.Reserve(begin + set.GetCount()) || !frames_.Reserve(frames_.GetCount() + 1))
        return;
    for (int32_t i = 0; i < set.GetSlotCount(); ++i) {
        if (IExpressionListener* listener = set.GetSlot(i)) {
            listener->RetainListener();
            listeners_.Push(listener);
        }
    }
    node->Retain();
    frames_.Push({node, begin, listeners_.GetCount(), begin});
    ++ExpressionTraceDepth;
}

void ListenerPass::PopFrame()
{
    const Frame frame = frames_.Pop();
    for (int32_t i = frame.begin; i < frame.end; ++i)
        listeners_[i]->ReleaseListener();
    listeners_.Truncate(frame.begin);
    DecreaseExpressionTraceDepth();
    frame.node->Release();
}

void ListenerPass::Call(IExpressionListener* listener, MutableExpressionNode* node)
{
    switch (kind_) {
    case PassKind::Invalidate:
        listener->OnExpressionMarkCachedValueInvalid();
        break;
    case PassKind::Notify:
        listener->OnExpressionValueChanged(ExpressionNodeRef(node));
        break;
    case PassKind::Revalidate:
        listener->OnExpressionMarkCachedValueValid();
        break;
    }
}

void ListenerPass::Run()
{
    while (!frames_.IsEmpty()) {
        Frame& frame = frames_.Back();
        if (frame.next == frame.end) {
            PopFrame();
            continue;
        }
        // The call may push frames: take what it needs before.
        IExpressionListener* listener = listeners_[frame.next++];
        Call(listener, frame.node);
    }
}

void RunPass(PassKind kind, MutableExpressionNode* node)
{
    if (!node || node->GetListenerCount() == 0)
        return;
    if (g_activePass && g_activePass->GetKind() == kind) {
        g_activePass->Push(node);
        return;
    }
    ListenerPass pass(kind);
    pass.Push(node);
    pass.Run();
}

}  // namespace

void MarkListenersInvalid(MutableExpressionNode* node)
{
    RunPass(PassKind::Invalidate, node);
}

void NotifyListenersValueChanged(MutableExpressionNode* node)
{
    if (!node || node->GetListenerCount() == 0)
        return;
    ExpressionTrace(node, L"Notifying dependent expressions that value changed...");
    RunPass(PassKind::Notify, node);
}

void MarkListenersValid(MutableExpressionNode* node)
{
    RunPass(PassKind::Revalidate, node);
}

namespace {

// Changes started while a propagation runs (a binding whose property sets an
// expression property) wait until it is done and then run in order, each
// with its three passes. Run inside the passes, they would meet nodes the
// outer propagation has half processed: a node it had already recomputed
// would ignore the new change and keep a stale value.
//
// Each waiting change remembers the change that was being passed on when it
// came, its cause. A change is still being passed on while a change it caused,
// directly or through others, waits or runs; so the nodes on the chain of
// causes of the running change are the ones a new change must not come back
// to, except as a circle that is allowed to go round a bounded number of
// times. The nodes keep a count of their changes on that chain, moved along
// from one running change to the next, so that the test costs no walk.
struct QueuedChange {
    MutableExpressionNode* source;  // holds a reference
    int32_t cause;                  // index of the causing change; -1 for none
    int32_t depth;                  // number of causes above it
};

struct PropagationQueue {
    bool running = false;
    int32_t current = -1;  // the change whose passes run now
    int32_t circleChanges = 0;
    int32_t dropped = 0;
    MutableExpressionNode* firstDropped = nullptr;  // holds a reference
    GrowableArray<QueuedChange> changes;
};

PropagationQueue& GetPropagationQueue()
{
    static PropagationQueue queue;
    return queue;
}

void RunThreePasses(MutableExpressionNode* source)
{
    ExpressionNodeRef hold(source);
    ListenerPass* const outer = g_activePass;
    g_activePass = nullptr;
    ++ExpressionTraceDepth;

    ExpressionTrace(source, L"BEGIN PASS 1: Invalidate all expressions that depend on this expression...");
    MarkListenersInvalid(source);
    ExpressionTrace(source, L"END PASS 1: Done invalidating.\r\n");

    ExpressionTrace(source, L"BEGIN PASS 2: Recompute expressions that depend on this expression...");
    ++ExpressionTraceDepth;
    NotifyListenersValueChanged(source);
    DecreaseExpressionTraceDepth();
    ExpressionTrace(source, L"END PASS 2: Done recomputing.\r\n");

    ExpressionTrace(source, L"BEGIN PASS 3: Revalidate all expressions that depend on this expression...");
    MarkListenersValid(source);
    ExpressionTrace(source, L"END PASS 3: Done Revalidating.\r\n");

    g_activePass = outer;
    DecreaseExpressionTraceDepth();
}

int32_t DepthOf(const PropagationQueue& queue, int32_t index)
{
    return index < 0 ? -1 : queue.changes[index].depth;
}

// Moves the counts on the nodes from the chain of causes of one change (from,
// itself included) to that of another (to), through the cause they share.
// Changes run in the order they came, so the two are usually close.
void MoveCauseChain(PropagationQueue& queue, int32_t from, int32_t to)
{
    while (DepthOf(queue, from) > DepthOf(queue, to)) {
        queue.changes[from].source->AddChangesBeingPassedOn(-1);
        from = queue.changes[from].cause;
    }
    while (DepthOf(queue, to) > DepthOf(queue, from)) {
        queue.changes[to].source->AddChangesBeingPassedOn(1);
        to = queue.changes[to].cause;
    }
    while (from != to) {
        queue.changes[from].source->AddChangesBeingPassedOn(-1);
        queue.changes[to].source->AddChangesBeingPassedOn(1);
        from = queue.changes[from].cause;
        to = queue.changes[to].cause;
    }
}

// A change that came while another is being passed on.
void Enqueue(PropagationQueue& queue, MutableExpressionNode* source)
{
    if (source->GetChangesBeingPassedOn() > 0) {
        if (queue.circleChanges >= kMaxQueuedPropagations) {
            // The node keeps its new value; what depends on it does not hear of it.
            if (queue.dropped++ == 0) {
                source->Retain();
                queue.firstDropped = source;
            }
            return;
        }
        ++queue.circleChanges;
    }
    const int32_t depth = DepthOf(queue, queue.current) + 1;
    if (queue.changes.Push({source, queue.current, depth})) {
        source->Retain();
        return;
    }
    RunThreePasses(source);  // no room to wait: at once, inside the running one
}

}  // namespace

void PropagateValueChange(MutableExpressionNode* source)
{
    if (!source)
        return;
    PropagationQueue& queue = GetPropagationQueue();
    if (queue.running) {
        Enqueue(queue, source);
        return;
    }
    queue.running = true;
    queue.current = -1;
    if (queue.changes.Push({source, -1, 0}))
        source->Retain();
    else
        RunThreePasses(source);  // no room to record it: what it causes has no cause
    for (int32_t index = 0; index < queue.changes.GetCount(); ++index) {
        MoveCauseChain(queue, queue.current, index);
        queue.current = index;
        RunThreePasses(queue.changes[index].source);
    }
    MoveCauseChain(queue, queue.current, -1);
    for (int32_t i = 0; i < queue.changes.GetCount(); ++i)
        queue.changes[i].source->Release();
    queue.changes.Truncate(0);
    const int32_t dropped = queue.dropped;
    MutableExpressionNode* const firstDropped = queue.firstDropped;
    queue.current = -1;
    queue.circleChanges = 0;
    queue.dropped = 0;
    queue.firstDropped = nullptr;
    queue.running = false;
    if (firstDropped) {
        ExpressionReport(firstDropped,
            L"Changes that came round in a circle were cut: %1!d! change(s) of properties whose earlier change was "
            L"still being passed on were dropped, and what depends on them keeps its old value.",
            dropped);
        firstDropped->Release();
    }
}

}  // namespace tesk
