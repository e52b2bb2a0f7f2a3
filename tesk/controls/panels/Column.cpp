#include "tesk/controls/panels/Column.h"

#include "tesk/controls/panels/ColumnGridPanel.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <new>

namespace tesk {

namespace {

int32_t GetParentRefusedError()
{
    static int32_t code = 0;
    return KeptErrorMessageCode(code, L"'Column' elements can only be children of 'ColumnGridPanel' elements.");
}

}  // namespace

int32_t Column::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* Column::Create()
{
    return new (std::nothrow) Column;
}

void Column::Register()
{
    RegisterElementType(L"Column", GetClassTypeId(), &Column::Create, false);
}

const wchar_t* Column::GetTypeName() const
{
    return L"Column";
}

int32_t Column::GetTypeId() const
{
    return GetClassTypeId();
}

Element* Column::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : CellGroup::QueryType(typeId);
}

int32_t Column::SetParent(Element* parent)
{
    if (parent && !parent->QueryType(ColumnGridPanel::GetClassTypeId()))
        return GetParentRefusedError();
    return Element::SetParent(parent);
}

}  // namespace tesk
