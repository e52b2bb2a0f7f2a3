/*
 * An expression node that applies one operator to one operand, which it holds through an
 * ExpressionNodeRef. The constructor is private, so other code gets its nodes from LookupOrCreate
 * or Rebuild.
 */
#pragma once

// "!" and unary "-" over one operand node.

#include "tesk/core/expressions/ComputedExpressionNode.h"

#include <cstdint>

namespace tesk {

enum UnaryOperatorKind : int32_t {
    UnaryOperatorNot = 0,
    UnaryOperatorNegate = 1,
};

const wchar_t* GetUnaryOperatorText(UnaryOperatorKind kind);

class UnaryOperatorExpression : public ComputedExpressionNode {
public:
    static ExpressionNodeRef LookupOrCreate(UnaryOperatorKind kind, ExpressionNode* operand);

    UnaryOperatorKind GetOperator() const { return operator_; }
    int32_t GetInputCount() const override { return 1; }
    // The index is ignored: with an input count of 1, callers have just index 0 to ask for, and
    // the operand is returned without a range check.
    ExpressionNode* GetInput(int32_t) const override { return operand_.Get(); }
    bool AppendDescriptionPart(WideString& out, int32_t part) override;
    bool Recompute() override;
    ExpressionNodeRef Rebuild(ExpressionNode* const* inputs, IExpressionContext* context) override;

private:
    UnaryOperatorExpression(UnaryOperatorKind kind, ExpressionNode* operand);
    ~UnaryOperatorExpression() override;

    UnaryOperatorKind operator_;
    ExpressionNodeRef operand_;
    bool interned_ = false;
};

}  // namespace tesk
