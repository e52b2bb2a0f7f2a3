/*
 * Adds a write-once Id to the named properties of ObjectWithProperties. Setting, listing and
 * reading handle "Id" here and pass other names on to the base class.
 */
#include "tesk/core/elements/ElementResource.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/core/runtime/FrameworkErrors.h"

namespace tesk {

int32_t ElementResource::SetId(const wchar_t* id)
{
    // Tested against the stored, trimmed text: an Id that trims to nothing leaves id_ empty, so a
    // later call can still set it.
    if (!id_.IsEmpty())
        return kErrorSetOnlyOnce;
    if (!id_.Assign(id ? id : L""))
        return kErrorOutOfMemory;
    id_.Trim();
    return kErrorNone;
}

int32_t ElementResource::SetProperty(const wchar_t* name, const wchar_t* text)
{
    if (StrEquals(name, L"Id"))
        return SetId(text);
    return ObjectWithProperties::SetProperty(name, text);
}

void ElementResource::EnumPropertyNames(PointerArray& names)
{
    names.Append(const_cast<wchar_t*>(L"Id"));
    ObjectWithProperties::EnumPropertyNames(names);
}

bool ElementResource::GetProperty(const wchar_t* name, WideString& out)
{
    if (StrEquals(name, L"Id"))
        return out.Assign(id_);
    return ObjectWithProperties::GetProperty(name, out);
}

}  // namespace tesk
