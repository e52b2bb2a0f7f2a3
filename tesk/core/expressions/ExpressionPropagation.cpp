#include "tesk/core/expressions/ExpressionPropagation.h"

#include "tesk/core/expressions/ExpressionChangeQueue.h"
#include "tesk/core/expressions/ExpressionNode.h"
#include "tesk/core/expressions/ExpressionTrace.h"
#include "tesk/core/expressions/MutableExpressionNode.h"
#include "tesk/core/runtime/GrowableArray.h"

#include <new>

namespace tesk {

namespace {

enum class PassKind { Invalidate, Notify, Revalidate };

struct PassFrame {
    MutableExpressionNode* node;
    int32_t begin;  // the node's listeners, copied into the pass's listeners
    int32_t end;
    int32_t next;
};

struct PassStorage {
    GrowableArray<PassFrame> frames;
    GrowableArray<IExpressionListener*> listeners;
};

// The work arrays of passes, kept from one pass to the next: a chain of
// bindings runs three short passes a link, and allocating their arrays each
// time cost more than the rest of such a pass. Passes nest only when one of
// another kind starts inside one (a listener that starts it, a change that
// could not wait), so one set is kept per nesting level; a set that grew
// large is freed after its pass.
class PassStoragePool {
public:
    PassStoragePool() = default;
    PassStoragePool(const PassStoragePool&) = delete;
    PassStoragePool& operator=(const PassStoragePool&) = delete;
    ~PassStoragePool()
    {
        for (PassStorage*& storage : kept_) {
            delete storage;
            storage = nullptr;  // a pass run by a later destructor gets new arrays
        }
    }

    // Null when this level keeps none: the pass uses arrays of its own.
    PassStorage* Take()
    {
        const int32_t level = depth_++;
        if (level >= kKeptLevels)
            return nullptr;
        if (!kept_[level])
            kept_[level] = new (std::nothrow) PassStorage();
        return kept_[level];
    }

    // `peak` is the most entries the pass held in either array.
    void Give(int32_t peak)
    {
        const int32_t level = --depth_;
        if (level < kKeptLevels && peak > kKeptEntries) {
            delete kept_[level];
            kept_[level] = nullptr;
        }
    }

private:
    static constexpr int32_t kKeptLevels = 4;
    static constexpr int32_t kKeptEntries = 4096;

    PassStorage* kept_[kKeptLevels] = {};
    int32_t depth_ = 0;
};

PassStoragePool& GetPassStoragePool()
{
    static PassStoragePool pool;
    return pool;
}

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
    void PopFrame();
    void Call(IExpressionListener* listener, MutableExpressionNode* node);

    PassKind kind_;
    ListenerPass* outer_;
    PassStorage own_;  // used when the pool keeps none for this level
    PassStorage* storage_;
    GrowableArray<PassFrame>& frames_;
    GrowableArray<IExpressionListener*>& listeners_;
    int32_t peak_ = 0;
};

// The pass that is calling listeners right now, if any.
ListenerPass* g_activePass = nullptr;

ListenerPass::ListenerPass(PassKind kind)
    : kind_(kind),
      outer_(g_activePass),
      storage_(GetPassStoragePool().Take()),
      frames_(storage_ ? storage_->frames : own_.frames),
      listeners_(storage_ ? storage_->listeners : own_.listeners)
{
    g_activePass = this;
}

ListenerPass::~ListenerPass()
{
    while (!frames_.IsEmpty())
        PopFrame();
    g_activePass = outer_;
    GetPassStoragePool().Give(peak_);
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
    if (listeners_.GetCount() > peak_)
        peak_ = listeners_.GetCount();
    if (frames_.GetCount() > peak_)
        peak_ = frames_.GetCount();
    ++ExpressionTraceDepth;
}

void ListenerPass::PopFrame()
{
    const PassFrame frame = frames_.Pop();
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
        PassFrame& frame = frames_.Back();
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
