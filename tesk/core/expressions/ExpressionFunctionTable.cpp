/*
 * Gives the built-in functions their ids and argument limits, from one constant table read by both
 * lookups. The row number is the id, so moving or inserting a row renumbers functions and has to
 * be matched in every table indexed by id.
 */
#include "tesk/core/expressions/ExpressionFunctionTable.h"

#include "tesk/base/TextFunctions.h"

#include <climits>

namespace tesk {

namespace {

// Unequal limits mean optional arguments: FormatByteCount takes one to five. A surplus row fails
// to compile, but a missing one would leave a last entry with a null name.
const ExpressionFunctionEntry kFunctions[kExpressionFunctionCount] = {
    {L"Concat", 2, INT32_MAX},
    {L"GetLength", 1, 1},
    {L"BeginsWith", 2, 2},
    {L"EndsWith", 2, 2},
    {L"Contains", 2, 2},
    {L"Substring", 3, 3},
    {L"ToLower", 1, 1},
    {L"ToUpper", 1, 1},
    {L"ToString", 1, 1},
    {L"ToNumber", 1, 1},
    {L"ToBoolean", 1, 1},
    {L"IsNaN", 1, 1},
    {L"IsDefined", 1, 1},
    {L"Min", 1, INT32_MAX},
    {L"Max", 1, INT32_MAX},
    {L"FormatStringWithEllipsis", 2, 2},
    {L"FormatNumber", 1, 2},
    {L"FormatIso8601Date", 1, 3},
    {L"FormatIso8601Time", 1, 3},
    {L"FormatByteCount", 1, 5},
    {L"CurrentIso8601DateTime", 0, 0},
    {L"RegKeyValue", 1, 2},
};

}  // namespace

const ExpressionFunctionEntry* GetExpressionFunctionEntry(int32_t functionId)
{
    return functionId >= 0 && functionId < kExpressionFunctionCount ? &kFunctions[functionId] : nullptr;
}

int32_t FindExpressionFunction(const wchar_t* name)
{
    for (int32_t id = 0; id < kExpressionFunctionCount; ++id) {
        if (StrEquals(kFunctions[id].name, name))
            return id;
    }
    return -1;
}

}  // namespace tesk
