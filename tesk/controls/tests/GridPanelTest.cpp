/*
 * Checks the three grid panels: GridPanel, which deals its children into rows and columns, and
 * ColumnGridPanel and RowGridPanel, whose children are groups that hold the cells. Most tests
 * follow the path a real layout takes: build the tree, set properties by their text names,
 * Measure, Arrange, then compare rectangles or the layout table. Others cover cell lookup, refused
 * children, type registration and property parsing. The paint tests add a last step, drawing into
 * a bitmap and comparing pixels. Expected numbers are written out in tables, so a change in
 * rounding, order or clipping shows up as a differing row.
 */
#include "tesk/controls/panels/GridPanel.h"
#include "tesk/base/FrameworkHooks.h"
#include "tesk/base/TeskApplication.h"
#include "tesk/controls/ControlsInstall.h"
#include "tesk/controls/panels/CellGroup.h"
#include "tesk/controls/panels/Column.h"
#include "tesk/controls/panels/ColumnGridPanel.h"
#include "tesk/controls/panels/Row.h"
#include "tesk/controls/panels/RowGridPanel.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/ToolTip.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/DibCanvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::DibCanvas;

struct Property {
    const wchar_t* name;
    const wchar_t* value;
};

// A cell's desired size comes from its MinWidth and MinHeight.
struct CellSpec {
    int32_t width;
    int32_t height;
    std::vector<Property> properties;
};

// Selects the panel class in BuildGrid and whether the cells sit directly in the grid or inside
// groups.
enum class Kind { Grid, ColumnGrid, RowGrid };

// Measuring with this much room lets the desired size come from the cells and track settings
// alone, with no limit from outside.
constexpr Size kUnboundedSize {INT_MAX, INT_MAX};
// An expected rectangle that the case does not check.
const Rect kAnyRect(-1, -1, -1, -1);

// Rectangles are compared as text so that a failure prints all four edges at once.
std::string Describe(const Rect& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
        std::to_string(r.bottom) + ")";
}

// Keeps only the low part of each character, which is enough for the ASCII names and values used
// here. A null pointer gives an empty string.
std::string Narrow(const wchar_t* text)
{
    std::string out;
    for (; text && *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

// Sets the properties in list order and stops at the first refusal. The assertion leaves only this
// function, so the calling test is marked failed but carries on. A fatal assertion needs a void
// return type, which is why nothing is returned.
void Apply(Element& element, const std::vector<Property>& properties)
{
    for (const Property& p : properties)
        ASSERT_EQ(kErrorNone, element.SetProperty(p.name, p.value)) << Narrow(p.name) << "=" << Narrow(p.value);
}

// Returns a new cell that the caller must hand to a parent or delete. It uses EXPECT because
// ASSERT cannot be used in a function that returns a value.
Element* MakeCell(const CellSpec& wanted)
{
    auto* cell = new Element;
    EXPECT_EQ(kErrorNone, cell->SetMinWidth(Dimension(wanted.width)));
    EXPECT_EQ(kErrorNone, cell->SetMinHeight(Dimension(wanted.height)));
    // Applied after the minimum sizes, so a spec can still override them or collapse the cell.
    Apply(*cell, wanted.properties);
    return cell;
}

// Builds the grid: for GridPanel the single group's cells are its children;
// for the other kinds each group becomes a Column or Row holding its cells.
// The cells are listed in order in cells, the groups in groups.
GridPanelBase* BuildGrid(Kind kind, const std::vector<std::vector<CellSpec>>& groups, std::vector<Element*>& cells,
    std::vector<Element*>& groupElements)
{
    // The caller owns the returned grid, and through it all the groups and cells. The pointers put
    // into the two lists are borrowed and die with the grid.
    GridPanelBase* grid = nullptr;
    switch (kind) {
    case Kind::Grid:
        grid = new GridPanel;
        break;
    case Kind::ColumnGrid:
        grid = new ColumnGridPanel;
        break;
    case Kind::RowGrid:
        grid = new RowGridPanel;
        break;
    }
    for (const std::vector<CellSpec>& group : groups) {
        // For a plain GridPanel the holder stays the grid itself and groupElements remains empty.
        Element* holder = grid;
        if (kind != Kind::Grid) {
            // The cast gives both branches a common type; Column* and Row* alone do not convert to
            // each other.
            Element* groupElement = kind == Kind::ColumnGrid ? static_cast<Element*>(new Column) : new Row;
            EXPECT_EQ(kErrorNone, grid->AddChild(groupElement));
            groupElements.push_back(groupElement);
            holder = groupElement;
        }
        for (const CellSpec& wanted : group) {
            Element* cell = MakeCell(wanted);
            EXPECT_EQ(kErrorNone, holder->AddChild(cell));
            cells.push_back(cell);
        }
    }
    return grid;
}

// Each test runs inside its own application with the controls registered.
class GridPanelTest : public ::testing::Test {
protected:
    // The hooks are saved before InstallControls so that TearDown can put back the set that was
    // there before the test. If Initialize fails, the test body is skipped, but TearDown still
    // runs.
    void SetUp() override
    {
        savedHooks_ = GetFrameworkHooks();
        InstallControls();
        ASSERT_TRUE(TeskApplication::Initialize(false));
    }
    // Undoes SetUp in reverse: the application is shut down while the test's hooks are still
    // installed, and only then are the old ones restored.
    void TearDown() override
    {
        TeskApplication::Shutdown();
        InstallFrameworkHooks(savedHooks_);
    }

private:
    FrameworkHooks savedHooks_;
};

// One layout to build and the result it must give. The expected cells are in the order BuildGrid
// lists them, group after group, and groupRects stays empty for a plain GridPanel because it has
// no group elements.
struct LayoutCase {
    const char* name;
    Kind kind;
    std::vector<Property> panelProperties;
    std::vector<std::vector<CellSpec>> groups;
    Rect bounds;
    Size desired;
    std::vector<Rect> cells;
    std::vector<Rect> groupRects;
};

// Each row is built, measured without a limit and arranged in its bounds, then compared cell by
// cell. In the first row the columns take their widest cells, 15, 20 and 5, and the rows their
// tallest, 5, 8 and 5, which gives the desired 40 x 18.
TEST_F(GridPanelTest, LaysOutCellsInRowsAndColumns)
{
    const CellSpec c10 {10, 10, {}};
    // Both the track and the cell need a fill setting for a cell to grow: the track takes the
    // spare room, and the cell then fills its track.
    const CellSpec fill10 {10, 10, {{L"FillHorizontal", L"true"}, {L"FillVertical", L"true"}}};
    // The width of 20 must not show up in any result. In a GridPanel the cell still uses up its
    // position but adds nothing to its track, so column 1 of that case ends up 0 wide.
    const CellSpec collapsed {20, 10, {{L"Collapsed", L"true"}}};
    // Spare room is divided in whole pixels and the last fill track takes the remainder. Three
    // columns of 10 in a width of 40 leave 10, so they become 13, 13 and 14; two rows of 10 in 35
    // leave 15 and become 17 and 18. Right to left, a 30-wide grid in 50 occupies 20 to 50, with
    // column 0 at 40 to 50; a 4-wide cell aligned Left there lies at 46 to 50.
    const LayoutCase cases[] = {
        {"columns: row by row, widest and tallest cell per track", Kind::Grid, {{L"Columns", L"3"}},
            {{{10, 5, {}}, {20, 5, {}}, {5, 5, {}}, {10, 8, {}}, {5, 5, {}}, {5, 5, {}}, {15, 5, {}}}},
            Rect(0, 0, 100, 50), {40, 18},
            {Rect(0, 0, 10, 5), Rect(15, 0, 35, 5), Rect(35, 0, 40, 5), Rect(0, 5, 10, 13), Rect(15, 5, 20, 10),
                Rect(35, 5, 40, 10), Rect(0, 13, 15, 18)},
            {}},
        {"rows: column by column, child 4 at row 1 column 1", Kind::Grid, {{L"Rows", L"3"}},
            {{c10, c10, c10, c10, {20, 10, {}}, c10, c10}}, Rect(0, 0, 100, 50), {40, 30},
            {Rect(0, 0, 10, 10), Rect(0, 10, 10, 20), Rect(0, 20, 10, 30), Rect(10, 0, 20, 10), Rect(10, 10, 30, 20),
                Rect(10, 20, 20, 30), Rect(30, 0, 40, 10)},
            {}},
        {"three fill columns share 10 as 3, 3 and 4", Kind::Grid,
            {{L"Columns", L"3"}, {L"DefaultColumnFillHorizontal", L"true"}}, {{fill10, fill10, fill10}},
            Rect(0, 0, 40, 10), {30, 10}, {Rect(0, 0, 13, 10), Rect(13, 0, 26, 10), Rect(26, 0, 40, 10)}, {}},
        {"one fill column moves the columns after it", Kind::Grid,
            {{L"Columns", L"3"}, {L"Column1.FillHorizontal", L"true"}, {L"HorizontalAlignment", L"Right"}},
            {{fill10, fill10, fill10}}, Rect(0, 0, 50, 10), {30, 10},
            {Rect(0, 0, 10, 10), Rect(10, 0, 40, 10), Rect(40, 0, 50, 10)}, {}},
        {"fill rows share the spare height, the last takes the remainder", Kind::Grid,
            {{L"Columns", L"1"}, {L"DefaultRowFillVertical", L"true"}}, {{fill10, fill10}}, Rect(0, 0, 10, 35),
            {10, 20}, {Rect(0, 0, 10, 17), Rect(0, 17, 10, 35)}, {}},
        {"maximum wins over minimum; a wide cell is clipped to its column", Kind::Grid,
            {{L"Columns", L"2"}, {L"Row0.MinHeight", L"30"}, {L"Row0.MaxHeight", L"20"}, {L"Column0.MaxWidth", L"15"},
                {L"DefaultColumnMinWidth", L"12"}},
            {{{40, 10, {}}, c10}}, Rect(0, 0, 100, 100), {27, 20}, {Rect(0, 0, 15, 10), Rect(15, 0, 25, 10)}, {}},
        {"paddings around the cells", Kind::Grid,
            {{L"Columns", L"2"}, {L"DefaultColumnPaddingLeft", L"2"}, {L"DefaultColumnPaddingRight", L"3"},
                {L"Row0.PaddingTop", L"4"}},
            {{c10, c10}}, Rect(0, 0, 100, 100), {30, 14}, {Rect(2, 4, 12, 14), Rect(17, 4, 27, 14)}, {}},
        {"alignment within the cell by column and row", Kind::Grid,
            {{L"Columns", L"1"}, {L"Column0.HorizontalAlignment", L"Right"}, {L"Row1.VerticalAlignment", L"Center"},
                {L"Row1.MinHeight", L"30"}},
            {{c10, {30, 20, {}}}}, Rect(0, 0, 100, 100), {30, 40}, {Rect(20, 0, 30, 10), Rect(0, 15, 30, 35)}, {}},
        {"the panel's alignment places a grid without fill tracks", Kind::Grid,
            {{L"Columns", L"1"}, {L"HorizontalAlignment", L"Center"}, {L"VerticalAlignment", L"Bottom"}}, {{c10}},
            Rect(0, 0, 50, 30), {10, 10}, {Rect(20, 20, 30, 30)}, {}},
        {"padding and inner padding move the grid", Kind::Grid,
            {{L"Columns", L"1"}, {L"InnerPaddingLeft", L"5"}, {L"PaddingTop", L"3"}}, {{c10}}, Rect(0, 0, 50, 30),
            {15, 13}, {Rect(5, 3, 15, 13)}, {}},
        {"a collapsed cell keeps its slot at 0 x 0", Kind::Grid, {{L"Columns", L"2"}}, {{c10, collapsed, {30, 10, {}}}},
            Rect(0, 0, 100, 100), {30, 20}, {Rect(0, 0, 10, 10), Rect(30, 0, 30, 0), Rect(0, 10, 30, 20)}, {}},
        {"a grid wider than its room is cut at the edge", Kind::Grid, {{L"Columns", L"2"}},
            {{{30, 10, {}}, {30, 10, {}}}}, Rect(0, 0, 40, 10), {60, 10}, {Rect(0, 0, 30, 10), Rect(30, 0, 40, 10)},
            {}},
        {"right to left: column 0 is rightmost, Left sits at the right edge", Kind::Grid,
            {{L"Columns", L"2"}, {L"LayoutDirection", L"RightToLeft"}}, {{c10, {20, 10, {}}, {4, 10, {}}, {6, 10, {}}}},
            Rect(0, 0, 50, 20), {30, 20},
            {Rect(40, 0, 50, 10), Rect(20, 0, 40, 10), Rect(46, 10, 50, 20), Rect(34, 10, 40, 20)}, {}},
        {"column grid: cells of each Column top to bottom", Kind::ColumnGrid, {},
            {{c10, {10, 20, {}}, {10, 5, {}}}, {{30, 10, {}}}}, Rect(0, 0, 100, 100), {40, 35},
            {Rect(0, 0, 10, 10), Rect(0, 10, 10, 30), Rect(0, 30, 10, 35), Rect(10, 0, 40, 10)},
            {Rect(0, 0, 10, 35), Rect(10, 0, 40, 35)}},
        {"column grid: a collapsed cell gives its row to the next", Kind::ColumnGrid, {},
            {{{10, 10, {{L"Collapsed", L"true"}}}, {10, 20, {}}, {10, 5, {}}}, {{30, 10, {}}}}, Rect(0, 0, 100, 100),
            {40, 25}, {kAnyRect, Rect(0, 0, 10, 20), Rect(0, 20, 10, 25), Rect(10, 0, 40, 10)},
            {Rect(0, 0, 10, 25), Rect(10, 0, 40, 25)}},
        {"row grid: cells of each Row left to right", Kind::RowGrid, {}, {{c10, {20, 10, {}}}, {{5, 15, {}}}},
            Rect(0, 0, 100, 100), {30, 25}, {Rect(0, 0, 10, 10), Rect(10, 0, 30, 10), Rect(0, 10, 5, 25)},
            {Rect(0, 0, 30, 10), Rect(0, 10, 30, 25)}},
        {"row grid right to left: the Row spans the mirrored grid", Kind::RowGrid,
            {{L"LayoutDirection", L"RightToLeft"}}, {{c10, {20, 10, {}}}}, Rect(0, 0, 50, 10), {30, 10},
            {Rect(40, 0, 50, 10), Rect(20, 0, 40, 10)}, {Rect(20, 0, 50, 10)}},
        {"column grid right to left: Columns are mirrored", Kind::ColumnGrid,
            {{L"LayoutDirection", L"RightToLeft"}, {L"Column1.FillHorizontal", L"true"}}, {{c10}, {fill10}},
            Rect(0, 0, 50, 10), {20, 10}, {Rect(40, 0, 50, 10), Rect(0, 0, 40, 10)},
            {Rect(40, 0, 50, 10), Rect(0, 0, 40, 10)}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before anything is built, so that the count after the grid is deleted can be
        // compared with it.
        const int32_t liveBefore = GetLiveElementCount();
        std::vector<Element*> cells;
        std::vector<Element*> groups;
        // The unique_ptr takes over the raw grid at once, so a fatal assertion further down still
        // frees the whole tree.
        std::unique_ptr<GridPanelBase> grid(BuildGrid(c.kind, c.groups, cells, groups));
        Apply(*grid, c.panelProperties);
        // Measure has to come before Arrange: it fills in the desired sizes that the arrangement
        // works from.
        grid->Measure(kUnboundedSize);
        EXPECT_EQ(c.desired.width, grid->GetDesiredWidth());
        EXPECT_EQ(c.desired.height, grid->GetDesiredHeight());
        grid->Arrange(c.bounds);
        ASSERT_EQ(c.cells.size(), cells.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            // Marks a cell whose rectangle the case leaves open, such as a collapsed cell in a
            // Column, which has no slot of its own.
            if (c.cells[i].left == kAnyRect.left && c.cells[i].right == kAnyRect.right)
                continue;
            EXPECT_EQ(Describe(c.cells[i]), Describe(cells[i]->GetBounds())) << "cell " << i;
        }
        ASSERT_EQ(c.groupRects.size(), groups.size());
        for (size_t i = 0; i < groups.size(); ++i)
            EXPECT_EQ(Describe(c.groupRects[i]), Describe(groups[i]->GetBounds())) << "group " << i;
        // From here on the pointers in cells and groups dangle. Deleting the grid alone must bring
        // the element count back to where it was.
        grid.reset();
        EXPECT_EQ(liveBefore, GetLiveElementCount()) << "the grid deletes its groups and cells";
    }
}

// Uses seven children to show how one count is set and the other derived, and how the mode decides
// which child a cell lookup finds.
TEST_F(GridPanelTest, GridPanelCountsAndCellsFollowTheMode)
{
    GridPanel grid;
    std::vector<Element*> children;
    for (int i = 0; i < 7; ++i) {
        children.push_back(new Element);
        ASSERT_EQ(kErrorNone, grid.AddChild(children.back()));
    }
    ASSERT_EQ(kErrorNone, grid.SetProperty(L"Columns", L"3"));
    EXPECT_EQ(3, grid.GetColumnCount());
    // Seven children in three columns need three rows, the last holding one child. In this mode
    // GetCell(row, column) finds child row * 3 + column, so (2, 0) is child 6, while (2, 1) would
    // be child 7 and gives null.
    EXPECT_EQ(3, grid.GetRowCount());
    EXPECT_EQ(children[6], grid.GetCell(2, 0));
    EXPECT_EQ(nullptr, grid.GetCell(2, 1));
    EXPECT_EQ(nullptr, grid.GetCell(2, 2));
    EXPECT_EQ(nullptr, grid.GetCell(-1, 0));

    // Setting Rows switches the mode, and cells now run down each column: (1, 1) is child 1 * 3 +
    // 1 = 4, and (0, 2) is child 6.
    ASSERT_EQ(kErrorNone, grid.SetProperty(L"Rows", L"3"));
    EXPECT_FALSE(grid.IsColumnsMode());
    EXPECT_EQ(3, grid.GetColumnCount());
    EXPECT_EQ(children[4], grid.GetCell(1, 1));
    EXPECT_EQ(children[6], grid.GetCell(0, 2));
    EXPECT_EQ(nullptr, grid.GetCell(1, 2));

    // The property not set reads as the derived count.
    delete grid.RemoveChild(6);
    // RemoveChild gives the element back to the caller, so it has to be deleted. The higher index
    // goes first, because removing a child moves the later ones down.
    delete grid.RemoveChild(5);
    // Five children remain, and in two columns they need three rows. That is the value Rows must
    // read as, although "3" was last set in the other mode.
    ASSERT_EQ(kErrorNone, grid.SetProperty(L"Columns", L"2"));
    WideString value;
    ASSERT_TRUE(grid.GetProperty(L"Rows", value));
    EXPECT_STREQ(L"3", value.CStr());
    ASSERT_TRUE(grid.GetProperty(L"Columns", value));
    EXPECT_STREQ(L"2", value.CStr());
}

// In a ColumnGridPanel the Columns give the column count and the Column with the most visible
// cells gives the row count. Here these are two Columns with three cells and one.
TEST_F(GridPanelTest, GroupCountsSkipCollapsedCells)
{
    ColumnGridPanel grid;
    auto* first = new Column;
    auto* second = new Column;
    ASSERT_EQ(kErrorNone, grid.AddChild(first));
    ASSERT_EQ(kErrorNone, grid.AddChild(second));
    std::vector<Element*> cells;
    for (int i = 0; i < 3; ++i) {
        cells.push_back(new Element);
        ASSERT_EQ(kErrorNone, first->AddChild(cells.back()));
    }
    ASSERT_EQ(kErrorNone, second->AddChild(new Element));
    EXPECT_EQ(2, grid.GetColumnCount());
    EXPECT_EQ(3, grid.GetRowCount());
    EXPECT_EQ(cells[0], grid.GetCell(0, 0));
    EXPECT_EQ(nullptr, grid.GetCell(1, 1));
    EXPECT_EQ(nullptr, grid.GetCell(0, 2));

    ASSERT_EQ(kErrorNone, cells[0]->SetProperty(L"Collapsed", L"true"));
    // The remaining cells move up, so GetCell counts visible cells and not child positions:
    // cells[1] now answers for row 0.
    EXPECT_EQ(2, grid.GetRowCount());
    EXPECT_EQ(cells[1], grid.GetCell(0, 0));
    EXPECT_EQ(cells[2], grid.GetCell(1, 0));

    // Collapsing the whole Column takes all its cells out.
    ASSERT_EQ(kErrorNone, first->SetProperty(L"Collapsed", L"true"));
    // Only the second Column still counts, and it has a single cell.
    EXPECT_EQ(1, grid.GetRowCount());

    RowGridPanel empty;
    EXPECT_EQ(0, empty.GetColumnCount());
    EXPECT_EQ(0, empty.GetRowCount());
    empty.Measure(kUnboundedSize);
    empty.Arrange(Rect(0, 0, 10, 10));
    EXPECT_EQ(nullptr, empty.GetLayoutTable()) << "no rows or columns, no table";
}

// Follows cells through insertion, removal, layout and hit testing inside one Column.
TEST_F(GridPanelTest, CellGroupsHoldTheirCells)
{
    ColumnGridPanel grid;
    auto* column = new Column;
    ASSERT_EQ(kErrorNone, grid.AddChild(column));
    auto* a = new Element;
    auto* b = new Element;
    auto* c = new Element;
    ASSERT_EQ(kErrorNone, column->AddChild(a));
    ASSERT_EQ(kErrorNone, column->AddChild(b));
    ASSERT_EQ(kErrorNone, column->InsertChild(c, 0));
    // Adding null reports no error but adds nothing, so the count below is 3 and not 4.
    ASSERT_EQ(kErrorNone, column->InsertChild(nullptr, 0));
    EXPECT_EQ(3, column->GetChildCount());
    EXPECT_EQ(c, column->GetChild(0));
    EXPECT_EQ(nullptr, column->GetChild(3));
    EXPECT_EQ(column, a->GetParent());

    // With three children the valid indexes are 0 to 2, so 3 returns null and removes nothing.
    EXPECT_EQ(nullptr, column->RemoveChild(3));
    // The removed cell has no parent any more and belongs to the test, hence the unique_ptr.
    std::unique_ptr<Element> removed(column->RemoveChild(0));
    EXPECT_EQ(c, removed.get());
    EXPECT_EQ(nullptr, removed->GetParent());
    EXPECT_EQ(2, column->GetChildCount());

    ASSERT_EQ(kErrorNone, a->SetMinWidth(Dimension(10)));
    ASSERT_EQ(kErrorNone, a->SetMinHeight(Dimension(10)));
    ASSERT_EQ(kErrorNone, b->SetMinWidth(Dimension(10)));
    ASSERT_EQ(kErrorNone, b->SetMinHeight(Dimension(10)));
    // Only a and b are left, each 10 x 10, so a takes y 0 to 10 and b takes 10 to 20. The point at
    // y 15 must find b through the Column.
    grid.Measure(kUnboundedSize);
    grid.Arrange(Rect(0, 0, 10, 20));
    EXPECT_EQ(0, column->GetDesiredWidth()) << "the grid measures the cells, not the group";
    EXPECT_EQ(b, grid.HitTest(Point(5, 15)));
    EXPECT_EQ(a, grid.HitTest(Point(5, 5)));
    Rect content;
    // Although the Column has no desired size of its own, the grid gives it the area its cells
    // cover.
    column->GetContentRect(content);
    EXPECT_EQ(Describe(Rect(0, 0, 10, 20)), Describe(content));
}

// Tries each wrong pairing twice and checks the message, the error code and that nothing was
// attached. When both sides would object, the parent's text is reported: a Column in a
// RowGridPanel gets the message about 'Row' children.
TEST_F(GridPanelTest, WrongParentsAndChildrenAreRefusedWithTheirTexts)
{
    // Adds nothing to CellGroup, so it shows the base class's own answer: a plain error code
    // without a text.
    struct BareGroup : CellGroup {};
    VerticalPanel panel;
    ColumnGridPanel columnGrid;
    RowGridPanel rowGrid;
    struct Case {
        const char* name;
        Element* parent;
        Element* child;
        const wchar_t* text;  // null: error 1
    };
    const Case cases[] = {
        {"a Column in a VerticalPanel", &panel, new Column,
            L"'Column' elements can only be children of 'ColumnGridPanel' elements."},
        {"a Column in a RowGridPanel", &rowGrid, new Column, L"'RowGridPanel' elements can only have 'Row' children."},
        {"a Row in a ColumnGridPanel", &columnGrid, new Row,
            L"'ColumnGridPanel' elements can only have 'Column' children."},
        {"a Row in a VerticalPanel", &panel, new Row,
            L"'Row' elements can only be children of 'RowGridPanel' elements."},
        {"a plain element in a ColumnGridPanel", &columnGrid, new Element,
            L"'ColumnGridPanel' elements can only have 'Column' children."},
        {"a plain element in a RowGridPanel", &rowGrid, new Element,
            L"'RowGridPanel' elements can only have 'Row' children."},
        {"a bare CellGroup anywhere", &panel, new BareGroup, nullptr},
        {"a ToolTip is let through and refuses by itself", &rowGrid, new ToolTip,
            L"'ToolTip' elements cannot be children of other elements."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused child stays with the caller, so the test has to delete it. If AddChild
        // accepted one, parent and unique_ptr would both own it.
        std::unique_ptr<Element> child(c.child);
        const int32_t code = c.parent->AddChild(child.get());
        if (c.text) {
            // Errors with a text of their own have negative codes, and GetErrorMessage turns such
            // a code back into its text.
            EXPECT_LT(code, 0);
            EXPECT_STREQ(c.text, GetErrorMessage(code));
        } else {
            EXPECT_EQ(kErrorUnknown, code);
        }
        EXPECT_EQ(nullptr, child->GetParent());
        // Repeating the call must return the same code, so a text gets one code however often it
        // is reported.
        const int32_t again = c.parent->AddChild(child.get());
        EXPECT_EQ(code, again) << "the text is registered once";
    }
    EXPECT_EQ(0, panel.GetChildCount());
    EXPECT_EQ(0, columnGrid.GetChildCount());
    EXPECT_EQ(0, rowGrid.GetChildCount());
    // A null child is accepted as nothing to do, even by a panel that restricts its children.
    EXPECT_EQ(kErrorNone, columnGrid.AddChild(nullptr));

    // A Column inside a Column is not a child of a ColumnGridPanel either.
    Column outer;
    std::unique_ptr<Column> inner(new Column);
    const int32_t code = outer.AddChild(inner.get());
    EXPECT_STREQ(L"'Column' elements can only be children of 'ColumnGridPanel' elements.", GetErrorMessage(code));
}

// Creates each type through the registry by its markup name and checks that name, type id and
// casts agree.
TEST_F(GridPanelTest, RegisteredTypesAndCasts)
{
    struct Case {
        const wchar_t* name;
        int32_t typeId;
    };
    const Case cases[] = {
        {L"GridPanel", GridPanel::GetClassTypeId()},
        {L"ColumnGridPanel", ColumnGridPanel::GetClassTypeId()},
        {L"Column", Column::GetClassTypeId()},
        {L"RowGridPanel", RowGridPanel::GetClassTypeId()},
        {L"Row", Row::GetClassTypeId()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        EXPECT_EQ(c.typeId, GetElementTypeId(c.name));
        ElementFactory create = GetElementFactory(c.name);
        ASSERT_NE(nullptr, create);
        std::unique_ptr<Element> element(create());
        ASSERT_NE(nullptr, element);
        EXPECT_STREQ(c.name, element->GetTypeName());
        EXPECT_EQ(c.typeId, element->GetTypeId());
        EXPECT_EQ(element.get(), element->QueryType(c.typeId));
        // Column and Row derive from CellGroup and the three panels from GridPanelBase, so each
        // element must answer to exactly one of these two bases.
        const bool isGroup = c.typeId == Column::GetClassTypeId() || c.typeId == Row::GetClassTypeId();
        EXPECT_EQ(isGroup ? nullptr : element.get(), element->QueryType(GridPanelBase::GetClassTypeId()));
        EXPECT_EQ(isGroup ? element.get() : nullptr, element->QueryType(CellGroup::GetClassTypeId()));
    }
    EXPECT_EQ(nullptr, GetElementFactory(L"GridPanelBase")) << "the abstract bases are not markup types";
    EXPECT_EQ(nullptr, GetElementFactory(L"CellGroup"));
    GridPanel grid;
    // A cast up to a base succeeds, while a cast to a sibling grid type gives null.
    EXPECT_EQ(&grid, grid.QueryType(MultiChildPanel::GetClassTypeId()));
    EXPECT_EQ(nullptr, grid.QueryType(ColumnGridPanel::GetClassTypeId()));
}

// Walks the table in step with the enumerated names. Each entry must read as its default, accept
// the new text and give that same text back.
TEST_F(GridPanelTest, PropertiesRoundTripWithTheirDefaultsFirst)
{
    GridPanel grid;
    struct Case {
        const wchar_t* name;
        const wchar_t* defaultText;
        const wchar_t* newText;
    };
    // The order is the enumeration order and so part of the check. "@4" must come back with its
    // prefix, so the form in which a size was written is kept. The default maximum is INT_MAX,
    // which means no limit.
    const Case cases[] = {
        {L"Columns", L"1", L"4"},
        {L"Rows", L"0", L"6"},
        {L"DefaultColumnPaddingLeft", L"0", L"3"},
        {L"DefaultColumnPaddingRight", L"0", L"@4"},
        {L"DefaultColumnMinWidth", L"0", L"12"},
        {L"DefaultColumnMaxWidth", L"2147483647", L"90"},
        {L"DefaultColumnFillHorizontal", L"false", L"true"},
        {L"DefaultColumnHorizontalAlignment", L"Left", L"Center"},
        {L"DefaultColumnLeftBorderColor", L"Transparent", L"#123456"},
        {L"DefaultColumnRightBorderColor", L"Transparent", L"#654321"},
        {L"DefaultRowPaddingTop", L"0", L"5"},
        {L"DefaultRowPaddingBottom", L"0", L"6"},
        {L"DefaultRowMinHeight", L"0", L"7"},
        {L"DefaultRowMaxHeight", L"2147483647", L"80"},
        {L"DefaultRowFillVertical", L"false", L"true"},
        {L"DefaultRowVerticalAlignment", L"Top", L"Bottom"},
        {L"DefaultRowTopBorderColor", L"Transparent", L"#0A0B0C"},
        {L"DefaultRowBottomBorderColor", L"Transparent", L"#0C0B0A"},
    };
    constexpr int32_t kOwnRows = static_cast<int32_t>(sizeof(cases) / sizeof(cases[0]));
    PointerArray names;
    grid.EnumPropertyNames(names);
    // Strictly greater, because the next line reads the entry just after the grid's own.
    ASSERT_GT(names.GetCount(), kOwnRows);
    EXPECT_STREQ(L"BackgroundColor", static_cast<const wchar_t*>(names.At(kOwnRows))) << "the Panel rows follow";
    for (int32_t i = 0; i < kOwnRows; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(Narrow(c.name));
        EXPECT_STREQ(c.name, static_cast<const wchar_t*>(names.At(i))) << "own rows first, in table order";
        WideString value;
        ASSERT_TRUE(grid.GetProperty(c.name, value));
        // Columns mode with one column: no children, so no rows yet.
        EXPECT_STREQ(c.defaultText, value.CStr());
        EXPECT_EQ(kErrorNone, grid.SetProperty(c.name, c.newText));
        ASSERT_TRUE(grid.GetProperty(c.name, value));
        EXPECT_STREQ(c.newText, value.CStr());
    }
    for (int32_t i = 0; i < names.GetCount(); ++i) {
        const std::wstring name = static_cast<const wchar_t*>(names.At(i));
        // A find result of 0 would mean that the name begins with "Row0".
        EXPECT_NE(0u, name.find(L"Row0")) << "indexed settings are not listed";
    }
    names.FreeStorage();
    PointerArray columnNames;
    ColumnGridPanel columnGrid;
    // The shared track defaults are listed first here, since this panel derives both of its counts
    // from its children.
    columnGrid.EnumPropertyNames(columnNames);
    EXPECT_STREQ(L"DefaultColumnPaddingLeft", static_cast<const wchar_t*>(columnNames.At(0)))
        << "Columns and Rows are GridPanel's own";
    columnNames.FreeStorage();
    EXPECT_EQ(kErrorNoSuchProperty, columnGrid.SetProperty(L"Columns", L"2"));
}

// Feeds one grid a table of names and values and checks the code for each. The codes separate a
// known property with a bad value from a name that does not exist.
TEST_F(GridPanelTest, UnknownNamesAndBadValuesAreRefused)
{
    GridPanel grid;
    struct Case {
        const wchar_t* name;
        const wchar_t* value;
        int32_t code;
    };
    // Counts run from 1 to 4096 and track indexes from 0 to 4095. An index that is a number but
    // too large is an invalid value (Row4096), while one that cannot be read as an index makes the
    // whole name unknown (Row-1, Rowx). Names are case-sensitive, and a row has no width settings,
    // nor a column height settings.
    const Case cases[] = {
        {L"Columns", L"0", kErrorInvalidValue},
        {L"Columns", L"-2", kErrorInvalidValue},
        {L"Columns", L"two", kErrorInvalidValue},
        {L"Rows", L"0", kErrorInvalidValue},
        {L"Columns", L"4097", kErrorInvalidValue},
        {L"Rows", L"2147483647", kErrorInvalidValue},
        {L"columns", L"2", kErrorNoSuchProperty},
        {L"DefaultColumnMinWidth", L"", kErrorInvalidValue},
        {L"DefaultColumnFillHorizontal", L"yes", kErrorInvalidValue},
        {L"DefaultColumnHorizontalAlignment", L"Top", kErrorInvalidValue},
        {L"DefaultRowVerticalAlignment", L"Left", kErrorInvalidValue},
        {L"DefaultRowTopBorderColor", L"nocolour", kErrorInvalidValue},
        {L"Row0.MinHeight", L"10", kErrorNone},
        {L"Row4095.MaxHeight", L"10", kErrorNone},
        {L"Column2.HorizontalAlignment", L"Right", kErrorNone},
        {L"Column0.LeftBorderColor", L"#102030", kErrorNone},
        {L"Row0.MinHeight", L"ten", kErrorInvalidValue},
        {L"Row0.VerticalAlignment", L"Right", kErrorInvalidValue},
        {L"Column0.HorizontalAlignment", L"Bottom", kErrorInvalidValue},
        {L"Row0.FillVertical", L"1", kErrorInvalidValue},
        {L"Row4096.MinHeight", L"10", kErrorInvalidValue},
        {L"Column99999999.MinWidth", L"10", kErrorInvalidValue},
        {L"Row3.Foo", L"1", kErrorNoSuchProperty},
        {L"Row-1.MinHeight", L"1", kErrorNoSuchProperty},
        {L"Rowx.MinHeight", L"1", kErrorNoSuchProperty},
        {L"Row.MinHeight", L"1", kErrorNoSuchProperty},
        {L"RowColumn0.MinWidth", L"1", kErrorNoSuchProperty},
        {L"Row0MinHeight", L"1", kErrorNoSuchProperty},
        {L"Row0.MinWidth", L"1", kErrorNoSuchProperty},
        {L"Column0.MinHeight", L"1", kErrorNoSuchProperty},
        {L"row0.MinHeight", L"1", kErrorNoSuchProperty},
        {L"Row0.minheight", L"1", kErrorNoSuchProperty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name) + "=" + Narrow(c.value));
        EXPECT_EQ(c.code, grid.SetProperty(c.name, c.value));
    }
    WideString value;
    EXPECT_FALSE(grid.GetProperty(L"Row0.MinHeight", value)) << "indexed settings are write-only";
    // No row of the table sets Columns successfully, so the default must still be there.
    ASSERT_TRUE(grid.GetProperty(L"Columns", value));
    EXPECT_STREQ(L"1", value.CStr()) << "refused counts leave the old one";
    // The setters apply the same limits as the text form, and the limit itself is still allowed.
    EXPECT_EQ(kErrorInvalidValue, grid.SetColumns(0));
    EXPECT_EQ(kErrorInvalidValue, grid.SetRows(GridPanelBase::kMaxTrackCount + 1));
    EXPECT_EQ(kErrorNone, grid.SetColumns(GridPanelBase::kMaxTrackCount));
    EXPECT_EQ(GridPanelBase::kMaxTrackCount, grid.GetColumnCount());
}

TEST_F(GridPanelTest, IndexedSettingsOverrideTheDefaultsOfTheirTrackOnly)
{
    // Column 1's own MinWidth beats the default; a later default change still
    // applies to the columns without their own value.
    GridPanel grid;
    // One child per column, so that each track has a cell. They have no size of their own, which
    // leaves the widths to the settings alone.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(kErrorNone, grid.AddChild(new Element));
    ASSERT_EQ(kErrorNone, grid.SetProperty(L"Columns", L"3"));
    ASSERT_EQ(kErrorNone, grid.SetProperty(L"Column1.MinWidth", L"7"));
    ASSERT_EQ(kErrorNone, grid.SetProperty(L"DefaultColumnMinWidth", L"20"));
    ASSERT_EQ(kErrorNone, grid.SetProperty(L"Column5.MinWidth", L"100")) << "kept, but past the last column";
    grid.Measure(kUnboundedSize);
    // 20 + 7 + 20. If the setting for column 5 counted as well, the sum would be higher by 100.
    EXPECT_EQ(47, grid.GetDesiredWidth());
    grid.Arrange(Rect(0, 0, 100, 10));
    ASSERT_NE(nullptr, grid.GetLayoutTable());
    // ColumnEnd is a running position, not a width: 20, then 20 + 7, then 27 + 20. The spare room
    // up to 100 is not handed out because no column fills.
    EXPECT_EQ(20, grid.GetLayoutTable()->ColumnEnd(0));
    EXPECT_EQ(27, grid.GetLayoutTable()->ColumnEnd(1));
    EXPECT_EQ(47, grid.GetLayoutTable()->ColumnEnd(2));
    // Setting the value again stores it again (no comparison) and still counts.
    ASSERT_EQ(kErrorNone, grid.SetProperty(L"Column1.MinWidth", L"0"));
    grid.Measure(kUnboundedSize);
    // An explicit 0 is still the column's own value and does not fall back to the default: 20 + 0
    // + 20.
    EXPECT_EQ(40, grid.GetDesiredWidth());
}

// Uses sizes whose sums do not fit in an int32 and checks that the totals stop at INT_MAX and that
// no arranged rectangle is turned inside out.
TEST_F(GridPanelTest, HugeSizesSaturateInsteadOfWrapping)
{
    struct Case {
        const char* name;
        std::vector<Property> properties;
        int32_t cells;
    };
    // 0x7FFFFFF0 is 15 below INT_MAX, so adding two of them would wrap to a negative number. In
    // the last case a padding of 2147483000 plus the 1000-wide cell makes 2147484000, already 353
    // over the limit.
    const Case cases[] = {
        {"paddings near the int32 limit",
            {{L"DefaultColumnPaddingLeft", L"0x7FFFFFF0"}, {L"DefaultColumnPaddingRight", L"0x7FFFFFF0"},
                {L"DefaultRowPaddingTop", L"0x7FFFFFF0"}, {L"DefaultRowPaddingBottom", L"0x7FFFFFF0"}},
            4},
        {"minimum sizes near the limit in every track",
            {{L"DefaultColumnMinWidth", L"0x7FFFFFF0"}, {L"DefaultRowMinHeight", L"0x7FFFFFF0"}}, 4},
        {"raw-pixel paddings and inner padding",
            {{L"DefaultColumnPaddingLeft", L"@2147483000"}, {L"InnerPaddingLeft", L"0x7FFFFFF0"},
                {L"PaddingRight", L"0x7FFFFFF0"}},
            4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridPanel grid;
        for (int32_t i = 0; i < c.cells; ++i) {
            auto* cell = new Element;
            ASSERT_EQ(kErrorNone, cell->SetMinWidth(Dimension(1000)));
            ASSERT_EQ(kErrorNone, grid.AddChild(cell));
        }
        // Four cells in two columns give two rows, so sums are formed along both axes.
        ASSERT_EQ(kErrorNone, grid.SetProperty(L"Columns", L"2"));
        Apply(grid, c.properties);
        grid.Measure(kUnboundedSize);
        EXPECT_EQ(INT_MAX, grid.GetDesiredWidth());
        EXPECT_GE(grid.GetDesiredHeight(), 0);
        grid.Arrange(Rect(0, 0, 200, 100));
        for (int32_t i = 0; i < c.cells; ++i) {
            const Rect& bounds = grid.GetChild(i)->GetBounds();
            SCOPED_TRACE(Describe(bounds));
            // Touching edges are allowed, since a cell pushed out of the room may end up empty,
            // but right must never lie before left.
            EXPECT_LE(bounds.left, bounds.right);
            EXPECT_LE(bounds.top, bounds.bottom);
        }
        const GridLayoutTable* layout = grid.GetLayoutTable();
        ASSERT_NE(nullptr, layout);
        EXPECT_LE(layout->GetWidth(), 200) << "the grid is limited to its room";
        EXPECT_GE(layout->ColumnEnd(0), 0);
    }

    // The largest count from markup with one child: one row, kMaxTrackCount columns.
    GridPanel wide;
    ASSERT_EQ(kErrorNone, wide.AddChild(new Element));
    ASSERT_EQ(kErrorNone, wide.SetProperty(L"Columns", L"4096"));
    ASSERT_EQ(kErrorNone, wide.SetProperty(L"DefaultColumnMinWidth", L"0x7FFFFFF0"));
    wide.Measure(kUnboundedSize);
    // Only column 0 has a cell, so the minimum width counts once. If it counted for all 4096
    // columns, the result would be INT_MAX.
    EXPECT_EQ(0x7FFFFFF0, wide.GetDesiredWidth()) << "the empty columns take no width";
    wide.Arrange(Rect(0, 0, 300, 10));
    ASSERT_NE(nullptr, wide.GetLayoutTable());
    EXPECT_EQ(4096, wide.GetLayoutTable()->GetColumnCount());
    // Arranging cuts the one wide column down to the room, while the table still keeps all 4096
    // columns.
    EXPECT_EQ(300, wide.GetLayoutTable()->GetWidth());
}

// Paints a 2 x 2 grid of 10-pixel cells into a 30 x 30 canvas.
class GridPaintTest : public GridPanelTest {
protected:
    static constexpr COLORREF kWhite = RGB(255, 255, 255);
    static constexpr COLORREF kRed = RGB(255, 0, 0);
    static constexpr COLORREF kBlue = RGB(0, 0, 255);
    static constexpr COLORREF kGreen = RGB(0, 255, 0);

    // Builds, lays out and paints a grid that is gone again on return, so the canvas holds the
    // whole result. Without fill tracks the grid is 20 x 20 and leaves a 10-pixel margin in the
    // canvas, where stray drawing would show. A failed assertion returns early with the canvas
    // unpainted.
    void PaintGrid(const std::vector<Property>& properties, DibCanvas& canvas)
    {
        GridPanel grid;
        for (int i = 0; i < 4; ++i) {
            auto* cell = new Element;
            ASSERT_EQ(kErrorNone, cell->SetMinWidth(Dimension(10)));
            ASSERT_EQ(kErrorNone, cell->SetMinHeight(Dimension(10)));
            ASSERT_EQ(kErrorNone, grid.AddChild(cell));
        }
        ASSERT_EQ(kErrorNone, grid.SetProperty(L"Columns", L"2"));
        Apply(grid, properties);
        grid.Measure(Size {30, 30});
        grid.Arrange(Rect(0, 0, 30, 30));
        ASSERT_TRUE(canvas.IsValid());
        grid.Paint(canvas.Dc(), nullptr, false);
    }
};

// With no border colours set, every pixel must keep the canvas's blank colour, which also shows
// that the cells themselves paint nothing.
TEST_F(GridPaintTest, TransparentBordersDrawNothing)
{
    DibCanvas canvas(30, 30, 24);
    PaintGrid({}, canvas);
    for (int32_t y = 0; y < 30; ++y)
        EXPECT_EQ(std::string(30, '.'), canvas.Row(y, kRed, 'r', kBlue, 'b')) << "row " << y;
}

// The rows cover y 0 to 9 and 10 to 19, so top lines lie at 0 and 10 and bottom lines at 9 and 19.
// The left line of column 0 is at x 0 and the right line of column 1 at x 19; where they cross a
// row line, the column's colour wins.
TEST_F(GridPaintTest, BorderLinesLieOnTheFirstAndLastPixelOfEachTrack)
{
    DibCanvas canvas(30, 30, 24);
    PaintGrid({{L"DefaultRowTopBorderColor", L"#FF0000"}, {L"DefaultRowBottomBorderColor", L"#0000FF"},
                  {L"Column0.LeftBorderColor", L"#00FF00"}, {L"Column1.RightBorderColor", L"#0000FF"}},
        canvas);
    // Rows first, then the columns over them.
    const std::string top = "g" + std::string(18, 'r') + "b" + std::string(10, '.');
    const std::string bottom = "g" + std::string(18, 'b') + "b" + std::string(10, '.');
    const std::string inside = "g" + std::string(18, '.') + "b" + std::string(10, '.');
    const std::string outside(30, '.');
    for (int32_t y = 0; y < 30; ++y) {
        const std::string& expected = y == 0 || y == 10 ? top : y == 9 || y == 19 ? bottom : y < 20 ? inside : outside;
        std::string row;
        for (int32_t x = 0; x < 30; ++x) {
            const COLORREF pixel = canvas.Pixel(x, y);
            // Spelled out here because Row maps two colours and this test needs three. Any other
            // colour becomes '?', so a blended or wrong pixel cannot pass as blank.
            row += pixel == kRed ? 'r' : pixel == kBlue ? 'b' : pixel == kGreen ? 'g' : pixel == kWhite ? '.' : '?';
        }
        EXPECT_EQ(expected, row) << "row " << y;
    }
}

// The grid covers x 10 to 29 and column 0 its right half, 20 to 29. Its left border colour
// therefore lands at x 29 and its right border colour at x 20: the sides are mirrored together
// with the columns.
TEST_F(GridPaintTest, RightToLeftMirrorsTheColumnLines)
{
    DibCanvas canvas(30, 30, 24);
    PaintGrid({{L"LayoutDirection", L"RightToLeft"}, {L"DefaultRowTopBorderColor", L"#FF0000"},
                  {L"Column0.LeftBorderColor", L"#00FF00"}, {L"Column0.RightBorderColor", L"#0000FF"}},
        canvas);
    // The grid (20 wide) sits at the right; column 0 is its right half.
    const std::string top = std::string(10, '.') + std::string(10, 'r') + "b" + std::string(8, 'r') + "g";
    const std::string inside = std::string(10, '.') + std::string(10, '.') + "b" + std::string(8, '.') + "g";
    for (int32_t y = 0; y < 30; ++y) {
        // A copy and not a reference, since the last branch builds a new string.
        const std::string expected = y == 0 || y == 10 ? top : y < 20 ? inside : std::string(30, '.');
        std::string row;
        for (int32_t x = 0; x < 30; ++x) {
            const COLORREF pixel = canvas.Pixel(x, y);
            row += pixel == kRed ? 'r' : pixel == kBlue ? 'b' : pixel == kGreen ? 'g' : pixel == kWhite ? '.' : '?';
        }
        EXPECT_EQ(expected, row) << "row " << y;
    }
}

// Probes three pixels: a line over the background, the background inside a cell, and the
// background beside the grid, which fills the whole 30 x 30 panel while the lines stop at 20.
TEST_F(GridPaintTest, BackgroundUnderTheLinesAndNothingWhenCollapsed)
{
    DibCanvas canvas(30, 30, 24);
    PaintGrid({{L"BackgroundColor", L"#0000FF"}, {L"DefaultRowTopBorderColor", L"#FF0000"}}, canvas);
    EXPECT_EQ(kRed, canvas.Pixel(5, 0));
    EXPECT_EQ(kBlue, canvas.Pixel(5, 5));
    EXPECT_EQ(kBlue, canvas.Pixel(25, 0)) << "lines span the grid only";

    // A second canvas is needed because the first already holds paint. Collapsing must suppress
    // the background as well as the lines.
    DibCanvas collapsed(30, 30, 24);
    PaintGrid({{L"BackgroundColor", L"#0000FF"}, {L"DefaultRowTopBorderColor", L"#FF0000"}, {L"Collapsed", L"true"}},
        collapsed);
    for (int32_t y = 0; y < 30; ++y)
        EXPECT_EQ(std::string(30, '.'), collapsed.Row(y, kRed, 'r', kBlue, 'b')) << "row " << y;
}

}  // namespace
}  // namespace tesk
