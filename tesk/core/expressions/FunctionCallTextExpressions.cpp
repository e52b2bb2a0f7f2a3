/*
 * Computes the text functions from the argument nodes and stores the outcome in the node's cached
 * value. A Recompute first checks the argument count and gives undefined when there are too few;
 * concatenation takes all its arguments, while the others ignore extra ones. The result returned
 * is that of the cached value's setter, and a text that cannot be built gives undefined rather
 * than a partial result.
 */
#include "tesk/core/expressions/FunctionCallTextExpressions.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/base/WideString.h"

namespace tesk {

namespace {

// Needs low <= high: with low 0 and high -1, a value of 0 would come out as -1.
int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : (value > high ? high : value);
}

}  // namespace

bool FunctionCallConcatExpression::Recompute()
{
    const ExpressionNodeList& arguments = GetArguments();
    if (arguments.GetCount() < 2)
        return CachedValue().SetUndefined();
    WideString text;
    // Arguments join in order by their text: "a", 1 and true give "a1true".
    for (int32_t i = 0; i < arguments.GetCount(); ++i) {
        if (!text.Append(arguments.At(i)->GetText()))
            return CachedValue().SetUndefined();
    }
    return CachedValue().SetString(text.CStr());
}

bool FunctionCallGetLengthExpression::Recompute()
{
    if (GetArguments().GetCount() < 1)
        return CachedValue().SetUndefined();
    // The text view is measured, so the number 120 has length 3 and undefined has length 9.
    return CachedValue().SetNumber(StrLength(GetArguments().At(0)->GetText()));
}

bool FunctionCallBeginsWithExpression::Recompute()
{
    const ExpressionNodeList& arguments = GetArguments();
    if (arguments.GetCount() < 2)
        return CachedValue().SetUndefined();
    return CachedValue().SetBoolean(StrStartsWith(arguments.At(0)->GetText(), arguments.At(1)->GetText()));
}

bool FunctionCallEndsWithExpression::Recompute()
{
    const ExpressionNodeList& arguments = GetArguments();
    if (arguments.GetCount() < 2)
        return CachedValue().SetUndefined();
    return CachedValue().SetBoolean(StrEndsWith(arguments.At(0)->GetText(), arguments.At(1)->GetText()));
}

bool FunctionCallContainsExpression::Recompute()
{
    const ExpressionNodeList& arguments = GetArguments();
    if (arguments.GetCount() < 2)
        return CachedValue().SetUndefined();
    // StrFind gives a position, and a match at the very start is 0, hence >= rather than >.
    return CachedValue().SetBoolean(StrFind(arguments.At(0)->GetText(), arguments.At(1)->GetText()) >= 0);
}

bool FunctionCallSubstringExpression::Recompute()
{
    const ExpressionNodeList& arguments = GetArguments();
    if (arguments.GetCount() < 3)
        return CachedValue().SetUndefined();
    const wchar_t* text = arguments.At(0)->GetText();
    const int32_t length = StrLength(text);
    // Without this return, length - 1 would be -1 and the bounds below would become negative.
    if (length == 0)
        return CachedValue().SetString(L"");
    ExpressionNode* startNode = arguments.At(1);
    ExpressionNode* endNode = arguments.At(2);
    // A NaN bound counts as 0.
    int32_t start = startNode->IsNaN() ? 0 : Clamp(startNode->GetNumber(), 0, length - 1);
    int32_t end = endNode->IsNaN() ? 0 : Clamp(endNode->GetNumber(), 0, length - 1);
    // Bounds 4 and 1 on "abcdef" become 1 and 4, which gives "bcd"; equal bounds give the empty
    // string.
    if (start > end) {
        const int32_t swap = start;
        start = end;
        end = swap;
    }
    WideString result;
    if (!result.Assign(text + start, end - start))
        return CachedValue().SetUndefined();
    return CachedValue().SetString(result.CStr());
}

bool FunctionCallToLowerExpression::Recompute()
{
    if (GetArguments().GetCount() < 1)
        return CachedValue().SetUndefined();
    WideString text;
    if (!text.Assign(GetArguments().At(0)->GetText()))
        return CachedValue().SetUndefined();
    // MakeLower works in place, so it runs on a copy and the argument keeps its own text.
    text.MakeLower();
    return CachedValue().SetString(text.CStr());
}

bool FunctionCallToUpperExpression::Recompute()
{
    if (GetArguments().GetCount() < 1)
        return CachedValue().SetUndefined();
    WideString text;
    if (!text.Assign(GetArguments().At(0)->GetText()))
        return CachedValue().SetUndefined();
    text.MakeUpper();
    return CachedValue().SetString(text.CStr());
}

bool FunctionCallToStringExpression::Recompute()
{
    if (GetArguments().GetCount() < 1)
        return CachedValue().SetUndefined();
    // Undefined becomes the string "undefined" here, which is a defined value.
    return CachedValue().SetString(GetArguments().At(0)->GetText());
}

bool FunctionCallFormatStringWithEllipsisExpression::Recompute()
{
    const ExpressionNodeList& arguments = GetArguments();
    if (arguments.GetCount() < 2)
        return CachedValue().SetUndefined();
    ExpressionNode* limitNode = arguments.At(1);
    const int32_t limit = limitNode->GetNumber();
    if (limitNode->IsNaN() || limit < 0)
        return CachedValue().SetUndefined();
    WideString text;
    if (!text.Assign(arguments.At(0)->GetText()))
        return CachedValue().SetUndefined();
    if (text.GetLength() <= limit)
        return CachedValue().SetString(text.CStr());
    WideString result;
    // Limit 8 cuts "Hello world" to "Hello" plus three dots, 8 characters in all. Below 4 the dots
    // would leave no room for text, so limit 3 gives "Hel".
    const bool built = limit < 4 ? result.Assign(text.CStr(), limit)
                                 : (result.Assign(text.CStr(), limit - 3) && result.Append(L"..."));
    if (!built)
        return CachedValue().SetUndefined();
    return CachedValue().SetString(result.CStr());
}

}  // namespace tesk
