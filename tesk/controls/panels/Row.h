#pragma once

// A row of a RowGridPanel: its children are the cells of that row, in order.

#include "tesk/controls/panels/CellGroup.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <cstdint>

namespace tesk {

class Row : public CellGroup {
public:
    Row() = default;

    // The element type "Row" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(Row);

    // Null or a RowGridPanel; any other parent is refused with a registered error.
    int32_t SetParent(Element* parent) override;
};

}  // namespace tesk
