/*
 * Ends the chain of property lookups: a name that reaches these defaults is unknown, and the
 * destructor frees the binding list the object owns.
 */
#include "tesk/core/elements/ObjectWithProperties.h"

#include "tesk/core/elements/BindingList.h"
#include "tesk/core/runtime/FrameworkErrors.h"

namespace tesk {

ObjectWithProperties::~ObjectWithProperties()
{
    delete bindingList_;
}

int32_t ObjectWithProperties::SetProperty(const wchar_t*, const wchar_t*)
{
    return kErrorNoSuchProperty;
}

void ObjectWithProperties::EnumPropertyNames(PointerArray&) {}

bool ObjectWithProperties::GetProperty(const wchar_t*, WideString&)
{
    return false;
}

}  // namespace tesk
