/*
 * Tries each position in turn and then clamps the result to the work area.
 */
#include "tesk/core/windows/ToolTipPlacement.h"

namespace tesk {

POINT PlaceToolTip(SIZE toolTip, const RECT& cursorImage, const RECT& workArea)
{
    POINT place {cursorImage.left, cursorImage.bottom};
    if (place.y + toolTip.cy > workArea.bottom) {
        // With a work area ending at 1080, an image from 1040 to 1072 and a tooltip 30 high, 1072
        // + 30 = 1102 does not fit, so y becomes 1040 - 30 = 1010.
        place.y = cursorImage.top - toolTip.cy;
        if (place.y < workArea.top) {
            // Neither below nor above: beside the image, level with its top.
            place.y = cursorImage.top;
            place.x = cursorImage.right;
            if (place.x + toolTip.cx > workArea.right) {
                place.x = cursorImage.left - toolTip.cx;
                if (place.x + toolTip.cx > workArea.right)
                    place.x = workArea.right - toolTip.cx;
            }
        } else if (place.x + toolTip.cx > workArea.right) {
            place.x = workArea.right - toolTip.cx;
        }
    } else if (place.x + toolTip.cx > workArea.right) {
        place.x = workArea.right - toolTip.cx;
    }
    // The left and top limits are applied last on their axes, so an oversized tooltip keeps its
    // top-left corner visible.
    if (place.x < workArea.left)
        place.x = workArea.left;
    if (place.y + toolTip.cy > workArea.bottom)
        place.y = workArea.bottom - toolTip.cy;
    if (place.y < workArea.top)
        place.y = workArea.top;
    return place;
}

}  // namespace tesk
