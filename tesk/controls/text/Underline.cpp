/*
 * Builds a rich text range whose underline is on from construction.
 */
#include "tesk/controls/text/Underline.h"

namespace tesk {

Underline::Underline()
{
    SetUnderline(true);
}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(Underline, RichTextRange);

}  // namespace tesk
