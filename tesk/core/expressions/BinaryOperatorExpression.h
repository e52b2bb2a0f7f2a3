#pragma once

// A binary operator over two operand nodes: arithmetic in 32-bit wrapping
// integers, comparisons, and the value-selecting "and" and "or".

#include "tesk/core/expressions/ComputedExpressionNode.h"

#include <cstdint>

namespace tesk {

enum BinaryOperatorKind : int32_t {
    BinaryOperatorAdd = 0,
    BinaryOperatorSubtract = 1,
    BinaryOperatorMultiply = 2,
    BinaryOperatorDivide = 3,
    BinaryOperatorModulo = 4,
    BinaryOperatorEqual = 5,
    BinaryOperatorNotEqual = 6,
    BinaryOperatorLess = 7,
    BinaryOperatorLessOrEqual = 8,
    BinaryOperatorGreater = 9,
    BinaryOperatorGreaterOrEqual = 10,
    BinaryOperatorAnd = 11,
    BinaryOperatorOr = 12,
};

// "+", "-", ..., "and", "or"; null for an unknown kind.
const wchar_t* GetBinaryOperatorText(BinaryOperatorKind kind);

class BinaryOperatorExpression : public ComputedExpressionNode {
public:
    // The node of this operator over these very operand objects, shared; null
    // for a null operand or when memory runs out.
    static ExpressionNodeRef LookupOrCreate(BinaryOperatorKind kind, ExpressionNode* left, ExpressionNode* right);

    BinaryOperatorKind GetOperator() const { return operator_; }
    int32_t GetInputCount() const override { return 2; }
    ExpressionNode* GetInput(int32_t index) const override { return index == 0 ? left_.Get() : right_.Get(); }
    bool AppendDescriptionPart(WideString& out, int32_t part) override;
    bool Recompute() override;
    ExpressionNodeRef Rebuild(ExpressionNode* const* inputs, IExpressionContext* context) override;

private:
    BinaryOperatorExpression(BinaryOperatorKind kind, ExpressionNode* left, ExpressionNode* right);
    ~BinaryOperatorExpression() override;

    BinaryOperatorKind operator_;
    ExpressionNodeRef left_;
    ExpressionNodeRef right_;
    bool interned_ = false;
};

}  // namespace tesk
