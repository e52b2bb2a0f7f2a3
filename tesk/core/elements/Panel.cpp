/*
 * Paints a background and then the children over it, finds the element under a point in the
 * reverse order, and supplies the padding arithmetic that the layout functions build on. Children
 * are reached through GetChildCount and GetChild, so derived classes decide how they are stored,
 * and a null child is skipped. Setters sort changes by effect: looks go through the repaint
 * helper, while alignment and padding ask for a new layout.
 */
#include "tesk/core/elements/Panel.h"

#include "tesk/core/elements/PanelBackground.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <algorithm>
#include <cstdint>

namespace tesk {

namespace {

using GradientAdapter = EnumAdapter<kBackgroundGradientNames>;
using HorizontalAlignmentAdapter = EnumAdapter<kHorizontalAlignmentNames>;
using VerticalAlignmentAdapter = EnumAdapter<kVerticalAlignmentNames>;

// Each entry ties a markup name to an adapter for the text and to the setter and getter, so a
// change made by name takes the same repaint or layout path as one made in code.
const PropertyEntry kPanelProperties[] = {
    MakeProperty<ColorAdapter, &Panel::SetBackgroundColor, &Panel::GetBackgroundColor>(L"BackgroundColor"),
    MakeProperty<ColorAdapter, &Panel::SetBackgroundGradientColor, &Panel::GetBackgroundGradientColor>(
        L"BackgroundGradientColor"),
    MakeProperty<GradientAdapter, &Panel::SetBackgroundGradient, &Panel::GetBackgroundGradient>(L"BackgroundGradient"),
    MakeProperty<ColorAdapter, &Panel::SetBorderColor, &Panel::GetBorderColor>(L"BorderColor"),
    MakeProperty<BoolAdapter, &Panel::SetRoundedCorners, &Panel::GetRoundedCorners>(L"RoundedCorners"),
    MakeProperty<HorizontalAlignmentAdapter, &Panel::SetHorizontalAlignment, &Panel::GetHorizontalAlignment>(
        L"HorizontalAlignment"),
    MakeProperty<VerticalAlignmentAdapter, &Panel::SetVerticalAlignment, &Panel::GetVerticalAlignment>(
        L"VerticalAlignment"),
    MakeProperty<DimensionAdapter, &Panel::SetInnerPaddingLeft, &Panel::GetInnerPaddingLeft>(L"InnerPaddingLeft"),
    MakeProperty<DimensionAdapter, &Panel::SetInnerPaddingTop, &Panel::GetInnerPaddingTop>(L"InnerPaddingTop"),
    MakeProperty<DimensionAdapter, &Panel::SetInnerPaddingRight, &Panel::GetInnerPaddingRight>(L"InnerPaddingRight"),
    MakeProperty<DimensionAdapter, &Panel::SetInnerPaddingBottom, &Panel::GetInnerPaddingBottom>(L"InnerPaddingBottom"),
    MakeProperty<BoolAdapter, &Panel::SetIsInvisibleToMouse, &Panel::GetIsInvisibleToMouse>(L"IsInvisibleToMouse"),
};
constexpr PropertyTable kPanelPropertyTable = MakePropertyTable(kPanelProperties);

}  // namespace

Panel::Panel()
    : backgroundColor_(ColorValue::Transparent()),
      backgroundGradientColor_(ColorValue::Transparent()),
      borderColor_(ColorValue::Transparent())
{
#if !defined(_WIN64)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    // Seven four-byte slots lead from 120 to 148; the four paddings and the padded bool add 20
    // more, giving 168. A new or reordered field breaks these checks on 32-bit builds.
    static_assert(offsetof(Panel, backgroundColor_) == 120, "32-bit layout: after Element");
    static_assert(offsetof(Panel, innerPaddingLeft_) == 148, "32-bit layout");
    static_assert(sizeof(Panel) == 168, "32-bit layout");
#pragma GCC diagnostic pop
#endif
}

TESK_DEFINE_ELEMENT_TYPE(Panel, Element);
TESK_DEFINE_ELEMENT_PROPERTIES(Panel, Element, kPanelPropertyTable);

// Children are painted in index order, so a later one covers an earlier one. A panel that is
// hidden, collapsed or outside the clip stops the whole subtree here.
void Panel::Paint(HDC dc, const Rect* clip, bool highlighted)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return;
    if (!PaintBackground(dc, clip))
        return;
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        if (Element* child = GetChild(i))
            child->Paint(dc, clip, highlighted);
    }
}

bool Panel::PaintBackground(HDC dc, const Rect* clip)
{
    Rect content;
    GetContentRect(content);
    if (!content.Intersects(clip))
        return false;
    DrawPanelBackground(
        dc, content, borderColor_, backgroundColor_, roundedCorners_, backgroundGradient_, backgroundGradientColor_);
    return true;
}

// Asks the children from last to first, the reverse of painting, so the topmost one wins. A point
// that the base test rejects never reaches them.
Element* Panel::HitTest(Point point)
{
    if (!Element::HitTest(point))
        return nullptr;
    for (int32_t i = GetChildCount() - 1; i >= 0; --i) {
        Element* child = GetChild(i);
        if (Element* hit = child ? child->HitTest(point) : nullptr)
            return hit;
    }
    // Mouse transparency affects the panel alone: its children have already had their chance to
    // take the hit.
    return invisibleToMouse_ ? nullptr : this;
}

// Hands the current window on to the children, null included, so that a detached subtree does not
// keep a window it has left.
void Panel::OnHostWindowChanged()
{
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        if (Element* child = GetChild(i))
            child->SetHostWindow(GetHostWindow());
    }
}

// The Rect serves as four separate side widths here, not as a rectangle; its Width and Height
// would mean nothing.
void Panel::GetInnerPaddingPixels(Rect& out) const
{
    out = Rect(innerPaddingLeft_.ToPixels(), innerPaddingTop_.ToPixels(), innerPaddingRight_.ToPixels(),
        innerPaddingBottom_.ToPixels());
}

// Padding larger than the size gives 0: a width of 10 with 8 on each side comes to -6 and is
// raised to 0.
Size Panel::SubtractInnerPadding(Size size) const
{
    Rect inner;
    GetInnerPaddingPixels(inner);
    const int32_t width = SaturatingSubtract(size.width, SaturatingAdd(inner.left, inner.right));
    const int32_t height = SaturatingSubtract(size.height, SaturatingAdd(inner.top, inner.bottom));
    return Size {std::max(width, 0), std::max(height, 0)};
}

Size Panel::AddInnerPadding(Size size) const
{
    Rect inner;
    GetInnerPaddingPixels(inner);
    return Size {SaturatingAdd(size.width, SaturatingAdd(inner.left, inner.right)),
        SaturatingAdd(size.height, SaturatingAdd(inner.top, inner.bottom))};
}

// Only width and height are clamped. With padding wider than the content, left may lie beyond the
// content's right edge while width is 0.
PanelArea Panel::GetInnerArea()
{
    PanelArea area {};
    GetContentRect(area.content);
    Rect inner;
    GetInnerPaddingPixels(inner);
    area.left = SaturatingAdd(area.content.left, inner.left);
    area.top = SaturatingAdd(area.content.top, inner.top);
    area.width = std::max(SaturatingSubtract(area.content.Width(), SaturatingAdd(inner.left, inner.right)), 0);
    area.height = std::max(SaturatingSubtract(area.content.Height(), SaturatingAdd(inner.top, inner.bottom)), 0);
    return area;
}

int32_t Panel::SetBackgroundColor(ColorValue color)
{
    return SetRepaintField(backgroundColor_, color);
}

int32_t Panel::SetBackgroundGradientColor(ColorValue color)
{
    return SetRepaintField(backgroundGradientColor_, color);
}

int32_t Panel::SetBackgroundGradient(int32_t gradient)
{
    return SetRepaintField(backgroundGradient_, gradient);
}

int32_t Panel::SetBorderColor(ColorValue color)
{
    return SetRepaintField(borderColor_, color);
}

int32_t Panel::SetRoundedCorners(bool rounded)
{
    return SetRepaintField(roundedCorners_, rounded);
}

// Alignment moves the children inside the panel, so it takes the layout helper where the colours
// take the repaint one.
int32_t Panel::SetHorizontalAlignment(int32_t alignment)
{
    return SetLayoutField(horizontalAlignment_, alignment);
}

int32_t Panel::SetVerticalAlignment(int32_t alignment)
{
    return SetLayoutField(verticalAlignment_, alignment);
}

int32_t Panel::SetInnerPaddingLeft(Dimension value)
{
    return SetInnerPadding(innerPaddingLeft_, value);
}

int32_t Panel::SetInnerPaddingTop(Dimension value)
{
    return SetInnerPadding(innerPaddingTop_, value);
}

int32_t Panel::SetInnerPaddingRight(Dimension value)
{
    return SetInnerPadding(innerPaddingRight_, value);
}

int32_t Panel::SetInnerPaddingBottom(Dimension value)
{
    return SetInnerPadding(innerPaddingBottom_, value);
}

int32_t Panel::SetIsInvisibleToMouse(bool invisible)
{
    if (invisible != invisibleToMouse_) {
        // Stored before the fake move is posted, so the hit test that follows sees the new value.
        // A panel that is not shown cannot be under the mouse and needs no move.
        invisibleToMouse_ = invisible;
        // The element under the mouse may change: let the window recompute it.
        if (HasFlag(kFlagEffectivelyVisible) && !HasFlag(kFlagEffectivelyCollapsed))
            PostFakeMouseMove();
    }
    return kErrorNone;
}

// Shared by the four padding setters. An equal value returns without invalidating, which spares a
// layout pass when the same padding is set again.
int32_t Panel::SetInnerPadding(Dimension& member, Dimension value)
{
    if (member != value) {
        member = value;
        InvalidateLayout();
    }
    return kErrorNone;
}

// Reflects both edges about the middle of the span and keeps the width. In the span 100 to 300, a
// rectangle from 110 to 150 lands at 250 to 290, as 400 - 150 and 400 - 110.
void MirrorRectForRtl(Rect& rect, int32_t spanLeft, int32_t spanRight, bool rightToLeft)
{
    if (!rightToLeft)
        return;
    // Summed in 64 bits, since two large coordinates could overflow 32; the results are then
    // clamped back into the LONG range.
    const int64_t span = static_cast<int64_t>(spanLeft) + spanRight;
    const auto clamp = [](int64_t value) {
        return static_cast<LONG>(std::min<int64_t>(std::max<int64_t>(value, INT32_MIN), INT32_MAX));
    };
    // Held in a local because the next line still needs the old left edge.
    const LONG left = clamp(span - rect.right);
    rect.right = clamp(span - rect.left);
    rect.left = left;
}

}  // namespace tesk
