#pragma once

// The row and column extents of one grid layout pass: for each row and column
// the distance from the grid's top or left to its far edge, and the settings
// record of that index (null when it has none).

#include "tesk/controls/panels/GridTrackSettings.h"

#include <cstdint>
#include <memory>

namespace tesk {

class GridLayoutTable {
public:
    // Null when the table cannot be allocated or the counts are not positive.
    // Settings records whose index is past the last row or column stay unattached.
    static std::unique_ptr<GridLayoutTable> Create(
        int32_t rowCount, int32_t columnCount, GridTrackSettings* rowSettings, GridTrackSettings* columnSettings);

    int32_t GetRowCount() const { return rowCount_; }
    int32_t GetColumnCount() const { return columnCount_; }

    int32_t& RowEnd(int32_t row) { return entries_[row].end; }
    int32_t RowEnd(int32_t row) const { return entries_[row].end; }
    int32_t& ColumnEnd(int32_t column) { return entries_[rowCount_ + column].end; }
    int32_t ColumnEnd(int32_t column) const { return entries_[rowCount_ + column].end; }
    // The end of the previous row or column, 0 for the first.
    int32_t RowStart(int32_t row) const { return row <= 0 ? 0 : RowEnd(row - 1); }
    int32_t ColumnStart(int32_t column) const { return column <= 0 ? 0 : ColumnEnd(column - 1); }
    const GridTrackSettings* RowSettings(int32_t row) const { return entries_[row].settings; }
    const GridTrackSettings* ColumnSettings(int32_t column) const { return entries_[rowCount_ + column].settings; }
    int32_t GetWidth() const { return ColumnEnd(columnCount_ - 1); }
    int32_t GetHeight() const { return RowEnd(rowCount_ - 1); }

private:
    struct Entry {
        int32_t end;
        const GridTrackSettings* settings;
    };

    GridLayoutTable() = default;

    int32_t rowCount_ = 0;
    int32_t columnCount_ = 0;
    std::unique_ptr<Entry[]> entries_;  // the rows, then the columns
};

}  // namespace tesk
