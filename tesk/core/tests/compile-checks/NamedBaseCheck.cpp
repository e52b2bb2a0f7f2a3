// Compiled by CTest with the framework's flags, syntax only, once per case; never
// linked. Each case defines HorizontalPanel's type or properties over a base
// class that skips a nearer one with its own answers, which the element type
// definition must refuse. With no case defined, the nearest bases compile.

#include "tesk/core/elements/HorizontalPanel.h"
#include "tesk/core/elements/PropertyEntry.h"

namespace tesk {

constexpr PropertyTable kNoRows {nullptr, 0};

#if defined(TYPE_BASE_ABOVE_NEAREST)
// Skips MultiChildPanel and Panel, which answer QueryType themselves.
TESK_DEFINE_REGISTERED_ELEMENT_TYPE(HorizontalPanel, Element);
#elif defined(TYPE_BASE_IS_THE_CLASS)
TESK_DEFINE_ELEMENT_TYPE(HorizontalPanel, HorizontalPanel);
#elif defined(PROPERTY_BASE_ABOVE_NEAREST)
// Skips Panel's property table.
TESK_DEFINE_ELEMENT_PROPERTIES(HorizontalPanel, Element, kNoRows);
#else
TESK_DEFINE_REGISTERED_ELEMENT_TYPE(HorizontalPanel, MultiChildPanel);
// MultiChildPanel has no properties of its own: it leads to Panel's.
TESK_DEFINE_ELEMENT_PROPERTIES(HorizontalPanel, MultiChildPanel, kNoRows);
#endif

}  // namespace tesk
