#pragma once

// A rich text run that starts italic; its own text style can change that like
// any other member.

#include "tesk/controls/text/RichTextRange.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <cstdint>

namespace tesk {

class Italic : public RichTextRange {
public:
    Italic();

    // The element type "Italic" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(Italic);
};

}  // namespace tesk
