/*
 * Keeps the cached value of a computed node in step with its operands, whether a change is pushed
 * to it or a getter pulls the value. An invalidation sweep takes valid nodes to Invalid, change
 * notices then recompute the nodes they reach, and a closing sweep sets them back to Valid. A
 * getter that meets an invalid node in between recomputes it early. The cache state then records
 * whether the listeners still have to hear of it, so the later notice needs no second
 * recomputation.
 */
#include "tesk/core/expressions/ComputedExpressionNode.h"

#include "tesk/core/expressions/ExpressionPropagation.h"
#include "tesk/core/expressions/ExpressionTrace.h"
#include "tesk/core/runtime/GrowableArray.h"

namespace tesk {

namespace {

ExpressionRecomputeObserver g_recomputeObserver = nullptr;

// Starts at next and leaves it just past the operand returned, so a caller that keeps the index
// looks at each operand once. With operands valid, invalid, invalid and next 0, the first call
// returns the second operand and sets next to 2.
ComputedExpressionNode* FindInvalidOperand(ExpressionNode* node, int32_t& next)
{
    const int32_t count = node->GetInputCount();
    while (next < count) {
        ComputedExpressionNode* operand = node->GetInput(next++)->AsComputedNode();
        if (operand && operand->GetCacheState() == ExpressionCacheStateInvalid)
            return operand;
    }
    return nullptr;
}

}  // namespace

ExpressionRecomputeObserver SetExpressionRecomputeObserver(ExpressionRecomputeObserver observer)
{
    const ExpressionRecomputeObserver previous = g_recomputeObserver;
    g_recomputeObserver = observer;
    return previous;
}

// Both the pushed and the on-demand recomputation come through here, so the observer hears of
// either, before Recompute runs.
bool ComputedExpressionNode::RecomputeForChange()
{
    if (g_recomputeObserver)
        g_recomputeObserver(this);
    return Recompute();
}

void ComputedExpressionNode::EnsureValue()
{
    if (cacheState_ != ExpressionCacheStateInvalid)
        return;
    int32_t first = 0;
    if (!FindInvalidOperand(this, first)) {
        RecomputeOnDemand();
        return;
    }
    // Invalid operands are brought up to date bottom-up on a work stack, so
    // that a long invalid chain is not evaluated by nested calls.
    struct Step {
        ComputedExpressionNode* node;
        int32_t nextOperand;
    };
    GrowableArray<Step> steps;
    if (!steps.Push({this, 0})) {
        RecomputeOnDemand();  // the operands then recompute themselves as they are read
        return;
    }
    while (!steps.IsEmpty()) {
        // step refers to an element of the stack and is not read after the Push or Pop below; node
        // is copied out because it is still needed then.
        Step& step = steps.Back();
        ComputedExpressionNode* node = step.node;
        // A read made while the operands were being recomputed may already have brought this node
        // up to date.
        if (node->cacheState_ != ExpressionCacheStateInvalid) {
            steps.Pop();
            continue;
        }
        // The index advances inside the stacked step, so the search goes on after the finished
        // operand once this node is on top again. If A reads B and B reads C, all invalid, the
        // stack grows to A, B, C and the values are computed in the order C, B, A.
        ComputedExpressionNode* operand = FindInvalidOperand(node, step.nextOperand);
        if (operand && steps.Push({operand, 0}))
            continue;
        if (operand)
            continue;  // no room: try the next operand; this one recomputes as it is read
        steps.Pop();
        node->RecomputeOnDemand();
    }
}

void ComputedExpressionNode::RecomputeOnDemand()
{
    // Set before recomputing, so that a read of this node from within Recompute takes the cached
    // value as it stands instead of starting over.
    cacheState_ = ExpressionCacheStateRecomputedUnchanged;
    ExpressionTrace(this, L"Cached value is invalid - recomputing...");
    if (RecomputeForChange()) {
        // Listeners are not told during a read; this state makes the next OnExpressionValueChanged
        // tell them without recomputing.
        cacheState_ = ExpressionCacheStateRecomputedChanged;
        ExpressionTrace(this, L"Value changed, deferring notifying dependent expressions until later.");
    } else {
        ExpressionTrace(this, L"Value did not change.");
    }
}

void ComputedExpressionNode::OnExpressionMarkCachedValueInvalid()
{
    // A node that is not valid already passed the invalidation on when it left Valid, so the sweep
    // ends here where paths meet again.
    if (cacheState_ != ExpressionCacheStateValid)
        return;
    ExpressionTrace(this, L"Invalidated.");
    cacheState_ = ExpressionCacheStateInvalid;
    MarkListenersInvalid(this);
}

void ComputedExpressionNode::OnExpressionMarkCachedValueValid()
{
    // A node that is still invalid here was neither read nor given a change notice, so its old
    // value is kept and counts as valid again without recomputation.
    if (cacheState_ == ExpressionCacheStateValid)
        return;
    cacheState_ = ExpressionCacheStateValid;
    ExpressionTrace(this, L"Revalidated.");
    MarkListenersValid(this);
}

void ComputedExpressionNode::OnExpressionValueChanged(const ExpressionNodeRef&)
{
    // When two operands depend on one source, the first notice finds Invalid and recomputes; the
    // second finds the result of that and does nothing more.
    switch (cacheState_) {
    case ExpressionCacheStateValid:
        ExpressionTrace(this,
            L"! ERROR ! OnExpressionValueChanged() was called without calling "
            L"OnExpressionMarkCachedValueInvalid() first.");
        break;
    case ExpressionCacheStateInvalid:
        ExpressionTrace(this, L"An input changed, recomputing value...");
        if (RecomputeForChange()) {
            cacheState_ = ExpressionCacheStateChangeNotified;
            ExpressionTrace(this, L"Value changed.");
            NotifyListenersValueChanged(this);
        } else {
            cacheState_ = ExpressionCacheStateRecomputedUnchanged;
            ExpressionTrace(this, L"Value did not change.");
        }
        break;
    case ExpressionCacheStateRecomputedUnchanged:
        ExpressionTrace(this, L"An input changed, but value has already been recomputed and did not change...");
        break;
    case ExpressionCacheStateRecomputedChanged:
        ExpressionTrace(this,
            L"An input changed, value has been recomputed, but dependent expressions have not yet been notified...");
        // Set before the listeners are told, so that a notice coming back to this node meanwhile
        // is not passed on again.
        cacheState_ = ExpressionCacheStateChangeNotified;
        NotifyListenersValueChanged(this);
        break;
    case ExpressionCacheStateChangeNotified:
        ExpressionTrace(
            this, L"An input changed, but value has already been recomputed and dependent expressions notified...");
        break;
    }
}

bool ComputedExpressionNode::IsNaN()
{
    EnsureValue();
    return cachedValue_.IsNaN();
}

const wchar_t* ComputedExpressionNode::GetText()
{
    EnsureValue();
    return cachedValue_.GetText();
}

int32_t ComputedExpressionNode::GetNumber()
{
    EnsureValue();
    return cachedValue_.GetNumber();
}

bool ComputedExpressionNode::GetBoolean()
{
    EnsureValue();
    return cachedValue_.GetBoolean();
}

ExpressionValueKind ComputedExpressionNode::GetKind()
{
    EnsureValue();
    return cachedValue_.GetKind();
}

// Searches depth first with a work list, so that deep expressions need no nested calls. Operands
// are pushed last to first and therefore popled from left to right.
bool ComputedExpressionNode::ReferencesProperty(const wchar_t* name)
{
    GrowableArray<ExpressionNode*> pending;
    for (int32_t i = GetInputCount() - 1; i >= 0; --i) {
        // Without room on the list the operand searches its own subtree by a nested call, so a
        // failed Push does not change the answer.
        if (!pending.Push(GetInput(i)) && GetInput(i)->ReferencesProperty(name))
            return true;
    }
    while (!pending.IsEmpty()) {
        ExpressionNode* node = pending.Pop();
        const int32_t count = node->GetInputCount();
        if (count == 0) {
            // Computed nodes without operands (a clock) reference nothing.
            if (!node->AsComputedNode() && node->ReferencesProperty(name))
                return true;
            continue;
        }
        for (int32_t i = count - 1; i >= 0; --i) {
            if (!pending.Push(node->GetInput(i)) && node->GetInput(i)->ReferencesProperty(name))
                return true;
        }
    }
    return false;
}

}  // namespace tesk
