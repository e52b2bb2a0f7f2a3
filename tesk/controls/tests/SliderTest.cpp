/*
 * Checks sliders in both orientations: properties, measured size, keyboard steps, track clicks
 * that repeat on a timer, thumb dragging and drawing. Measuring and plain drawing use a bare
 * slider, while input tests hand it to MakeWindow and send client coordinates through Mouse. Much
 * of the arithmetic rests on the default sizes: a margin of 1 pixel, a thumb 11 long and 21
 * across, and 20 pixels per position, so a maximum of 10 gives a length of 213 with 200 pixels of
 * thumb travel. ThumbPoint and ThumbOffset ask the slider where its thumb is, so drag tests can
 * compare pixels with positions.
 */
#include "tesk/controls/ranges/Slider.h"
#include "tesk/controls/ranges/HorizontalSlider.h"
#include "tesk/controls/ranges/VerticalSlider.h"
#include "tesk/controls/tests/ControlTestSupport.h"
#include "tesk/controls/tests/StripImages.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/SingleChildPanel.h"
#include "tesk/core/graphics/ThemeHandle.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/DibCanvas.h"
#include "tesk/core/tests/ImageResources.h"
#include "tesk/core/tests/TestImages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::ControlTest;
using tesk_test::DibCanvas;

constexpr COLORREF kWhite = RGB(255, 255, 255);
// The same colour as the text #C80000 that the paint tests set as a tick colour.
constexpr COLORREF kTick = RGB(200, 0, 0);

// A parent that records the position changes bubbling up to it.
class SliderWatcher : public SingleChildPanel {
public:
    bool OnSliderPositionChanged(Element* source) override
    {
        // The source is asked for its Slider type before the cast, and a source that is not a
        // slider is recorded as -1, a value no slider position can have.
        Slider* slider = static_cast<Slider*>(source->QueryType(Slider::GetClassTypeId()));
        positions.push_back(slider ? slider->GetPosition() : -1);
        return true;
    }
    std::vector<int32_t> positions;
};

using SliderTest = ControlTest;

TEST_F(SliderTest, IsRegisteredInBothOrientationsAsATabStop)
{
    struct Case {
        const wchar_t* name;
        int32_t typeId;
        bool horizontal;
    };
    const Case cases[] = {{L"HorizontalSlider", HorizontalSlider::GetClassTypeId(), true},
        {L"VerticalSlider", VerticalSlider::GetClassTypeId(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.name).size());
        ElementFactory create = GetElementFactory(c.name);
        ASSERT_NE(nullptr, create);
        std::unique_ptr<Element> element(create());
        ASSERT_NE(nullptr, element);
        EXPECT_STREQ(c.name, element->GetTypeName());
        EXPECT_EQ(c.typeId, GetElementTypeId(c.name));
        EXPECT_EQ(c.typeId, element->GetTypeId());
        auto* slider = static_cast<Slider*>(element->QueryType(Slider::GetClassTypeId()));
        // QueryType with the base class id must return the same object, which is what makes the
        // static_cast valid.
        ASSERT_EQ(element.get(), slider);
        EXPECT_EQ(c.horizontal, slider->IsHorizontal());
        EXPECT_TRUE(element->GetIsTabStop());
        EXPECT_EQ(51, element->GetAccessibleRole());
        EXPECT_FALSE(element->IsAccessible());
    }
    // The common base class has no factory of its own; just the two orientations can be created by
    // name.
    EXPECT_EQ(nullptr, GetElementFactory(L"Slider"));
}

TEST_F(SliderTest, PropertiesRoundTripWithTheirDefaultsFirst)
{
    HorizontalSlider slider;
    struct Case {
        const wchar_t* name;
        const wchar_t* defaultText;
        const wchar_t* newText;
    };
    // The order matters twice: it is the order in which the names are enumerated, and Position is
    // set while the maximum is still 1, so its new value can be no more than 1 without being
    // limited.
    const Case cases[] = {
        {L"ThumbImageId", L"", L"*Thumb"},
        {L"TrackImageId", L"", L"*Track"},
        {L"TickMarkColor", L"ThemeSliderTickMark", L"#102030"},
        {L"DisabledTickMarkColor", L"ThemeSliderTickMark", L"#405060"},
        {L"PaddingBetweenTickMarks", L"20", L"7"},
        {L"TickMarkThumbPadding", L"1", L"2"},
        {L"TickMarkLength", L"5", L"3"},
        {L"Position", L"0", L"1"},
        {L"MaxPosition", L"1", L"40"},
        {L"LineSize", L"1", L"3"},
        {L"PageSize", L"1", L"9"},
    };
    PointerArray names;
    slider.EnumPropertyNames(names);
    // More than eleven names are expected, so the slider's list must continue after the ones in
    // the table.
    ASSERT_GT(names.GetCount(), 11);
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_STREQ(cases[i].name, static_cast<const wchar_t*>(names.At(i)));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.name).size());
        WideString value;
        ASSERT_TRUE(slider.GetProperty(c.name, value));
        EXPECT_STREQ(c.defaultText, value.CStr());
        EXPECT_EQ(kErrorNone, slider.SetProperty(c.name, c.newText));
        ASSERT_TRUE(slider.GetProperty(c.name, value));
        EXPECT_STREQ(c.newText, value.CStr());
    }

    struct Refused {
        const wchar_t* name;
        const wchar_t* text;
        int32_t error;
    };
    // Each text must be refused with its error. The lower-case "position" shows that names are
    // case-sensitive, and an empty length is an invalid value, not a reset to the default.
    const Refused refused[] = {
        {L"MaxPosition", L"0", kErrorInvalidValue},
        {L"LineSize", L"0", kErrorInvalidValue},
        {L"PageSize", L"0", kErrorInvalidValue},
        {L"Position", L"-1", kErrorInvalidValue},
        {L"TickMarkLength", L"", kErrorInvalidValue},
        {L"TickMarkColor", L"no colour", kErrorInvalidValue},
        {L"position", L"1", kErrorNoSuchProperty},
        {L"ScrollPosition", L"1", kErrorNoSuchProperty},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(std::wstring(r.name).size());
        WideString before;
        // An unknown name has no value to read, so the check that the old value survives is
        // skipped for it.
        const bool known = slider.GetProperty(r.name, before);
        EXPECT_EQ(r.error, slider.SetProperty(r.name, r.text));
        if (known) {
            WideString after;
            ASSERT_TRUE(slider.GetProperty(r.name, after));
            EXPECT_STREQ(before.CStr(), after.CStr()) << "the old value stays";
        }
    }
}

// The watcher gets one entry per real change: setting 4 twice records it once, and 99 is accepted
// but limited to the maximum of 10. A negative position, by contrast, is refused by the property
// test above.
TEST_F(SliderTest, PositionChangesAreLimitedAndBubbleOnlyWhenTheyHappen)
{
    SliderWatcher watcher;
    auto* slider = new HorizontalSlider;
    ASSERT_EQ(kErrorNone, watcher.AddChild(slider));
    ASSERT_EQ(kErrorNone, slider->SetMaxPosition(10));
    EXPECT_EQ(kErrorNone, slider->SetPosition(4));
    EXPECT_EQ(kErrorNone, slider->SetPosition(4));
    EXPECT_EQ(kErrorNone, slider->SetProperty(L"Position", L"99"));
    EXPECT_EQ(10, slider->GetPosition());
    EXPECT_EQ((std::vector<int32_t> {4, 10}), watcher.positions);

    // The position of 10 no longer fits, so it drops to 6 and is reported like any other change.
    EXPECT_EQ(kErrorNone, slider->SetMaxPosition(6));
    EXPECT_EQ(6, slider->GetPosition());
    EXPECT_EQ((std::vector<int32_t> {4, 10, 6}), watcher.positions) << "lowering the maximum moves the position";
    EXPECT_EQ(kErrorNone, slider->SetMaxPosition(20));
    EXPECT_EQ(3u, watcher.positions.size()) << "raising it moves nothing";
    // A refused maximum leaves the earlier 20 in force.
    EXPECT_EQ(kErrorInvalidValue, slider->SetMaxPosition(0));
    EXPECT_EQ(20, slider->GetMaxPosition());

    WideString value;
    slider->GetAccessibleValue(value);
    EXPECT_STREQ(L"6", value.CStr());
}

TEST_F(SliderTest, MeasuresThumbTicksAndMarginsWithoutOverflow)
{
    struct Case {
        bool horizontal;
        int32_t maximum;
        int32_t width;
        int32_t height;
    };
    // Along the slider: thumb 11, plus 20 for each position, plus margins of 1 at both ends, so 11
    // + 200 + 2 = 213 for a maximum of 10. Across it: thumb 21, plus a tick length of 5 and a
    // padding of 1 on both sides, plus margins, so 21 + 12 + 2 = 35. With the largest maximum the
    // product exceeds 32 bits, and the size must stop at 2147483647 instead of wrapping. The 1000
    // passed to Measure does not cap the result.
    const Case cases[] = {
        {true, 10, 11 + 200 + 2, 21 + 12 + 2},
        {false, 10, 21 + 12 + 2, 11 + 200 + 2},
        {true, 1, 11 + 20 + 2, 35},
        {true, 2147483647, 2147483647, 35},
        {false, 2147483647, 35, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.horizontal ? "horizontal " : "vertical ") << c.maximum);
        std::unique_ptr<Slider> slider(
            c.horizontal ? static_cast<Slider*>(new HorizontalSlider) : static_cast<Slider*>(new VerticalSlider));
        ASSERT_EQ(kErrorNone, slider->SetMaxPosition(c.maximum));
        slider->Measure(Size {1000, 1000});
        EXPECT_EQ(c.width, slider->GetDesiredWidth());
        EXPECT_EQ(c.height, slider->GetDesiredHeight());
    }
    HorizontalSlider slider;
    // A gap of 0 is a valid property value, but measuring uses at least 1 pixel per position: 11 +
    // 10 + 2 = 23.
    ASSERT_EQ(kErrorNone, slider.SetProperty(L"PaddingBetweenTickMarks", L"0"));
    ASSERT_EQ(kErrorNone, slider.SetMaxPosition(10));
    slider.Measure(Size {1000, 1000});
    EXPECT_EQ(11 + 10 + 2, slider.GetDesiredWidth()) << "a gap of 0 counts as 1";
    // Collapsing needs another Measure to take effect here, and that pass clears the stored thumb
    // size as well as the desired size.
    slider.SetCollapsed(true);
    slider.Measure(Size {1000, 1000});
    EXPECT_EQ(0, slider.GetDesiredWidth());
    EXPECT_EQ(0, slider.GetThumbSize().cx);
}

TEST_F(SliderTest, KeysMoveThePositionWithinItsRange)
{
    auto* slider = new HorizontalSlider;
    ASSERT_EQ(kErrorNone, slider->SetMaxPosition(20));
    ASSERT_EQ(kErrorNone, slider->SetLineSize(2));
    ASSERT_EQ(kErrorNone, slider->SetPageSize(5));
    MakeWindow(slider, Rect(10, 10, 250, 50));
    slider->SetFocus();
    ASSERT_TRUE(slider->HasFocus());
    struct Case {
        UINT key;
        int32_t expected;
    };
    // Each key starts from the position the previous one left, so the order cannot be changed
    // freely. Line keys move by 2 and page keys by 5: 0, 2, 4, 9, 7, 5, 0. The repeated keys at
    // either end show that the position stops at 0 and 20.
    const Case cases[] = {{VK_RIGHT, 2}, {VK_DOWN, 4}, {VK_NEXT, 9}, {VK_LEFT, 7}, {VK_UP, 5}, {VK_PRIOR, 0},
        {VK_PRIOR, 0}, {VK_END, 20}, {VK_NEXT, 20}, {VK_HOME, 0}, {VK_LEFT, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Key(c.key);
        EXPECT_EQ(c.expected, slider->GetPosition());
    }
    // A true result means the key was not handled and may go on to the parent.
    EXPECT_TRUE(slider->OnKeyDown('A', 0, slider)) << "other keys pass on";

    // Right to left: the arrows keep their meaning.
    ASSERT_EQ(kErrorNone, slider->SetProperty(L"LayoutDirection", L"RightToLeft"));
    Key(VK_RIGHT);
    EXPECT_EQ(2, slider->GetPosition());
    Key(VK_LEFT);
    EXPECT_EQ(0, slider->GetPosition());
}

// The client point over the slider's thumb centre, or at an offset of the
// thumb's start along the track.
Point ThumbPoint(Slider& slider, int32_t offset)
{
    Rect content;
    slider.GetContentRect(content);
    // The 1 pixel margin is taken off to get the track, which must match the rectangle ThumbOffset
    // uses. For a 213 pixel slider with the thumb at offset 80, the centre is at x = 1 + 80 + 5 =
    // 86.
    Rect track(content.left + 1, content.top + 1, content.right - 1, content.bottom - 1);
    int32_t ignored = 0;
    int32_t length = 0;
    // The caller supplies the offset, so just the thumb's length is used from this call.
    slider.GetThumbExtent(track, ignored, length);
    if (!slider.IsHorizontal())
        return Point((content.left + content.right) / 2, track.top + offset + length / 2);
    return Point(track.left + offset + length / 2, (content.top + content.bottom) / 2);
}

int32_t ThumbOffset(Slider& slider)
{
    // Returns the distance in pixels from the track's left or top edge to the start of the thumb.
    // It is measured from the left in right-to-left layout too, where position 0 therefore gives
    // the largest offset.
    Rect content;
    slider.GetContentRect(content);
    Rect track(content.left + 1, content.top + 1, content.right - 1, content.bottom - 1);
    int32_t offset = 0;
    int32_t length = 0;
    slider.GetThumbExtent(track, offset, length);
    return offset;
}

TEST_F(SliderTest, TrackClicksStepAtOnceThenAfterTheDelayThenAtTheInterval)
{
    auto* slider = new HorizontalSlider;
    ASSERT_EQ(kErrorNone, slider->SetMaxPosition(10));
    // 213 pixels less the margins leave a track of 211, and less the thumb a travel of 200, so one
    // position is 20 pixels.
    MakeWindow(slider, Rect(10, 10, 10 + 213, 10 + 35));
    ASSERT_EQ(0, ThumbOffset(*slider));
    const UiTimer& timer = slider->GetTimer();

    // The track after the thumb, 4 positions (80 pixels) along.
    const Point press(1 + 80 + 5, 17);
    // The press acts at once, before any timer tick, and then starts the timer with the longer
    // first delay of 500 ms. The first tick shortens it to 50 ms.
    Mouse(WM_LBUTTONDOWN, press, MK_LBUTTON);
    EXPECT_EQ(kSliderPartTrackAfter, slider->GetPressedPart());
    EXPECT_TRUE(slider->HasFocus());
    EXPECT_TRUE(slider->HasCapture());
    EXPECT_EQ(1, slider->GetPosition()) << "one step at once";
    EXPECT_EQ(500, TimerInterval(timer));
    Tick(timer);
    EXPECT_EQ(2, slider->GetPosition());
    EXPECT_EQ(50, TimerInterval(timer));
    Tick(timer);
    Tick(timer);
    EXPECT_EQ(4, slider->GetPosition());
    // Now the thumb is under the cursor: the ticks go on, the position stays.
    Tick(timer);
    Tick(timer);
    EXPECT_EQ(4, slider->GetPosition());
    EXPECT_EQ(50, TimerInterval(timer));
    EXPECT_EQ(kSliderPartThumb, slider->GetHotPart());

    Mouse(WM_LBUTTONUP, press);
    EXPECT_EQ(0, slider->GetPressedPart());
    EXPECT_EQ(0, TimerInterval(timer));
    EXPECT_FALSE(slider->HasCapture());

    // A disabled slider takes no press.
    slider->SetDisabled(true);
    // This point is on the track before the thumb, where an enabled slider would treat the press
    // as a track click.
    Mouse(WM_LBUTTONDOWN, Point(1 + 3, 17), MK_LBUTTON);
    EXPECT_EQ(0, slider->GetPressedPart());
    EXPECT_EQ(4, slider->GetPosition());
}

TEST_F(SliderTest, RightToLeftPutsZeroAtTheRightAndClicksOnTheLeftIncrease)
{
    auto* slider = new HorizontalSlider;
    ASSERT_EQ(kErrorNone, slider->SetMaxPosition(10));
    ASSERT_EQ(kErrorNone, slider->SetProperty(L"LayoutDirection", L"RightToLeft"));
    MakeWindow(slider, Rect(10, 10, 10 + 213, 10 + 35));
    EXPECT_EQ(200, ThumbOffset(*slider)) << "position 0 at the right edge";
    Mouse(WM_LBUTTONDOWN, Point(20, 17), MK_LBUTTON);
    // The parts are named by place and not by value: the left side is "before" the thumb even
    // though a click there raises the position in this layout. One step moves the thumb 20 pixels
    // left, from 200 to 180.
    EXPECT_EQ(kSliderPartTrackBefore, slider->GetPressedPart());
    EXPECT_EQ(1, slider->GetPosition());
    EXPECT_EQ(180, ThumbOffset(*slider));
    Mouse(WM_LBUTTONUP, Point(20, 17));
}

TEST_F(SliderTest, ThumbDragKeepsTheThumbUnderThePointer)
{
    struct Case {
        int32_t width;  // the track is 2 pixels shorter, the thumb 11 long
        int32_t maximum;
        bool rightToLeft;
    };
    const Case cases[] = {{213, 10, false}, {213, 10, true}, {100, 1, false}, {60, 1000, false}, {400, 7, true},
        {300, 2147483647, false},
        // The track no longer than the thumb: nothing to travel, position 0.
        {13, 5, false}, {8, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << "width " << c.width << " max " << c.maximum << (c.rightToLeft ? " rtl" : ""));
        auto* slider = new HorizontalSlider;
        ASSERT_EQ(kErrorNone, slider->SetMaxPosition(c.maximum));
        if (c.rightToLeft) {
            ASSERT_EQ(kErrorNone, slider->SetProperty(L"LayoutDirection", L"RightToLeft"));
        }
        MakeWindow(slider, Rect(10, 10, 10 + c.width, 10 + 35));
        // A track shorter than 11 pixels shrinks the thumb to fit. Width 213 gives a thumb of 11
        // and a travel of 200; width 13 gives 11 and 0; width 8 gives 6 and 0.
        const int32_t thumb = std::min<int32_t>(11, c.width - 2);
        const int32_t travel = c.width - 2 - thumb;
        // Positions per pixel and pixels per position, each at least 1.
        const int64_t positionSlack = travel > 0 ? c.maximum / travel / 2 + 1 : 0;
        const int32_t pixelSlack = travel > 0 ? static_cast<int32_t>(travel / c.maximum / 2 + 1) : 0;
        for (const int32_t start : {c.maximum, c.maximum / 2, 0}) {
            SCOPED_TRACE(start);
            slider->SetPosition(start);
            const int32_t offset = ThumbOffset(*slider);
            const Point grab = ThumbPoint(*slider, offset);
            Mouse(WM_LBUTTONDOWN, grab, MK_LBUTTON);
            ASSERT_EQ(kSliderPartThumb, slider->GetPressedPart());
            // A move to the pressed point makes the slider work out a position from the pointer
            // although nothing has moved.
            Mouse(WM_MOUSEMOVE, grab, MK_LBUTTON);
            if (travel > 0) {
                EXPECT_LE(std::abs(slider->GetPosition() - start), positionSlack) << "a press alone moves nothing";
            } else {
                // With no room to travel, the drag cannot tell positions apart and settles on 0,
                // whatever the start was.
                EXPECT_EQ(0, slider->GetPosition());
            }
            for (const int32_t target : {0, travel / 3, travel / 2, travel}) {
                SCOPED_TRACE(target);
                // Shifts the pointer by the distance the thumb has to cover, so the same spot on
                // the thumb stays grabbed. With travel 200, offset 200 and target 66, the pointer
                // goes from 206 to 72, which is 1 + 66 + 5.
                Mouse(WM_MOUSEMOVE, Point(grab.x + target - offset, grab.y), MK_LBUTTON);
                EXPECT_LE(std::abs(ThumbOffset(*slider) - target), pixelSlack);
            }
            Mouse(WM_LBUTTONUP, grab);
            EXPECT_EQ(0, slider->GetPressedPart());
        }
        // Each case makes a new slider and window, so the old window is let go before the next
        // MakeWindow.
        window_.reset();
    }
}

// Stricter than the drag test, which allows some slack: here the position must come back exactly.
// With 1000 positions on 200 pixels, five positions share a pixel, so working 503 out again from
// the pointer's pixel could give a neighbouring value.
TEST_F(SliderTest, APressOnTheThumbWithoutMovingKeepsThePosition)
{
    struct Case {
        bool horizontal;
        bool rightToLeft;
        int32_t length;  // the track is 2 pixels shorter, the thumb 11 long
        int32_t maximum;
        int32_t position;
    };
    // Ranges finer and coarser than a pixel of the thumb's travel.
    const Case cases[] = {
        {true, true, 213, 1000, 500},
        {true, true, 213, 1000, 503},
        {true, true, 213, 1000, 1000},
        {true, true, 400, 7, 3},
        {true, false, 213, 1000, 503},
        {true, false, 60, 1000, 333},
        {false, true, 213, 1000, 503},
        {false, false, 60, 1000, 333},
        {false, false, 400, 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.horizontal ? "horizontal" : "vertical") << (c.rightToLeft ? " rtl" : "")
                                        << " length " << c.length << " max " << c.maximum << " pos " << c.position);
        Slider* slider = c.horizontal ? static_cast<Slider*>(new HorizontalSlider) : new VerticalSlider;
        ASSERT_EQ(kErrorNone, slider->SetMaxPosition(c.maximum));
        if (c.rightToLeft) {
            ASSERT_EQ(kErrorNone, slider->SetProperty(L"LayoutDirection", L"RightToLeft"));
        }
        // The length runs along the slider's own axis, and 35 is the default size across it in
        // both orientations.
        MakeWindow(slider, c.horizontal ? Rect(10, 10, 10 + c.length, 10 + 35) : Rect(10, 10, 10 + 35, 10 + c.length));
        // The thumb's first, middle and last pixel along the slider.
        for (const int32_t into : {-5, 0, 5}) {
            SCOPED_TRACE(into);
            // Set again for each grab point, so that a failure at one point does not shift the
            // start of the next.
            slider->SetPosition(c.position);
            ASSERT_EQ(c.position, slider->GetPosition());
            const int32_t offset = ThumbOffset(*slider);
            const Point centre = ThumbPoint(*slider, offset);
            const Point grab = c.horizontal ? Point(centre.x + into, centre.y) : Point(centre.x, centre.y + into);
            Mouse(WM_LBUTTONDOWN, grab, MK_LBUTTON);
            ASSERT_EQ(kSliderPartThumb, slider->GetPressedPart());
            Mouse(WM_MOUSEMOVE, grab, MK_LBUTTON);
            EXPECT_EQ(c.position, slider->GetPosition());
            EXPECT_EQ(offset, ThumbOffset(*slider));
            Mouse(WM_LBUTTONUP, grab);
            EXPECT_EQ(0, slider->GetPressedPart());
            EXPECT_EQ(c.position, slider->GetPosition());
        }
        window_.reset();
    }
}

TEST_F(SliderTest, RightToLeftTheThumbFollowsThePointerPixelForPixel)
{
    auto* slider = new HorizontalSlider;
    // More positions than pixels of travel (200), so that the thumb can stop
    // at every pixel; it is 11 long.
    ASSERT_EQ(kErrorNone, slider->SetMaxPosition(1000));
    ASSERT_EQ(kErrorNone, slider->SetProperty(L"LayoutDirection", L"RightToLeft"));
    MakeWindow(slider, Rect(10, 10, 10 + 213, 10 + 35));
    slider->SetPosition(500);
    const int32_t offset = ThumbOffset(*slider);
    const Point grab = ThumbPoint(*slider, offset);
    Mouse(WM_LBUTTONDOWN, grab, MK_LBUTTON);
    ASSERT_EQ(kSliderPartThumb, slider->GetPressedPart());
    // The distances are counted from the grab point and not from the previous move. The thumb
    // starts at offset 100, so the offsets expected are 101, 99, 107, 60, 199 and 0, all within
    // the travel of 0 to 200.
    for (const int32_t moved : {1, -1, 7, -40, 99, -offset}) {
        SCOPED_TRACE(moved);
        Mouse(WM_MOUSEMOVE, Point(grab.x + moved, grab.y), MK_LBUTTON);
        // In right-to-left layout the position falls as the pointer goes right, but the thumb must
        // still move the same way as the pointer.
        EXPECT_EQ(offset + moved, ThumbOffset(*slider));
    }
    Mouse(WM_LBUTTONUP, grab);
}

// Classic drawing in a DIB, ticks in their own colour.
class SliderPaintTest : public SliderTest {
protected:
    // The columns (horizontal) that hold a tick pixel in the row.
    static std::set<int32_t> TickColumns(const DibCanvas& canvas, int32_t row, int32_t width)
    {
        // The colour has to match exactly, so pixels of the thumb, the track and the background
        // are left out.
        std::set<int32_t> columns;
        for (int32_t x = 0; x < width; ++x) {
            if (canvas.Pixel(x, row) == kTick)
                columns.insert(x);
        }
        return columns;
    }
};

TEST_F(SliderPaintTest, ElevenTicksOnEachSideForAMaximumOfTen)
{
    HorizontalSlider slider;
    ASSERT_EQ(kErrorNone, slider.SetMaxPosition(10));
    ASSERT_EQ(kErrorNone, slider.SetProperty(L"TickMarkColor", L"#C80000"));
    slider.Measure(Size {1000, 1000});
    slider.Arrange(Rect(0, 0, 213, 35));
    DibCanvas canvas(213, 35, 32, kWhite);
    slider.Paint(canvas.Dc(), nullptr, false);

    // R = (1, 1, 212, 34); D = (33 - 21) / 2 = 6; tick length min(5, 6 - 1) = 5;
    // O = 0: ticks from row 1 down and from row 34 up, 5 pixels each.
    const SliderGeometry geometry = slider.GetGeometry();
    EXPECT_EQ(5, geometry.tickLength);
    std::set<int32_t> expected;
    for (int32_t i = 0; i <= 10; ++i)
        expected.insert(1 + 5 + MulDiv(211 - 10, i, 10));
    EXPECT_EQ(expected, TickColumns(canvas, 1, 213)) << "top side";
    // Row 33 is the last row inside the margin, since the rectangle's bottom of 34 is exclusive.
    EXPECT_EQ(expected, TickColumns(canvas, 33, 213)) << "bottom side";
    EXPECT_EQ(expected, TickColumns(canvas, 5, 213));
    EXPECT_TRUE(TickColumns(canvas, 6, 213).empty()) << "five pixels long";
    // The thumb at position 0 and the track through the middle.
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), canvas.Pixel(6, 17));
    EXPECT_EQ(GetSysColor(COLOR_3DLIGHT), canvas.Pixel(100, 17));
    // Row 10 lies between the ticks, which end at row 5, and the track in the middle, so the
    // background shows through.
    EXPECT_EQ(kWhite, canvas.Pixel(100, 10));

    ASSERT_EQ(kErrorNone, slider.SetProperty(L"TickMarkColor", L"Transparent"));
    // Without clearing, the ticks of the first paint would still be on the canvas and be counted.
    canvas.Clear(kWhite);
    slider.Paint(canvas.Dc(), nullptr, false);
    EXPECT_TRUE(TickColumns(canvas, 1, 213).empty());
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), canvas.Pixel(6, 17)) << "the rest still drawn";

    // Disabled: the disabled tick colour.
    ASSERT_EQ(kErrorNone, slider.SetProperty(L"DisabledTickMarkColor", L"#C80000"));
    slider.SetDisabled(true);
    canvas.Clear(kWhite);
    slider.Paint(canvas.Dc(), nullptr, false);
    EXPECT_EQ(expected, TickColumns(canvas, 1, 213));
}

TEST_F(SliderPaintTest, AHugeMaximumFillsTheTickAreaWithoutDrawingEveryPosition)
{
    VerticalSlider slider;
    // Visiting all positions would take more than two thousand million steps, and a 32-bit counter
    // could not go past this maximum to end the loop.
    ASSERT_EQ(kErrorNone, slider.SetMaxPosition(2147483647));
    ASSERT_EQ(kErrorNone, slider.SetProperty(L"TickMarkColor", L"#C80000"));
    slider.Measure(Size {1000, 1000});
    slider.Arrange(Rect(0, 0, 35, 120));
    DibCanvas canvas(35, 120, 24, kWhite);
    slider.Paint(canvas.Dc(), nullptr, false);
    // A vertical slider's ticks are rows of the tick area, which spans the
    // track less half the thumb at each end: rows 1 + 5 to 119 - 5.
    int32_t tickRows = 0;
    // Column 1 is in the left tick strip. With far more positions than rows, each row of the tick
    // area holds a tick: rows 6 to 114, which is 109 rows.
    for (int32_t y = 0; y < 120; ++y)
        tickRows += canvas.Pixel(1, y) == kTick ? 1 : 0;
    EXPECT_EQ(119 - 5 - (1 + 5) + 1, tickRows);
    EXPECT_EQ(kTick, canvas.Pixel(33, 60)) << "the other side";
}

// A visual-style stand-in that records the thumb states it is asked to draw.
std::vector<int> g_thumbStates;

BOOL WINAPI FakeIsAppThemed()
{
    return TRUE;
}
HTHEME WINAPI FakeOpenTheme(HWND, LPCWSTR classList)
{
    // Opens just the TRACKBAR class. The handle is an arbitrary non-null value that the fakes here
    // do not look at.
    return std::wstring(classList) == L"TRACKBAR" ? reinterpret_cast<HTHEME>(0x7B) : nullptr;
}
HRESULT WINAPI FakeCloseTheme(HTHEME)
{
    return S_OK;
}
HRESULT WINAPI FakeDrawThemeBackground(HTHEME, HDC, int part, int state, const RECT*, const RECT*)
{
    // Part 3 is the thumb; draws of other parts succeed without being recorded.
    if (part == 3)
        g_thumbStates.push_back(state);
    return S_OK;
}
HRESULT WINAPI FakeGetThemePartSize(HTHEME, HDC, int part, int, const RECT*, THEMESIZE, SIZE* size)
{
    *size = part == 3 ? SIZE {9, 25} : SIZE {50, 4};
    return S_OK;
}

TEST_F(SliderPaintTest, TheThumbShowsHotPressedFocusedAndDisabledStates)
{
    ThemeFunctions fake;
    fake.isAppThemed = FakeIsAppThemed;
    fake.openThemeData = FakeOpenTheme;
    fake.closeThemeData = FakeCloseTheme;
    fake.drawThemeBackground = FakeDrawThemeBackground;
    fake.getThemePartSize = FakeGetThemePartSize;
    SetThemeFunctionsForTesting(&fake);

    auto* slider = new HorizontalSlider;
    ASSERT_EQ(kErrorNone, slider->SetMaxPosition(10));
    // The height of 39 is the themed thumb's 25 plus 12 for ticks and padding and 2 for the
    // margins.
    MakeWindow(slider, Rect(10, 10, 10 + 213, 10 + 39));
    EXPECT_EQ(11, slider->GetThumbSize().cx) << "a themed thumb is at least the default size";
    EXPECT_EQ(25, slider->GetThumbSize().cy);
    EXPECT_EQ(4, slider->GetTrackSize().cy);
    DibCanvas canvas(213, 39, 32, kWhite);
    auto thumbState = [&] {
        g_thumbStates.clear();
        slider->Paint(canvas.Dc(), nullptr, false);
        // Returns -1 unless the thumb was drawn exactly once, so neither a missing nor a doubled
        // draw can pass as a state.
        return g_thumbStates.size() == 1 ? g_thumbStates[0] : -1;
    };
    slider->OnMouseLeave();
    EXPECT_EQ(1, thumbState()) << "normal";
    // With position 0 the thumb is at the left end, and (6, 19) is its centre.
    Mouse(WM_MOUSEMOVE, Point(6, 19));
    EXPECT_EQ(kSliderPartThumb, slider->GetHotPart());
    EXPECT_EQ(2, thumbState()) << "hot";
    Mouse(WM_LBUTTONDOWN, Point(6, 19), MK_LBUTTON);
    ASSERT_EQ(kSliderPartThumb, slider->GetPressedPart());
    EXPECT_EQ(3, thumbState()) << "pressed";
    Mouse(WM_LBUTTONUP, Point(6, 19));
    // The pointer is still over the thumb after the release, so it has to leave before the focused
    // state can be told from the hot one.
    slider->OnMouseLeave();
    EXPECT_TRUE(slider->HasFocus()) << "a press takes the focus";
    EXPECT_EQ(4, thumbState()) << "focused";
    slider->SetDisabled(true);
    EXPECT_EQ(5, thumbState()) << "disabled";
    slider->SetVisible(false);
    EXPECT_EQ(-1, thumbState()) << "hidden: nothing";
}

TEST_F(SliderPaintTest, ImageStripsGiveTheThumbFrameOfItsStateAndTheTrackHalf)
{
    // The frames have different red values, so a single pixel shows which one was drawn. Their
    // order is normal, hot, pressed, disabled, focused, which differs from the theme states above,
    // where focused is 4 and disabled 5.
    const std::vector<COLORREF> frames = {RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0), RGB(40, 0, 0), RGB(50, 0, 0)};
    const COLORREF normalTrack = RGB(0, 160, 0);
    const COLORREF disabledTrack = RGB(0, 0, 160);
    tesk_test::ImageProvider images;
    // Five frames of 11 x 21 side by side make a strip 55 pixels wide, and the track strip has two
    // halves of 20 x 3. The slider divides the strip's width by the number of frames to get its
    // part sizes.
    images.Set(L"slider-thumb.png", tesk_test::MakeStripPng({frames, 11, 21}));
    images.Set(L"slider-track.png", tesk_test::MakeStripPng({{normalTrack, disabledTrack}, 20, 3}));

    auto* slider = new HorizontalSlider;
    ASSERT_EQ(kErrorNone, slider->SetMaxPosition(10));
    ASSERT_EQ(kErrorNone, slider->SetProperty(L"ThumbImageId", L"slider-thumb.png"));
    ASSERT_EQ(kErrorNone, slider->SetProperty(L"TrackImageId", L"slider-track.png"));
    MakeWindow(slider, Rect(10, 10, 10 + 213, 10 + 35));
    EXPECT_EQ(11, slider->GetThumbSize().cx) << "a fifth of the strip";
    EXPECT_EQ(21, slider->GetThumbSize().cy);
    EXPECT_EQ(20, slider->GetTrackSize().cx) << "half of the strip";
    EXPECT_EQ(3, slider->GetTrackSize().cy);

    DibCanvas canvas(213, 35, 32, kWhite);
    auto paint = [&] {
        // Starts from white so that a pixel of the previous state cannot be taken for the new one.
        canvas.Clear(kWhite);
        slider->Paint(canvas.Dc(), nullptr, false);
    };
    slider->OnMouseLeave();
    paint();
    EXPECT_EQ(frames[0], canvas.Pixel(6, 17)) << "normal";
    EXPECT_EQ(normalTrack, canvas.Pixel(100, 17));
    // A track 3 pixels high centred in 35 covers rows 16 to 18, so row 15 is still background.
    EXPECT_EQ(kWhite, canvas.Pixel(100, 15)) << "the track is three rows through the middle";
    Mouse(WM_MOUSEMOVE, Point(6, 17));
    paint();
    EXPECT_EQ(frames[1], canvas.Pixel(6, 17)) << "hot";
    Mouse(WM_LBUTTONDOWN, Point(6, 17), MK_LBUTTON);
    paint();
    EXPECT_EQ(frames[2], canvas.Pixel(6, 17)) << "pressed";
    Mouse(WM_LBUTTONUP, Point(6, 17));
    slider->OnMouseLeave();
    paint();
    // Focus uses the last frame, index 4, and the disabled state below uses index 3.
    EXPECT_EQ(frames[4], canvas.Pixel(6, 17)) << "focused";
    slider->SetDisabled(true);
    paint();
    EXPECT_EQ(frames[3], canvas.Pixel(6, 17)) << "disabled";
    // Disabling changes the track as well: it is drawn from the second half of its strip.
    EXPECT_EQ(disabledTrack, canvas.Pixel(100, 17));
}

}  // namespace
}  // namespace tesk
