#include "tesk/core/windows/ToolTipShadow.h"

namespace tesk {

namespace {

constexpr int32_t kT = kToolTipShadowThickness;

// Alpha values, the first column next to the tooltip.
constexpr uint8_t kEdge[kT] = {113, 84, 43, 14, 3};
constexpr uint8_t kTopCorner[kT][kT] = {
    {13, 9, 5, 2, 1},
    {38, 28, 14, 5, 1},
    {75, 56, 28, 9, 2},
    {100, 75, 38, 13, 2},
    {113, 84, 43, 14, 3},
};

uint32_t Pixel(uint8_t alpha)
{
    // Black: premultiplied colour channels stay 0.
    return static_cast<uint32_t>(alpha) << 24;
}

}  // namespace

void FillToolTipShadow(ToolTipShadowSide side, int32_t width, int32_t height, uint32_t* pixels)
{
    if (!pixels || width <= 0 || height <= 0)
        return;
    if (side == ToolTipShadowSide::Right) {
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* row = kEdge;
            if (y < kT)
                row = kTopCorner[y];
            // The bottom corner is the top corner upside down.
            if (height - 1 - y < kT)
                row = kTopCorner[height - 1 - y];
            for (int32_t x = 0; x < width; ++x)
                pixels[y * width + x] = Pixel(x < kT ? row[x] : 0);
        }
        return;
    }
    // Bottom strip: row r starts with the bottom corner's row r mirrored
    // (the column next to the strip's left end is the faintest) and goes on
    // with that row's edge value.
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* corner = kTopCorner[y < kT ? kT - 1 - y : 0];
        const uint8_t edge = y < kT ? corner[0] : 0;
        for (int32_t x = 0; x < width; ++x) {
            uint8_t alpha = 0;
            if (y < kT)
                alpha = x < kT ? corner[kT - 1 - x] : edge;
            pixels[y * width + x] = Pixel(alpha);
        }
    }
}

RECT ToolTipShadowRect(ToolTipShadowSide side, const RECT& toolTip)
{
    if (side == ToolTipShadowSide::Right)
        return RECT {toolTip.right, toolTip.top + kT, toolTip.right + kT, toolTip.bottom + kT};
    return RECT {toolTip.left + kT, toolTip.bottom, toolTip.right, toolTip.bottom + kT};
}

}  // namespace tesk
