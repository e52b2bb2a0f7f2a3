/*
 * Stacks children along the horizontal axis by handing both layout passes to shared stack
 * functions, while its one own property is served from a table before MultiChildPanel is asked.
 */
#include "tesk/core/elements/HorizontalPanel.h"

#include "tesk/core/elements/PanelLayout.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"

namespace tesk {

namespace {

const PropertyEntry kHorizontalPanelProperties[] = {
    MakeProperty<DimensionAdapter, &HorizontalPanel::SetPaddingBetweenChildren,
        &HorizontalPanel::GetPaddingBetweenChildren>(L"PaddingBetweenChildren"),
};
constexpr PropertyTable kHorizontalPanelPropertyTable = MakePropertyTable(kHorizontalPanelProperties);

}  // namespace

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(HorizontalPanel, MultiChildPanel);
TESK_DEFINE_ELEMENT_PROPERTIES(HorizontalPanel, MultiChildPanel, kHorizontalPanelPropertyTable);

void HorizontalPanel::Measure(Size available)
{
    // Arrange must pass the same gap and axis as this call, or the children would be placed by
    // other spacing than they were measured with.
    MeasureStack(*this, available, paddingBetweenChildren_.ToPixels(), StackAxis::Horizontal);
}

void HorizontalPanel::Arrange(const Rect& rect)
{
    ArrangeStack(*this, rect, paddingBetweenChildren_.ToPixels(), StackAxis::Horizontal);
}

int32_t HorizontalPanel::SetPaddingBetweenChildren(Dimension value)
{
    return SetLayoutField(paddingBetweenChildren_, value);
}

}  // namespace tesk
