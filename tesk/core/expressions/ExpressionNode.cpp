#include "tesk/core/expressions/ExpressionNode.h"

#include "tesk/core/runtime/GrowableArray.h"

namespace tesk {

namespace {

// Nodes whose count reached zero while another node was being destroyed. The
// outermost release destroys them in turn, so freeing a long chain takes a
// loop instead of one nested destructor per link.
struct PendingDestruction {
    GrowableArray<ExpressionNode*> nodes;
    bool draining = false;
};

PendingDestruction& GetPendingDestruction()
{
    static PendingDestruction pending;
    return pending;
}

}  // namespace

void ExpressionNode::Release()
{
    if (--refCount_ > 0)
        return;
    PendingDestruction& pending = GetPendingDestruction();
    if (pending.draining) {
        if (pending.nodes.Push(this))
            return;
        delete this;  // no room to defer: destroy it here, nested
        return;
    }
    pending.draining = true;
    delete this;
    while (!pending.nodes.IsEmpty())
        delete pending.nodes.Pop();
    pending.draining = false;
}

ExpressionNodeRef ExpressionNode::Rebuild(ExpressionNode* const*, IExpressionContext*)
{
    return ExpressionNodeRef(this);
}

bool ExpressionNode::Describe(WideString& out)
{
    out.Clear();
    struct Step {
        ExpressionNode* node;
        int32_t part;
    };
    GrowableArray<Step> steps;
    if (!steps.Push({this, 0}))
        return false;
    while (!steps.IsEmpty()) {
        Step& step = steps.Back();
        ExpressionNode* node = step.node;
        const int32_t part = step.part++;
        if (!node->AppendDescriptionPart(out, part)) {
            out.Clear();
            return false;
        }
        if (part == node->GetInputCount()) {
            steps.Pop();
            continue;
        }
        if (!steps.Push({node->GetInput(part), 0})) {
            out.Clear();
            return false;
        }
    }
    return true;
}

}  // namespace tesk
