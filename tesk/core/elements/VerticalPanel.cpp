#include "tesk/core/elements/VerticalPanel.h"

#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/PanelLayout.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <new>

namespace tesk {

namespace {

const PropertyEntry kVerticalPanelProperties[] = {
    MakeProperty<DimensionAdapter, &VerticalPanel::SetPaddingBetweenChildren,
        &VerticalPanel::GetPaddingBetweenChildren>(L"PaddingBetweenChildren"),
};
constexpr PropertyTable kVerticalPanelPropertyTable = MakePropertyTable(kVerticalPanelProperties);

}  // namespace

int32_t VerticalPanel::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* VerticalPanel::Create()
{
    return new (std::nothrow) VerticalPanel;
}

void VerticalPanel::Register()
{
    RegisterElementType(L"VerticalPanel", GetClassTypeId(), &VerticalPanel::Create, false);
}

const wchar_t* VerticalPanel::GetTypeName() const
{
    return L"VerticalPanel";
}

int32_t VerticalPanel::GetTypeId() const
{
    return GetClassTypeId();
}

Element* VerticalPanel::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : MultiChildPanel::QueryType(typeId);
}

void VerticalPanel::Measure(Size available)
{
    MeasureStack(*this, available, paddingBetweenChildren_.ToPixels(), StackAxis::Vertical);
}

void VerticalPanel::Arrange(const Rect& rect)
{
    ArrangeStack(*this, rect, paddingBetweenChildren_.ToPixels(), StackAxis::Vertical);
}

int32_t VerticalPanel::SetProperty(const wchar_t* name, const wchar_t* text)
{
    if (const PropertyEntry* entry = FindPropertyEntry(kVerticalPanelPropertyTable, name))
        return entry->set(*this, text);
    return MultiChildPanel::SetProperty(name, text);
}

void VerticalPanel::EnumPropertyNames(PointerArray& names)
{
    AppendPropertyNames(kVerticalPanelPropertyTable, names);
    MultiChildPanel::EnumPropertyNames(names);
}

bool VerticalPanel::GetProperty(const wchar_t* name, WideString& out)
{
    if (const PropertyEntry* entry = FindReadablePropertyEntry(kVerticalPanelPropertyTable, name))
        return entry->get(*this, out);
    return MultiChildPanel::GetProperty(name, out);
}

int32_t VerticalPanel::SetPaddingBetweenChildren(Dimension value)
{
    if (value != paddingBetweenChildren_) {
        paddingBetweenChildren_ = value;
        InvalidateLayout();
    }
    return kErrorNone;
}

}  // namespace tesk
