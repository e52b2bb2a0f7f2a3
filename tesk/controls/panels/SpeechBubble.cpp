/*
 * Lays out one child inside a stretched bubble image and draws an arrow image on one of its edges.
 * Measure and Arrange both derive the arrow's depth from the image sizes; Arrange reserves that
 * strip, places the body in what remains and stores it in body_. Paint and HitTest work from the
 * stored body_, so they depend on an Arrange having run. With hover states on, each image holds
 * two pictures side by side, and all size calculations use the width of one.
 */
#include "tesk/controls/panels/SpeechBubble.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/elements/SingleChildSlot.h"
#include "tesk/core/graphics/GdiHolders.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <algorithm>

namespace tesk {

namespace {

using ArrowPlacementAdapter = EnumAdapter<kArrowPlacementNames>;

const PropertyEntry kSpeechBubbleProperties[] = {
    MakeProperty<ArrowPlacementAdapter, &SpeechBubble::SetArrowPlacement, &SpeechBubble::GetArrowPlacement>(
        L"ArrowPlacement"),
    MakeProperty<TextAdapter, &SpeechBubble::SetBubbleImageId, &SpeechBubble::GetBubbleImageId>(L"BubbleImageId"),
    MakeProperty<TextAdapter, &SpeechBubble::SetArrowImageId, &SpeechBubble::GetArrowImageId>(L"ArrowImageId"),
    MakeProperty<DimensionAdapter, &SpeechBubble::SetArrowOffset, &SpeechBubble::GetArrowOffset>(L"ArrowOffset"),
    MakeProperty<BoolAdapter, &SpeechBubble::SetHasHoverState, &SpeechBubble::GetHasHoverState>(L"HasHoverState"),
};
constexpr PropertyTable kSpeechBubblePropertyTable = MakePropertyTable(kSpeechBubbleProperties);

// low when high < low: the range is empty and the start wins.
int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    // The outer max makes low win: Clamp(5, 0, -3) takes min(5, -3) = -3 and then returns 0.
    return std::max(low, std::min(value, high));
}

bool IsHorizontalEdge(int32_t placement)
{
    return placement == kArrowTop || placement == kArrowBottom;
}

bool IsVerticalEdge(int32_t placement)
{
    return placement == kArrowLeft || placement == kArrowRight;
}

}  // namespace

SpeechBubble::~SpeechBubble()
{
    delete child_;
}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(SpeechBubble, Element);
TESK_DEFINE_ELEMENT_PROPERTIES(SpeechBubble, Element, kSpeechBubblePropertyTable);

int32_t SpeechBubble::SetArrowPlacement(int32_t placement)
{
    if (placement != arrowPlacement_) {
        arrowPlacement_ = placement;
        // The placement decides which side gives up room for the arrow, so a repaint alone would
        // not do.
        InvalidateLayout();
    }
    return kErrorNone;
}

int32_t SpeechBubble::SetBubbleImageId(const wchar_t* id)
{
    if (StrEquals(bubbleImageId_.CStr(), id))
        return kErrorNone;
    if (!bubbleImageId_.Assign(id) || !bubbleImage_.Set(id))
        return kErrorOutOfMemory;
    InvalidateLayout();
    return kErrorNone;
}

int32_t SpeechBubble::SetArrowImageId(const wchar_t* id)
{
    if (!arrowImageId_.Assign(id) || !arrowImage_.Set(id))
        return kErrorOutOfMemory;
    InvalidateLayout();
    return kErrorNone;
}

int32_t SpeechBubble::SetArrowOffset(Dimension offset)
{
    if (offset != arrowOffset_) {
        arrowOffset_ = offset;
        InvalidateLayout();
    }
    return kErrorNone;
}

int32_t SpeechBubble::SetHasHoverState(bool hasHoverState)
{
    if (hasHoverState != hasHoverState_) {
        hasHoverState_ = hasHoverState;
        Invalidate(nullptr);
    }
    return kErrorNone;
}

int32_t SpeechBubble::AddChild(Element* child)
{
    return AddSingleChild(*this, child_, child);
}

Element* SpeechBubble::RemoveChild(int32_t index)
{
    return RemoveSingleChild(*this, child_, index);
}

Element* SpeechBubble::GetChild(int32_t index) const
{
    return index == 0 ? child_ : nullptr;
}

int32_t SpeechBubble::GetChildCount() const
{
    return child_ ? 1 : 0;
}

void SpeechBubble::OnHostWindowChanged()
{
    if (child_)
        child_->SetHostWindow(GetHostWindow());
}

void SpeechBubble::OnMouseEnter()
{
    // Kept up to date even without a hover state, so that switching HasHoverState on under the
    // mouse draws the right picture.
    hovered_ = true;
    if (hasHoverState_)
        Invalidate(nullptr);
}

void SpeechBubble::OnMouseLeave()
{
    hovered_ = false;
    if (hasHoverState_)
        Invalidate(nullptr);
}

SIZE SpeechBubble::GetBubbleSize(const BitmapRef& bubble) const
{
    SIZE size = bubble.GetHandle() ? bubble.GetSize() : SIZE {0, 0};
    // The normal and hover pictures share the width: an image 40 wide counts as 20. The height is
    // not split.
    if (hasHoverState_)
        size.cx /= 2;
    return size;
}

SIZE SpeechBubble::GetArrowSize(const BitmapRef& arrow) const
{
    return GetBubbleSize(arrow);
}

// The arrow overlaps the body by half the bubble image, which is the thickness of the drawn
// border, and only the rest sticks out. An arrow 16 wide on a bubble image 20 wide gives 16 - 10 =
// 6. A smaller arrow gives 0 instead of a negative depth, and so does a placement without an edge.
int32_t SpeechBubble::GetArrowDepth(SIZE bubble, SIZE arrow) const
{
    int32_t depth = 0;
    if (IsVerticalEdge(arrowPlacement_))
        depth = arrow.cx - bubble.cx / 2;
    else if (IsHorizontalEdge(arrowPlacement_))
        depth = arrow.cy - bubble.cy / 2;
    return std::max(depth, 0);
}

void SpeechBubble::Measure(Size available)
{
    if (MeasureIfCollapsed())
        return;
    const SIZE bubbleSize = GetBubbleSize(bubbleImage_.Resolve(this));
    const SIZE arrowSize = GetArrowSize(arrowImage_.Resolve(this));
    const int32_t depth = GetArrowDepth(bubbleSize, arrowSize);

    Size size {0, 0};
    if (child_) {
        Size a = AvailableToContentSize(available);
        // The arrow's strip is taken off before the child is measured and added back afterwards,
        // so the child never counts on room that Arrange will withhold. An available size smaller
        // than the depth becomes 0.
        if (IsVerticalEdge(arrowPlacement_))
            a.width = std::max(SaturatingSubtract(a.width, depth), 0);
        else if (IsHorizontalEdge(arrowPlacement_))
            a.height = std::max(SaturatingSubtract(a.height, depth), 0);
        child_->Measure(a);
        size = Size {child_->GetDesiredWidth(), child_->GetDesiredHeight()};
    }
    if (IsVerticalEdge(arrowPlacement_)) {
        size.width = SaturatingAdd(size.width, depth);
        // Along its edge the arrow needs its own length plus the two corners. With an arrow 12
        // high and a bubble image 20 high the content is at least 32 high, which leaves
        // PaintBubble 32 - 20 = 12 between the corners.
        size.height = std::max(size.height, SaturatingAdd(arrowSize.cy, bubbleSize.cy));
    } else if (IsHorizontalEdge(arrowPlacement_)) {
        size.height = SaturatingAdd(size.height, depth);
        size.width = std::max(size.width, SaturatingAdd(bubbleSize.cx, arrowSize.cx));
    }
    const Size desired = ContentToDesiredSize(size);
    SetDesiredSize(desired.width, desired.height);
}

void SpeechBubble::Arrange(const Rect& rect)
{
    Element::Arrange(rect);
    const SIZE bubbleSize = GetBubbleSize(bubbleImage_.Resolve(this));
    const int32_t depth = GetArrowDepth(bubbleSize, GetArrowSize(arrowImage_.Resolve(this)));

    Rect r;
    GetContentRect(r);
    // Cuts the arrow's strip off the side it sticks out of; the body may only use the rest.
    switch (arrowPlacement_) {
    case kArrowLeft:
        r.left = SaturatingAdd(r.left, depth);
        break;
    case kArrowTop:
        r.top = SaturatingAdd(r.top, depth);
        break;
    case kArrowRight:
        r.right = SaturatingSubtract(r.right, depth);
        break;
    case kArrowBottom:
        r.bottom = SaturatingSubtract(r.bottom, depth);
        break;
    default:
        break;
    }
    // In a small rectangle, taking off the depth can push one edge past the other.
    r.Normalize();

    int32_t w = 0;
    int32_t h = 0;
    if (child_ && !child_->HasFlag(kFlagEffectivelyCollapsed)) {
        // A child that fills gets all the room in that direction; otherwise the body shrinks to
        // the child's desired size.
        w = child_->GetFillHorizontal() ? r.Width() : child_->GetDesiredWidth();
        h = child_->GetFillVertical() ? r.Height() : child_->GetDesiredHeight();
    }
    // The body is raised to the size of the bubble image first and capped by the room last, so the
    // room wins. A body that ends up smaller than the image is not drawn by PaintBubble.
    w = std::min<int32_t>(std::max<int32_t>(w, bubbleSize.cx), r.Width());
    h = std::min<int32_t>(std::max<int32_t>(h, bubbleSize.cy), r.Height());

    Rect body = r;
    const int32_t offset = arrowOffset_.ToPixels();
    if (const int32_t spare = r.Width() - w; spare > 0) {
        body.right = body.left + w;
        int32_t shift = 0;
        switch (arrowPlacement_) {
        case kArrowTop:
        case kArrowBottom:
            // Centres the body on the arrow's offset as far as the spare room allows. With 200 of
            // room, a body 80 wide and offset 150 the shift is 150 - 40 = 110; offset 190 would
            // give 150 and is held at the spare 120.
            shift = Clamp(offset - w / 2, 0, spare);
            break;
        case kArrowRight:
            // Keeps the body against the arrow's strip on the right. For an arrow on the left the
            // shift of 0 already does that.
            shift = spare;
            break;
        case kArrowNone:
            // Without an arrow there is nothing to line up with, so the body is centred in the
            // room.
            shift = spare / 2;
            break;
        default:
            break;
        }
        body.left += shift;
        body.right += shift;
    }
    // The same placement for the vertical direction, with the roles of the edges exchanged.
    if (const int32_t spare = r.Height() - h; spare > 0) {
        body.bottom = body.top + h;
        int32_t shift = 0;
        switch (arrowPlacement_) {
        case kArrowLeft:
        case kArrowRight:
            shift = Clamp(offset - h / 2, 0, spare);
            break;
        case kArrowBottom:
            shift = spare;
            break;
        case kArrowNone:
            shift = spare / 2;
            break;
        default:
            break;
        }
        body.top += shift;
        body.bottom += shift;
    }
    body_ = body;
    // The child gets the whole body, border included, and is painted over the bubble.
    if (child_)
        child_->Arrange(body_);
}

void SpeechBubble::Paint(HDC dc, const Rect* clip, bool highlighted)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return;
    Rect content;
    GetContentRect(content);
    if (!content.Intersects(clip))
        return;
    ClipRectSaver clipSaver(dc, content);
    PaintBubble(dc, content, body_);
    if (child_)
        child_->Paint(dc, clip, highlighted);
}

// Draws the bubble as four unstretched corners, four edges and a centre, with corners half the
// image in size. The arrow replaces a piece of its edge instead of being drawn over it, so the
// edge's pixels do not show through a transparent arrow.
void SpeechBubble::PaintBubble(HDC dc, const Rect& content, const Rect& body)
{
    const BitmapRef bubble = bubbleImage_.Resolve(this);
    if (!bubble.GetHandle())
        return;
    const BitmapRef arrow = arrowImage_.Resolve(this);
    const SIZE bubbleSize = GetBubbleSize(bubble);
    const int32_t s = bubbleSize.cx;
    const int32_t h = bubbleSize.cy;
    // Below the image's own size the corners would overlap, so nothing is drawn at all.
    if (s <= 0 || h <= 0 || body.Width() < s || body.Height() < h)
        return;
    const SIZE arrowSize = arrow.GetHandle() ? GetArrowSize(arrow) : SIZE {0, 0};
    const bool hover = hasHoverState_ && hovered_;
    // The hover picture starts one picture width to the right in the source; this is added to each
    // source x of the bubble, and ax does the same for the arrow.
    const int32_t hx = hover ? s : 0;
    const int32_t ax = hover ? arrowSize.cx : 0;
    const int32_t cw = s / 2;
    const int32_t ch = h / 2;
    // The lengths between the corners. An odd image size rounds the corner down, and these lengths
    // take up the remainder.
    const int32_t mw = body.Width() - 2 * cw;
    const int32_t mh = body.Height() - 2 * ch;
    const int32_t offset = arrowOffset_.ToPixels();

    // Where the arrow sits along its edge, and whether it fits there at all.
    bool hasArrow = false;
    int32_t g = 0;
    if (arrowSize.cx > 0 && arrowSize.cy > 0) {
        // The arrow must reach across the whole border, or a gap would stay beside it, and it must
        // fit between the two corners.
        if (IsVerticalEdge(arrowPlacement_) && arrowSize.cx >= cw && mh >= arrowSize.cy) {
            hasArrow = true;
            // g is the arrow's distance from the end of the first corner. ArrowOffset counts from
            // the content rectangle, hence the conversion to the body: offset 50, content top 0,
            // arrow height 12, body top 10 and corner 8 give 50 - 6 - 10 - 8 = 26. The clamp keeps
            // the arrow off the corners.
            g = Clamp(offset + content.top - arrowSize.cy / 2 - body.top - ch, 0, mh - arrowSize.cy);
        } else if (IsHorizontalEdge(arrowPlacement_) && arrowSize.cy >= ch && mw >= arrowSize.cx) {
            hasArrow = true;
            g = Clamp(offset + content.left - arrowSize.cx / 2 - body.left - cw, 0, mw - arrowSize.cx);
        }
    }
    // An arrow that does not fit counts as none, so that its edge is drawn without an opening.
    const int32_t arrowPlacement = hasArrow ? arrowPlacement_ : kArrowNone;

    auto draw = [&](int32_t x, int32_t y, int32_t width, int32_t height, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                    StretchMode horizontal, StretchMode vertical) {
        bubble.Draw(dc, x, y, width, height, sx, sy, sw, sh, horizontal, vertical, 255);
    };

    // The corners, unstretched.
    draw(body.left, body.top, cw, ch, hx, 0, cw, ch, kStretchCenter, kStretchCenter);
    draw(body.right - cw, body.top, cw, ch, hx + s - cw, 0, cw, ch, kStretchCenter, kStretchCenter);
    draw(body.left, body.bottom - ch, cw, ch, hx, h - ch, cw, ch, kStretchCenter, kStretchCenter);
    draw(body.right - cw, body.bottom - ch, cw, ch, hx + s - cw, h - ch, cw, ch, kStretchCenter, kStretchCenter);

    // The vertical edges, the one with the arrow in two pieces around it.
    const int32_t middleTop = body.top + ch;
    auto verticalEdge = [&](int32_t x, int32_t sourceX, bool carriesArrow) {
        if (!carriesArrow) {
            draw(x, middleTop, cw, mh, sourceX, ch, cw, 1, kStretchCenter, kStretchStretch);
            return;
        }
        // The pieces and the arrow together fill the edge exactly: with mh 60, g 26 and an arrow
        // 12 high the second piece gets 22. Empty pieces are skipped.
        if (g > 0)
            draw(x, middleTop, cw, g, sourceX, ch, cw, 1, kStretchCenter, kStretchStretch);
        const int32_t rest = mh - g - arrowSize.cy;
        if (rest > 0)
            draw(x, middleTop + g + arrowSize.cy, cw, rest, sourceX, ch, cw, 1, kStretchCenter, kStretchStretch);
    };
    verticalEdge(body.left, hx, arrowPlacement == kArrowLeft);
    verticalEdge(body.right - cw, hx + s - cw, arrowPlacement == kArrowRight);

    const int32_t middleLeft = body.left + cw;
    auto horizontalEdge = [&](int32_t y, int32_t sourceY, bool carriesArrow) {
        // The same scheme turned by a quarter: one source column is stretched sideways, in two
        // pieces when the arrow interrupts it.
        if (!carriesArrow) {
            draw(middleLeft, y, mw, ch, hx + cw, sourceY, 1, ch, kStretchStretch, kStretchCenter);
            return;
        }
        if (g > 0)
            draw(middleLeft, y, g, ch, hx + cw, sourceY, 1, ch, kStretchStretch, kStretchCenter);
        const int32_t rest = mw - g - arrowSize.cx;
        if (rest > 0)
            draw(middleLeft + g + arrowSize.cx, y, rest, ch, hx + cw, sourceY, 1, ch, kStretchStretch, kStretchCenter);
    };
    horizontalEdge(body.top, 0, arrowPlacement == kArrowTop);
    horizontalEdge(body.bottom - ch, h - ch, arrowPlacement == kArrowBottom);

    if (hasArrow) {
        int32_t x = 0;
        int32_t y = 0;
        switch (arrowPlacement) {
        case kArrowLeft:
            // The arrow's right side ends where the border ends, so it covers the opening in the
            // edge and sticks out by the depth Arrange reserved.
            x = body.left + cw - arrowSize.cx;
            y = middleTop + g;
            break;
        case kArrowRight:
            x = body.right - cw;
            y = middleTop + g;
            break;
        case kArrowTop:
            x = middleLeft + g;
            y = body.top + ch - arrowSize.cy;
            break;
        // Only the bottom edge is left here, because hasArrow rules out kArrowNone.
        default:
            x = middleLeft + g;
            y = body.bottom - ch;
            break;
        }
        arrow.Draw(dc, x, y, arrowSize.cx, arrowSize.cy, ax, 0, arrowSize.cx, arrowSize.cy, kStretchCenter,
            kStretchCenter, 255);
    }

    // The centre: one pixel stretched over the middle.
    draw(middleLeft, middleTop, mw, mh, (s + 1) / 2 + hx, (h + 1) / 2, 1, 1, kStretchStretch, kStretchStretch);
}

Element* SpeechBubble::HitTest(Point point)
{
    Element* hit = Element::HitTest(point);
    if (hit != this)
        return hit;
    // Points in the content but outside the body miss this element, including those on the part of
    // the arrow that sticks out.
    if (!body_.Contains(point))
        return nullptr;
    if (child_) {
        if (Element* childHit = child_->HitTest(point))
            return childHit;
    }
    return this;
}

}  // namespace tesk
