#pragma once

// Resolves the property names of an existing expression anew in a context:
// the node that parsing its description there would give, built from the
// graph itself. Unlike a parse it needs no text, so it is not limited by the
// parser's nesting and length bounds, and a negative literal stays the
// literal it is.

#include "tesk/core/expressions/ExpressionNodeRef.h"

namespace tesk {

class ExpressionNode;
class IExpressionContext;

// Null when a name does not resolve in the context or memory runs out.
ExpressionNodeRef RebuildExpression(ExpressionNode* node, IExpressionContext* context);

}  // namespace tesk
