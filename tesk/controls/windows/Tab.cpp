/*
 * Keeps a page's caption and collapsed state in step with its button in the container. The button
 * is looked up on each use and not stored, so a page without one just keeps its own text, and
 * TabContainer::AddTab copies the caption and state when it makes the button.
 */
#include "tesk/controls/windows/Tab.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/controls/buttons/RadioButton.h"
#include "tesk/controls/windows/TabContainer.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

namespace tesk {

namespace {

const PropertyEntry kTabProperties[] = {
    MakeProperty<TextAdapter, &Tab::SetText, &Tab::GetText>(L"Text"),
};
constexpr PropertyTable kTabPropertyTable = MakePropertyTable(kTabProperties);

}  // namespace

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(Tab, VerticalPanel);
TESK_DEFINE_ELEMENT_PROPERTIES(Tab, VerticalPanel, kTabPropertyTable);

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
    // Pages sit in a part of the container's template, so the container is usually further up than
    // the parent; the nearest one wins.
    for (Element* ancestor = GetParent(); ancestor && !container; ancestor = ancestor->GetParent())
        container = ancestor->AsTabContainer();
    return container ? container->GetTabButtonOf(this) : nullptr;
}

}  // namespace tesk
