/*
 * Computes the width at which text wraps and clamps a measured height to a range of lines.
 */
#include "tesk/controls/text/TextLineLimits.h"

#include "tesk/core/elements/Element.h"

#include <algorithm>

namespace tesk {

namespace {

// 0 when the product leaves the 32-bit range.
int32_t LinesToHeight(int32_t lines, int32_t lineHeight)
{
    // Multiplied in 64 bits: 0x7FFFFFFF lines of 16 pixels give 34359738352, above INT32_MAX, so
    // the result is 0 and the caller skips that limit.
    const int64_t product = static_cast<int64_t>(lines) * lineHeight;
    return product > 0 && product <= INT32_MAX ? static_cast<int32_t>(product) : 0;
}

}  // namespace

int32_t GetTextWrapWidth(const Element& element, Size available)
{
    int32_t width = SaturatingSubtract(available.width, element.GetHorizontalPaddingPixels());
    width = std::max(width, element.GetMinWidth().ToPixels());
    // Applied after the minimum, so the maximum width wins if the two conflict.
    width = std::min(width, element.GetMaxWidth().ToPixels());
    return std::max(width, 0);
}

int32_t LimitHeightToLines(int32_t height, int32_t lineHeight, int32_t minLines, int32_t maxLines)
{
    if (const int32_t minimum = LinesToHeight(minLines, lineHeight); minimum > 0 && height < minimum)
        height = minimum;
    // The maximum wins here too: with minLines 5, maxLines 2 and 16-pixel lines, a height of 20
    // becomes 80, then 32.
    if (const int32_t maximum = LinesToHeight(maxLines, lineHeight); maximum > 0 && height > maximum)
        height = maximum;
    return height;
}

}  // namespace tesk
