/*
 * Converts and tests single values, and picks the smallest or largest number among the arguments.
 * Too few arguments give undefined, which stays distinct from the NaN that Min and Max give when
 * there are arguments but no numbers. Min and Max share PickNumber and differ in the comparison
 * they pass.
 */
#include "tesk/core/expressions/FunctionCallValueExpressions.h"

namespace tesk {

namespace {

// Numbers of the arguments that are not NaN; the first starts, a later one
// replaces it only when strictly better.
template <class Better>
bool PickNumber(const ExpressionNodeList& arguments, ExpressionValue& value, Better better)
{
    bool found = false;
    int32_t best = 0;
    for (int32_t i = 0; i < arguments.GetCount(); ++i) {
        ExpressionNode* argument = arguments.At(i);
        if (argument->IsNaN())
            continue;
        const int32_t number = argument->GetNumber();
        // found keeps the initial 0 out of the contest: Min of 5 and 7 is 5, not 0, and Max of 3,
        // NaN and 8 goes from 3 to 8.
        if (!found || better(number, best))
            best = number;
        found = true;
    }
    return found ? value.SetNumber(best) : value.SetNaN();
}

}  // namespace

bool FunctionCallToNumberExpression::Recompute()
{
    if (GetArguments().GetCount() < 1)
        return CachedValue().SetUndefined();
    ExpressionNode* argument = GetArguments().At(0);
    // NaN is tested first because the int32_t from GetNumber has no way to express it.
    return argument->IsNaN() ? CachedValue().SetNaN() : CachedValue().SetNumber(argument->GetNumber());
}

bool FunctionCallToBooleanExpression::Recompute()
{
    if (GetArguments().GetCount() < 1)
        return CachedValue().SetUndefined();
    return CachedValue().SetBoolean(GetArguments().At(0)->GetBoolean());
}

bool FunctionCallIsNaNExpression::Recompute()
{
    if (GetArguments().GetCount() < 1)
        return CachedValue().SetUndefined();
    return CachedValue().SetBoolean(GetArguments().At(0)->IsNaN());
}

bool FunctionCallIsDefinedExpression::Recompute()
{
    if (GetArguments().GetCount() < 1)
        return CachedValue().SetUndefined();
    // The kind is tested, not the text, so the string "undefined" counts as defined.
    return CachedValue().SetBoolean(GetArguments().At(0)->GetKind() != ExpressionValueKindUndefined);
}

bool FunctionCallMinExpression::Recompute()
{
    if (GetArguments().GetCount() < 1)
        return CachedValue().SetUndefined();
    return PickNumber(GetArguments(), CachedValue(), [](int32_t a, int32_t b) { return a < b; });
}

bool FunctionCallMaxExpression::Recompute()
{
    if (GetArguments().GetCount() < 1)
        return CachedValue().SetUndefined();
    return PickNumber(GetArguments(), CachedValue(), [](int32_t a, int32_t b) { return a > b; });
}

}  // namespace tesk
