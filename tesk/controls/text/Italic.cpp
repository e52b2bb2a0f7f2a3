/*
 * Turns italic on at construction and registers the RichTextRange-based element type.
 */
#include "tesk/controls/text/Italic.h"

namespace tesk {

Italic::Italic()
{
    SetItalic(true);
}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(Italic, RichTextRange);

}  // namespace tesk
