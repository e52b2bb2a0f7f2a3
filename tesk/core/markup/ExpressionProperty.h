#pragma once

// A markup Property element read into an object: the name of an expression
// property and one typed value, which it then sets on an element. The last
// value given decides the kind.

#include "tesk/base/WideString.h"
#include "tesk/core/elements/ObjectWithProperties.h"

#include <cstdint>

namespace tesk {

class Element;

class ExpressionProperty : public ObjectWithProperties {
public:
    enum class Kind : int32_t { None, String, Number, Boolean };

    ExpressionProperty() noexcept = default;

    int32_t SetProperty(const wchar_t* name, const wchar_t* text) override;
    void EnumPropertyNames(PointerArray& names) override;
    bool GetProperty(const wchar_t* name, WideString& out) override;

    const wchar_t* GetName() const { return name_.CStr(); }
    const wchar_t* GetStringValue() const { return stringValue_.CStr(); }
    int32_t GetNumberValue() const { return numberValue_; }
    bool GetBooleanValue() const { return booleanValue_; }
    Kind GetKind() const { return kind_; }
    int32_t SetName(const wchar_t* name);
    int32_t SetStringValue(const wchar_t* text);
    int32_t SetNumberValue(int32_t value);
    int32_t SetBooleanValue(bool value);

    // Element::SetExpressionProperty with the value of its kind; 4 when no
    // value was given.
    int32_t ApplyTo(Element& element) const;

private:
    WideString name_;
    WideString stringValue_;
    int32_t numberValue_ = 0;
    bool booleanValue_ = false;
    Kind kind_ = Kind::None;
};

}  // namespace tesk
