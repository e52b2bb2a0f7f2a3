#include "tesk/controls/panels/GridPanel.h"

#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <new>

namespace tesk {

namespace {

const PropertyEntry kGridPanelProperties[] = {
    MakeProperty<PositiveIntAdapter, &GridPanel::SetColumns, &GridPanel::GetColumnCount>(L"Columns"),
    MakeProperty<PositiveIntAdapter, &GridPanel::SetRows, &GridPanel::GetRowCount>(L"Rows"),
};
constexpr PropertyTable kGridPanelPropertyTable = MakePropertyTable(kGridPanelProperties);

}  // namespace

int32_t GridPanel::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* GridPanel::Create()
{
    return new (std::nothrow) GridPanel;
}

void GridPanel::Register()
{
    RegisterElementType(L"GridPanel", GetClassTypeId(), &GridPanel::Create, false);
}

const wchar_t* GridPanel::GetTypeName() const
{
    return L"GridPanel";
}

int32_t GridPanel::GetTypeId() const
{
    return GetClassTypeId();
}

Element* GridPanel::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : GridPanelBase::QueryType(typeId);
}

int32_t GridPanel::SetProperty(const wchar_t* name, const wchar_t* text)
{
    if (const PropertyEntry* entry = FindPropertyEntry(kGridPanelPropertyTable, name))
        return entry->set(*this, text);
    return GridPanelBase::SetProperty(name, text);
}

void GridPanel::EnumPropertyNames(PointerArray& names)
{
    AppendPropertyNames(kGridPanelPropertyTable, names);
    GridPanelBase::EnumPropertyNames(names);
}

bool GridPanel::GetProperty(const wchar_t* name, WideString& out)
{
    if (const PropertyEntry* entry = FindReadablePropertyEntry(kGridPanelPropertyTable, name))
        return entry->get(*this, out);
    return GridPanelBase::GetProperty(name, out);
}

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
    const int64_t number = columnsMode_ ? column + static_cast<int64_t>(row) * GetColumnCount()
                                        : row + static_cast<int64_t>(column) * GetRowCount();
    if (number >= GetChildCount())
        return nullptr;
    return GetChild(static_cast<int32_t>(number));
}

}  // namespace tesk
