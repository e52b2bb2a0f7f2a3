/*
 * Rebuilds an expression graph for another context without recursing through it. One stack walks
 * the operands and a second holds the finished nodes; each finished node replaces its own operands
 * there, so in the end only the root's result is left. On failure the result is null and the
 * second stack's destructor releases what was built.
 */
#include "tesk/core/expressions/ExpressionRebuilder.h"

#include "tesk/core/expressions/ExpressionNode.h"
#include "tesk/core/expressions/GlobalExpressionPropertyCollection.h"
#include "tesk/core/runtime/GrowableArray.h"

namespace tesk {

namespace {

// Operands rebuilt so far, each holding one reference until its parent is
// rebuilt from them.
class ResultStack {
public:
    ResultStack() = default;
    ResultStack(const ResultStack&) = delete;
    ResultStack& operator=(const ResultStack&) = delete;
    ~ResultStack() { DropFrom(0); }

    int32_t GetCount() const { return nodes_.GetCount(); }
    // Null for a node without operands, as nothing lies at its index yet. The pointer holds only
    // until a push, which may move the array.
    ExpressionNode* const* From(int32_t index) { return index < nodes_.GetCount() ? &nodes_[index] : nullptr; }
    bool Push(ExpressionNode* node)
    {
        if (!nodes_.Push(node))
            return false;
        node->Retain();
        return true;
    }
    void DropFrom(int32_t index)
    {
        while (nodes_.GetCount() > index)
            nodes_.Pop()->Release();
    }

private:
    GrowableArray<ExpressionNode*> nodes_;
};

}  // namespace

ExpressionNodeRef RebuildExpression(ExpressionNode* node, IExpressionContext* context)
{
    if (!node)
        return ExpressionNodeRef();
    if (!context)
        context = &GetGlobalExpressionPropertyCollection();
    // firstResult is the result count when the node was entered, so its first operand's result
    // lands there. For a + b the root and a get 0 and b gets 1; the root then reads two results
    // from index 0.
    struct Step {
        ExpressionNode* node;
        int32_t nextInput;
        int32_t firstResult;
    };
    GrowableArray<Step> steps;
    ResultStack results;
    if (!steps.Push({node, 0, 0}))
        return ExpressionNodeRef();
    // Post-order: a node is rebuilt once all its operands are.
    while (!steps.IsEmpty()) {
        Step& step = steps.Back();
        ExpressionNode* current = step.node;
        if (step.nextInput < current->GetInputCount()) {
            ExpressionNode* input = current->GetInput(step.nextInput++);
            // The push may move the steps, so step must not be used after it.
            if (!steps.Push({input, 0, results.GetCount()}))
                return ExpressionNodeRef();
            continue;
        }
        const int32_t firstResult = step.firstResult;
        steps.Pop();
        ExpressionNodeRef rebuilt = current->Rebuild(results.From(firstResult), context);
        // The operands can go before the push because rebuilt holds a reference of its own.
        results.DropFrom(firstResult);
        if (!rebuilt || !results.Push(rebuilt.Get()))
            return ExpressionNodeRef();
    }
    return ExpressionNodeRef(*results.From(0));
}

}  // namespace tesk
