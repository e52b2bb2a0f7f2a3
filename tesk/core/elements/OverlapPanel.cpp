#include "tesk/core/elements/OverlapPanel.h"

#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/PanelLayout.h"

#include <new>

namespace tesk {

int32_t OverlapPanel::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* OverlapPanel::Create()
{
    return new (std::nothrow) OverlapPanel;
}

void OverlapPanel::Register()
{
    RegisterElementType(L"OverlapPanel", GetClassTypeId(), &OverlapPanel::Create, false);
}

const wchar_t* OverlapPanel::GetTypeName() const
{
    return L"OverlapPanel";
}

int32_t OverlapPanel::GetTypeId() const
{
    return GetClassTypeId();
}

Element* OverlapPanel::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : MultiChildPanel::QueryType(typeId);
}

void OverlapPanel::Measure(Size available)
{
    MeasureOverlapping(*this, available);
}

void OverlapPanel::Arrange(const Rect& rect)
{
    ArrangeOverlapping(*this, rect);
}

}  // namespace tesk
