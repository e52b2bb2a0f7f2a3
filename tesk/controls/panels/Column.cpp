/*
 * Limits where a column can be attached by checking the type of the new parent; everything about
 * its cells is inherited.
 */
#include "tesk/controls/panels/Column.h"

#include "tesk/controls/panels/ColumnGridPanel.h"
#include "tesk/core/runtime/FrameworkErrors.h"

namespace tesk {

namespace {

int32_t GetParentRefusedError()
{
    static int32_t code = 0;
    return KeptErrorMessageCode(code, L"'Column' elements can only be children of 'ColumnGridPanel' elements.");
}

}  // namespace

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(Column, CellGroup);

int32_t Column::SetParent(Element* parent)
{
    if (parent && !parent->QueryType(ColumnGridPanel::GetClassTypeId()))
        return GetParentRefusedError();
    // Skips CellGroup::SetParent on purpose, as that one refuses every parent but null.
    return Element::SetParent(parent);
}

}  // namespace tesk
