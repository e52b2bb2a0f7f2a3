/*
 * Sizes, places and draws cells in rows and columns, while the subclass supplies the counts and
 * the cells. A track's values come from the panel-wide defaults, overridden by records kept per
 * index in two linked lists, and both are merged into pixel values whenever a pass needs them.
 * Measure works on a temporary table of track ends and leaves each cell with a desired size.
 * Arrange builds a new table from those desired sizes, so it relies on an earlier Measure, and
 * keeps the table and the grid's origin. Painting and the edge getters read that kept state and
 * therefore describe the last Arrange.
 */
#include "tesk/controls/panels/GridPanelBase.h"

#include "tesk/base/ValueConversions.h"
#include "tesk/base/WideString.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/graphics/DrawingPrimitives.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <algorithm>
#include <cwchar>
#include <new>

namespace tesk {

namespace {

// Holds the panel-wide defaults under fixed names. Settings for a single row or column are missing
// here because their names contain an index; SetProperty looks for those after this table.
const PropertyEntry kGridPanelBaseProperties[] = {
    MakeProperty<DimensionAdapter, &GridPanelBase::SetDefaultColumnPaddingLeft,
        &GridPanelBase::GetDefaultColumnPaddingLeft>(L"DefaultColumnPaddingLeft"),
    MakeProperty<DimensionAdapter, &GridPanelBase::SetDefaultColumnPaddingRight,
        &GridPanelBase::GetDefaultColumnPaddingRight>(L"DefaultColumnPaddingRight"),
    MakeProperty<DimensionAdapter, &GridPanelBase::SetDefaultColumnMinWidth, &GridPanelBase::GetDefaultColumnMinWidth>(
        L"DefaultColumnMinWidth"),
    MakeProperty<DimensionAdapter, &GridPanelBase::SetDefaultColumnMaxWidth, &GridPanelBase::GetDefaultColumnMaxWidth>(
        L"DefaultColumnMaxWidth"),
    MakeProperty<BoolAdapter, &GridPanelBase::SetDefaultColumnFillHorizontal,
        &GridPanelBase::GetDefaultColumnFillHorizontal>(L"DefaultColumnFillHorizontal"),
    MakeProperty<EnumAdapter<kHorizontalAlignmentNames>, &GridPanelBase::SetDefaultColumnHorizontalAlignment,
        &GridPanelBase::GetDefaultColumnHorizontalAlignment>(L"DefaultColumnHorizontalAlignment"),
    MakeProperty<ColorAdapter, &GridPanelBase::SetDefaultColumnLeftBorderColor,
        &GridPanelBase::GetDefaultColumnLeftBorderColor>(L"DefaultColumnLeftBorderColor"),
    MakeProperty<ColorAdapter, &GridPanelBase::SetDefaultColumnRightBorderColor,
        &GridPanelBase::GetDefaultColumnRightBorderColor>(L"DefaultColumnRightBorderColor"),
    MakeProperty<DimensionAdapter, &GridPanelBase::SetDefaultRowPaddingTop, &GridPanelBase::GetDefaultRowPaddingTop>(
        L"DefaultRowPaddingTop"),
    MakeProperty<DimensionAdapter, &GridPanelBase::SetDefaultRowPaddingBottom,
        &GridPanelBase::GetDefaultRowPaddingBottom>(L"DefaultRowPaddingBottom"),
    MakeProperty<DimensionAdapter, &GridPanelBase::SetDefaultRowMinHeight, &GridPanelBase::GetDefaultRowMinHeight>(
        L"DefaultRowMinHeight"),
    MakeProperty<DimensionAdapter, &GridPanelBase::SetDefaultRowMaxHeight, &GridPanelBase::GetDefaultRowMaxHeight>(
        L"DefaultRowMaxHeight"),
    MakeProperty<BoolAdapter, &GridPanelBase::SetDefaultRowFillVertical, &GridPanelBase::GetDefaultRowFillVertical>(
        L"DefaultRowFillVertical"),
    MakeProperty<EnumAdapter<kVerticalAlignmentNames>, &GridPanelBase::SetDefaultRowVerticalAlignment,
        &GridPanelBase::GetDefaultRowVerticalAlignment>(L"DefaultRowVerticalAlignment"),
    MakeProperty<ColorAdapter, &GridPanelBase::SetDefaultRowTopBorderColor,
        &GridPanelBase::GetDefaultRowTopBorderColor>(L"DefaultRowTopBorderColor"),
    MakeProperty<ColorAdapter, &GridPanelBase::SetDefaultRowBottomBorderColor,
        &GridPanelBase::GetDefaultRowBottomBorderColor>(L"DefaultRowBottomBorderColor"),
};
constexpr PropertyTable kGridPanelBasePropertyTable = MakePropertyTable(kGridPanelBaseProperties);

// The indexed settings, by the name each has for rows and for columns.
enum class TrackField {
    PaddingBefore,
    PaddingAfter,
    MinSize,
    MaxSize,
    Fill,
    Alignment,
    BorderBefore,
    BorderAfter,
};

// Ties a setting's two markup names to the record field it fills and to the bit in setFlags that
// marks the field as set. One record type serves both directions: "before" is the top of a row or
// the left of a column.
struct TrackSettingName {
    const wchar_t* rowName;
    const wchar_t* columnName;
    TrackField field;
    int32_t flag;
};

// Field and flag must belong together in each line. With the wrong flag the parsed value would be
// stored but Resolve would go on using the default for it.
const TrackSettingName kTrackSettingNames[] = {
    {L"PaddingTop", L"PaddingLeft", TrackField::PaddingBefore, kGridTrackPaddingBefore},
    {L"PaddingBottom", L"PaddingRight", TrackField::PaddingAfter, kGridTrackPaddingAfter},
    {L"MinHeight", L"MinWidth", TrackField::MinSize, kGridTrackMinSize},
    {L"MaxHeight", L"MaxWidth", TrackField::MaxSize, kGridTrackMaxSize},
    {L"FillVertical", L"FillHorizontal", TrackField::Fill, kGridTrackFill},
    {L"VerticalAlignment", L"HorizontalAlignment", TrackField::Alignment, kGridTrackAlignment},
    {L"TopBorderColor", L"LeftBorderColor", TrackField::BorderBefore, kGridTrackBorderBefore},
    {L"BottomBorderColor", L"RightBorderColor", TrackField::BorderAfter, kGridTrackBorderAfter},
};

bool IsCollapsed(const Element& element)
{
    return element.HasFlag(kFlagEffectivelyCollapsed);
}

// Alignment values: 0 start, 1 centre, 2 end.
int32_t AlignedOffset(int32_t alignment, int32_t spare)
{
    // A grid or cell with no room to spare stays at its start, so centre and end never give a
    // negative offset.
    if (spare <= 0)
        return 0;
    // An odd spare length rounds down: 7 pixels give an offset of 3, leaving 4 on the far side.
    if (alignment == 1)
        return spare / 2;
    if (alignment == 2)
        return spare;
    return 0;
}

// Adds the spare length to the filling tracks in order, each taking what is
// left divided by the fill tracks left (the last one takes the remainder);
// every track's end moves by the shares handed out up to and including its own.
template <class EndOf, class FillsAt>
void ShareAmongFillTracks(int32_t count, int32_t extra, int32_t fillCount, EndOf endOf, FillsAt fillsAt)
{
    int32_t running = 0;
    int32_t left = extra;
    int32_t fillLeft = fillCount;
    for (int32_t i = 0; i < count; ++i) {
        if (fillLeft > 0 && fillsAt(i)) {
            // Dividing what is left each time loses no pixel to rounding: 10 pixels over three
            // filling tracks give 10 / 3 = 3, 7 / 2 = 3 and 4 / 1 = 4, so their ends move by 3, 6
            // and 10.
            const int32_t share = left / fillLeft;
            left -= share;
            --fillLeft;
            running = SaturatingAdd(running, share);
        }
        // Tracks that do not fill are moved as well, by the shares handed out before them; they
        // shift but keep their size.
        int32_t& end = endOf(i);
        end = SaturatingAdd(end, running);
    }
}

// Picks a track's own value only if there is a record and its bit for this field is set. A record
// made for one setting thus leaves the other settings at the panel's defaults.
template <class Member>
void Resolve(
    const GridTrackSettings* settings, int32_t flag, Member GridTrackSettings::*field, Member fallback, Member& out)
{
    out = settings && (settings->setFlags & flag) ? settings->*field : fallback;
}

}  // namespace

GridPanelBase::~GridPanelBase()
{
    // The table was created from the two lists and hands out their records, so it goes before they
    // are deleted.
    layout_.reset();
    for (GridTrackSettings* list : {columnSettings_, rowSettings_}) {
        while (list) {
            // The link is read before the delete, as the record that holds it is gone afterwards.
            GridTrackSettings* next = list->next;
            delete list;
            list = next;
        }
    }
}

TESK_DEFINE_ELEMENT_TYPE(GridPanelBase, MultiChildPanel);
// SetProperty is written by hand below, since a name with an index in it cannot be found in a
// fixed table.
TESK_DEFINE_ELEMENT_PROPERTY_READS(GridPanelBase, MultiChildPanel, kGridPanelBasePropertyTable);

// Tries the defaults, then the indexed names, then the base class. Only kErrorNoSuchProperty
// passes an indexed name on; a known setting with a bad value returns its error at once, so the
// base class cannot hide it.
int32_t GridPanelBase::SetProperty(const wchar_t* name, const wchar_t* text)
{
    if (const PropertyEntry* entry = FindPropertyEntry(kGridPanelBasePropertyTable, name))
        return entry->set(*this, text);
    const int32_t indexed = SetIndexedProperty(name, text);
    if (indexed != kErrorNoSuchProperty)
        return indexed;
    return MultiChildPanel::SetProperty(name, text);
}

// Does nothing by default. Arrange calls it when the layout and the origin are stored but before
// the cells are placed, so an override can already use the edge getters.
void GridPanelBase::ArrangeGroups() {}

// ---- indexed settings

namespace {

// The index of "<prefix><N>.<setting>": false when the name lacks the prefix
// or the dot, or N is not a non-negative integer.
bool SplitIndexedName(const wchar_t* name, const wchar_t* prefix, int32_t& index, const wchar_t*& setting)
{
    const size_t prefixLength = wcslen(prefix);
    if (!name || wcsncmp(name, prefix, prefixLength) != 0)
        return false;
    // For "Row12.MinHeight" and the prefix "Row", start is at "12.MinHeight", the index text
    // becomes "12" and setting points at "MinHeight".
    const wchar_t* start = name + prefixLength;
    const wchar_t* dot = wcschr(start, L'.');
    if (!dot)
        return false;
    // The digits end at the dot and not at a terminator, so they are copied out before being
    // parsed as a string of their own.
    WideString indexText;
    if (!indexText.Assign(start, static_cast<int32_t>(dot - start)))
        return false;
    bool ok = false;
    // index is overwritten even if parsing fails, so a caller may use it only after a result of
    // true.
    index = ParseNonNegativeInt(indexText.CStr(), ok);
    if (!ok)
        return false;
    // Points into the caller's name without copying, so it is valid only as long as that string
    // is.
    setting = dot + 1;
    return true;
}

}  // namespace

int32_t GridPanelBase::SetIndexedProperty(const wchar_t* name, const wchar_t* text)
{
    int32_t index = 0;
    const wchar_t* setting = nullptr;
    if (SplitIndexedName(name, L"Row", index, setting)) {
        const int32_t code = SetRowSetting(index, setting, text);
        // An unknown row setting falls through, but a name starting with "Row" cannot match
        // "Column" as well, so it still ends as kErrorNoSuchProperty.
        if (code != kErrorNoSuchProperty)
            return code;
    }
    if (SplitIndexedName(name, L"Column", index, setting))
        return SetColumnSetting(index, setting, text);
    return kErrorNoSuchProperty;
}

int32_t GridPanelBase::SetRowSetting(int32_t index, const wchar_t* setting, const wchar_t* text)
{
    return SetTrackSetting(true, index, setting, text);
}

int32_t GridPanelBase::SetColumnSetting(int32_t index, const wchar_t* setting, const wchar_t* text)
{
    return SetTrackSetting(false, index, setting, text);
}

// Works in the order look up, parse, find or create the record, store. Each step that can fail
// comes before the first change to a record, so a failing call leaves the existing settings as
// they were and asks for no layout or repaint.
int32_t GridPanelBase::SetTrackSetting(bool row, int32_t index, const wchar_t* setting, const wchar_t* text)
{
    const TrackSettingName* found = nullptr;
    for (const TrackSettingName& entry : kTrackSettingNames) {
        // The same setting answers to one name per direction: "MinHeight" is found for a row, but
        // for a column it is unknown and "MinWidth" is the match. The comparison is
        // case-sensitive.
        if (setting && wcscmp(setting, row ? entry.rowName : entry.columnName) == 0) {
            found = &entry;
            break;
        }
    }
    // Comes before parsing, so that an unknown name is reported as such whatever the text, and the
    // lookup can go on elsewhere.
    if (!found)
        return kErrorNoSuchProperty;

    // One local for each kind of value; the switch below fills the one that suits the field, and
    // the second switch stores that same one.
    Dimension dimension;
    bool flag = false;
    int32_t alignment = 0;
    ColorValue color;
    bool parsed = false;
    switch (found->field) {
    case TrackField::PaddingBefore:
    case TrackField::PaddingAfter:
    case TrackField::MinSize:
    case TrackField::MaxSize:
        parsed = DimensionAdapter::Parse(text, dimension);
        break;
    case TrackField::Fill:
        parsed = BoolAdapter::Parse(text, flag);
        break;
    case TrackField::Alignment:
        // Rows and columns take different alignment words, but both end up as a number in the same
        // field.
        parsed = row ? EnumAdapter<kVerticalAlignmentNames>::Parse(text, alignment)
                     : EnumAdapter<kHorizontalAlignmentNames>::Parse(text, alignment);
        break;
    case TrackField::BorderBefore:
    case TrackField::BorderAfter:
        parsed = ColorAdapter::Parse(text, color);
        break;
    }
    // An index past the largest grid could never be attached to a row or column.
    if (!parsed || index < 0 || index >= kMaxTrackCount)
        return kErrorInvalidValue;
    // The record is created only now, after name, value and index have been accepted, so a
    // rejected setting leaves no empty record in the list.
    GridTrackSettings* record = FindTrackSettings(row ? rowSettings_ : columnSettings_, index, true);
    if (!record)
        return kErrorOutOfMemory;

    bool repaint = false;
    switch (found->field) {
    case TrackField::PaddingBefore:
        record->paddingBefore = dimension;
        break;
    case TrackField::PaddingAfter:
        record->paddingAfter = dimension;
        break;
    case TrackField::MinSize:
        record->minSize = dimension;
        break;
    case TrackField::MaxSize:
        record->maxSize = dimension;
        break;
    case TrackField::Fill:
        record->fill = flag;
        break;
    case TrackField::Alignment:
        record->alignment = alignment;
        break;
    case TrackField::BorderBefore:
        record->borderBefore = color;
        repaint = true;
        break;
    case TrackField::BorderAfter:
        record->borderAfter = color;
        repaint = true;
        break;
    }
    // Without this bit Resolve would ignore the value just stored. The bits add up, so settings
    // made earlier for the same track remain in force.
    record->setFlags |= found->flag;
    if (repaint)
        Invalidate(nullptr);
    else
        InvalidateLayout();
    return kErrorNone;
}

// Searches before it creates, so a list holds at most one record for an index. The list head is
// passed by reference because a new record is put in front; null means not found, or no memory
// when create is true.
GridTrackSettings* GridPanelBase::FindTrackSettings(GridTrackSettings*& list, int32_t index, bool create)
{
    for (GridTrackSettings* s = list; s; s = s->next) {
        if (s->index == index)
            return s;
    }
    if (!create)
        return nullptr;
    auto* record = new (std::nothrow) GridTrackSettings;
    if (!record)
        return nullptr;
    record->index = index;
    record->next = list;
    list = record;
    return record;
}

// ---- default settings

int32_t GridPanelBase::SetDefaultColumnPaddingLeft(Dimension value)
{
    // A changed default reaches just the columns that have not set this value themselves, since
    // Resolve prefers a record's own value.
    return SetLayoutField(defaultColumnPaddingLeft_, value);
}
int32_t GridPanelBase::SetDefaultColumnPaddingRight(Dimension value)
{
    return SetLayoutField(defaultColumnPaddingRight_, value);
}
int32_t GridPanelBase::SetDefaultColumnMinWidth(Dimension value)
{
    return SetLayoutField(defaultColumnMinWidth_, value);
}
int32_t GridPanelBase::SetDefaultColumnMaxWidth(Dimension value)
{
    return SetLayoutField(defaultColumnMaxWidth_, value);
}
int32_t GridPanelBase::SetDefaultColumnFillHorizontal(bool value)
{
    return SetLayoutField(defaultColumnFillHorizontal_, value);
}
int32_t GridPanelBase::SetDefaultColumnHorizontalAlignment(int32_t value)
{
    return SetLayoutField(defaultColumnHorizontalAlignment_, value);
}
int32_t GridPanelBase::SetDefaultColumnLeftBorderColor(ColorValue value)
{
    // No size depends on a border colour, and Paint resolves the defaults afresh each time, so a
    // repaint is enough and no new layout is needed.
    return SetRepaintField(defaultColumnLeftBorderColor_, value);
}
int32_t GridPanelBase::SetDefaultColumnRightBorderColor(ColorValue value)
{
    return SetRepaintField(defaultColumnRightBorderColor_, value);
}
int32_t GridPanelBase::SetDefaultRowPaddingTop(Dimension value)
{
    return SetLayoutField(defaultRowPaddingTop_, value);
}
int32_t GridPanelBase::SetDefaultRowPaddingBottom(Dimension value)
{
    return SetLayoutField(defaultRowPaddingBottom_, value);
}
int32_t GridPanelBase::SetDefaultRowMinHeight(Dimension value)
{
    return SetLayoutField(defaultRowMinHeight_, value);
}
int32_t GridPanelBase::SetDefaultRowMaxHeight(Dimension value)
{
    return SetLayoutField(defaultRowMaxHeight_, value);
}
int32_t GridPanelBase::SetDefaultRowFillVertical(bool value)
{
    return SetLayoutField(defaultRowFillVertical_, value);
}
int32_t GridPanelBase::SetDefaultRowVerticalAlignment(int32_t value)
{
    return SetLayoutField(defaultRowVerticalAlignment_, value);
}
int32_t GridPanelBase::SetDefaultRowTopBorderColor(ColorValue value)
{
    return SetRepaintField(defaultRowTopBorderColor_, value);
}
int32_t GridPanelBase::SetDefaultRowBottomBorderColor(ColorValue value)
{
    return SetRepaintField(defaultRowBottomBorderColor_, value);
}

// ---- layout

GridPanelBase::Track GridPanelBase::ResolveColumn(const GridTrackSettings* s) const
{
    // Lengths are first chosen as Dimension values and then converted, so a column's own value and
    // the default go through the same ToPixels step.
    Dimension before, after, minSize, maxSize;
    Resolve(s, kGridTrackPaddingBefore, &GridTrackSettings::paddingBefore, defaultColumnPaddingLeft_, before);
    Resolve(s, kGridTrackPaddingAfter, &GridTrackSettings::paddingAfter, defaultColumnPaddingRight_, after);
    Resolve(s, kGridTrackMinSize, &GridTrackSettings::minSize, defaultColumnMinWidth_, minSize);
    Resolve(s, kGridTrackMaxSize, &GridTrackSettings::maxSize, defaultColumnMaxWidth_, maxSize);
    // The values are given in the declaration order of Track. The last four are placeholders, each
    // overwritten by a Resolve call below.
    Track track {before.ToPixels(), after.ToPixels(), minSize.ToPixels(), maxSize.ToPixels(), false, 0, {}, {}};
    Resolve(s, kGridTrackFill, &GridTrackSettings::fill, defaultColumnFillHorizontal_, track.fill);
    Resolve(s, kGridTrackAlignment, &GridTrackSettings::alignment, defaultColumnHorizontalAlignment_, track.alignment);
    Resolve(
        s, kGridTrackBorderBefore, &GridTrackSettings::borderBefore, defaultColumnLeftBorderColor_, track.borderBefore);
    Resolve(
        s, kGridTrackBorderAfter, &GridTrackSettings::borderAfter, defaultColumnRightBorderColor_, track.borderAfter);
    return track;
}

GridPanelBase::Track GridPanelBase::ResolveRow(const GridTrackSettings* s) const
{
    // Works as ResolveColumn does, with the row defaults: "before" is the top and "after" the
    // bottom.
    Dimension before, after, minSize, maxSize;
    Resolve(s, kGridTrackPaddingBefore, &GridTrackSettings::paddingBefore, defaultRowPaddingTop_, before);
    Resolve(s, kGridTrackPaddingAfter, &GridTrackSettings::paddingAfter, defaultRowPaddingBottom_, after);
    Resolve(s, kGridTrackMinSize, &GridTrackSettings::minSize, defaultRowMinHeight_, minSize);
    Resolve(s, kGridTrackMaxSize, &GridTrackSettings::maxSize, defaultRowMaxHeight_, maxSize);
    Track track {before.ToPixels(), after.ToPixels(), minSize.ToPixels(), maxSize.ToPixels(), false, 0, {}, {}};
    Resolve(s, kGridTrackFill, &GridTrackSettings::fill, defaultRowFillVertical_, track.fill);
    Resolve(s, kGridTrackAlignment, &GridTrackSettings::alignment, defaultRowVerticalAlignment_, track.alignment);
    Resolve(s, kGridTrackBorderBefore, &GridTrackSettings::borderBefore, defaultRowTopBorderColor_, track.borderBefore);
    Resolve(s, kGridTrackBorderAfter, &GridTrackSettings::borderAfter, defaultRowBottomBorderColor_, track.borderAfter);
    return track;
}

void GridPanelBase::MeasureCell(int32_t row, int32_t column, const Track& rowTrack, const Track& columnTrack,
    const Size* available, Size& out) const
{
    const int32_t horizontalPadding = SaturatingAdd(columnTrack.paddingBefore, columnTrack.paddingAfter);
    const int32_t verticalPadding = SaturatingAdd(rowTrack.paddingBefore, rowTrack.paddingAfter);
    // A collapsed cell keeps this zero size but still gets the minimum and the paddings below:
    // with a minimum width of 20 and paddings of 5 and 5 it takes up 30.
    Size size {0, 0};
    Element* cell = GetCell(row, column);
    if (cell && !IsCollapsed(*cell)) {
        // Without an available size the cell's desired size is taken as the last Measure left it.
        // Arrange relies on this through GetCellSize.
        if (available) {
            // The cell is offered the room inside the paddings, at most the maximum and at least
            // 0. With paddings of 5 and 5 and a maximum of 60, 100 available gives 60, while 8
            // gives -2 and so 0.
            const Size work {
                std::max(std::min(SaturatingSubtract(available->width, horizontalPadding), columnTrack.maxSize), 0),
                std::max(std::min(SaturatingSubtract(available->height, verticalPadding), rowTrack.maxSize), 0)};
            cell->Measure(work);
        }
        size = Size {cell->GetDesiredWidth(), cell->GetDesiredHeight()};
    }
    // The maximum wins over the minimum.
    size.width = std::min(std::max(size.width, columnTrack.minSize), columnTrack.maxSize);
    size.height = std::min(std::max(size.height, rowTrack.minSize), rowTrack.maxSize);
    // The limits apply to the cell without its paddings: a desired width of 50 with minimum 60 and
    // maximum 40 becomes 40, and paddings of 5 and 5 then make it 50.
    out = Size {SaturatingAdd(size.width, horizontalPadding), SaturatingAdd(size.height, verticalPadding)};
}

void GridPanelBase::GetCellSize(
    int32_t row, int32_t column, const Track& rowTrack, const Track& columnTrack, Size& out) const
{
    MeasureCell(row, column, rowTrack, columnTrack, nullptr, out);
}

// Goes column by column, because the width offered to a cell is what the columns before it have
// left over. The height offered likewise depends on the row starts known so far, which cells in
// later columns can still push down.
void GridPanelBase::Measure(Size available)
{
    if (MeasureIfCollapsed())
        return;
    const Size work = SubtractInnerPadding(AvailableToContentSize(available));
    // Stays 0 by 0 if there are no tracks or the table cannot be created; the desired size is
    // still set below, from the paddings alone.
    Size result {0, 0};
    const int32_t columns = GetColumnCount();
    const int32_t rows = GetRowCount();
    if (columns > 0 && rows > 0) {
        // This table lives for this pass only. The one kept in layout_ is left alone, so painting
        // is not affected by measuring.
        if (std::unique_ptr<GridLayoutTable> table =
                GridLayoutTable::Create(rows, columns, rowSettings_, columnSettings_)) {
            for (int32_t c = 0; c < columns; ++c) {
                const Track columnTrack = ResolveColumn(table->ColumnSettings(c));
                const int32_t columnStart = table->ColumnStart(c);
                for (int32_t r = 0; r < rows; ++r) {
                    const int32_t rowStart = table->RowStart(r);
                    Size cellSize {0, 0};
                    // A place without a child adds nothing, not even the track's minimum or
                    // paddings, so a row or column with no child at all has no size of its own.
                    if (GetCell(r, c)) {
                        const Size cellAvailable {SaturatingSubtract(work.width, columnStart),
                            std::max(SaturatingSubtract(work.height, rowStart), 0)};
                        MeasureCell(r, c, ResolveRow(table->RowSettings(r)), columnTrack, &cellAvailable, cellSize);
                    }
                    table->ColumnEnd(c) = std::max(table->ColumnEnd(c), SaturatingAdd(columnStart, cellSize.width));
                    // Growth is how far the cell reaches past its row's present end. With row ends
                    // at 20 and 40, a cell 25 high in row 0 gives 5, and the ends become 25 and
                    // 45: the later rows move down and keep their height.
                    const int32_t growth =
                        SaturatingSubtract(SaturatingAdd(cellSize.height, rowStart), table->RowEnd(r));
                    if (growth > 0) {
                        for (int32_t k = r; k < rows; ++k)
                            table->RowEnd(k) = SaturatingAdd(table->RowEnd(k), growth);
                    }
                }
            }
            result = Size {table->GetWidth(), table->GetHeight()};
        }
    }
    // Undoes the two steps that produced work in reverse order: first the inner padding, then the
    // step from content to the whole element.
    const Size desired = ContentToDesiredSize(AddInnerPadding(result));
    SetDesiredSize(desired.width, desired.height);
}

// Finds the track ends again from the desired sizes, then spends the spare room on filling tracks
// or on alignment, stores the result and finally places the cells. The ends must be final before
// the first cell is placed.
void GridPanelBase::Arrange(const Rect& rect)
{
    Element::Arrange(rect);
    const int32_t columns = GetColumnCount();
    const int32_t rows = GetRowCount();
    // The old layout is dropped before the early returns, so a grid without tracks or memory keeps
    // no stale rows and columns: the edge getters then give 0 and Paint draws no lines.
    originX_ = 0;
    originY_ = 0;
    layout_.reset();
    if (columns <= 0 || rows <= 0)
        return;
    std::unique_ptr<GridLayoutTable> table = GridLayoutTable::Create(rows, columns, rowSettings_, columnSettings_);
    if (!table)
        return;

    const PanelArea area = GetInnerArea();
    for (int32_t c = 0; c < columns; ++c) {
        const Track columnTrack = ResolveColumn(table->ColumnSettings(c));
        const int32_t columnStart = table->ColumnStart(c);
        for (int32_t r = 0; r < rows; ++r) {
            const int32_t rowStart = table->RowStart(r);
            Size cellSize {0, 0};
            if (GetCell(r, c))
                GetCellSize(r, c, ResolveRow(table->RowSettings(r)), columnTrack, cellSize);
            // Unlike in Measure, the end is cut at the inner area: a column starting at 80 with a
            // cell 50 wide ends at 100 in an area 100 wide.
            table->ColumnEnd(c) =
                std::min(std::max(table->ColumnEnd(c), SaturatingAdd(columnStart, cellSize.width)), area.width);
            const int32_t growth = SaturatingSubtract(SaturatingAdd(cellSize.height, rowStart), table->RowEnd(r));
            if (growth > 0) {
                // Later rows are pushed down as in Measure, but none of them beyond the height of
                // the area.
                for (int32_t k = r; k < rows; ++k)
                    table->RowEnd(k) = std::min(SaturatingAdd(table->RowEnd(k), growth), area.height);
            }
        }
    }

    // Refers to the table itself and not to the pointer, so it remains usable after ownership
    // moves to layout_ further down.
    GridLayoutTable& layout = *table;
    int32_t fillColumns = 0;
    // Counts with the same test that ShareAmongFillTracks is given. If the two differed, the
    // shares would not add up to the spare width.
    for (int32_t c = 0; c < columns; ++c)
        fillColumns += ResolveColumn(layout.ColumnSettings(c)).fill ? 1 : 0;
    int32_t x = area.left;
    const int32_t extraWidth = std::max(SaturatingSubtract(area.width, layout.GetWidth()), 0);
    // Alignment matters only when no column fills: 40 spare pixels move a centred grid by 20. With
    // a filling column the grid takes the spare width itself and x stays at the left of the area.
    if (fillColumns == 0) {
        x = SaturatingAdd(x, AlignedOffset(GetHorizontalAlignment(), extraWidth));
    } else if (extraWidth > 0) {
        ShareAmongFillTracks(
            columns, extraWidth, fillColumns, [&](int32_t c) -> int32_t& { return layout.ColumnEnd(c); },
            [&](int32_t c) { return ResolveColumn(layout.ColumnSettings(c)).fill; });
    }

    int32_t fillRows = 0;
    for (int32_t r = 0; r < rows; ++r)
        fillRows += ResolveRow(layout.RowSettings(r)).fill ? 1 : 0;
    int32_t y = area.top;
    const int32_t extraHeight = std::max(SaturatingSubtract(area.height, layout.GetHeight()), 0);
    // Same choice for the height, independent of the columns: a grid may fill across and still be
    // aligned vertically.
    if (fillRows == 0) {
        y = SaturatingAdd(y, AlignedOffset(GetVerticalAlignment(), extraHeight));
    } else if (extraHeight > 0) {
        ShareAmongFillTracks(
            rows, extraHeight, fillRows, [&](int32_t r) -> int32_t& { return layout.RowEnd(r); },
            [&](int32_t r) { return ResolveRow(layout.RowSettings(r)).fill; });
    }

    const bool rightToLeft = IsEffectivelyRightToLeft();
    originX_ = x;
    originY_ = y;
    if (rightToLeft) {
        // The stored origin is the left edge of the mirrored grid: with content from 0 to 100, x
        // at 10 and a width of 30 it is 100 - 10 - 30 = 60. The local x is left unmirrored,
        // because each cell is mirrored on its own below.
        originX_ = SaturatingSubtract(
            SaturatingSubtract(SaturatingAdd(area.content.left, area.content.right), x), layout.GetWidth());
    }
    // Must come before ArrangeGroups, as GetRowTop and the other edge getters read layout_ and the
    // origin.
    layout_ = std::move(table);

    ArrangeGroups();

    for (int32_t c = 0; c < columns; ++c) {
        const Track columnTrack = ResolveColumn(layout.ColumnSettings(c));
        for (int32_t r = 0; r < rows; ++r) {
            // Built as if left to right and then mirrored within the content, so the table itself
            // needs no right-to-left form.
            Rect cell(SaturatingAdd(x, layout.ColumnStart(c)), SaturatingAdd(y, layout.RowStart(r)),
                SaturatingAdd(x, layout.ColumnEnd(c)), SaturatingAdd(y, layout.RowEnd(r)));
            MirrorRectForRtl(cell, area.content.left, area.content.right, rightToLeft);
            ArrangeCell(r, c, ResolveRow(layout.RowSettings(r)), columnTrack, cell);
        }
    }
}

void GridPanelBase::ArrangeCell(
    int32_t row, int32_t column, const Track& rowTrack, const Track& columnTrack, const Rect& cellRect)
{
    // The cell rectangle arrives already mirrored, yet the "before" padding is taken from its left
    // here. The mirroring at the end moves padding and alignment to the other side together.
    Rect r(SaturatingAdd(cellRect.left, columnTrack.paddingBefore), SaturatingAdd(cellRect.top, rowTrack.paddingBefore),
        SaturatingSubtract(cellRect.right, columnTrack.paddingAfter),
        SaturatingSubtract(cellRect.bottom, rowTrack.paddingAfter));
    // Paddings wider than the cell make left and right cross, so this runs before any width or
    // height is taken from the rectangle.
    r.Normalize();
    Element* cell = GetCell(row, column);
    if (!cell)
        return;
    const bool collapsed = IsCollapsed(*cell);
    // A collapsed child is still arranged, with an empty size, even if it asks to fill.
    const int32_t desiredWidth = collapsed ? 0 : cell->GetDesiredWidth();
    const int32_t desiredHeight = collapsed ? 0 : cell->GetDesiredHeight();
    if (!(cell->GetFillHorizontal() && !collapsed)) {
        // Saved before left moves, since both edges are computed from it. With a width of 100 and
        // a desired width of 30, centring adds 35 and the child spans 35 to 65; a desired width of
        // 150 is cut to 100.
        const int32_t width = r.Width();
        r.left = SaturatingAdd(r.left, AlignedOffset(columnTrack.alignment, std::max(width - desiredWidth, 0)));
        r.right = SaturatingAdd(r.left, std::min(width, desiredWidth));
    }
    if (!(cell->GetFillVertical() && !collapsed)) {
        // Same steps for the height. A child that fills skips them and keeps the whole height
        // between the paddings.
        const int32_t height = r.Height();
        r.top = SaturatingAdd(r.top, AlignedOffset(rowTrack.alignment, std::max(height - desiredHeight, 0)));
        r.bottom = SaturatingAdd(r.top, std::min(height, desiredHeight));
    }
    // For right to left, a cell from 100 to 200 with 10 pixels of padding before and a child 30
    // wide turns 110 to 140 into 160 to 190, which puts that padding on the right.
    MirrorRectForRtl(r, cellRect.left, cellRect.right, IsEffectivelyRightToLeft());
    cell->Arrange(r);
}

int32_t GridPanelBase::GetRowTop(int32_t row) const
{
    // A row starts where the one before it ends, so passing the row count gives the bottom edge of
    // the last row.
    return row <= 0 ? originY_ : GetRowBottom(row - 1);
}

int32_t GridPanelBase::GetRowBottom(int32_t row) const
{
    // Without a layout, or for a row outside it, the answer is the top of the grid.
    if (!layout_ || row < 0 || row >= layout_->GetRowCount())
        return originY_;
    return SaturatingAdd(originY_, layout_->RowEnd(row));
}

int32_t GridPanelBase::GetColumnLeftX(int32_t column) const
{
    if (!layout_)
        return originX_;
    const int32_t start = column <= 0 ? 0 : layout_->ColumnStart(std::min(column, layout_->GetColumnCount()));
    if (!IsEffectivelyRightToLeft())
        return SaturatingAdd(originX_, start);
    // Mirrored, a column's end becomes its left edge: in a grid 100 wide, a column from 20 to 50
    // has its left at 100 - 50 = 50 from the origin.
    const int32_t end = column >= 0 && column < layout_->GetColumnCount() ? layout_->ColumnEnd(column) : 0;
    return SaturatingSubtract(SaturatingAdd(originX_, layout_->GetWidth()), end);
}

int32_t GridPanelBase::GetColumnRightX(int32_t column) const
{
    if (!layout_)
        return originX_;
    const int32_t end = column >= 0 && column < layout_->GetColumnCount() ? layout_->ColumnEnd(column) : 0;
    if (!IsEffectivelyRightToLeft())
        return SaturatingAdd(originX_, end);
    // Here the column's start becomes its right edge: the same column from 20 to 50 ends at 100 -
    // 20 = 80.
    const int32_t start = column <= 0 ? 0 : layout_->ColumnStart(std::min(column, layout_->GetColumnCount()));
    return SaturatingSubtract(SaturatingAdd(originX_, layout_->GetWidth()), start);
}

void GridPanelBase::Paint(HDC dc, const Rect* clip, bool highlighted)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return;
    // A false result ends painting altogether, so border lines and children are left out too.
    if (!PaintBackground(dc, clip))
        return;
    // Without a layout there are no lines to draw, but the children below are still painted.
    if (const GridLayoutTable* layout = layout_.get()) {
        const int32_t width = layout->GetWidth();
        const int32_t height = layout->GetHeight();
        const int32_t x = originX_;
        const int32_t y = originY_;
        // Both lines of a row or column lie inside it, on its first and last pixel.
        for (int32_t i = 0; i < layout->GetRowCount(); ++i) {
            const Track track = ResolveRow(layout->RowSettings(i));
            DrawHorizontalLine(dc, x, SaturatingAdd(y, layout->RowStart(i)), width, track.borderBefore);
            // RowEnd is the first pixel after the row, so the last pixel inside it is one less.
            DrawHorizontalLine(dc, x, SaturatingAdd(y, layout->RowEnd(i) - 1), width, track.borderAfter);
        }
        const bool rightToLeft = IsEffectivelyRightToLeft();
        for (int32_t i = 0; i < layout->GetColumnCount(); ++i) {
            const Track track = ResolveColumn(layout->ColumnSettings(i));
            const int32_t start = layout->ColumnStart(i);
            const int32_t end = layout->ColumnEnd(i);
            if (rightToLeft) {
                // The "before" border moves to the right side: in a grid 100 wide, a column from
                // 20 to 50 covers pixels 50 to 79, with this line at 100 - 20 - 1 = 79 and the
                // other at 100 - 50 = 50.
                DrawVerticalLine(dc, SaturatingAdd(x, width - start - 1), y, height, track.borderBefore);
                DrawVerticalLine(dc, SaturatingAdd(x, width - end), y, height, track.borderAfter);
            } else {
                DrawVerticalLine(dc, SaturatingAdd(x, start), y, height, track.borderBefore);
                DrawVerticalLine(dc, SaturatingAdd(x, end - 1), y, height, track.borderAfter);
            }
        }
    }
    // Children come after the lines and so cover them where they overlap; among themselves, later
    // children are painted over earlier ones.
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        if (Element* child = GetChild(i))
            child->Paint(dc, clip, highlighted);
    }
}

}  // namespace tesk
