#pragma once

// The state of one parse of an expression text: the current token, the
// cursor in the caller's text, and the first error met.

#include "tesk/base/WideString.h"

#include <cstdint>

namespace tesk {

class IExpressionContext;

enum ExpressionTokenKind : int32_t {
    ExpressionTokenNone = 0,
    ExpressionTokenEnd = 1,
    ExpressionTokenString = 2,
    ExpressionTokenNumber = 3,
    ExpressionTokenIdentifier = 4,
    ExpressionTokenTrue = 5,
    ExpressionTokenFalse = 6,
    ExpressionTokenNot = 7,
    ExpressionTokenEqual = 8,
    ExpressionTokenNotEqual = 9,
    ExpressionTokenLess = 10,
    ExpressionTokenGreater = 11,
    ExpressionTokenLessOrEqual = 12,
    ExpressionTokenGreaterOrEqual = 13,
    ExpressionTokenPlus = 14,
    ExpressionTokenMinus = 15,
    ExpressionTokenMultiply = 16,
    ExpressionTokenDivide = 17,
    ExpressionTokenModulo = 18,
    ExpressionTokenAnd = 19,
    ExpressionTokenOr = 20,
    ExpressionTokenOpenParen = 21,
    ExpressionTokenCloseParen = 22,
    ExpressionTokenDot = 23,
    ExpressionTokenQuestionMark = 24,
    ExpressionTokenColon = 25,
    ExpressionTokenFunctionName = 26,
    ExpressionTokenComma = 27,
};

class ExpressionTokenizer {
public:
    ExpressionTokenizer() = default;
    ExpressionTokenizer(const ExpressionTokenizer&) = delete;
    ExpressionTokenizer& operator=(const ExpressionTokenizer&) = delete;

    // Clears the flags, presets the error text to "Out of memory." and puts
    // the cursor at the start of the text (null reads as empty).
    void Begin(const wchar_t* text, IExpressionContext* context);
    void Reset();

    // Reads the next token; false when an error is set afterwards.
    bool NextToken();

    ExpressionTokenKind GetTokenKind() const { return tokenKind_; }
    const WideString& GetTokenText() const { return tokenText_; }
    int32_t GetTokenNumber() const { return tokenNumber_; }
    IExpressionContext* GetContext() const { return context_; }

    // The first error of a parse is the one kept.
    void SetError(const wchar_t* text);
    void SetErrorFormatted(const wchar_t* format, const wchar_t* name);
    void SetOutOfMemory();
    bool HasError() const { return error_; }
    const wchar_t* GetErrorText() const;

private:
    bool ReadStringLiteral();
    bool ReadNumberLiteral();
    void ReadIdentifier();
    bool Fail(const wchar_t* text);

    IExpressionContext* context_ = nullptr;
    ExpressionTokenKind tokenKind_ = ExpressionTokenNone;
    WideString tokenText_;
    int32_t tokenNumber_ = 0;
    const wchar_t* cursor_ = nullptr;
    bool error_ = false;
    bool outOfMemory_ = false;
    WideString errorText_;
};

bool IsExpressionIdentifierStart(wchar_t unit);
bool IsExpressionIdentifierChar(wchar_t unit);

}  // namespace tesk
