/*
 * Connects each function id with a routine that creates a node of the class for that function. A
 * template supplies one routine per class, a constant table lists them by id, and installing hands
 * them to FunctionCallExpression one by one. No node is created while installing.
 */
#include "tesk/core/expressions/ExpressionFunctions.h"

#include "tesk/core/expressions/ExpressionFunctionTable.h"
#include "tesk/core/expressions/FunctionCallCurrentIso8601DateTimeExpression.h"
#include "tesk/core/expressions/FunctionCallFormatExpressions.h"
#include "tesk/core/expressions/FunctionCallRegKeyValueExpression.h"
#include "tesk/core/expressions/FunctionCallTextExpressions.h"
#include "tesk/core/expressions/FunctionCallValueExpressions.h"

#include <new>

namespace tesk {

namespace {

// Every instantiation has the same signature, so routines for different classes fit one array. The
// result is null when memory runs out, because the nothrow form of new does not throw.
template <class FunctionClass>
FunctionCallExpression* CreateNode(int32_t functionId)
{
    return new (std::nothrow) FunctionClass(functionId);
}

// In the order of the function table: the row is the function id.
constexpr FunctionCallExpression::Factory kFactories[] = {
    &CreateNode<FunctionCallConcatExpression>,
    &CreateNode<FunctionCallGetLengthExpression>,
    &CreateNode<FunctionCallBeginsWithExpression>,
    &CreateNode<FunctionCallEndsWithExpression>,
    &CreateNode<FunctionCallContainsExpression>,
    &CreateNode<FunctionCallSubstringExpression>,
    &CreateNode<FunctionCallToLowerExpression>,
    &CreateNode<FunctionCallToUpperExpression>,
    &CreateNode<FunctionCallToStringExpression>,
    &CreateNode<FunctionCallToNumberExpression>,
    &CreateNode<FunctionCallToBooleanExpression>,
    &CreateNode<FunctionCallIsNaNExpression>,
    &CreateNode<FunctionCallIsDefinedExpression>,
    &CreateNode<FunctionCallMinExpression>,
    &CreateNode<FunctionCallMaxExpression>,
    &CreateNode<FunctionCallFormatStringWithEllipsisExpression>,
    &CreateNode<FunctionCallFormatNumberExpression>,
    &CreateNode<FunctionCallFormatIso8601DateExpression>,
    &CreateNode<FunctionCallFormatIso8601TimeExpression>,
    &CreateNode<FunctionCallFormatByteCountExpression>,
    &CreateNode<FunctionCallCurrentIso8601DateTimeExpression>,
    &CreateNode<FunctionCallRegKeyValueExpression>,
};

// Checks the number of rows, not their order: swapping rows 2 and 3 would still compile and give
// calls of EndsWith the class for BeginsWith.
static_assert(sizeof(kFactories) / sizeof(kFactories[0]) == kExpressionFunctionCount, "one class per function");

}  // namespace

void InstallExpressionFunctions()
{
    for (int32_t id = 0; id < kExpressionFunctionCount; ++id)
        FunctionCallExpression::SetFactory(id, kFactories[id]);
}

}  // namespace tesk
