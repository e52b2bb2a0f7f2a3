/*
 * Presents a flat list of children as grid cells to GridPanelBase, which does the sizing, placing
 * and drawing. One count is stored with a flag telling whether it counts columns or rows, and the
 * other is derived from the number of children on each request. Setting either count replaces the
 * other, so the last one set decides the filling order.
 */
#include "tesk/controls/panels/GridPanel.h"

#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

namespace tesk {

namespace {

const PropertyEntry kGridPanelProperties[] = {
    MakeProperty<PositiveIntAdapter, &GridPanel::SetColumns, &GridPanel::GetColumnCount>(L"Columns"),
    MakeProperty<PositiveIntAdapter, &GridPanel::SetRows, &GridPanel::GetRowCount>(L"Rows"),
};
constexpr PropertyTable kGridPanelPropertyTable = MakePropertyTable(kGridPanelProperties);

}  // namespace

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(GridPanel, GridPanelBase);
TESK_DEFINE_ELEMENT_PROPERTIES(GridPanel, GridPanelBase, kGridPanelPropertyTable);

int32_t GridPanel::SetColumns(int32_t count)
{
    if (count <= 0 || count > kMaxTrackCount)
        return kErrorInvalidValue;
    if (columnsMode_ && count_ == count)
        return kErrorNone;
    count_ = count;
    columnsMode_ = true;
    InvalidateLayout();
    return kErrorNone;
}

int32_t GridPanel::SetRows(int32_t count)
{
    if (count <= 0 || count > kMaxTrackCount)
        return kErrorInvalidValue;
    if (!columnsMode_ && count_ == count)
        return kErrorNone;
    count_ = count;
    columnsMode_ = false;
    InvalidateLayout();
    return kErrorNone;
}

int32_t GridPanel::OtherCount() const
{
    // The children fill whole lines of count_ cells; the last may be short.
    const int64_t children = GetChildCount();
    // Rounds up: 7 children at count_ 3 give (7 + 2) / 3 = 3 lines, and no children give 0.
    return static_cast<int32_t>((children + count_ - 1) / count_);
}

int32_t GridPanel::GetColumnCount() const
{
    return columnsMode_ ? count_ : OtherCount();
}

int32_t GridPanel::GetRowCount() const
{
    return columnsMode_ ? OtherCount() : count_;
}

Element* GridPanel::GetCell(int32_t row, int32_t column) const
{
    if (row < 0 || column < 0)
        return nullptr;
    // With Columns at 3, row 1 column 2 is child 2 + 1 * 3 = 5; the 64-bit product cannot
    // overflow.
    const int64_t number = columnsMode_ ? column + static_cast<int64_t>(row) * GetColumnCount()
                                        : row + static_cast<int64_t>(column) * GetRowCount();
    if (number >= GetChildCount())
        return nullptr;
    return GetChild(static_cast<int32_t>(number));
}

}  // namespace tesk
