#pragma once

// A rich text run that starts underlined; its own text style can change that like
// any other member.

#include "tesk/controls/text/RichTextRange.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <cstdint>

namespace tesk {

class Underline : public RichTextRange {
public:
    Underline();

    // The element type "Underline" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(Underline);
};

}  // namespace tesk
