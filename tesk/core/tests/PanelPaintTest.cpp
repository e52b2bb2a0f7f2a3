/*
 * Checks panel painting pixel by pixel on small bitmaps. One test calls DrawPanelBackground
 * directly with different border, fill and gradient arguments. The fixture tests lay out an
 * OverlapPanel with one child and then call Paint on the root. Row turns a line of pixels into a
 * string of letters, so an expected string reads as a picture of that line. Layout runs once in
 * SetUp, before any painting.
 */
#include "tesk/core/elements/OverlapPanel.h"
#include "tesk/core/elements/PanelBackground.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/tests/DibCanvas.h"

#include <gtest/gtest.h>

#include <string>

namespace tesk {
namespace {

using tesk_test::DibCanvas;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

TEST(PanelBackground, BorderFillAndGradient)
{
    DibCanvas canvas(6, 4, 32);
    DrawPanelBackground(
        canvas.Dc(), RECT {0, 0, 6, 4}, ColorValue(kBlue), ColorValue(kRed), false, 0, ColorValue::Transparent());
    EXPECT_EQ("bbbbbb", canvas.Row(0, kBlue, 'b', kRed, 'r'));
    EXPECT_EQ("brrrrb", canvas.Row(1, kBlue, 'b', kRed, 'r'));
    EXPECT_EQ("bbbbbb", canvas.Row(3, kBlue, 'b', kRed, 'r'));

    canvas.Clear(kWhite);
    // The sixth argument is 0 here, so the blue passed as the gradient colour must not show.
    DrawPanelBackground(
        canvas.Dc(), RECT {0, 0, 6, 4}, ColorValue::Transparent(), ColorValue(kRed), false, 0, ColorValue(kBlue));
    EXPECT_EQ("rrrrrr", canvas.Row(0, kRed, 'r', kWhite, '.')) << "no border: the fill takes the whole rectangle";

    canvas.Clear(kWhite);
    DrawPanelBackground(canvas.Dc(), RECT {0, 0, 6, 4}, ColorValue::Transparent(), ColorValue(kRed), false, 1,
        ColorValue::Transparent());
    EXPECT_EQ("rrrrrr", canvas.Row(2, kRed, 'r', kWhite, '.')) << "a transparent gradient colour: solid fill";

    canvas.Clear(kWhite);
    DrawPanelBackground(canvas.Dc(), RECT {0, 0, 6, 4}, ColorValue::Transparent(), ColorValue(RGB(0, 0, 0)), false, 1,
        ColorValue(kWhite));
    // The fill colour starts the gradient, so the left edge must be exactly black. Further right
    // only growing brightness is checked, not exact shades.
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(0, 1));
    EXPECT_GT(GetRValue(canvas.Pixel(5, 1)), GetRValue(canvas.Pixel(1, 1))) << "a horizontal gradient";

    // Rounded: the rounded rectangle only, no gradient.
    DibCanvas rounded(20, 20, 24);
    DrawPanelBackground(
        rounded.Dc(), RECT {0, 0, 20, 20}, ColorValue(kBlue), ColorValue(kRed), true, 2, ColorValue(kGreen));
    // Both points lie just inside the one-pixel border, at the top and at the bottom. Pure red at
    // both rules out any blend towards green. The corner pixel lies outside the curve and keeps
    // the canvas white.
    EXPECT_EQ(kRed, rounded.Pixel(10, 1));
    EXPECT_EQ(kRed, rounded.Pixel(10, 18));
    EXPECT_EQ(kBlue, rounded.Pixel(0, 10));
    EXPECT_EQ(kWhite, rounded.Pixel(0, 0));
}

class PanelPaintTest : public ::testing::Test {
protected:
    // The padding moves the content to x 1..7. The child's minimum size puts it at x 1..3, y 0..1,
    // with the root's red to its right and below. A failed ASSERT here makes gtest skip the test
    // body.
    void SetUp() override
    {
        ASSERT_EQ(0, root_.SetProperty(L"BackgroundColor", L"#FF0000"));
        ASSERT_EQ(0, root_.SetProperty(L"PaddingLeft", L"1"));
        child_ = new VerticalPanel;
        ASSERT_EQ(0, child_->SetProperty(L"BackgroundColor", L"#0000FF"));
        ASSERT_EQ(0, child_->SetProperty(L"MinWidth", L"3"));
        ASSERT_EQ(0, child_->SetProperty(L"MinHeight", L"2"));
        ASSERT_EQ(0, root_.AddChild(child_));
        root_.Measure(Size {8, 4});
        root_.Arrange(Rect(0, 0, 8, 4));
    }

    OverlapPanel root_;
    VerticalPanel* child_ = nullptr;
};

TEST_F(PanelPaintTest, BackgroundInTheContentRectangleThenTheChildren)
{
    DibCanvas canvas(8, 4, 32);
    root_.Paint(canvas.Dc(), nullptr, false);
    EXPECT_EQ(".bbbrrrr", canvas.Row(0, kBlue, 'b', kRed, 'r'));
    EXPECT_EQ(kWhite, canvas.Pixel(0, 0)) << "the padding is not painted";
    EXPECT_EQ(".bbbrrrr", canvas.Row(1, kBlue, 'b', kRed, 'r'));
    EXPECT_EQ(".rrrrrrr", canvas.Row(2, kBlue, 'b', kRed, 'r'));
}

TEST_F(PanelPaintTest, NothingOutsideTheClipOrWhenHiddenOrCollapsed)
{
    DibCanvas canvas(8, 4, 32);
    const Rect outside(20, 20, 30, 30);
    root_.Paint(canvas.Dc(), &outside, false);
    const Rect empty(2, 2, 2, 2);
    root_.Paint(canvas.Dc(), &empty, false);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ("........", canvas.Row(y, kWhite, '.', kRed, 'r')) << "an empty clip draws nothing";

    // No Measure or Arrange follows, so Paint itself must honour the changed property.
    ASSERT_EQ(0, child_->SetProperty(L"Visible", L"false"));
    root_.Paint(canvas.Dc(), nullptr, false);
    EXPECT_EQ(".rrrrrrr", canvas.Row(0, kWhite, '.', kRed, 'r')) << "the hidden child is not painted";

    // The previous paint left red pixels that would hide the effect of collapsing.
    canvas.Clear(kWhite);
    ASSERT_EQ(0, root_.SetProperty(L"Collapsed", L"true"));
    root_.Paint(canvas.Dc(), nullptr, false);
    EXPECT_EQ("........", canvas.Row(0, kWhite, '.', kRed, 'r'));
}

}  // namespace
}  // namespace tesk
