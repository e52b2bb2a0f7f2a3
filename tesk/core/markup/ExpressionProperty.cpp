/*
 * Holds a name and one value, a string, a number or a boolean, which are set by property name from
 * text and later handed to an element by ApplyTo. Each value setter also records its kind, so the
 * last one to succeed decides which value ApplyTo passes on. Name and value therefore have to be
 * set before ApplyTo is called.
 */
#include "tesk/core/markup/ExpressionProperty.h"

#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

namespace tesk {

namespace {

// The adapter in each row converts between markup text and the type its setter and getter use, so
// BooleanValue arrives at SetBooleanValue as a bool.
const PropertyEntry kExpressionPropertyProperties[] = {
    MakeProperty<TextAdapter, &ExpressionProperty::SetName, &ExpressionProperty::GetName>(L"Name"),
    MakeProperty<TextAdapter, &ExpressionProperty::SetStringValue, &ExpressionProperty::GetStringValue>(L"StringValue"),
    MakeProperty<IntAdapter, &ExpressionProperty::SetNumberValue, &ExpressionProperty::GetNumberValue>(L"NumberValue"),
    MakeProperty<BoolAdapter, &ExpressionProperty::SetBooleanValue, &ExpressionProperty::GetBooleanValue>(
        L"BooleanValue"),
};
constexpr PropertyTable kExpressionPropertyPropertyTable = MakePropertyTable(kExpressionPropertyProperties);

}  // namespace

int32_t ExpressionProperty::SetProperty(const wchar_t* name, const wchar_t* text)
{
    if (const PropertyEntry* entry = FindPropertyEntry(kExpressionPropertyPropertyTable, name))
        return entry->set(*this, text);
    // Reached only for names the table lacks; an error code from a table setter is returned above
    // without trying the base.
    return ObjectWithProperties::SetProperty(name, text);
}

void ExpressionProperty::EnumPropertyNames(PointerArray& names)
{
    AppendPropertyNames(kExpressionPropertyPropertyTable, names);
    ObjectWithProperties::EnumPropertyNames(names);
}

bool ExpressionProperty::GetProperty(const wchar_t* name, WideString& out)
{
    if (const PropertyEntry* entry = FindReadablePropertyEntry(kExpressionPropertyPropertyTable, name))
        return entry->get(*this, out);
    return ObjectWithProperties::GetProperty(name, out);
}

int32_t ExpressionProperty::SetName(const wchar_t* name)
{
    return name_.Assign(name) ? kErrorNone : kErrorOutOfMemory;
}

int32_t ExpressionProperty::SetStringValue(const wchar_t* text)
{
    // The kind changes only after the copy succeeds, so a failed assignment leaves the earlier
    // kind in force.
    if (!stringValue_.Assign(text))
        return kErrorOutOfMemory;
    kind_ = Kind::String;
    return kErrorNone;
}

int32_t ExpressionProperty::SetNumberValue(int32_t value)
{
    // An earlier string stays stored but is no longer applied: StringValue "a" followed by
    // NumberValue "5" makes ApplyTo pass 5.
    numberValue_ = value;
    kind_ = Kind::Number;
    return kErrorNone;
}

int32_t ExpressionProperty::SetBooleanValue(bool value)
{
    booleanValue_ = value;
    kind_ = Kind::Boolean;
    return kErrorNone;
}

int32_t ExpressionProperty::ApplyTo(Element& element) const
{
    switch (kind_) {
    case Kind::String:
        return element.SetExpressionProperty(name_.CStr(), stringValue_.CStr());
    case Kind::Number:
        return element.SetExpressionProperty(name_.CStr(), numberValue_);
    case Kind::Boolean:
        return element.SetExpressionProperty(name_.CStr(), booleanValue_);
    case Kind::None:
        // With no value chosen the element is left untouched and the caller gets
        // kErrorInvalidValue.
        break;
    }
    return kErrorInvalidValue;
}

}  // namespace tesk
