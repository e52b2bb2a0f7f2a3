#include "tesk/controls/pictures/VerticalLine.h"

#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"

#include <new>

namespace tesk {

VerticalLine::VerticalLine() : SeparatorLine(false) {}

int32_t VerticalLine::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* VerticalLine::Create()
{
    return new (std::nothrow) VerticalLine;
}

void VerticalLine::Register()
{
    RegisterElementType(L"VerticalLine", GetClassTypeId(), &VerticalLine::Create, false);
}

const wchar_t* VerticalLine::GetTypeName() const
{
    return L"VerticalLine";
}

int32_t VerticalLine::GetTypeId() const
{
    return GetClassTypeId();
}

Element* VerticalLine::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : Element::QueryType(typeId);
}

}  // namespace tesk
