#include "tesk/controls/windows/Tab.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/controls/buttons/RadioButton.h"
#include "tesk/controls/windows/TabContainer.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <new>

namespace tesk {

namespace {

const PropertyEntry kTabProperties[] = {
    MakeProperty<TextAdapter, &Tab::SetText, &Tab::GetText>(L"Text"),
};
constexpr PropertyTable kTabPropertyTable = MakePropertyTable(kTabProperties);

}  // namespace

int32_t Tab::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* Tab::Create()
{
    return new (std::nothrow) Tab;
}

void Tab::Register()
{
    RegisterElementType(L"Tab", GetClassTypeId(), &Tab::Create, false);
}

const wchar_t* Tab::GetTypeName() const
{
    return L"Tab";
}

int32_t Tab::GetTypeId() const
{
    return GetClassTypeId();
}

Element* Tab::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : VerticalPanel::QueryType(typeId);
}

int32_t Tab::SetProperty(const wchar_t* name, const wchar_t* text)
{
    if (const PropertyEntry* entry = FindPropertyEntry(kTabPropertyTable, name))
        return entry->set(*this, text);
    return VerticalPanel::SetProperty(name, text);
}

void Tab::EnumPropertyNames(PointerArray& names)
{
    AppendPropertyNames(kTabPropertyTable, names);
    VerticalPanel::EnumPropertyNames(names);
}

bool Tab::GetProperty(const wchar_t* name, WideString& out)
{
    if (const PropertyEntry* entry = FindReadablePropertyEntry(kTabPropertyTable, name))
        return entry->get(*this, out);
    return VerticalPanel::GetProperty(name, out);
}

int32_t Tab::AddText(const wchar_t* text)
{
    return SetText(text);
}

bool Tab::OnCollapsedChanging(bool collapsed)
{
    if (TabButton* button = GetTabButton())
        button->SetCollapsed(collapsed);
    return true;
}

int32_t Tab::SetText(const wchar_t* text)
{
    if (StrEquals(text, text_.CStr()))
        return kErrorNone;
    if (!text_.Assign(text))
        return kErrorOutOfMemory;
    if (TabButton* button = GetTabButton())
        return button->SetText(text_.CStr());
    return kErrorNone;
}

TabButton* Tab::GetTabButton()
{
    TabContainer* container = nullptr;
    for (Element* ancestor = GetParent(); ancestor && !container; ancestor = ancestor->GetParent())
        container = ancestor->AsTabContainer();
    return container ? container->GetTabButtonOf(this) : nullptr;
}

}  // namespace tesk
