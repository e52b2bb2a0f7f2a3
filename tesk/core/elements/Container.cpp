#include "tesk/core/elements/Container.h"

#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/PanelLayout.h"

#include <new>

namespace tesk {

int32_t Container::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* Container::Create()
{
    return new (std::nothrow) Container;
}

void Container::Register()
{
    RegisterElementType(L"Container", GetClassTypeId(), &Container::Create, false);
}

const wchar_t* Container::GetTypeName() const
{
    return L"Container";
}

int32_t Container::GetTypeId() const
{
    return GetClassTypeId();
}

Element* Container::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : SingleChildPanel::QueryType(typeId);
}

void Container::Measure(Size available)
{
    MeasureOverlapping(*this, available);
}

void Container::Arrange(const Rect& rect)
{
    ArrangeOverlapping(*this, rect);
}

}  // namespace tesk
