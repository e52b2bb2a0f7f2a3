#include "tesk/controls/ranges/HorizontalSlider.h"

#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"

#include <cstdint>
#include <new>

namespace tesk {

int32_t HorizontalSlider::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* HorizontalSlider::Create()
{
    return new (std::nothrow) HorizontalSlider;
}

void HorizontalSlider::Register()
{
    RegisterElementType(L"HorizontalSlider", GetClassTypeId(), &HorizontalSlider::Create, false);
}

const wchar_t* HorizontalSlider::GetTypeName() const
{
    return L"HorizontalSlider";
}

int32_t HorizontalSlider::GetTypeId() const
{
    return GetClassTypeId();
}

Element* HorizontalSlider::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : Slider::QueryType(typeId);
}

}  // namespace tesk
