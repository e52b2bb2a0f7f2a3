#include "tesk/core/elements/HorizontalPanel.h"

#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/PanelLayout.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <new>

namespace tesk {

namespace {

const PropertyEntry kHorizontalPanelProperties[] = {
    MakeProperty<DimensionAdapter, &HorizontalPanel::SetPaddingBetweenChildren,
        &HorizontalPanel::GetPaddingBetweenChildren>(L"PaddingBetweenChildren"),
};
constexpr PropertyTable kHorizontalPanelPropertyTable = MakePropertyTable(kHorizontalPanelProperties);

}  // namespace

int32_t HorizontalPanel::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* HorizontalPanel::Create()
{
    return new (std::nothrow) HorizontalPanel;
}

void HorizontalPanel::Register()
{
    RegisterElementType(L"HorizontalPanel", GetClassTypeId(), &HorizontalPanel::Create, false);
}

const wchar_t* HorizontalPanel::GetTypeName() const
{
    return L"HorizontalPanel";
}

int32_t HorizontalPanel::GetTypeId() const
{
    return GetClassTypeId();
}

Element* HorizontalPanel::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : MultiChildPanel::QueryType(typeId);
}

void HorizontalPanel::Measure(Size available)
{
    MeasureStack(*this, available, paddingBetweenChildren_.ToPixels(), StackAxis::Horizontal);
}

void HorizontalPanel::Arrange(const Rect& rect)
{
    ArrangeStack(*this, rect, paddingBetweenChildren_.ToPixels(), StackAxis::Horizontal);
}

int32_t HorizontalPanel::SetProperty(const wchar_t* name, const wchar_t* text)
{
    if (const PropertyEntry* entry = FindPropertyEntry(kHorizontalPanelPropertyTable, name))
        return entry->set(*this, text);
    return MultiChildPanel::SetProperty(name, text);
}

void HorizontalPanel::EnumPropertyNames(PointerArray& names)
{
    AppendPropertyNames(kHorizontalPanelPropertyTable, names);
    MultiChildPanel::EnumPropertyNames(names);
}

bool HorizontalPanel::GetProperty(const wchar_t* name, WideString& out)
{
    if (const PropertyEntry* entry = FindReadablePropertyEntry(kHorizontalPanelPropertyTable, name))
        return entry->get(*this, out);
    return MultiChildPanel::GetProperty(name, out);
}

int32_t HorizontalPanel::SetPaddingBetweenChildren(Dimension value)
{
    if (value != paddingBetweenChildren_) {
        paddingBetweenChildren_ = value;
        InvalidateLayout();
    }
    return kErrorNone;
}

}  // namespace tesk
