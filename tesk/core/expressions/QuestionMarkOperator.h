#pragma once

// The conditional operator: the value of the then-branch when the condition
// is true, else of the else-branch.

#include "tesk/core/expressions/ComputedExpressionNode.h"

#include <cstdint>

namespace tesk {

class QuestionMarkOperator : public ComputedExpressionNode {
public:
    static ExpressionNodeRef LookupOrCreate(
        ExpressionNode* condition, ExpressionNode* thenBranch, ExpressionNode* elseBranch);

    int32_t GetInputCount() const override { return 3; }
    ExpressionNode* GetInput(int32_t index) const override;
    bool AppendDescriptionPart(WideString& out, int32_t part) override;
    bool Recompute() override;
    ExpressionNodeRef Rebuild(ExpressionNode* const* inputs, IExpressionContext* context) override;

private:
    QuestionMarkOperator(ExpressionNode* condition, ExpressionNode* thenBranch, ExpressionNode* elseBranch);
    ~QuestionMarkOperator() override;

    ExpressionNodeRef condition_;
    ExpressionNodeRef then_;
    ExpressionNodeRef else_;
    bool interned_ = false;
};

}  // namespace tesk
