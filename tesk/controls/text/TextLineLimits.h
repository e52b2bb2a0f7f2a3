#pragma once

// What the text elements share when they measure: the width their text wraps
// at, and their MinLines and MaxLines limits on the measured height.

#include "tesk/core/runtime/Geometry.h"

#include <cstdint>

namespace tesk {

class Element;

// What is available less the element's padding, within its minimum and
// maximum width; never negative.
int32_t GetTextWrapWidth(const Element& element, Size available);
// The height held between minLines and maxLines lines of lineHeight; a limit
// whose height leaves the 32-bit range does not limit, so the default
// maximum of lines never does.
int32_t LimitHeightToLines(int32_t height, int32_t lineHeight, int32_t minLines, int32_t maxLines);

}  // namespace tesk
