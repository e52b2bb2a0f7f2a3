#pragma once

// The soft drop shadow of a tooltip: two layered strips, one to the right of
// the tooltip and one below it, 5 pixels thick. The pixels are black with an
// alpha that falls off away from the tooltip and rounds off at the corners.

#include <windows.h>

#include <cstdint>

namespace tesk {

constexpr int32_t kToolTipShadowThickness = 5;

enum class ToolTipShadowSide { Right, Bottom };

// Fills width x height premultiplied 32-bit pixels (rows top to bottom) of a
// shadow strip; the first column (right strip) or first row (bottom strip)
// touches the tooltip. Nothing is written beyond width x height: where a strip
// is too short for both corners, the later corner wins.
void FillToolTipShadow(ToolTipShadowSide side, int32_t width, int32_t height, uint32_t* pixels);

// The strip's rectangle next to the tooltip's screen rectangle.
RECT ToolTipShadowRect(ToolTipShadowSide side, const RECT& toolTip);

}  // namespace tesk
