/*
 * Supplies the spacing and the vertical axis to the shared stack layout functions, and offers the
 * spacing as a property.
 */
#include "tesk/core/elements/VerticalPanel.h"

#include "tesk/core/elements/PanelLayout.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"

namespace tesk {

namespace {

const PropertyEntry kVerticalPanelProperties[] = {
    MakeProperty<DimensionAdapter, &VerticalPanel::SetPaddingBetweenChildren,
        &VerticalPanel::GetPaddingBetweenChildren>(L"PaddingBetweenChildren"),
};
constexpr PropertyTable kVerticalPanelPropertyTable = MakePropertyTable(kVerticalPanelProperties);

}  // namespace

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(VerticalPanel, MultiChildPanel);
TESK_DEFINE_ELEMENT_PROPERTIES(VerticalPanel, MultiChildPanel, kVerticalPanelPropertyTable);

void VerticalPanel::Measure(Size available)
{
    // Arrange has to pass the same spacing and axis, or the children would not fit the size
    // measured here.
    MeasureStack(*this, available, paddingBetweenChildren_.ToPixels(), StackAxis::Vertical);
}

void VerticalPanel::Arrange(const Rect& rect)
{
    ArrangeStack(*this, rect, paddingBetweenChildren_.ToPixels(), StackAxis::Vertical);
}

int32_t VerticalPanel::SetPaddingBetweenChildren(Dimension value)
{
    // The shared setter's code is returned as it is, so it also becomes the result of setting the
    // property by name.
    return SetLayoutField(paddingBetweenChildren_, value);
}

}  // namespace tesk
