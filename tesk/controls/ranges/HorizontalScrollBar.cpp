#include "tesk/controls/ranges/HorizontalScrollBar.h"

#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"

#include <cstdint>
#include <new>

namespace tesk {

HorizontalScrollBar::HorizontalScrollBar() : ScrollBarControlBase(true)
{
    SetFillHorizontal(true);
}

int32_t HorizontalScrollBar::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* HorizontalScrollBar::Create()
{
    return new (std::nothrow) HorizontalScrollBar;
}

void HorizontalScrollBar::Register()
{
    RegisterElementType(L"HorizontalScrollBar", GetClassTypeId(), &HorizontalScrollBar::Create, false);
}

const wchar_t* HorizontalScrollBar::GetTypeName() const
{
    return L"HorizontalScrollBar";
}

int32_t HorizontalScrollBar::GetTypeId() const
{
    return GetClassTypeId();
}

Element* HorizontalScrollBar::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : ScrollBarControlBase::QueryType(typeId);
}

}  // namespace tesk
