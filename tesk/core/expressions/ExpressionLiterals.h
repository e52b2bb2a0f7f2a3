#pragma once

// The constant nodes of the expression language: the two booleans (one
// process-wide object each) and the interned string and number literals.

#include "tesk/core/expressions/ExpressionNode.h"
#include "tesk/core/expressions/ExpressionValue.h"

#include <cstdint>

namespace tesk {

class BooleanTrueLiteral : public ExpressionNode {
public:
    bool IsNaN() override { return false; }
    const wchar_t* GetText() override { return L"true"; }
    int32_t GetNumber() override { return 1; }
    bool GetBoolean() override { return true; }
    ExpressionValueKind GetKind() override { return ExpressionValueKindBoolean; }
    bool ReferencesProperty(const wchar_t*) override { return false; }
    bool AppendDescriptionPart(WideString& out, int32_t part) override;

private:
    friend ExpressionNodeRef GetBooleanTrueLiteral();
    BooleanTrueLiteral() = default;
};

class BooleanFalseLiteral : public ExpressionNode {
public:
    bool IsNaN() override { return false; }
    const wchar_t* GetText() override { return L"false"; }
    int32_t GetNumber() override { return 0; }
    bool GetBoolean() override { return false; }
    ExpressionValueKind GetKind() override { return ExpressionValueKindBoolean; }
    bool ReferencesProperty(const wchar_t*) override { return false; }
    bool AppendDescriptionPart(WideString& out, int32_t part) override;

private:
    friend ExpressionNodeRef GetBooleanFalseLiteral();
    BooleanFalseLiteral() = default;
};

class StringLiteral : public ExpressionNode {
public:
    // The literal of this text, shared; null when memory runs out.
    static ExpressionNodeRef LookupOrCreate(const wchar_t* text);

    bool IsNaN() override { return value_.IsNaN(); }
    const wchar_t* GetText() override { return value_.GetText(); }
    int32_t GetNumber() override { return value_.GetNumber(); }
    bool GetBoolean() override { return value_.GetBoolean(); }
    ExpressionValueKind GetKind() override { return value_.GetKind(); }
    bool ReferencesProperty(const wchar_t*) override { return false; }
    // The text quoted, so that it reads back as the same literal.
    bool AppendDescriptionPart(WideString& out, int32_t part) override;

private:
    StringLiteral() = default;
    ~StringLiteral() override;

    ExpressionValue value_;
    bool interned_ = false;
};

class NumberLiteral : public ExpressionNode {
public:
    static ExpressionNodeRef LookupOrCreate(int32_t value);

    bool IsNaN() override { return value_.IsNaN(); }
    const wchar_t* GetText() override { return value_.GetText(); }
    int32_t GetNumber() override { return value_.GetNumber(); }
    bool GetBoolean() override { return value_.GetBoolean(); }
    ExpressionValueKind GetKind() override { return value_.GetKind(); }
    bool ReferencesProperty(const wchar_t*) override { return false; }
    // Plain decimal; a negative literal reads back as a negation.
    bool AppendDescriptionPart(WideString& out, int32_t part) override;

private:
    NumberLiteral() = default;
    ~NumberLiteral() override;

    ExpressionValue value_;
    bool interned_ = false;
};

// References to the two process-wide constants, built on first use; null only
// when memory runs out.
ExpressionNodeRef GetBooleanTrueLiteral();
ExpressionNodeRef GetBooleanFalseLiteral();

}  // namespace tesk
