#pragma once

// The built-in functions of the expression language by name, with the number
// of arguments each accepts. The row index is the function id.

#include <cstdint>

namespace tesk {

struct ExpressionFunctionEntry {
    const wchar_t* name;
    int32_t minimumArguments;
    int32_t maximumArguments;  // 2147483647: no upper bound
};

constexpr int32_t kExpressionFunctionCount = 22;

// Null for an id outside the table.
const ExpressionFunctionEntry* GetExpressionFunctionEntry(int32_t functionId);
// The id of the function of exactly this name (case included), or -1.
int32_t FindExpressionFunction(const wchar_t* name);

}  // namespace tesk
