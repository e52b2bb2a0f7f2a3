#include "tesk/core/elements/SingleChildPanel.h"

#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/SingleChildSlot.h"

namespace tesk {

SingleChildPanel::~SingleChildPanel()
{
#if !defined(_WIN64)
    static_assert(sizeof(SingleChildPanel) == 172, "32-bit layout: Panel and the child");
#endif
    delete child_;
    child_ = nullptr;
}

int32_t SingleChildPanel::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

const wchar_t* SingleChildPanel::GetTypeName() const
{
    return L"SingleChildPanel";
}

int32_t SingleChildPanel::GetTypeId() const
{
    return GetClassTypeId();
}

Element* SingleChildPanel::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : Panel::QueryType(typeId);
}

int32_t SingleChildPanel::AddChild(Element* child)
{
    return AddSingleChild(*this, child_, child);
}

Element* SingleChildPanel::GetChild(int32_t index) const
{
    return index == 0 ? child_ : nullptr;
}

int32_t SingleChildPanel::GetChildCount() const
{
    return child_ ? 1 : 0;
}

Element* SingleChildPanel::RemoveChild(int32_t index)
{
    return RemoveSingleChild(*this, child_, index);
}

}  // namespace tesk
