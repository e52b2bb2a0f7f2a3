#include "tesk/controls/pictures/HorizontalLine.h"

#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"

#include <new>

namespace tesk {

HorizontalLine::HorizontalLine() : SeparatorLine(true) {}

int32_t HorizontalLine::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* HorizontalLine::Create()
{
    return new (std::nothrow) HorizontalLine;
}

void HorizontalLine::Register()
{
    RegisterElementType(L"HorizontalLine", GetClassTypeId(), &HorizontalLine::Create, false);
}

const wchar_t* HorizontalLine::GetTypeName() const
{
    return L"HorizontalLine";
}

int32_t HorizontalLine::GetTypeId() const
{
    return GetClassTypeId();
}

Element* HorizontalLine::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : Element::QueryType(typeId);
}

}  // namespace tesk
