/*
 * Builds the table for a layout pass in one array, with every end at 0 and the settings records
 * linked by index. The records are borrowed, so the settings lists must outlive the table.
 */
#include "tesk/controls/panels/GridLayoutTable.h"

#include <cstddef>
#include <limits>
#include <new>

namespace tesk {

std::unique_ptr<GridLayoutTable> GridLayoutTable::Create(
    int32_t rowCount, int32_t columnCount, GridTrackSettings* rowSettings, GridTrackSettings* columnSettings)
{
    if (rowCount <= 0 || columnCount <= 0)
        return nullptr;
    // Added in 64 bits, since two large int32_t counts could overflow; the next check keeps the
    // size in bytes within size_t.
    const int64_t entryCount = static_cast<int64_t>(rowCount) + columnCount;
    if (static_cast<uint64_t>(entryCount) > std::numeric_limits<size_t>::max() / sizeof(Entry))
        return nullptr;
    std::unique_ptr<GridLayoutTable> table(new (std::nothrow) GridLayoutTable);
    if (!table)
        return nullptr;
    table->entries_.reset(new (std::nothrow) Entry[static_cast<size_t>(entryCount)]);
    if (!table->entries_)
        return nullptr;
    table->rowCount_ = rowCount;
    table->columnCount_ = columnCount;
    for (int64_t i = 0; i < entryCount; ++i)
        table->entries_[i] = Entry {0, nullptr};
    // The lists hold at most one record per index.
    for (const GridTrackSettings* s = rowSettings; s; s = s->next) {
        if (s->index >= 0 && s->index < rowCount)
            table->entries_[s->index].settings = s;
    }
    for (const GridTrackSettings* s = columnSettings; s; s = s->next) {
        // Columns follow the rows: with 3 rows, column 1 is entry 4.
        if (s->index >= 0 && s->index < columnCount)
            table->entries_[rowCount + s->index].settings = s;
    }
    return table;
}

}  // namespace tesk
