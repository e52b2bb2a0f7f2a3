#pragma once

// A grid whose children are Row elements; the cells are the children of
// each Row, and a collapsed cell takes no place (the next ones move left).

#include "tesk/controls/panels/GridPanelBase.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <cstdint>

namespace tesk {

class CellGroup;

class RowGridPanel : public GridPanelBase {
public:
    RowGridPanel() = default;

    // The element type "RowGridPanel" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(RowGridPanel);

    int32_t AddChild(Element* child) override;
    // Only Row elements (and null, and a ToolTip, which refuses by itself);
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
