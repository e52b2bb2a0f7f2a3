#pragma once

// A grid whose own children are the cells, placed row by row when Columns is
// set and column by column when Rows is set.

#include "tesk/controls/panels/GridPanelBase.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <cstdint>

namespace tesk {

class GridPanel : public GridPanelBase {
public:
    GridPanel() = default;

    // The element type "GridPanel" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(GridPanel);
    TESK_DECLARE_ELEMENT_PROPERTIES(GridPanel);

    // Both counts are answered in either mode: the one not set is derived
    // from the number of children.
    int32_t GetColumnCount() const override;
    int32_t GetRowCount() const override;
    Element* GetCell(int32_t row, int32_t column) const override;

    bool IsColumnsMode() const { return columnsMode_; }
    // 4 for a count below 1 or above kMaxTrackCount.
    int32_t SetColumns(int32_t count);
    int32_t SetRows(int32_t count);

private:
    int32_t OtherCount() const;

    bool columnsMode_ = true;
    int32_t count_ = 1;
};

}  // namespace tesk
