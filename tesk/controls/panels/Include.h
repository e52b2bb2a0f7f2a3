#pragma once

// An element whose one child is the root of another markup document, loaded
// when its ResourceId is set.

#include "tesk/core/elements/Container.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

namespace tesk {

class Include : public Container {
public:
    Include() = default;

    // The element type "Include" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(Include);
    TESK_DECLARE_ELEMENT_PROPERTIES(Include);

    // The ResourceId setter: once only (10 when a child is already there);
    // the code of "The included file failed to parse." when the document
    // cannot be loaded or parsed.
    int32_t LoadSource(const wchar_t* resourceId);
};

}  // namespace tesk
