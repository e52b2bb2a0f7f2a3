#pragma once

// A grid whose children are Column elements; the cells are the children of
// each Column, and a collapsed cell takes no place (the next ones move up).

#include "tesk/controls/panels/GridPanelBase.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <cstdint>

namespace tesk {

class CellGroup;

class ColumnGridPanel : public GridPanelBase {
public:
    ColumnGridPanel() = default;

    // The element type "ColumnGridPanel" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(ColumnGridPanel);

    int32_t AddChild(Element* child) override;
    // Only Column elements (and null, and a ToolTip, which refuses by itself);
    // anything else is refused with a registered error.
    int32_t InsertChild(Element* child, int32_t index);

    int32_t GetColumnCount() const override;
    int32_t GetRowCount() const override;
    Element* GetCell(int32_t row, int32_t column) const override;
    void ArrangeGroups() override;

private:
    CellGroup* GetGroup(int32_t index) const;
    // The largest number of cells that take a place in any group.
    int32_t GetLongestGroup() const;
};

}  // namespace tesk
