#include "tesk/controls/panels/Row.h"

#include "tesk/controls/panels/RowGridPanel.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <new>

namespace tesk {

namespace {

int32_t GetParentRefusedError()
{
    static int32_t code = 0;
    return KeptErrorMessageCode(code, L"'Row' elements can only be children of 'RowGridPanel' elements.");
}

}  // namespace

int32_t Row::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* Row::Create()
{
    return new (std::nothrow) Row;
}

void Row::Register()
{
    RegisterElementType(L"Row", GetClassTypeId(), &Row::Create, false);
}

const wchar_t* Row::GetTypeName() const
{
    return L"Row";
}

int32_t Row::GetTypeId() const
{
    return GetClassTypeId();
}

Element* Row::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : CellGroup::QueryType(typeId);
}

int32_t Row::SetParent(Element* parent)
{
    if (parent && !parent->QueryType(RowGridPanel::GetClassTypeId()))
        return GetParentRefusedError();
    return Element::SetParent(parent);
}

}  // namespace tesk
