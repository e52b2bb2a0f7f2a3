/*
 * Checks the pixels and the position of the two shadow strips drawn along a tooltip's right and
 * bottom edges. A helper fills a strip in a guarded buffer and returns its alpha values, which the
 * tests compare with whole tables.
 */
#include "tesk/core/windows/ToolTipShadow.h"

#include <gtest/gtest.h>

#include <vector>

namespace tesk {
namespace {

// Returns the strip's alphas row by row, from the top, having checked that the colour bits of each
// pixel are zero.
std::vector<int> Alphas(ToolTipShadowSide side, int width, int height)
{
    // One guard pixel on each side catches writes beyond the strip.
    std::vector<uint32_t> pixels(width * height + 2, 0xDEADBEEF);
    // The strip starts one element in, leaving the first and last elements as guards; hence the
    // loop below runs from 1 to width * height.
    FillToolTipShadow(side, width, height, pixels.data() + 1);
    EXPECT_EQ(0xDEADBEEFu, pixels.front());
    EXPECT_EQ(0xDEADBEEFu, pixels.back());
    std::vector<int> alphas;
    for (int i = 1; i <= width * height; ++i) {
        EXPECT_EQ(0u, pixels[i] & 0x00FFFFFFu) << "black, premultiplied";
        alphas.push_back(static_cast<int>(pixels[i] >> 24));
    }
    return alphas;
}

TEST(ToolTipShadowTest, RightStripHasCornersAtBothEndsAndTheEdgeBetween)
{
    // Eleven rows are five for each corner and one plain edge row between them.
    const std::vector<int> expected = {
        13, 9, 5, 2, 1,      // top corner
        38, 28, 14, 5, 1,    //
        75, 56, 28, 9, 2,    //
        100, 75, 38, 13, 2,  //
        113, 84, 43, 14, 3,  //
        113, 84, 43, 14, 3,  // edge
        113, 84, 43, 14, 3,  // bottom corner, the top one upside down
        100, 75, 38, 13, 2,  //
        75, 56, 28, 9, 2,    //
        38, 28, 14, 5, 1,    //
        13, 9, 5, 2, 1,      //
    };
    EXPECT_EQ(expected, Alphas(ToolTipShadowSide::Right, 5, 11));
}

TEST(ToolTipShadowTest, BottomStripRowsStartWithTheCornerAndGoOnWithTheEdge)
{
    // The corner takes five columns and the other two repeat the edge value of their row.
    const std::vector<int> expected = {
        3, 14, 43, 84, 113, 113, 113,  //
        2, 13, 38, 75, 100, 100, 100,  //
        2, 9, 28, 56, 75, 75, 75,      //
        1, 5, 14, 28, 38, 38, 38,      //
        1, 2, 5, 9, 13, 13, 13,        //
    };
    EXPECT_EQ(expected, Alphas(ToolTipShadowSide::Bottom, 7, 5));
}

TEST(ToolTipShadowTest, SmallStripsStayInsideTheirPixels)
{
    const struct {
        ToolTipShadowSide side;
        int width;
        int height;
    } cases[] = {
        {ToolTipShadowSide::Right, 5, 1},
        {ToolTipShadowSide::Right, 5, 7},
        {ToolTipShadowSide::Bottom, 3, 5},
        {ToolTipShadowSide::Bottom, 1, 2},
        {ToolTipShadowSide::Right, 2, 3},
    };
    for (const auto& c : cases) {
        // Packs both sizes into one number: a 5 x 7 strip is reported as 507.
        SCOPED_TRACE(c.width * 100 + c.height);
        EXPECT_EQ(static_cast<size_t>(c.width * c.height), Alphas(c.side, c.width, c.height).size());
    }
    // The bottom corner wins where both corners would cover a row.
    EXPECT_EQ((std::vector<int> {13, 9, 5, 2, 1}), Alphas(ToolTipShadowSide::Right, 5, 1));
    // With a width of zero there is nothing to write, so a null buffer is accepted.
    FillToolTipShadow(ToolTipShadowSide::Right, 0, 5, nullptr);
}

TEST(ToolTipShadowTest, StripsLieAlongTheRightAndBottomEdges)
{
    const RECT toolTip {100, 200, 160, 230};
    const RECT right = ToolTipShadowRect(ToolTipShadowSide::Right, toolTip);
    const RECT bottom = ToolTipShadowRect(ToolTipShadowSide::Bottom, toolTip);
    // The right strip starts 5 below the tooltip's top and runs 5 past its bottom, so it also
    // covers the corner square. The bottom strip ends at 160, where the right one begins, and no
    // pixel is shaded twice.
    EXPECT_EQ((std::vector<LONG> {160, 205, 165, 235}),
        (std::vector<LONG> {right.left, right.top, right.right, right.bottom}));
    EXPECT_EQ((std::vector<LONG> {105, 230, 160, 235}),
        (std::vector<LONG> {bottom.left, bottom.top, bottom.right, bottom.bottom}));
}

}  // namespace
}  // namespace tesk
