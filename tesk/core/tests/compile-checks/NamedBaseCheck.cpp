// Compiled by CTest with the framework's flags, syntax only, once per case; never
// linked. Each case defines HorizontalPanel's type or properties over a base
// class that skips a nearer one with its own answers, or declares a class below
// HorizontalPanel with HorizontalPanel's name, which the element type
// definition must refuse. With no case defined, the nearest bases and the
// class's own names compile.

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

// Declared with HorizontalPanel's name, its answers would count as
// HorizontalPanel's, and a class below it could name HorizontalPanel as its
// base and skip it.
class PanelBelow : public HorizontalPanel {
public:
#if defined(TYPE_DECLARED_WITH_ANOTHER_NAME)
    TESK_DECLARE_ELEMENT_TYPE(HorizontalPanel);
#else
    TESK_DECLARE_ELEMENT_TYPE(PanelBelow);
#endif
#if defined(PROPERTIES_DECLARED_WITH_ANOTHER_NAME)
    TESK_DECLARE_ELEMENT_PROPERTIES(HorizontalPanel);
#else
    TESK_DECLARE_ELEMENT_PROPERTIES(PanelBelow);
#endif
};

TESK_DEFINE_ELEMENT_TYPE(PanelBelow, HorizontalPanel);
TESK_DEFINE_ELEMENT_PROPERTIES(PanelBelow, HorizontalPanel, kNoRows);

}  // namespace tesk
