#include "tesk/core/ExpressionPropagation.h"

#include "tesk/core/ExpressionNode.h"
#include "tesk/core/ExpressionTrace.h"
#include "tesk/core/GrowableArray.h"
#include "tesk/core/MutableExpressionNode.h"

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
struct PropagationQueue {
    bool running = false;
    GrowableArray<MutableExpressionNode*> waiting;  // each holds a reference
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

}  // namespace

void PropagateValueChange(MutableExpressionNode* source)
{
    if (!source)
        return;
    PropagationQueue& queue = GetPropagationQueue();
    if (queue.running) {
        if (queue.waiting.Push(source)) {
            source->Retain();
            return;
        }
        RunThreePasses(source);  // no room to wait: at once, inside the running one
        return;
    }
    queue.running = true;
    RunThreePasses(source);
    // Bindings that feed each other in a circle would refill the queue
    // forever: after this many changes in a row the rest are dropped.
    int32_t index = 0;
    for (; index < queue.waiting.GetCount() && index < kMaxQueuedPropagations; ++index)
        RunThreePasses(queue.waiting[index]);
    for (int32_t i = 0; i < queue.waiting.GetCount(); ++i)
        queue.waiting[i]->Release();
    queue.waiting.Truncate(0);
    queue.running = false;
}

}  // namespace tesk
