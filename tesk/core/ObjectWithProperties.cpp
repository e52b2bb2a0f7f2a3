#include "tesk/core/ObjectWithProperties.h"

#include "tesk/core/FrameworkErrors.h"

namespace tesk {

// The binding list is created only by the binding engine, which also gives
// this destructor the list's deletion; until then it stays null.
ObjectWithProperties::~ObjectWithProperties() = default;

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
