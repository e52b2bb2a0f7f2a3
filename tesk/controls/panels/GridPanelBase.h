#pragma once

// The layout shared by the grid panels: cells in rows and columns, each row as
// high as its tallest cell and each column as wide as its widest, within the
// per-row and per-column limits and paddings. Spare space goes to filling rows
// and columns or positions the grid by the panel's alignment; rows and
// columns may draw one-pixel border lines; right-to-left mirrors the columns.
// The subclasses say where the cells come from.

#include "tesk/controls/panels/GridLayoutTable.h"
#include "tesk/controls/panels/GridTrackSettings.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/MultiChildPanel.h"
#include "tesk/core/graphics/ColorValue.h"
#include "tesk/core/runtime/Dimension.h"

#include <cstdint>
#include <memory>

namespace tesk {

class GridPanelBase : public MultiChildPanel {
public:
    // Row and column counts given in markup, and the indexes of indexed
    // settings, stop here: a grid of more tracks is no layout anyone can use,
    // and the per-cell loops and tables grow with the count.
    static constexpr int32_t kMaxTrackCount = 4096;

    ~GridPanelBase() override;

    TESK_DECLARE_ELEMENT_TYPE(GridPanelBase);
    TESK_DECLARE_ELEMENT_PROPERTIES(GridPanelBase);

    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;

    virtual int32_t GetColumnCount() const = 0;
    virtual int32_t GetRowCount() const = 0;
    virtual Element* GetCell(int32_t row, int32_t column) const = 0;
    // Places the group elements once the rows and columns are known.
    virtual void ArrangeGroups();

    // "Row<N>.<setting>" and "Column<N>.<setting>": 3 when the name is not
    // one of them, so that the base classes are asked next.
    int32_t SetIndexedProperty(const wchar_t* name, const wchar_t* text);
    int32_t SetRowSetting(int32_t index, const wchar_t* setting, const wchar_t* text);
    int32_t SetColumnSetting(int32_t index, const wchar_t* setting, const wchar_t* text);

    // The last layout, null before the first Arrange or without rows or columns.
    const GridLayoutTable* GetLayoutTable() const { return layout_.get(); }
    Point GetOrigin() const { return Point(originX_, originY_); }

    Dimension GetDefaultColumnPaddingLeft() const { return defaultColumnPaddingLeft_; }
    Dimension GetDefaultColumnPaddingRight() const { return defaultColumnPaddingRight_; }
    Dimension GetDefaultColumnMinWidth() const { return defaultColumnMinWidth_; }
    Dimension GetDefaultColumnMaxWidth() const { return defaultColumnMaxWidth_; }
    bool GetDefaultColumnFillHorizontal() const { return defaultColumnFillHorizontal_; }
    int32_t GetDefaultColumnHorizontalAlignment() const { return defaultColumnHorizontalAlignment_; }
    ColorValue GetDefaultColumnLeftBorderColor() const { return defaultColumnLeftBorderColor_; }
    ColorValue GetDefaultColumnRightBorderColor() const { return defaultColumnRightBorderColor_; }
    Dimension GetDefaultRowPaddingTop() const { return defaultRowPaddingTop_; }
    Dimension GetDefaultRowPaddingBottom() const { return defaultRowPaddingBottom_; }
    Dimension GetDefaultRowMinHeight() const { return defaultRowMinHeight_; }
    Dimension GetDefaultRowMaxHeight() const { return defaultRowMaxHeight_; }
    bool GetDefaultRowFillVertical() const { return defaultRowFillVertical_; }
    int32_t GetDefaultRowVerticalAlignment() const { return defaultRowVerticalAlignment_; }
    ColorValue GetDefaultRowTopBorderColor() const { return defaultRowTopBorderColor_; }
    ColorValue GetDefaultRowBottomBorderColor() const { return defaultRowBottomBorderColor_; }
    int32_t SetDefaultColumnPaddingLeft(Dimension value);
    int32_t SetDefaultColumnPaddingRight(Dimension value);
    int32_t SetDefaultColumnMinWidth(Dimension value);
    int32_t SetDefaultColumnMaxWidth(Dimension value);
    int32_t SetDefaultColumnFillHorizontal(bool value);
    int32_t SetDefaultColumnHorizontalAlignment(int32_t value);
    int32_t SetDefaultColumnLeftBorderColor(ColorValue value);
    int32_t SetDefaultColumnRightBorderColor(ColorValue value);
    int32_t SetDefaultRowPaddingTop(Dimension value);
    int32_t SetDefaultRowPaddingBottom(Dimension value);
    int32_t SetDefaultRowMinHeight(Dimension value);
    int32_t SetDefaultRowMaxHeight(Dimension value);
    int32_t SetDefaultRowFillVertical(bool value);
    int32_t SetDefaultRowVerticalAlignment(int32_t value);
    int32_t SetDefaultRowTopBorderColor(ColorValue value);
    int32_t SetDefaultRowBottomBorderColor(ColorValue value);

protected:
    GridPanelBase() = default;

    // Host coordinates of the last layout's rows and columns; right to left
    // counts columns from the right.
    int32_t GetRowTop(int32_t row) const;
    int32_t GetRowBottom(int32_t row) const;
    int32_t GetColumnLeftX(int32_t column) const;
    int32_t GetColumnRightX(int32_t column) const;

private:
    // The effective values of one row or column, in device pixels.
    struct Track {
        int32_t paddingBefore;
        int32_t paddingAfter;
        int32_t minSize;
        int32_t maxSize;
        bool fill;
        int32_t alignment;
        ColorValue borderBefore;
        ColorValue borderAfter;
    };

    Track ResolveColumn(const GridTrackSettings* settings) const;
    Track ResolveRow(const GridTrackSettings* settings) const;
    // The cell's size within the limits, paddings included; the cell is
    // measured again only when an available size is given.
    void MeasureCell(int32_t row, int32_t column, const Track& rowTrack, const Track& columnTrack,
        const Size* available, Size& out) const;
    void GetCellSize(int32_t row, int32_t column, const Track& rowTrack, const Track& columnTrack, Size& out) const;
    void ArrangeCell(int32_t row, int32_t column, const Track& rowTrack, const Track& columnTrack, const Rect& cell);
    int32_t SetTrackSetting(bool row, int32_t index, const wchar_t* setting, const wchar_t* text);
    static GridTrackSettings* FindTrackSettings(GridTrackSettings*& list, int32_t index, bool create);

    Dimension defaultColumnPaddingLeft_;
    Dimension defaultColumnPaddingRight_;
    Dimension defaultColumnMinWidth_;
    Dimension defaultColumnMaxWidth_ {Dimension::kUnbounded};
    bool defaultColumnFillHorizontal_ = false;
    int32_t defaultColumnHorizontalAlignment_ = kHorizontalAlignmentLeft;
    ColorValue defaultColumnLeftBorderColor_ {ColorValue::kTransparent};
    ColorValue defaultColumnRightBorderColor_ {ColorValue::kTransparent};
    Dimension defaultRowPaddingTop_;
    Dimension defaultRowPaddingBottom_;
    Dimension defaultRowMinHeight_;
    Dimension defaultRowMaxHeight_ {Dimension::kUnbounded};
    bool defaultRowFillVertical_ = false;
    int32_t defaultRowVerticalAlignment_ = kVerticalAlignmentTop;
    ColorValue defaultRowTopBorderColor_ {ColorValue::kTransparent};
    ColorValue defaultRowBottomBorderColor_ {ColorValue::kTransparent};
    GridTrackSettings* columnSettings_ = nullptr;  // owned list, newest first
    GridTrackSettings* rowSettings_ = nullptr;     // owned list, newest first
    int32_t originX_ = 0;
    int32_t originY_ = 0;
    std::unique_ptr<GridLayoutTable> layout_;
};

}  // namespace tesk
