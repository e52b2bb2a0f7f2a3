#pragma once

// A column of a ColumnGridPanel: its children are the cells of that column, in order.

#include "tesk/controls/panels/CellGroup.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <cstdint>

namespace tesk {

class Column : public CellGroup {
public:
    Column() = default;

    // The element type "Column" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(Column);

    // Null or a ColumnGridPanel; any other parent is refused with a registered error.
    int32_t SetParent(Element* parent) override;
};

}  // namespace tesk
