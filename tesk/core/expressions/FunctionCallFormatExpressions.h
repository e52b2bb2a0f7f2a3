#pragma once

// The functions of the expression language that format through the locale:
// numbers, ISO 8601 dates and times, and byte counts. The texts are the
// operating system's; a formatting failure gives the empty string.

#include "tesk/core/expressions/FunctionCallExpression.h"

namespace tesk {

class FunctionCallFormatNumberExpression : public FunctionCallExpression {
public:
    explicit FunctionCallFormatNumberExpression(int32_t functionId) : FunctionCallExpression(functionId) {}
    bool Recompute() override;
};

class FunctionCallFormatIso8601DateExpression : public FunctionCallExpression {
public:
    explicit FunctionCallFormatIso8601DateExpression(int32_t functionId) : FunctionCallExpression(functionId) {}
    bool Recompute() override;
};

class FunctionCallFormatIso8601TimeExpression : public FunctionCallExpression {
public:
    explicit FunctionCallFormatIso8601TimeExpression(int32_t functionId) : FunctionCallExpression(functionId) {}
    bool Recompute() override;
};

class FunctionCallFormatByteCountExpression : public FunctionCallExpression {
public:
    explicit FunctionCallFormatByteCountExpression(int32_t functionId) : FunctionCallExpression(functionId) {}
    bool Recompute() override;
};

}  // namespace tesk
