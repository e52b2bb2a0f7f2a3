/*
 * Checks how SpeechBubble lays out, paints, reacts to hover and answers hit tests, by comparing
 * rectangles and single pixels with fixed numbers. The fixture starts the framework and registers
 * small GIFs whose flat colours tell outline, fill and arrow apart. A test then sets a bubble's
 * properties, gives it a child, measures and arranges it, and either reads its body rectangle or
 * paints it to a bitmap and probes that. The expected numbers follow from the image sizes chosen
 * in SetUp and from the child's minimum size, so changing an image there moves the expectations of
 * several tests.
 */
#include "tesk/controls/panels/SpeechBubble.h"
#include "tesk/base/FrameworkHooks.h"
#include "tesk/base/TeskApplication.h"
#include "tesk/controls/ControlsInstall.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/DibCanvas.h"
#include "tesk/core/tests/ImageResources.h"
#include "tesk/core/tests/TestFrameWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::DibCanvas;

// The six colours all differ, so a single pixel tells which part was painted there. White means
// canvas the bubble left alone, which is why no image uses it.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kOutline = RGB(0, 0, 0);
constexpr COLORREF kHoverOutline = RGB(128, 0, 128);
constexpr COLORREF kFill = RGB(200, 255, 200);
constexpr COLORREF kArrow = RGB(255, 0, 0);
constexpr COLORREF kHoverArrow = RGB(255, 128, 0);

// One state of the bubble: a one-pixel ring around the fill.
void AddBubbleState(std::vector<COLORREF>& pixels, int x0, int stride, int size, COLORREF ring)
{
    // x0 and stride let two states share one array. With x0 = 10 and stride = 20, the state's
    // pixel (0, 1) goes to index 1 * 20 + 10 + 0 = 30, in the right half of the second row. The
    // array must already hold the whole image, since nothing is appended here.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            pixels[static_cast<size_t>(y) * stride + x0 + x] = edge ? ring : kFill;
        }
    }
}

std::vector<COLORREF> Solid(int width, int height, COLORREF color)
{
    return std::vector<COLORREF>(static_cast<size_t>(width) * height, color);
}

// Holds the framework's lifetime and the images for one test. GoogleTest builds a new fixture
// object for each test, so properties and images never carry over from one to the next.
class SpeechBubbleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before InstallControls, so TearDown can put back the hooks that were in force
        // before this test.
        savedHooks_ = GetFrameworkHooks();
        InstallControls();
        // A failed ASSERT leaves SetUp at once; GoogleTest then skips the test body but still runs
        // TearDown, where resetting an empty images_ does no harm.
        ASSERT_TRUE(TeskApplication::Initialize(false));
        ASSERT_TRUE(TeskApplication::SetResourceModule(GetModuleHandleW(nullptr)));
        images_ = std::make_unique<tesk_test::ImageProvider>();
        // 10 x 10 bubbles (corners 5 x 5), one state and two side by side.
        std::vector<COLORREF> bubble(100);
        AddBubbleState(bubble, 0, 10, 10, kOutline);
        images_->Set(L"bubble", tesk_test::MakeGif(10, 10, bubble));
        std::vector<COLORREF> hoverBubble(200);
        AddBubbleState(hoverBubble, 0, 20, 10, kOutline);
        // The second state starts at column 10 of the 20-wide image, so reading the wrong half
        // shows up as the wrong ring colour.
        AddBubbleState(hoverBubble, 10, 20, 10, kHoverOutline);
        images_->Set(L"hoverbubble", tesk_test::MakeGif(20, 10, hoverBubble));
        // Arrows 8 deep and 6 across: they stick out of the body by 8 - 5 = 3.
        images_->Set(L"arrowside", tesk_test::MakeGif(8, 6, Solid(8, 6, kArrow)));
        // The same arrow turned for the top and bottom edges: 6 across and 8 deep, so it sticks
        // out by the same 3 pixels.
        images_->Set(L"arrowupdown", tesk_test::MakeGif(6, 8, Solid(6, 8, kArrow)));
        // Two 8-wide states in rows of 16: columns 0 to 7 keep kArrow and the loop recolours
        // columns 8 to 15.
        std::vector<COLORREF> hoverArrow(16 * 6, kArrow);
        for (int y = 0; y < 6; ++y) {
            for (int x = 8; x < 16; ++x)
                hoverArrow[static_cast<size_t>(y) * 16 + x] = kHoverArrow;
        }
        images_->Set(L"hoverarrow", tesk_test::MakeGif(16, 6, hoverArrow));
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the images go while the framework is still up, then the
        // framework, and the saved hooks return last.
        images_.reset();
        TeskApplication::Shutdown();
        InstallFrameworkHooks(savedHooks_);
    }

    // A bubble round a child of 40 x 20, arranged in the rectangle.
    static std::unique_ptr<SpeechBubble> MakeBubble(
        const wchar_t* placement, const wchar_t* offset, Rect rect, Element** childOut = nullptr)
    {
        // The checks in this helper are EXPECTs because a fatal ASSERT can only be used in a
        // function returning void.
        auto bubble = std::make_unique<SpeechBubble>();
        EXPECT_EQ(kErrorNone, bubble->SetProperty(L"BubbleImageId", L"bubble"));
        EXPECT_EQ(kErrorNone, bubble->SetProperty(L"ArrowPlacement", placement));
        // Copied to a wstring so that == compares the text; on the raw pointers it would compare
        // addresses. Placement "None" also gets the up-down arrow image, so the "None" paint case
        // shows that a set arrow image stays undrawn without a side.
        const std::wstring name = placement;
        EXPECT_EQ(kErrorNone,
            bubble->SetProperty(L"ArrowImageId", name == L"Left" || name == L"Right" ? L"arrowside" : L"arrowupdown"));
        EXPECT_EQ(kErrorNone, bubble->SetProperty(L"ArrowOffset", offset));
        // The bubble owns the child once AddChild succeeds. The pointer given out through childOut
        // is only borrowed and is good as long as the bubble lives.
        auto* child = new Element;
        child->SetMinWidth(Dimension(40));
        child->SetMinHeight(Dimension(20));
        EXPECT_EQ(kErrorNone, bubble->AddChild(child));
        if (childOut)
            *childOut = child;
        // Measure has to come first, as Arrange places the body by the size found here. It takes
        // the size alone; the rectangle's origin matters only to Arrange.
        bubble->Measure(Size {rect.Width(), rect.Height()});
        bubble->Arrange(rect);
        return bubble;
    }

    std::unique_ptr<tesk_test::ImageProvider> images_;

private:
    FrameworkHooks savedHooks_;
};

TEST_F(SpeechBubbleTest, IsRegisteredHoldsOneChildAndItsPropertiesRoundTrip)
{
    // Created through the registry by name, not with new, so a missing registration fails here.
    ElementFactory create = GetElementFactory(L"SpeechBubble");
    ASSERT_NE(nullptr, create);
    std::unique_ptr<Element> element(create());
    ASSERT_NE(nullptr, element);
    EXPECT_STREQ(L"SpeechBubble", element->GetTypeName());
    EXPECT_EQ(SpeechBubble::GetClassTypeId(), element->GetTypeId());

    struct Case {
        const wchar_t* name;
        const wchar_t* defaultText;
        const wchar_t* newText;
    };
    const Case cases[] = {
        {L"ArrowPlacement", L"None", L"Bottom"},
        {L"BubbleImageId", L"", L"bubble"},
        {L"ArrowImageId", L"", L"arrowupdown"},
        {L"ArrowOffset", L"0", L"25"},
        {L"HasHoverState", L"false", L"true"},
    };
    // The order of the table is part of the check: names.At(i) must be the name in row i, so the
    // bubble's own properties are expected first and in this order.
    PointerArray names;
    element->EnumPropertyNames(names);
    for (int32_t i = 0; i < 5; ++i) {
        const Case& c = cases[i];
        EXPECT_STREQ(c.name, static_cast<const wchar_t*>(names.At(i)));
        WideString value;
        ASSERT_TRUE(element->GetProperty(c.name, value));
        EXPECT_STREQ(c.defaultText, value.CStr());
        EXPECT_EQ(kErrorNone, element->SetProperty(c.name, c.newText));
        ASSERT_TRUE(element->GetProperty(c.name, value));
        EXPECT_STREQ(c.newText, value.CStr());
    }
    EXPECT_EQ(kErrorNoSuchProperty, element->SetProperty(L"Arrow", L"Top"));
    // In these rows defaultText holds the value that must survive the refusal, which is what the
    // loop above left behind: Bottom, 25 and true. The refused texts are a name in the wrong case,
    // a number in place of a name, a negative offset and a word that is neither true nor false.
    for (const Case& c : {Case {L"ArrowPlacement", L"Bottom", L"bottom"}, Case {L"ArrowPlacement", L"Bottom", L"5"},
             Case {L"ArrowOffset", L"25", L"-3"}, Case {L"HasHoverState", L"true", L"on"}}) {
        EXPECT_EQ(kErrorInvalidValue, element->SetProperty(c.name, c.newText));
        WideString value;
        ASSERT_TRUE(element->GetProperty(c.name, value));
        EXPECT_STREQ(c.defaultText, value.CStr());
    }

    auto* first = new Element;
    auto* second = new Element;
    EXPECT_EQ(kErrorNone, element->AddChild(first));
    // A refused child keeps no parent and still belongs to the caller, hence the delete at the end
    // of the test.
    EXPECT_EQ(kErrorOnlyOneChild, element->AddChild(second));
    EXPECT_EQ(nullptr, second->GetParent());
    EXPECT_EQ(1, element->GetChildCount());
    EXPECT_EQ(first, element->GetChild(0));
    // With one child, index 1 is past the end, and the answer is null with the child left in
    // place.
    EXPECT_EQ(nullptr, element->RemoveChild(1));
    // RemoveChild hands ownership back to the caller, so the result goes straight into a
    // unique_ptr.
    std::unique_ptr<Element> removed(element->RemoveChild(0));
    EXPECT_EQ(first, removed.get());
    EXPECT_EQ(nullptr, removed->GetParent());
    EXPECT_EQ(0, element->GetChildCount());
    delete second;
}

TEST_F(SpeechBubbleTest, TheBodyShrinksToTheChildAndSlidesAlongTheArrowsEdge)
{
    struct Case {
        const wchar_t* placement;
        const wchar_t* offset;
        Rect rect;
        Rect body;
    };
    // Along the arrow's edge the body is centred on the offset and then kept inside the rectangle:
    // "Top" at 50 gives 50 - 40 / 2 = 30, at 0 it would be -20 and becomes 0, at 500 it stops at
    // 100 - 40 = 60. Across that edge the body sits 3 pixels in, leaving room for the arrow. The
    // last row shows that the offset counts from the rectangle's left: 20 + 50 - 20 = 50.
    const Case cases[] = {
        {L"None", L"0", Rect(0, 0, 100, 60), Rect(30, 20, 70, 40)},
        {L"Top", L"50", Rect(0, 0, 100, 60), Rect(30, 3, 70, 23)},
        {L"Bottom", L"50", Rect(0, 0, 100, 60), Rect(30, 37, 70, 57)},
        {L"Left", L"30", Rect(0, 0, 100, 60), Rect(3, 20, 43, 40)},
        {L"Right", L"30", Rect(0, 0, 100, 60), Rect(57, 20, 97, 40)},
        {L"Top", L"0", Rect(0, 0, 100, 60), Rect(0, 3, 40, 23)},
        {L"Top", L"500", Rect(0, 0, 100, 60), Rect(60, 3, 100, 23)},
        {L"Left", L"500", Rect(0, 0, 100, 60), Rect(3, 40, 43, 60)},
        {L"Top", L"50", Rect(20, 10, 120, 70), Rect(50, 13, 90, 33)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(&c - cases));
        auto bubble = MakeBubble(c.placement, c.offset, c.rect);
        const Rect& body = bubble->GetBody();
        EXPECT_EQ(c.body.left, body.left);
        EXPECT_EQ(c.body.top, body.top);
        EXPECT_EQ(c.body.right, body.right);
        EXPECT_EQ(c.body.bottom, body.bottom);
        EXPECT_EQ(c.body.left, bubble->GetSingleChild()->GetBounds().left) << "the child fills the body";
        EXPECT_EQ(c.body.bottom, bubble->GetSingleChild()->GetBounds().bottom);
    }
}

TEST_F(SpeechBubbleTest, TheArrowCentresOnTheOffsetOfAWideContentRectangle)
{
    // No images are set, so only the centring is tested. The body runs from 100 - 120 / 2 = 40 to
    // 160; centred in the content instead, it would start at (300 - 120) / 2 = 90.
    auto bubble = std::make_unique<SpeechBubble>();
    bubble->SetProperty(L"ArrowPlacement", L"Top");
    bubble->SetProperty(L"ArrowOffset", L"100");
    auto* child = new Element;
    child->SetMinWidth(Dimension(120));
    child->SetMinHeight(Dimension(10));
    bubble->AddChild(child);
    bubble->Measure(Size {300, 50});
    bubble->Arrange(Rect(0, 0, 300, 50));
    EXPECT_EQ(40, bubble->GetBody().left);
    EXPECT_EQ(160, bubble->GetBody().right);
}

TEST_F(SpeechBubbleTest, TheOutlineIsDrawnOnEverySideWithTheArrowInPlaceOfItsEdge)
{
    struct Probe {
        int x;
        int y;
        COLORREF color;
    };
    struct Case {
        const wchar_t* placement;
        const wchar_t* offset;
        std::vector<Probe> probes;
    };
    // Right and bottom bounds are exclusive, so a body ending at x 70 has its outline in column 69
    // and white in column 70. The arrow is 6 across and centred on the offset: 50 - 3 = 47 up to
    // 52, which makes columns 46 and 53 the nearest outline pixels. Its 8 pixels of depth cover 3
    // outside the body and 5 inside, the body's own edge included.
    const Case cases[] = {
        {L"None", L"0",
            {{30, 30, kOutline}, {69, 30, kOutline}, {50, 20, kOutline}, {50, 39, kOutline}, {50, 30, kFill},
                {31, 21, kFill}, {29, 30, kWhite}, {70, 30, kWhite}, {50, 19, kWhite}, {50, 40, kWhite}}},
        // Body (30, 3, 70, 23); the arrow spans x 47 to 53 and y 0 to 8.
        {L"Top", L"50",
            {{50, 0, kArrow}, {47, 3, kArrow}, {52, 7, kArrow}, {46, 3, kOutline}, {53, 3, kOutline}, {35, 3, kOutline},
                {64, 3, kOutline}, {46, 1, kWhite}, {53, 1, kWhite}, {30, 13, kOutline}, {69, 13, kOutline},
                {50, 22, kOutline}, {50, 15, kFill}}},
        // Body (30, 37, 70, 57); the arrow spans y 52 to 60.
        {L"Bottom", L"50",
            {{50, 59, kArrow}, {47, 56, kArrow}, {52, 52, kArrow}, {47, 51, kFill}, {46, 56, kOutline},
                {53, 56, kOutline}, {50, 37, kOutline}, {30, 45, kOutline}, {69, 45, kOutline}, {50, 45, kFill},
                {46, 58, kWhite}}},
        // Body (3, 20, 43, 40); the arrow spans x 0 to 8 and y 27 to 33.
        {L"Left", L"30",
            {{0, 30, kArrow}, {3, 27, kArrow}, {3, 32, kArrow}, {7, 32, kArrow}, {8, 30, kFill}, {3, 26, kOutline},
                {3, 33, kOutline}, {1, 26, kWhite}, {1, 33, kWhite}, {42, 30, kOutline}, {20, 20, kOutline},
                {20, 39, kOutline}, {20, 30, kFill}}},
        // Body (57, 20, 97, 40); the arrow spans x 92 to 100.
        {L"Right", L"30",
            {{99, 30, kArrow}, {96, 27, kArrow}, {92, 27, kArrow}, {92, 33, kFill}, {96, 26, kOutline},
                {96, 33, kOutline}, {98, 26, kWhite}, {57, 30, kOutline}, {75, 20, kOutline}, {75, 39, kOutline},
                {75, 30, kFill}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(&c - cases));
        auto bubble = MakeBubble(c.placement, c.offset, Rect(0, 0, 100, 60));
        // A new canvas for each case, so pixels of an earlier placement cannot satisfy a probe.
        DibCanvas canvas(100, 60, 24);
        bubble->Paint(canvas.Dc(), nullptr, false);
        for (const Probe& probe : c.probes) {
            EXPECT_EQ(probe.color, canvas.Pixel(probe.x, probe.y)) << "at " << probe.x << ", " << probe.y;
        }
    }
}

TEST_F(SpeechBubbleTest, RightToLeftSwapsThePaddingAndKeepsTheArrowWhereItWasAsked)
{
    // The content rectangle mirrors the padding; the arrow's side and its
    // offset from the content's left stay as set.
    for (const bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft);
        auto bubble = std::make_unique<SpeechBubble>();
        bubble->SetProperty(L"BubbleImageId", L"bubble");
        bubble->SetProperty(L"ArrowImageId", L"arrowside");
        bubble->SetProperty(L"ArrowPlacement", L"Left");
        bubble->SetProperty(L"ArrowOffset", L"30");
        bubble->SetProperty(L"PaddingLeft", L"10");
        bubble->SetProperty(L"LayoutDirection", rightToLeft ? L"RightToLeft" : L"LeftToRight");
        ASSERT_EQ(rightToLeft, bubble->IsEffectivelyRightToLeft());
        auto* child = new Element;
        child->SetMinWidth(Dimension(40));
        child->SetMinHeight(Dimension(20));
        bubble->AddChild(child);
        bubble->Measure(Size {100, 60});
        bubble->Arrange(Rect(0, 0, 100, 60));
        // The content runs from x 10 to 100 left to right, and from 0 to 90 once the padding is
        // mirrored. The body starts 3 further in, at 13 or 3, and is 40 wide, so its last column
        // is left + 42 in both directions.
        const int left = rightToLeft ? 0 : 10;
        EXPECT_EQ(left + 3, bubble->GetBody().left);
        EXPECT_EQ(20, bubble->GetBody().top);
        DibCanvas canvas(100, 60, 24);
        bubble->Paint(canvas.Dc(), nullptr, false);
        EXPECT_EQ(kArrow, canvas.Pixel(left, 30));
        EXPECT_EQ(kOutline, canvas.Pixel(left + 3, 26));
        EXPECT_EQ(kOutline, canvas.Pixel(left + 42, 30));
        EXPECT_EQ(kFill, canvas.Pixel(left + 20, 30));
        if (rightToLeft) {
            EXPECT_EQ(kWhite, canvas.Pixel(95, 30)) << "the padding is on the right";
        } else {
            EXPECT_EQ(kWhite, canvas.Pixel(5, 30)) << "the padding is on the left";
        }
    }
}

TEST_F(SpeechBubbleTest, HoverSwitchesBothImagesToTheirRightHalves)
{
    auto bubble = std::make_unique<SpeechBubble>();
    bubble->SetProperty(L"BubbleImageId", L"hoverbubble");
    bubble->SetProperty(L"ArrowImageId", L"hoverarrow");
    bubble->SetProperty(L"ArrowPlacement", L"Left");
    bubble->SetProperty(L"ArrowOffset", L"30");
    bubble->SetProperty(L"HasHoverState", L"true");
    auto* child = new Element;
    // A body of 25 is wider than one 10-wide state, so the middle has to be stretched. The probes
    // at (15, 20) and (27, 30) then show that the stretching stays within the half belonging to
    // the current state.
    child->SetMinWidth(Dimension(25));
    child->SetMinHeight(Dimension(20));
    bubble->AddChild(child);
    bubble->Measure(Size {100, 60});
    bubble->Arrange(Rect(0, 0, 100, 60));
    EXPECT_EQ(Rect(3, 20, 28, 40).right, bubble->GetBody().right) << "a body 25 wide over 10-wide states";
    for (const bool hovered : {false, true}) {
        SCOPED_TRACE(hovered);
        // The same bubble is painted in both passes, first untouched and then after the mouse has
        // entered, so the change comes from the hover alone.
        if (hovered)
            bubble->OnMouseEnter();
        DibCanvas canvas(100, 60, 24);
        bubble->Paint(canvas.Dc(), nullptr, false);
        EXPECT_EQ(hovered ? kHoverOutline : kOutline, canvas.Pixel(15, 20));
        EXPECT_EQ(hovered ? kHoverOutline : kOutline, canvas.Pixel(27, 30));
        EXPECT_EQ(hovered ? kHoverArrow : kArrow, canvas.Pixel(1, 30));
        EXPECT_EQ(kFill, canvas.Pixel(15, 30));
    }
    // Leaving must bring the left half back; the next paint shows the normal outline again.
    bubble->OnMouseLeave();
    DibCanvas canvas(100, 60, 24);
    bubble->Paint(canvas.Dc(), nullptr, false);
    EXPECT_EQ(kOutline, canvas.Pixel(15, 20));
}

TEST_F(SpeechBubbleTest, ABubbleLargerThanTheBodyIsNotDrawnButTheChildIs)
{
    auto bubble = std::make_unique<SpeechBubble>();
    bubble->SetProperty(L"BubbleImageId", L"bubble");
    auto* child = new tesk_test::ProbeElement(RGB(0, 0, 255));
    child->SetFillHorizontal(true);
    child->SetFillVertical(true);
    bubble->AddChild(child);
    // The 8-wide body is narrower than the 10 x 10 bubble image although its height of 30 would
    // do, so being too small in one direction is enough to leave the image out.
    bubble->Measure(Size {8, 30});
    bubble->Arrange(Rect(0, 0, 8, 30));
    EXPECT_EQ(8, bubble->GetBody().Width());
    DibCanvas canvas(20, 40, 24);
    bubble->Paint(canvas.Dc(), nullptr, false);
    // ASSERT stops at the first wrong pixel, where EXPECT could report all 8 * 30 = 240 of them.
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(RGB(0, 0, 255), canvas.Pixel(x, y)) << x << ", " << y;
    }
    EXPECT_EQ(kWhite, canvas.Pixel(8, 5)) << "clipped to the content";
}

TEST_F(SpeechBubbleTest, PointsAroundTheBodyLetClicksThrough)
{
    Element* child = nullptr;
    auto bubble = MakeBubble(L"None", L"0", Rect(0, 0, 100, 60), &child);
    // The body is (30, 20, 70, 40). The first point is inside the arranged rectangle but off the
    // body, the second is one pixel left of the body, and the one at x 150 is outside the
    // rectangle altogether.
    EXPECT_EQ(nullptr, bubble->HitTest(Point(10, 10)));
    EXPECT_EQ(nullptr, bubble->HitTest(Point(29, 30)));
    EXPECT_EQ(child, bubble->HitTest(Point(50, 30)));
    EXPECT_EQ(nullptr, bubble->HitTest(Point(150, 30)));
    // A hidden child is passed over, so the same point that hit the child now falls to the bubble
    // itself.
    child->SetVisible(false);
    EXPECT_EQ(bubble.get(), bubble->HitTest(Point(50, 30))) << "inside the body without a child hit";
}

}  // namespace
}  // namespace tesk
