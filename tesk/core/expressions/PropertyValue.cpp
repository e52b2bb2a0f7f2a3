/*
 * Holds a named value that callers set and dependent expressions follow. A setter stores the value
 * first and calls Changed only if it differs, so listeners that read the property during
 * propagation see the new value, and setting an equal one starts no pass. Rebuild finds a property
 * again by name through a context.
 */
#include "tesk/core/expressions/PropertyValue.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/core/expressions/ExpressionPropagation.h"
#include "tesk/core/expressions/ExpressionTrace.h"
#include "tesk/core/expressions/IExpressionContext.h"

#include <new>

namespace tesk {

PropertyValue* PropertyValue::Create(const wchar_t* name)
{
    auto* property = new (std::nothrow) PropertyValue();
    if (!property)
        return nullptr;
    if (!property->name_.Assign(name)) {
        // The caller gets either a named property or null, so the half-built one is released.
        property->Release();
        return nullptr;
    }
    return property;
}

void PropertyValue::Changed(const wchar_t* message)
{
    ExpressionTraceWithValue(this, message);
    PropagateValueChange(this);
}

bool PropertyValue::SetUndefined()
{
    if (!value_.SetUndefined())
        return false;
    Changed(L"Undefined property value.");
    return true;
}

bool PropertyValue::SetString(const wchar_t* text)
{
    if (!value_.SetString(text))
        return false;
    Changed(L"Set property string value.");
    return true;
}

bool PropertyValue::SetNumber(int32_t value)
{
    if (!value_.SetNumber(value))
        return false;
    Changed(L"Set property number value.");
    return true;
}

bool PropertyValue::SetBoolean(bool value)
{
    if (!value_.SetBoolean(value))
        return false;
    Changed(L"Set property boolean value.");
    return true;
}

bool PropertyValue::ReferencesProperty(const wchar_t* name)
{
    return StrEquals(name_.CStr(), name);
}

// Ignores the inputs and goes by name alone, so another context may give a different node; without
// a context the reference is empty.
ExpressionNodeRef PropertyValue::Rebuild(ExpressionNode* const*, IExpressionContext* context)
{
    ExpressionNodeRef resolved;
    if (context)
        context->LookupProperty(resolved, name_.CStr());
    return resolved;
}

bool PropertyValue::AppendDescriptionPart(WideString& out, int32_t)
{
    return out.Append(name_);
}

}  // namespace tesk
