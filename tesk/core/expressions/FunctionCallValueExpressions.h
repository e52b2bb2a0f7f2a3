#pragma once

// The functions of the expression language that convert or test a value, and
// Min and Max over the numbers of their arguments.

#include "tesk/core/expressions/FunctionCallExpression.h"

namespace tesk {

class FunctionCallToNumberExpression : public FunctionCallExpression {
public:
    explicit FunctionCallToNumberExpression(int32_t functionId) : FunctionCallExpression(functionId) {}
    bool Recompute() override;
};

class FunctionCallToBooleanExpression : public FunctionCallExpression {
public:
    explicit FunctionCallToBooleanExpression(int32_t functionId) : FunctionCallExpression(functionId) {}
    bool Recompute() override;
};

class FunctionCallIsNaNExpression : public FunctionCallExpression {
public:
    explicit FunctionCallIsNaNExpression(int32_t functionId) : FunctionCallExpression(functionId) {}
    bool Recompute() override;
};

class FunctionCallIsDefinedExpression : public FunctionCallExpression {
public:
    explicit FunctionCallIsDefinedExpression(int32_t functionId) : FunctionCallExpression(functionId) {}
    bool Recompute() override;
};

// NaN arguments are skipped; NaN only when every argument is NaN.
class FunctionCallMinExpression : public FunctionCallExpression {
public:
    explicit FunctionCallMinExpression(int32_t functionId) : FunctionCallExpression(functionId) {}
    bool Recompute() override;
};

class FunctionCallMaxExpression : public FunctionCallExpression {
public:
    explicit FunctionCallMaxExpression(int32_t functionId) : FunctionCallExpression(functionId) {}
    bool Recompute() override;
};

}  // namespace tesk
