#pragma once

// The expression language's parser: one pass over the text with one token of
// look-ahead, building the shared node graph directly. Identifiers resolve to
// property nodes through an expression context.

#include "tesk/base/WideString.h"
#include "tesk/core/expressions/ExpressionNodeRef.h"

#include <cstdint>

namespace tesk {

class IExpressionContext;

// Texts longer than this are refused with "Expression is too long.".
constexpr int32_t kMaxExpressionLength = 1 << 20;
// Parentheses, argument lists, conditionals and unary operators nested deeper
// than this are refused with "Expression is nested too deeply.", long before
// the parser's recursion could exhaust the stack.
constexpr int32_t kMaxExpressionNesting = 256;

// The node of the whole expression, or null with the error text. A null
// context means the process-wide global collection; a null text parses as
// empty. The error text, when given, is emptied on success.
ExpressionNodeRef& ParseExpression(
    ExpressionNodeRef& out, const wchar_t* text, IExpressionContext* context, WideString* errorText);

// True when the text, after leading white space, is exactly one identifier.
bool IsExpressionIdentifier(const wchar_t* text);

}  // namespace tesk
