#pragma once

// The panel background that panels, windows and tooltips draw: a rounded
// rectangle, or a solid or gradient fill inside a one-pixel border.

#include "tesk/core/graphics/ColorValue.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

void DrawPanelBackground(HDC dc, const RECT& rect, ColorValue border, ColorValue background, bool rounded,
    int32_t gradientMode, ColorValue gradientColor);

}  // namespace tesk
