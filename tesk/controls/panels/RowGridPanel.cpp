/*
 * Feeds a grid from rows of cells: the row count is the child count, the column count is the
 * longest row, and a cell is found by its place among the shown cells of its row. These answers
 * are worked out from the children at each call, with nothing cached here. Once a layout table
 * exists, ArrangeGroups gives the rows their own rectangles.
 */
#include "tesk/controls/panels/RowGridPanel.h"

#include "tesk/controls/panels/CellGroup.h"
#include "tesk/controls/panels/Row.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <algorithm>

namespace tesk {

namespace {

int32_t GetChildRefusedError()
{
    static int32_t code = 0;
    return KeptErrorMessageCode(code, L"'RowGridPanel' elements can only have 'Row' children.");
}

}  // namespace

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(RowGridPanel, GridPanelBase);

int32_t RowGridPanel::AddChild(Element* child)
{
    // Goes through InsertChild so that the same child check holds for both ways in.
    return InsertChild(child, -1);
}

int32_t RowGridPanel::InsertChild(Element* child, int32_t index)
{
    if (child && !child->AsToolTip() && !child->QueryType(Row::GetClassTypeId()))
        return GetChildRefusedError();
    return GridPanelBase::InsertChild(child, index);
}

CellGroup* RowGridPanel::GetGroup(int32_t index) const
{
    Element* child = GetChild(index);
    return child ? static_cast<CellGroup*>(child->QueryType(CellGroup::GetClassTypeId())) : nullptr;
}

int32_t RowGridPanel::GetLongestGroup() const
{
    // Rows of 2, 4 and 3 shown cells give 4; without rows the result stays 0.
    int32_t longest = 0;
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        if (const CellGroup* group = GetGroup(i))
            longest = std::max(longest, group->GetShownCellCount());
    }
    return longest;
}

int32_t RowGridPanel::GetColumnCount() const
{
    return GetLongestGroup();
}

int32_t RowGridPanel::GetRowCount() const
{
    return GetChildCount();
}

Element* RowGridPanel::GetCell(int32_t row, int32_t column) const
{
    const CellGroup* group = GetGroup(row);
    return group ? group->GetShownCell(column) : nullptr;
}

void RowGridPanel::ArrangeGroups()
{
    const GridLayoutTable* layout = GetLayoutTable();
    if (!layout)
        return;
    // The row spans the grid from its visual left to its visual right.
    const int32_t lastColumn = layout->GetColumnCount() - 1;
    const bool rightToLeft = IsEffectivelyRightToLeft();
    // Right to left, the last column is the leftmost: with three columns, column 2 gives the left
    // edge and column 0 the right.
    const int32_t left = GetColumnLeftX(rightToLeft ? lastColumn : 0);
    const int32_t right = GetColumnRightX(rightToLeft ? 0 : lastColumn);
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        if (Element* row = GetChild(i))
            row->Arrange(Rect(left, GetRowTop(i), right, GetRowBottom(i)));
    }
}

}  // namespace tesk
