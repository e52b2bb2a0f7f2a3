/*
 * Checks where a tooltip is placed around the cursor image, using a table of rectangles and
 * expected top left corners. Below the image is tried first, then above, then beside it, and the
 * result is kept inside the work area.
 */
#include "tesk/core/windows/ToolTipPlacement.h"

#include <gtest/gtest.h>

namespace tesk {
namespace {

TEST(ToolTipPlacementTest, BelowAboveBesideAndClampedToTheWorkArea)
{
    // Work area (0, 0)-(800, 600); a 32 x 32 cursor image; a 100 x 40 tooltip.
    const RECT work {0, 0, 800, 600};
    const SIZE size {100, 40};
    struct Case {
        const char* what;
        RECT cursor;
        RECT workArea;
        SIZE toolTip;
        POINT expected;
    };
    // Traced for "bottom edge": below would end at 602 + 40 = 642, past 600, so the top becomes
    // 570 - 40 = 530. For "right edge", 750 + 100 = 850 passes 800, so the left becomes 800 - 100
    // = 700.
    const Case cases[] = {
        {"below the image", {300, 300, 332, 332}, work, size, {300, 332}},
        {"bottom edge: above", {300, 570, 332, 602}, work, size, {300, 530}},
        {"right edge: shifted left", {750, 300, 782, 332}, work, size, {700, 332}},
        {"bottom right corner: above, shifted left", {760, 570, 792, 602}, work, size, {700, 530}},
        {"left edge: clamped right", {-20, 300, 12, 332}, work, size, {0, 332}},
        {"too tall for above or below: beside, right", {300, 20, 332, 52}, work, {100, 560}, {332, 20}},
        {"beside, not fitting right: left of the image", {750, 20, 782, 52}, work, {100, 560}, {650, 20}},
        {"beside, near the bottom: clamped up", {300, 50, 332, 82}, work, {100, 570}, {332, 30}},
        {"taller than the work area: top wins", {300, 50, 332, 82}, work, {100, 700}, {332, 0}},
        {"work area off the origin", {1000, 10, 1032, 42}, {900, 20, 1400, 400}, size, {1000, 42}},
        {"above the work area top: clamped down", {1000, 0, 1032, 10}, {900, 20, 1400, 400}, size, {1000, 20}},
        {"wider than the work area: left wins", {300, 300, 332, 332}, work, {900, 40}, {0, 332}},
    };
    for (const Case& c : cases) {
        // Names the table row in a failure message.
        SCOPED_TRACE(c.what);
        const POINT place = PlaceToolTip(c.toolTip, c.cursor, c.workArea);
        EXPECT_EQ(c.expected.x, place.x);
        EXPECT_EQ(c.expected.y, place.y);
    }
}

}  // namespace
}  // namespace tesk
