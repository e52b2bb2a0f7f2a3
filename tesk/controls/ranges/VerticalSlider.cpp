#include "tesk/controls/ranges/VerticalSlider.h"

#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"

#include <cstdint>
#include <new>

namespace tesk {

int32_t VerticalSlider::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* VerticalSlider::Create()
{
    return new (std::nothrow) VerticalSlider;
}

void VerticalSlider::Register()
{
    RegisterElementType(L"VerticalSlider", GetClassTypeId(), &VerticalSlider::Create, false);
}

const wchar_t* VerticalSlider::GetTypeName() const
{
    return L"VerticalSlider";
}

int32_t VerticalSlider::GetTypeId() const
{
    return GetClassTypeId();
}

Element* VerticalSlider::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : Slider::QueryType(typeId);
}

}  // namespace tesk
