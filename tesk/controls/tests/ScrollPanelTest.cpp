/*
 * Checks a scrolling panel from choosing its bars through layout, painting and hit testing to
 * mouse, wheel and keyboard input. The content paints a colour computed from position, so a pixel
 * read back from a canvas tells which content point landed there. Tests that need a window build
 * it with MakeScrolledWindow, send input and then call ExpectContentAt, which compares bar
 * positions, scroll offset and pixels in one go. Bar sizes come from the system metrics, so
 * expectations are written as sums with H() and V(). The wheel and key tables are cumulative: each
 * row starts from the scroll position the row before it left.
 */
#include "tesk/controls/panels/ScrollPanel.h"
#include "tesk/controls/tests/ControlTestSupport.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/DibCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::ControlTest;
using tesk_test::DibCanvas;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The colour the content paints at a point of its own coordinates.
COLORREF ContentColor(int32_t x, int32_t y)
{
    // The remainder keeps each channel within a byte, and the fixed blue of 77 means the result
    // can never equal kWhite. The pattern repeats every 251 pixels, so x 0 and x 251 look alike;
    // ExpectContentAt therefore compares the offset as well as the pixels.
    return RGB(x % 251, y % 251, 77);
}

// Content of a fixed size that paints each pixel in a colour of its position,
// so a picture shows which part of it is where.
class PatternElement : public Element {
public:
    PatternElement(int32_t width, int32_t height) : width_(width), height_(height) {}

    // The offered size is ignored, so content larger than the viewport keeps its size and forces
    // scrolling.
    void Measure(Size) override { SetDesiredSize(width_, height_); }
    void Paint(HDC dc, const Rect* clip, bool) override
    {
        Rect area = GetBounds();
        // Returning before the push_back matters: an empty clips then proves that no part of the
        // content was asked to paint.
        if (clip && !IntersectRect(&area, &area, clip))
            return;
        // Recorded after the intersection and in the content's own coordinates, so a test can read
        // how the panel translated its clip.
        clips.push_back(area);
        for (LONG y = area.top; y < area.bottom; ++y) {
            // The coordinates are logical ones, so an origin or clip region the panel sets on the
            // device context moves or cuts the pattern.
            for (LONG x = area.left; x < area.right; ++x)
                SetPixelV(dc, x, y, ContentColor(x, y));
        }
    }
    // True means not handled here, which lets a key pressed on the focused content go on to the
    // panel.
    bool OnKeyDown(UINT, LPARAM, Element*) override { return true; }

    std::vector<Rect> clips;

private:
    int32_t width_;
    int32_t height_;
};

class ScrollPanelTest : public ControlTest {
protected:
    // Height of a horizontal bar and, below, width of a vertical one, read at run time because
    // they differ with system settings.
    static int32_t H() { return GetSystemMetrics(SM_CYHSCROLL); }
    static int32_t V() { return GetSystemMetrics(SM_CXVSCROLL); }

    // A 200 x 150 panel in a window, showing 400 x 300 of content.
    void MakeScrolledWindow(const wchar_t* layoutDirection = L"LeftToRight")
    {
        panel_ = new ScrollPanel;
        content_ = new PatternElement(400, 300);
        ASSERT_EQ(kErrorNone, panel_->AddChild(content_));
        ASSERT_EQ(kErrorNone, panel_->SetProperty(L"LayoutDirection", layoutDirection));
        // The direction is set before the window exists, so the checks that follow see a layout
        // already made for it. The rectangle is 220 - 20 = 200 wide and 170 - 20 = 150 high.
        MakeWindow(panel_, Rect(20, 20, 220, 170));
        ASSERT_EQ(200, panel_->GetBounds().Width());
        ASSERT_EQ(150, panel_->GetBounds().Height());
    }
    // Paints the panel alone into a canvas larger than the content and checks
    // that the viewport shows the content scrolled by the bars' positions and
    // that nothing of it shows outside the viewport.
    void ExpectContentAt(int32_t horizontal, int32_t vertical)
    {
        SCOPED_TRACE(testing::Message() << "scrolled to " << horizontal << ", " << vertical);
        EXPECT_EQ(horizontal, panel_->GetHorizontalBar().GetPosition());
        EXPECT_EQ(vertical, panel_->GetVerticalBar().GetPosition());
        // At 420 x 320 the canvas has room for all 400 x 300 of content, so anything painted past
        // the panel shows up against the white.
        DibCanvas canvas(420, 320, 24, kWhite);
        panel_->Paint(canvas.Dc(), nullptr, false);
        const Rect viewport = panel_->GetViewportRect();
        const Point offset = panel_->GetScrollOffset();
        const bool rightToLeft = panel_->IsEffectivelyRightToLeft();
        // Left to right, position 15 gives 0 - 15 = -15, so content column 15 sits at the
        // viewport's left edge. Right to left, the position counts from the content's right end:
        // position 0 gives 0 + 200 - 400 = -200, which shows columns 200 to 399.
        const int32_t expectedOffsetX = rightToLeft ? horizontal + viewport.right - 400 : viewport.left - horizontal;
        EXPECT_EQ(expectedOffsetX, offset.x);
        EXPECT_EQ(viewport.top - vertical, offset.y);
        for (const POINT p : {POINT {viewport.left, viewport.top}, POINT {viewport.right - 1, viewport.bottom - 1},
                 POINT {(viewport.left + viewport.right) / 2, 40}, POINT {viewport.left + 7, viewport.bottom - 9}}) {
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
            // Subtracting the offset turns a panel point into a content point: with offset -15,
            // panel x 7 must show content column 22.
            EXPECT_EQ(ContentColor(p.x - offset.x, p.y - offset.y), canvas.Pixel(p.x, p.y));
        }
        // Clipped: neither the bars' area nor anything beyond the panel holds content.
        const int32_t barX = rightToLeft ? viewport.left - V() / 2 : viewport.right + V() / 2;
        EXPECT_NE(ContentColor(barX - offset.x, 30 - offset.y), canvas.Pixel(barX, 30));
        // Unscrolled and left to right, unclipped content would reach this point and the next,
        // since it spans 400 x 300 while the panel ends at 200 x 150.
        EXPECT_EQ(kWhite, canvas.Pixel(300, 30));
        EXPECT_EQ(kWhite, canvas.Pixel(30, 200));
        EXPECT_EQ(kWhite, canvas.Pixel(410, 310));
    }

    // Null until MakeScrolledWindow has run; tests that use a panel of their own leave both
    // pointers unset.
    ScrollPanel* panel_ = nullptr;
    PatternElement* content_ = nullptr;
};

TEST_F(ScrollPanelTest, IsRegisteredAndItsScrollBarsPropertyRoundTrips)
{
    ElementFactory create = GetElementFactory(L"ScrollPanel");
    ASSERT_NE(nullptr, create);
    std::unique_ptr<Element> element(create());
    ASSERT_NE(nullptr, element);
    EXPECT_STREQ(L"ScrollPanel", element->GetTypeName());
    EXPECT_EQ(ScrollPanel::GetClassTypeId(), element->GetTypeId());
    EXPECT_EQ(element.get(), element->QueryType(SingleChildPanel::GetClassTypeId()));

    ScrollPanel panel;
    EXPECT_EQ(15, panel.GetHorizontalBar().GetLineSize());
    EXPECT_EQ(15, panel.GetVerticalBar().GetLineSize());
    EXPECT_TRUE(panel.GetHorizontalBar().GetHideWhenInactive());
    WideString value;
    ASSERT_TRUE(panel.GetProperty(L"ScrollBars", value));
    EXPECT_STREQ(L"Both", value.CStr());
    // Both comes last, so the loop leaves the panel at its default value again.
    for (const wchar_t* text : {L"None", L"Horizontal", L"Vertical", L"Both"}) {
        EXPECT_EQ(kErrorNone, panel.SetProperty(L"ScrollBars", text));
        ASSERT_TRUE(panel.GetProperty(L"ScrollBars", value));
        EXPECT_STREQ(text, value.CStr());
    }
    // Values match by exact case and numbers are refused. A misspelt property name gives a
    // different error from a bad value.
    EXPECT_EQ(kErrorInvalidValue, panel.SetProperty(L"ScrollBars", L"both"));
    EXPECT_EQ(kErrorInvalidValue, panel.SetProperty(L"ScrollBars", L"3"));
    EXPECT_EQ(kErrorNoSuchProperty, panel.SetProperty(L"Scrollbars", L"Both"));
    EXPECT_EQ(kErrorNone, panel.SetProperty(L"BackgroundColor", L"#102030")) << "Panel's properties follow";
    PointerArray names;
    panel.EnumPropertyNames(names);
    ASSERT_GT(names.GetCount(), 1);
    // The panel's own property is listed ahead of the inherited ones.
    EXPECT_STREQ(L"ScrollBars", static_cast<const wchar_t*>(names.At(0)));
}

TEST_F(ScrollPanelTest, NeededBarsFollowTheContentAndWhatIsAllowed)
{
    ScrollPanel panel;
    // The bars value is a bit set: 1 horizontal, 2 vertical, 3 both. The reduced size is what
    // remains of the viewport once those bars are taken off.
    struct Case {
        const wchar_t* allowed;
        Size content;
        Size viewport;
        int32_t bars;
        Size reduced;
    };
    const int32_t h = H();
    const int32_t v = V();
    // Content of exactly the viewport's size needs no bar. The two rows where one bar brings on
    // the other hold only if h is above 10 and v above 5: with 17 pixel bars, 190 no longer fits
    // in 183, nor does 195. A viewport smaller than a bar shrinks to 0, not below.
    const Case cases[] = {
        {L"Both", {300, 100}, {200, 200}, 1, {200, 200 - h}},
        // The horizontal bar makes the content taller than the viewport.
        {L"Both", {300, 190}, {200, 200}, 3, {200 - v, 200 - h}},
        // The vertical bar makes the content wider than the viewport.
        {L"Both", {195, 300}, {200, 200}, 3, {200 - v, 200 - h}},
        {L"Both", {150, 300}, {200, 200}, 2, {200 - v, 200}},
        {L"Both", {200, 200}, {200, 200}, 0, {200, 200}},
        {L"Vertical", {300, 190}, {200, 200}, 0, {200, 200}},
        {L"Horizontal", {195, 300}, {200, 200}, 0, {200, 200}},
        {L"None", {900, 900}, {200, 200}, 0, {200, 200}},
        {L"Both", {900, 900}, {5, 5}, 3, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.content.width << "x" << c.content.height);
        ASSERT_EQ(kErrorNone, panel.SetProperty(L"ScrollBars", c.allowed));
        // GetNeededBars writes the reduced size back into its argument, so it gets a copy of the
        // table's value.
        Size viewport = c.viewport;
        EXPECT_EQ(c.bars, panel.GetNeededBars(c.content, viewport));
        EXPECT_EQ(c.reduced.width, viewport.width);
        EXPECT_EQ(c.reduced.height, viewport.height);
    }
}

TEST_F(ScrollPanelTest, ArrangesTheBarsAndTheViewportAroundTheContent)
{
    MakeScrolledWindow();
    const Rect viewport = panel_->GetViewportRect();
    EXPECT_EQ(0, viewport.left);
    EXPECT_EQ(0, viewport.top);
    EXPECT_EQ(200 - V(), viewport.right);
    EXPECT_EQ(150 - H(), viewport.bottom);
    Rect content;
    panel_->GetContentRect(content);
    EXPECT_TRUE(EqualRect(&content, &viewport));
    const Rect& horizontal = panel_->GetHorizontalBar().GetBounds();
    EXPECT_EQ(Rect(0, 150 - H(), 200 - V(), 150).right, horizontal.right);
    EXPECT_EQ(150 - H(), horizontal.top);
    const Rect& vertical = panel_->GetVerticalBar().GetBounds();
    EXPECT_EQ(200 - V(), vertical.left);
    EXPECT_EQ(150 - H(), vertical.bottom);
    EXPECT_EQ(200 - V(), panel_->GetHorizontalBar().GetPageSize());
    // The maximum is content minus page, so the last position ends exactly at the content's edge:
    // with a 17 pixel bar the page is 183, the maximum 217, and 217 + 183 = 400.
    EXPECT_EQ(400 - (200 - V()), panel_->GetHorizontalBar().GetMaximum());
    EXPECT_EQ(300 - (150 - H()), panel_->GetVerticalBar().GetMaximum());
    EXPECT_EQ(400, content_->GetBounds().Width());
    // Scrolling is kept out of the child's bounds; they start at 0 and GetScrollOffset carries the
    // shift.
    EXPECT_EQ(0, content_->GetBounds().left);
    ExpectContentAt(0, 0);

    // A child smaller than the viewport is stretched to it and nothing scrolls.
    auto* small = new PatternElement(50, 40);
    // RemoveChild hands the child back to the caller, who must delete it; content_ is then cleared
    // so it does not dangle.
    delete panel_->RemoveChild(0);
    content_ = nullptr;
    ASSERT_EQ(kErrorNone, panel_->AddChild(small));
    window_->RequestLayout();
    // The requested layout has to run before the new bounds are read.
    tesk_test::PumpMessages();
    // The full 200, not 200 - V(): with no bars needed the viewport is the whole panel.
    EXPECT_EQ(200, small->GetBounds().Width());
    EXPECT_EQ(150, small->GetBounds().Height());
    EXPECT_FALSE(panel_->GetHorizontalBar().IsShown());
    EXPECT_FALSE(panel_->GetVerticalBar().IsShown());

    // Without a child both bars are empty and hidden.
    delete panel_->RemoveChild(0);
    window_->RequestLayout();
    tesk_test::PumpMessages();
    EXPECT_EQ(0, panel_->GetHorizontalBar().GetMaximum());
    EXPECT_FALSE(panel_->GetVerticalBar().IsShown());
}

TEST_F(ScrollPanelTest, MeasuresTheContentPlusTheBarsItNeeds)
{
    ScrollPanel panel;
    auto* content = new PatternElement(300, 100);
    ASSERT_EQ(kErrorNone, panel.AddChild(content));
    panel.Measure(Size {200, 200});
    // The desired width stays at the content's 300 although only 200 was offered; the shortage
    // shows as the added bar height.
    EXPECT_EQ(300, panel.GetDesiredWidth());
    EXPECT_EQ(100 + H(), panel.GetDesiredHeight());
    panel.Measure(Size {400, 400});
    EXPECT_EQ(300, panel.GetDesiredWidth());
    EXPECT_EQ(100, panel.GetDesiredHeight());
    ASSERT_EQ(kErrorNone, panel.SetProperty(L"MaxWidth", L"150"));
    panel.Measure(Size {400, 400});
    EXPECT_EQ(150, panel.GetDesiredWidth()) << "within its own limits";
    // The limit of 150 is narrower than the content's 300, so the horizontal bar is needed even
    // with 400 on offer.
    EXPECT_EQ(100 + H(), panel.GetDesiredHeight());
}

TEST_F(ScrollPanelTest, TheBarsScrollTheContent)
{
    MakeScrolledWindow();
    // The vertical bar's down arrow: one line.
    const Point down(200 - V() / 2, 150 - H() - 3);
    Mouse(WM_LBUTTONDOWN, down, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, down);
    ExpectContentAt(0, 15);
    // The horizontal bar's track after the thumb: one page.
    const Point pageRight(200 - V() - V() - 3, 150 - H() / 2);
    // The point lies three pixels before the right arrow, taken to be V() long. With 17 pixel bars
    // that is x 163, and one page of 183 stays below the maximum of 217, so the position is not
    // cut short.
    Mouse(WM_LBUTTONDOWN, pageRight, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, pageRight);
    ExpectContentAt(200 - V(), 15);
    // Dragging the vertical thumb to the end.
    ScrollBarLogic& vertical = panel_->GetVerticalBar();
    // Arrow, track before the thumb and half the thumb add up to its centre. The lengths depend on
    // the current position, so this must follow the earlier scrolling.
    const int32_t thumbCentre =
        V() + vertical.GetPartLength(kScrollPartPageBefore) + vertical.GetPartLength(kScrollPartThumb) / 2;
    Mouse(WM_LBUTTONDOWN, Point(200 - V() / 2, thumbCentre), MK_LBUTTON);
    // Without a grip on the thumb, the move below would not be testing a drag.
    ASSERT_EQ(kScrollPartThumb, vertical.GetPressedPart());
    // One pixel short of the down arrow is further than the thumb's centre can go, so the position
    // must stop at the maximum.
    Mouse(WM_MOUSEMOVE, Point(200 - V() / 2, 150 - H() - V() - 1), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, Point(200 - V() / 2, 150 - H() - V() - 1));
    ExpectContentAt(200 - V(), vertical.GetMaximum());
    EXPECT_EQ(300, vertical.GetPosition() + vertical.GetPageSize());

    // A click on the content is not the bars' and passes on.
    Mouse(WM_LBUTTONDOWN, Point(50, 50), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, Point(50, 50));
    EXPECT_EQ(0, vertical.GetPressedPart());
    ExpectContentAt(200 - V(), vertical.GetMaximum());
}

TEST_F(ScrollPanelTest, TheWheelScrollsVerticallyOrWithCtrlHorizontally)
{
    MakeScrolledWindow();
    struct Case {
        int32_t delta;
        bool control;
        int32_t horizontal;
        int32_t vertical;
    };
    const int32_t verticalEnd = 300 - (150 - H());
    // A notch of 120 is one line of 15, so -240 goes from 15 to 45. Part of a notch, 60 or -119,
    // moves nothing, and the next 120 goes back exactly one line to 30. The -12000 would be 1500
    // pixels and stops at the end.
    const Case cases[] = {{-120, false, 0, 15}, {-240, false, 0, 45}, {60, false, 0, 45}, {-119, false, 0, 45},
        {120, false, 0, 30}, {-120, true, 15, 30}, {-360, true, 60, 30}, {480, true, 0, 30},
        {-12000, false, 0, verticalEnd}, {-120, false, 0, verticalEnd}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta << (c.control ? " ctrl" : ""));
        BYTE keys[256] = {};
        // The high bit marks a key as held down in the thread's keyboard state.
        keys[VK_CONTROL] = c.control ? 0x80 : 0;
        SetKeyboardState(keys);
        // RouteMouseWheel is given only a delta, so the pointer must be placed over the content
        // first.
        PointAt(Point(60, 60));
        window_->RouteMouseWheel(c.delta);
        ExpectContentAt(c.horizontal, c.vertical);
    }
    BYTE keys[256] = {};
    // Released again so that a held Ctrl does not leak into later input.
    SetKeyboardState(keys);

    // Nothing to scroll: still handled, so the wheel stops here.
    ASSERT_EQ(kErrorNone, panel_->SetProperty(L"ScrollBars", L"None"));
    window_->RequestLayout();
    tesk_test::PumpMessages();
    EXPECT_FALSE(panel_->GetVerticalBar().IsShown());
    // False means handled, the opposite of the true that lets an event pass on.
    EXPECT_FALSE(panel_->OnMouseWheel(-120, nullptr, content_));
    EXPECT_EQ(0, panel_->GetVerticalBar().GetPosition()) << "the range went with the bar";
}

TEST_F(ScrollPanelTest, KeysBubbleFromTheContentAndScroll)
{
    MakeScrolledWindow();
    // The content is made a tab stop before it is asked to take the focus; keys then start at it
    // and reach the panel.
    content_->SetIsTabStop(true);
    content_->SetFocus();
    ASSERT_TRUE(content_->HasFocus());
    const int32_t page = 150 - H();
    const int32_t verticalEnd = 300 - page;
    const int32_t horizontalEnd = 400 - (200 - V());
    struct Case {
        UINT key;
        bool control;
        int32_t horizontal;
        int32_t vertical;
    };
    // The second VK_LEFT stays at 0, as positions do not go negative. Plain VK_HOME and VK_END
    // leave the horizontal position alone; with Ctrl they move it. VK_NEXT from 15 reaches 15 +
    // page uncut only while that is within verticalEnd: with a 17 pixel bar, 148 against 167.
    const Case cases[] = {{VK_DOWN, false, 0, 15}, {VK_DOWN, false, 0, 30}, {VK_UP, false, 0, 15},
        {VK_RIGHT, false, 15, 15}, {VK_LEFT, false, 0, 15}, {VK_LEFT, false, 0, 15}, {VK_NEXT, false, 0, 15 + page},
        {VK_PRIOR, false, 0, 15}, {VK_END, false, 0, verticalEnd}, {VK_END, true, horizontalEnd, verticalEnd},
        {VK_HOME, false, horizontalEnd, 0}, {VK_NEXT, true, horizontalEnd, 0}, {VK_HOME, true, 0, 0},
        {'A', false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << (c.control ? " ctrl" : ""));
        BYTE keys[256] = {};
        keys[VK_CONTROL] = c.control ? 0x80 : 0;
        SetKeyboardState(keys);
        Key(c.key);
        ExpectContentAt(c.horizontal, c.vertical);
    }
    BYTE keys[256] = {};
    SetKeyboardState(keys);
    EXPECT_TRUE(panel_->OnKeyDown('A', 0, content_)) << "other keys pass on";
}

TEST_F(ScrollPanelTest, RightToLeftShowsTheContentsRightEndAndPutsTheBarOnTheLeft)
{
    MakeScrolledWindow(L"RightToLeft");
    const Rect viewport = panel_->GetViewportRect();
    EXPECT_EQ(V(), viewport.left);
    EXPECT_EQ(200, viewport.right);
    EXPECT_EQ(0, panel_->GetVerticalBar().GetBounds().left);
    EXPECT_EQ(V(), panel_->GetHorizontalBar().GetBounds().left);
    EXPECT_TRUE(panel_->GetHorizontalBar().IsReversed());
    ExpectContentAt(0, 0);
    EXPECT_EQ(viewport.right - 400, panel_->GetScrollOffset().x) << "the content's right edge at the viewport's";
    PointAt(Point(60, 60));
    BYTE keys[256] = {};
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    window_->RouteMouseWheel(-120);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    // Position 15 now gives an offset of 15 + 200 - 400 = -185, so the view has moved towards the
    // content's left.
    ExpectContentAt(15, 0);
}

TEST_F(ScrollPanelTest, HitTestsAndMapsPointsThroughTheScrollOffset)
{
    MakeScrolledWindow();
    panel_->ScrollBy(panel_->GetHorizontalBar(), 30);
    panel_->ScrollBy(panel_->GetVerticalBar(), 20);
    EXPECT_EQ(content_, panel_->HitTest(Point(50, 50)));
    EXPECT_EQ(panel_, panel_->HitTest(Point(200 - V() / 2, 50))) << "the bar is the panel's";
    EXPECT_EQ(nullptr, panel_->HitTest(Point(250, 50)));
    Point point(10, 10);
    panel_->MapPointFromChild(&point);
    // Content point 10, 10 less the scrolled 30 and 20 gives -20, -10, a point outside the
    // viewport; mapping does not clip.
    EXPECT_EQ(-20, point.x);
    EXPECT_EQ(-10, point.y);
    // Passes simply by returning: a null point must be tolerated.
    panel_->MapPointFromChild(nullptr);

    // The content's own invalidation reaches the window only inside the viewport.
    content_->clips.clear();
    DibCanvas canvas(200, 150, 24, kWhite);
    const Rect clip(0, 0, 40, 30);
    panel_->Paint(canvas.Dc(), &clip, false);
    ASSERT_EQ(1u, content_->clips.size());
    // The clip 0, 0, 40, 30 shifted by the scrolled 30 and 20 becomes 30, 20, 70, 50.
    EXPECT_EQ(30, content_->clips[0].left) << "the clip in the content's coordinates";
    EXPECT_EQ(20, content_->clips[0].top);
    EXPECT_EQ(70, content_->clips[0].right);
    EXPECT_EQ(50, content_->clips[0].bottom);
}

TEST_F(ScrollPanelTest, ABarRepaintsEvenWhenTheClipMissesTheViewport)
{
    MakeScrolledWindow();
    content_->clips.clear();
    DibCanvas canvas(200, 150, 24, kWhite);
    const Rect& bar = panel_->GetVerticalBar().GetBounds();
    // The bar's own rectangle serves as the clip. It shares no pixel with the viewport, so the
    // content is skipped, but that must not end the painting before the bars are drawn.
    panel_->Paint(canvas.Dc(), &bar, false);
    EXPECT_TRUE(content_->clips.empty());
    EXPECT_NE(kWhite, canvas.Pixel(200 - V() / 2, 60)) << "the bar was drawn";
}

}  // namespace
}  // namespace tesk
