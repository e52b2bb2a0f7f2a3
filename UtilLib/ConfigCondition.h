#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace utillib {

// The condition language of the "if" and "unless" attributes of config.xml:
// integers, build keywords, quoted texts and switches, operators with the
// precedences of the table in ConfigCondition.cpp, evaluated through a
// shunting-yard pass and a value stack.

enum ConditionOperandKind : int32_t {
    ConditionString = 1,
    ConditionNumber = 2,
    ConditionOperator = 3,
};

enum ConditionOp : int32_t {
    CondOpNone = 0,
    CondOpOpen,
    CondOpClose,
    CondOpNot,
    CondOpMultiply,
    CondOpDivide,
    CondOpAdd,
    CondOpSubtract,
    CondOpLess,
    CondOpGreater,
    CondOpLessEqual,
    CondOpGreaterEqual,
    CondOpEqual,
    CondOpNotEqual,
    CondOpAnd,
    CondOpOr,
};

// Tokens, stack entries and the result.
struct ConditionOperand {
    ConditionOperandKind kind = ConditionNumber;
    ConditionOp op = CondOpNone;
    const wchar_t* name = nullptr;  // operator name
    int32_t precedence = 0;
    std::wstring text;  // string operands
    int32_t value = 0;  // number operands
};

enum ConditionResult : int32_t {
    ConditionOk = 0,
    ConditionTooFewOperands,
    ConditionMalformed,
    ConditionWrongType,
    ConditionUnmatchedClose,
    ConditionUndefinedWord,
    ConditionBadDivision,
};

// Looks up an identifier starting at `text` (`available` characters up to the
// end of the condition): fills `out` and the number of characters the
// identifier used; false when none matches.
using ConditionLookup = bool (*)(
    void* context, const wchar_t* text, size_t available, ConditionOperand* out, size_t* used);

ConditionResult EvaluateConditionExpression(
    const wchar_t* text, ConditionOperand* result, ConditionLookup lookup, void* lookupContext);

// Case folding of the condition language (operator names, keywords and
// switch names): the C runtime's case-blind comparison folds each character
// through towlower, which in the C locale folds ASCII letters only. Those are
// folded here directly, as every locale folds them alike.
wchar_t ConditionFoldCase(wchar_t c);

// A string operand's number: leading white space and a sign allowed, base 10,
// 0 when it does not start with a number.
int32_t ConditionStringNumber(const std::wstring& text);

}  // namespace utillib
