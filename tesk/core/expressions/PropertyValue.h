#pragma once

// A named expression property: the source of changes that identifiers in
// expressions resolve to. Setting a new value runs the change through every
// expression that depends on it.

#include "tesk/base/WideString.h"
#include "tesk/core/expressions/ExpressionValue.h"
#include "tesk/core/expressions/MutableExpressionNode.h"

#include <cstdint>

namespace tesk {

class PropertyValue : public MutableExpressionNode {
public:
    // A new undefined property (one reference, the caller's); null when memory
    // runs out.
    static PropertyValue* Create(const wchar_t* name);

    const wchar_t* GetName() const { return name_.CStr(); }

    // Each returns whether the value changed, and propagates the change.
    bool SetUndefined();
    bool SetString(const wchar_t* text);
    bool SetNumber(int32_t value);
    bool SetBoolean(bool value);

    bool IsNaN() override { return value_.IsNaN(); }
    const wchar_t* GetText() override { return value_.GetText(); }
    int32_t GetNumber() override { return value_.GetNumber(); }
    bool GetBoolean() override { return value_.GetBoolean(); }
    ExpressionValueKind GetKind() override { return value_.GetKind(); }
    // Case-sensitive; null and empty are equal.
    bool ReferencesProperty(const wchar_t* name) override;
    bool AppendDescriptionPart(WideString& out, int32_t part) override;
    // The property of this name that the context sees now.
    ExpressionNodeRef Rebuild(ExpressionNode* const* inputs, IExpressionContext* context) override;

private:
    PropertyValue() = default;
    void Changed(const wchar_t* message);

    WideString name_;
    ExpressionValue value_;
};

}  // namespace tesk
