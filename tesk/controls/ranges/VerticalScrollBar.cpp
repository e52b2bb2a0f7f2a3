#include "tesk/controls/ranges/VerticalScrollBar.h"

#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"

#include <cstdint>
#include <new>

namespace tesk {

VerticalScrollBar::VerticalScrollBar() : ScrollBarControlBase(false)
{
    SetFillVertical(true);
}

int32_t VerticalScrollBar::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* VerticalScrollBar::Create()
{
    return new (std::nothrow) VerticalScrollBar;
}

void VerticalScrollBar::Register()
{
    RegisterElementType(L"VerticalScrollBar", GetClassTypeId(), &VerticalScrollBar::Create, false);
}

const wchar_t* VerticalScrollBar::GetTypeName() const
{
    return L"VerticalScrollBar";
}

int32_t VerticalScrollBar::GetTypeId() const
{
    return GetClassTypeId();
}

Element* VerticalScrollBar::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : ScrollBarControlBase::QueryType(typeId);
}

}  // namespace tesk
