#pragma once

// The text functions of the expression language. Each works on the text
// views of its arguments, so a number, a boolean or undefined takes part as
// the text it shows ("1", "true", "undefined").

#include "tesk/core/expressions/FunctionCallExpression.h"

namespace tesk {

class FunctionCallConcatExpression : public FunctionCallExpression {
public:
    explicit FunctionCallConcatExpression(int32_t functionId) : FunctionCallExpression(functionId) {}
    bool Recompute() override;
};

class FunctionCallGetLengthExpression : public FunctionCallExpression {
public:
    explicit FunctionCallGetLengthExpression(int32_t functionId) : FunctionCallExpression(functionId) {}
    bool Recompute() override;
};

class FunctionCallBeginsWithExpression : public FunctionCallExpression {
public:
    explicit FunctionCallBeginsWithExpression(int32_t functionId) : FunctionCallExpression(functionId) {}
    bool Recompute() override;
};

class FunctionCallEndsWithExpression : public FunctionCallExpression {
public:
    explicit FunctionCallEndsWithExpression(int32_t functionId) : FunctionCallExpression(functionId) {}
    bool Recompute() override;
};

class FunctionCallContainsExpression : public FunctionCallExpression {
public:
    explicit FunctionCallContainsExpression(int32_t functionId) : FunctionCallExpression(functionId) {}
    bool Recompute() override;
};

// The characters from start up to end; both are held inside the text short
// of its last character, and swapped when they come in the wrong order.
class FunctionCallSubstringExpression : public FunctionCallExpression {
public:
    explicit FunctionCallSubstringExpression(int32_t functionId) : FunctionCallExpression(functionId) {}
    bool Recompute() override;
};

class FunctionCallToLowerExpression : public FunctionCallExpression {
public:
    explicit FunctionCallToLowerExpression(int32_t functionId) : FunctionCallExpression(functionId) {}
    bool Recompute() override;
};

class FunctionCallToUpperExpression : public FunctionCallExpression {
public:
    explicit FunctionCallToUpperExpression(int32_t functionId) : FunctionCallExpression(functionId) {}
    bool Recompute() override;
};

class FunctionCallToStringExpression : public FunctionCallExpression {
public:
    explicit FunctionCallToStringExpression(int32_t functionId) : FunctionCallExpression(functionId) {}
    bool Recompute() override;
};

// At most n characters, the last three of them "..." when the text is cut
// and n leaves room for them.
class FunctionCallFormatStringWithEllipsisExpression : public FunctionCallExpression {
public:
    explicit FunctionCallFormatStringWithEllipsisExpression(int32_t functionId) : FunctionCallExpression(functionId) {}
    bool Recompute() override;
};

}  // namespace tesk
