/*
 * Gives the run its initial weight and registers it as a RichTextRange-based element type.
 */
#include "tesk/controls/text/Bold.h"

namespace tesk {

namespace {

constexpr int32_t kBoldWeight = 700;  // FW_BOLD

}  // namespace

Bold::Bold()
{
    SetFontWeight(kBoldWeight);
}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(Bold, RichTextRange);

}  // namespace tesk
