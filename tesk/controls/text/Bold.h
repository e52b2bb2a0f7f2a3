#pragma once

// A rich text run that starts bold (weight 700); its own text style can change that like
// any other member.

#include "tesk/controls/text/RichTextRange.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <cstdint>

namespace tesk {

class Bold : public RichTextRange {
public:
    Bold();

    // The element type "Bold" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(Bold);
};

}  // namespace tesk
