/*
 * Translates grid positions into child columns: the column number picks a child, and the row
 * number picks among that child's uncollapsed cells. Columns may differ in length, so the longest
 * one sets the row count and a shorter one gives null for the rows it lacks.
 */
#include "tesk/controls/panels/ColumnGridPanel.h"

#include "tesk/controls/panels/CellGroup.h"
#include "tesk/controls/panels/Column.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <algorithm>

namespace tesk {

namespace {

int32_t GetChildRefusedError()
{
    static int32_t code = 0;
    return KeptErrorMessageCode(code, L"'ColumnGridPanel' elements can only have 'Column' children.");
}

}  // namespace

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(ColumnGridPanel, GridPanelBase);

int32_t ColumnGridPanel::AddChild(Element* child)
{
    // Goes through InsertChild so that the type check covers this path too.
    return InsertChild(child, -1);
}

int32_t ColumnGridPanel::InsertChild(Element* child, int32_t index)
{
    if (child && !child->AsToolTip() && !child->QueryType(Column::GetClassTypeId()))
        return GetChildRefusedError();
    return GridPanelBase::InsertChild(child, index);
}

CellGroup* ColumnGridPanel::GetGroup(int32_t index) const
{
    Element* child = GetChild(index);
    return child ? static_cast<CellGroup*>(child->QueryType(CellGroup::GetClassTypeId())) : nullptr;
}

// Columns with 2, 5 and 3 uncollapsed cells give 5; a grid without children gives 0.
int32_t ColumnGridPanel::GetLongestGroup() const
{
    int32_t longest = 0;
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        if (const CellGroup* group = GetGroup(i))
            longest = std::max(longest, group->GetShownCellCount());
    }
    return longest;
}

int32_t ColumnGridPanel::GetColumnCount() const
{
    return GetChildCount();
}

int32_t ColumnGridPanel::GetRowCount() const
{
    return GetLongestGroup();
}

Element* ColumnGridPanel::GetCell(int32_t row, int32_t column) const
{
    const CellGroup* group = GetGroup(column);
    return group ? group->GetShownCell(row) : nullptr;
}

void ColumnGridPanel::ArrangeGroups()
{
    const GridLayoutTable* layout = GetLayoutTable();
    if (!layout)
        return;
    // A table is only created with positive counts, so this is at least 0.
    const int32_t lastRow = layout->GetRowCount() - 1;
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        // The child index doubles as the column index, and each column spans the full height of
        // the grid even when it has fewer cells.
        if (Element* column = GetChild(i))
            column->Arrange(Rect(GetColumnLeftX(i), GetRowTop(0), GetColumnRightX(i), GetRowBottom(lastRow)));
    }
}

}  // namespace tesk
