#pragma once

// A call of a built-in function: a computed node over its argument nodes,
// interned by function id and argument objects. The computation of each
// function belongs to a class per function derived from this one; this base
// computes nothing, so a call of a function whose class is not installed
// stays undefined.

#include "tesk/core/expressions/ComputedExpressionNode.h"
#include "tesk/core/expressions/ExpressionNodeList.h"

#include <cstdint>

namespace tesk {

class FunctionCallExpression : public ComputedExpressionNode {
public:
    int32_t GetFunctionId() const { return functionId_; }
    const ExpressionNodeList& GetArguments() const { return arguments_; }

    int32_t GetInputCount() const override { return arguments_.GetCount(); }
    ExpressionNode* GetInput(int32_t index) const override { return arguments_.At(index); }
    // "Name(" then the arguments joined by ", ", then ")".
    bool AppendDescriptionPart(WideString& out, int32_t part) override;
    bool Recompute() override { return false; }
    ExpressionNodeRef Rebuild(ExpressionNode* const* inputs, IExpressionContext* context) override;

    // Builds the node of a function: the class of that function, or this base.
    using Factory = FunctionCallExpression* (*)(int32_t functionId);
    // Installs the class of one function; false for an id outside the table.
    static bool SetFactory(int32_t functionId, Factory factory);

protected:
    explicit FunctionCallExpression(int32_t functionId);
    ~FunctionCallExpression() override;

    // The function's own members (a timer, a watcher), set up after the node
    // has joined its intern list and before its first Recompute.
    virtual void InitializeFunction() {}

private:
    friend ExpressionNodeRef CreateFunctionCallExpression(
        int32_t functionId, ExpressionNode* const* arguments, int32_t count);
    static FunctionCallExpression* CreateBase(int32_t functionId);

    int32_t functionId_;
    ExpressionNodeList arguments_;
    bool interned_ = false;
};

// The call of this function on these very argument objects, shared; null for
// an id outside the table, a null argument, or when memory runs out.
ExpressionNodeRef CreateFunctionCallExpression(int32_t functionId, ExpressionNode* const* arguments, int32_t count);

}  // namespace tesk
