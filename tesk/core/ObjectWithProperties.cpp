/*
 * Default property behaviour for objects that override nothing: setting reports an unknown
 * property, reading fails and enumeration adds no names. The destructor frees the binding list.
 */
#include "tesk/core/ObjectWithProperties.h"

#include "tesk/core/BindingList.h"
#include "tesk/core/FrameworkErrors.h"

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
