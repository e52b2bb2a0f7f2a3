/*
 * Keeps an element's properties in a flat array searched by name, and gives them out to whatever
 * resolves identifiers through the lookup. The setters share one path: find or create the
 * property, change it, then drop the extra reference. An entry made that way stays in the array
 * until it is undefined or the collection dies, so later lookups of the name meet the same node.
 */
#include "tesk/core/expressions/ExpressionPropertyCollection.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/core/expressions/ExpressionNodeRef.h"
#include "tesk/core/expressions/PropertyValue.h"

namespace tesk {

ExpressionPropertyCollection::~ExpressionPropertyCollection()
{
    // Each property leaves the array before its release, so nothing run by the release can find a
    // dying entry here.
    while (properties_.GetCount() > 0)
        static_cast<PropertyValue*>(properties_.RemoveAt(properties_.GetCount() - 1))->Release();
    properties_.FreeStorage();
}

void ExpressionPropertyCollection::LookupProperty(ExpressionNodeRef& out, const wchar_t* name)
{
    out.Assign(Find(name));
}

PropertyValue* ExpressionPropertyCollection::Find(const wchar_t* name) const
{
    if (StrIsEmpty(name))
        return nullptr;
    // GetOrCreate appends only after this scan finds nothing, which keeps the names unique.
    for (int32_t i = 0; i < properties_.GetCount(); ++i) {
        auto* property = static_cast<PropertyValue*>(properties_.At(i));
        if (StrEquals(property->GetName(), name))
            return property;
    }
    return nullptr;
}

PropertyValue* ExpressionPropertyCollection::GetOrCreate(const wchar_t* name)
{
    if (PropertyValue* found = Find(name)) {
        found->Retain();
        return found;
    }
    if (StrIsEmpty(name))
        return nullptr;  // no lookup could ever find it
    PropertyValue* property = PropertyValue::Create(name);
    if (!property)
        return nullptr;
    if (!properties_.Append(property)) {
        property->Release();
        return nullptr;
    }
    property->Retain();  // the collection's reference; the caller keeps the first
    return property;
}

bool ExpressionPropertyCollection::SetString(const wchar_t* name, const wchar_t* text)
{
    PropertyValue* property = GetOrCreate(name);
    if (!property)
        return false;
    // The reference from GetOrCreate keeps the property alive through the call, even if something
    // the change triggers undefines the name.
    const bool changed = property->SetString(text);
    property->Release();
    return changed;
}

bool ExpressionPropertyCollection::SetNumber(const wchar_t* name, int32_t value)
{
    PropertyValue* property = GetOrCreate(name);
    if (!property)
        return false;
    const bool changed = property->SetNumber(value);
    property->Release();
    return changed;
}

bool ExpressionPropertyCollection::SetBoolean(const wchar_t* name, bool value)
{
    PropertyValue* property = GetOrCreate(name);
    if (!property)
        return false;
    const bool changed = property->SetBoolean(value);
    property->Release();
    return changed;
}

bool ExpressionPropertyCollection::UndefineProperty(const wchar_t* name)
{
    PropertyValue* property = Find(name);
    if (!property)
        return false;
    // Taken out first, so a lookup made while the change is passed on no longer finds it. The
    // array's reference is now this method's to release, which it does last.
    properties_.Remove(property);
    const bool changed = property->SetUndefined();
    property->Release();
    return changed;
}

}  // namespace tesk
