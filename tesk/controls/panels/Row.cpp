/*
 * Registers the Row element type and lets a row be attached only to a RowGridPanel.
 */
#include "tesk/controls/panels/Row.h"

#include "tesk/controls/panels/RowGridPanel.h"
#include "tesk/core/runtime/FrameworkErrors.h"

namespace tesk {

namespace {

int32_t GetParentRefusedError()
{
    static int32_t code = 0;
    return KeptErrorMessageCode(code, L"'Row' elements can only be children of 'RowGridPanel' elements.");
}

}  // namespace

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(Row, CellGroup);

int32_t Row::SetParent(Element* parent)
{
    // Null passes the check, so a row can still be detached from its panel.
    if (parent && !parent->QueryType(RowGridPanel::GetClassTypeId()))
        return GetParentRefusedError();
    return Element::SetParent(parent);
}

}  // namespace tesk
