#include "tesk/core/expressions/ExpressionPropagation.h"

#include "tesk/core/expressions/ExpressionChangeQueue.h"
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
// A waiting change of a node that already has a change on its chain of
// causes (the change that was running when it came, the one running when
// that came, and so on) has come round in a circle; the queue tells.
struct PropagationQueue {
    bool running = false;
    int32_t circleChanges = 0;
    int32_t dropped = 0;
    MutableExpressionNode* firstDropped = nullptr;  // holds a reference
    ExpressionChangeQueue changes;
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

// A change that came while another is being passed on.
void Enqueue(PropagationQueue& queue, MutableExpressionNode* source)
{
    if (queue.changes.HasChangeOnChainOfCauses(source)) {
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
    if (!queue.changes.Push(source))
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
    if (!queue.changes.Push(source))
        RunThreePasses(source);  // no room to record it: what it causes has no cause
    for (int32_t index = 0; index < queue.changes.GetCount(); ++index) {
        queue.changes.Start(index);
        RunThreePasses(queue.changes.GetSource(index));
        queue.changes.Finish(index);
    }
    queue.changes.Clear();
    const int32_t dropped = queue.dropped;
    MutableExpressionNode* const firstDropped = queue.firstDropped;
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
