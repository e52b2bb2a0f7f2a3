#pragma once

// The value of an expression: undefined, a string, a boolean, or a 32-bit
// number with a NaN flag. Every value is kept in one of five fixed forms, so
// each of its five views (kind, text, number, boolean, NaN) is always
// consistent with the others.

#include "tesk/base/WideString.h"

#include <cstdint>

namespace tesk {

class ExpressionNode;
class ExpressionNodeRef;

enum ExpressionValueKind : int32_t {
    ExpressionValueKindUndefined = 0,
    ExpressionValueKindString = 1,
    ExpressionValueKindBoolean = 2,
    ExpressionValueKindNumber = 4,
};

class ExpressionValue {
public:
    ExpressionValue() = default;

    ExpressionValueKind GetKind() const { return kind_; }
    // "undefined", "true"/"false", "NaN" for a NaN number, else the stored text.
    const wchar_t* GetText() const;
    int32_t GetNumber() const { return number_; }
    bool GetBoolean() const { return boolean_; }
    bool IsNaN() const { return isNaN_; }

    // Each returns whether the value changed; an unchanged value is left as it is.
    bool SetUndefined();
    bool SetNaN();
    bool SetBoolean(bool value);
    bool SetString(const wchar_t* text);
    bool SetNumber(int32_t value);
    // Takes the node's five views; false for a null node or when all five
    // already match this value's views.
    bool CopyFrom(ExpressionNode* node);
    bool CopyFrom(const ExpressionNodeRef& node);

private:
    ExpressionValueKind kind_ = ExpressionValueKindUndefined;
    WideString text_;
    int32_t number_ = 0;
    bool boolean_ = false;
    bool isNaN_ = true;
};

#if defined(_WIN64)
static_assert(sizeof(ExpressionValue) == 24, "kind, text, number, boolean, NaN flag");
#else
static_assert(sizeof(ExpressionValue) == 16, "kind, text, number, boolean, NaN flag");
#endif

// The five views of a value or a node, read once, for the comparison rules.
struct ExpressionValueView {
    ExpressionValueKind kind;
    const wchar_t* text;
    int32_t number;
    bool boolean;
    bool isNaN;

    static ExpressionValueView Of(const ExpressionValue& value);
    static ExpressionValueView Of(ExpressionNode* node);
};

bool ExpressionValuesEqual(const ExpressionValueView& a, const ExpressionValueView& b);
// Both strings: 1 when a orders before b by UTF-16 code units, else 0.
// Otherwise -1 when either is NaN, 1 when a's number is below b's, else 0.
int CompareExpressionValues(const ExpressionValueView& a, const ExpressionValueView& b);

// The text in double quotes with backslashes doubled and double quotes escaped,
// as the expression language reads it back. False when memory runs out.
bool QuoteExpressionString(const wchar_t* text, WideString& out);
bool FormatDecimalInteger(int32_t value, WideString& out);

}  // namespace tesk
