// DropDown: measuring, the item area, arranging the items, hit testing and
// painting the closed box.
#include "tesk/base/OsVersion.h"
#include "tesk/controls/lists/DropDown.h"
#include "tesk/controls/lists/DropDownItem.h"
#include "tesk/controls/lists/DropDownPopupWindow.h"
#include "tesk/core/elements/Panel.h"
#include "tesk/core/graphics/BitmapRef.h"
#include "tesk/core/graphics/DrawingPrimitives.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/GdiHolders.h"
#include "tesk/core/graphics/TextDrawing.h"
#include "tesk/core/graphics/TextStyle.h"
#include "tesk/core/graphics/ThemeHandle.h"
#include "tesk/core/windows/WindowBase.h"
#include "win32/WindowDc.h"

#include <algorithm>

namespace tesk {

namespace {

// Parts and states of the "COMBOBOX" visual style class.
constexpr int kThemeDropDownButton = 1;       // CP_DROPDOWNBUTTON, before Vista
constexpr int kThemeBorder = 4;               // CP_BORDER
constexpr int kThemeDropDownButtonRight = 6;  // CP_DROPDOWNBUTTONRIGHT
constexpr int kThemeDropDownButtonLeft = 7;   // CP_DROPDOWNBUTTONLEFT
constexpr int kThemeStateNormal = 1;
constexpr int kThemeStateHot = 2;
constexpr int kThemeStatePressed = 3;
constexpr int kThemeStateDisabled = 4;

// A drop-down image holds the box in 4 frames (normal, hot, pressed,
// disabled); an arrow image 8 (the same states, each left-to-right then
// right-to-left).
constexpr int32_t kBoxFrames = 4;
constexpr int32_t kArrowFrames = 8;

// The classic arrow button, and the least size of a themed one on Vista and later.
constexpr int32_t kClassicArrowWidth = 17;
constexpr int32_t kClassicArrowHeight = 9;
constexpr LONG kThemedArrowMinWidth = 20;
constexpr LONG kThemedArrowMinHeight = 21;

// Items render as characters of the font when there is nothing to measure.
constexpr int32_t kEmptyItemCharacters = 8;

// A bitmap that failed to resolve has no handle; the callers then fall back to the theme or to
// classic drawing.
bool IsLoaded(const BitmapRef& bitmap)
{
    return bitmap.GetHandle() != nullptr;
}

// Shrinks the top, right and bottom edges (the arrow's own side stays),
// normalised, then mirrored within the span.
Rect ShrinkArrowRect(const Rect& arrow, int32_t by, const Rect& span, bool rightToLeft)
{
    // The arrow must come in unmirrored, since the mirroring happens here. With a span of 0 to
    // 100, an arrow of 83 to 100 and by = 2, the result is 83 to 98, or 2 to 17 right-to-left.
    Rect shrunk(arrow.left, arrow.top + by, arrow.right - by, arrow.bottom - by);
    shrunk.Normalize();
    MirrorRectForRtl(shrunk, span.left, span.right, rightToLeft);
    return shrunk;
}

}  // namespace

// The base class is named on purpose: this class's own GetContentRect is the item area and itself
// calls GetBoxRect, so an unqualified call would recurse without end.
void DropDown::GetBoxRect(Rect& out)
{
    Element::GetContentRect(out);
}

// Only shifts the box by the screen position of the point (0, 0); the size stays. The popup places
// itself against this rectangle.
void DropDown::GetScreenBoxRect(Rect& out)
{
    GetBoxRect(out);
    Point origin(0, 0);
    MapPointToScreen(&origin);
    OffsetRect(&out, origin.x, origin.y);
}

// Tries the arrow image, then the theme, then the classic size. Measure, GetContentRect and Paint
// take the arrow's width from here, so the room reserved and the button drawn agree.
SIZE DropDown::GetArrowSize()
{
    const BitmapRef arrow = dropDownArrowImage_.Resolve(this);
    if (IsLoaded(arrow)) {
        // An image 136 pixels wide gives an arrow of 17; the division drops a remainder. The
        // height is used whole, as the frames lie side by side.
        const SIZE size = arrow.GetSize();
        return SIZE {size.cx / kArrowFrames, size.cy};
    }
    // The extra 2 and 4 pixels are what Paint takes off again when it shrinks the classic button
    // by 2 at the right, top and bottom.
    SIZE size {Dimension(kClassicArrowWidth).ToPixels() + 2, Dimension(kClassicArrowHeight).ToPixels() + 4};
    ThemeHandle theme;
    if (!IsThemingActive() || !theme.Open(GetHostWindow(), L"COMBOBOX"))
        return size;
    win32::WindowDc dc(GetHostWindow());
    SIZE themed {0, 0};
    if (IsVistaOrLater()) {
        const int part = IsEffectivelyRightToLeft() ? kThemeDropDownButtonLeft : kThemeDropDownButtonRight;
        // On failure the classic size stays. A themed part of 17 by 18 is raised to 20 by 21,
        // while one of 24 by 22 is kept.
        if (SUCCEEDED(theme.GetPartSize(dc.get(), part, kThemeStateNormal, nullptr, TS_TRUE, &themed)))
            size = SIZE {std::max(themed.cx, kThemedArrowMinWidth), std::max(themed.cy, kThemedArrowMinHeight)};
    } else if (SUCCEEDED(
                   theme.GetPartSize(dc.get(), kThemeDropDownButton, kThemeStateNormal, nullptr, TS_TRUE, &themed))) {
        // One more in width and two in height, matching the shrink by 1 that Paint applies to this
        // older button.
        size = SIZE {themed.cx + 1, themed.cy + 2};
    }
    return size;
}

// The area for the selected item: the box less the inner padding, the arrow and a margin of 2
// pixels at each side and 1 above and below. A box of 150 by 24 with an arrow of 19 and no padding
// gives 2 to 129 across and 1 to 23 down; right-to-left it is 21 to 148.
void DropDown::GetContentRect(Rect& out)
{
    Rect box;
    GetBoxRect(box);
    const SIZE arrow = GetArrowSize();
    Rect inner;
    GetInnerPaddingPixels(inner);
    out =
        Rect(SaturatingAdd(box.left, SaturatingAdd(inner.left, 2)), SaturatingAdd(box.top, SaturatingAdd(inner.top, 1)),
            SaturatingSubtract(box.right, SaturatingAdd(SaturatingAdd(arrow.cx, inner.right), 2)),
            SaturatingSubtract(box.bottom, SaturatingAdd(inner.bottom, 1)));
    // A box narrower than the arrow and margins would put right before left, so the rectangle is
    // normalised before it is mirrored.
    out.Normalize();
    MirrorRectForRtl(out, box.left, box.right, IsEffectivelyRightToLeft());
}

// Finds the largest shown item first and keeps that size for Arrange, then adds margins, padding
// and arrow for the size of the whole box. It has to run before Arrange, which reads both the
// stored size and the items' desired heights.
void DropDown::Measure(Size available)
{
    if (MeasureIfCollapsed())
        return;
    int32_t width = 0;
    int32_t height = 0;
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        DropDownItem* item = GetItem(i);
        // Hidden items are measured too, because Arrange places them all; only shown ones count
        // towards the largest size.
        item->Measure(available);
        if (IsItemShown(item)) {
            width = std::max(width, item->GetDesiredWidth());
            height = std::max(height, item->GetDesiredHeight());
        }
    }
    // Reached with no shown items or only empty ones. The height is that of a line of text and the
    // width 8 average characters, so 7 pixels each give 56. If the metrics cannot be read, the
    // width stays 0.
    if (width == 0 && height == 0) {
        FontRef font;
        GetInheritedFontRef(font);
        win32::WindowDc dc(GetHostWindow());
        height = MeasureText(L"", dc.get(), font.GetHandle(), false, IsEffectivelyRightToLeft()).cy;
        TEXTMETRICW metrics = {};
        {
            SelectObjectSaver select(dc.get(), font.GetHandle());
            if (dc && GetTextMetricsW(dc.get(), &metrics))
                width = kEmptyItemCharacters * metrics.tmAveCharWidth;
        }
    }
    const BitmapRef highlight = ResolveHighlightedBackgroundImage();
    if (IsLoaded(highlight)) {
        const SIZE size = highlight.GetSize();
        // The highlight image sets a least size for the item row, as it does for the rows of the
        // popup.
        width = std::max<int32_t>(width, size.cx);
        height = std::max<int32_t>(height, size.cy);
    }
    // Stored before the margins and the arrow are added: Arrange needs the bare item size.
    itemWidth_ = width;
    itemHeight_ = height;

    Rect inner;
    GetInnerPaddingPixels(inner);
    // The 4 and 2 are the margins GetContentRect takes off again. An item of 60 by 16 with an
    // arrow of 19 by 13 and no padding needs 83 by 18.
    int32_t contentWidth = SaturatingAdd(SaturatingAdd(width, 4), SaturatingAdd(inner.left, inner.right));
    int32_t contentHeight = SaturatingAdd(SaturatingAdd(height, 2), SaturatingAdd(inner.top, inner.bottom));
    const SIZE arrow = GetArrowSize();
    contentWidth = SaturatingAdd(contentWidth, arrow.cx);
    contentHeight = std::max<int32_t>(contentHeight, arrow.cy);
    const BitmapRef box = dropDownImage_.Resolve(this);
    if (IsLoaded(box)) {
        const SIZE size = box.GetSize();
        // Only one of the four frames counts, so an image 400 pixels wide asks for 100.
        contentWidth = std::max<int32_t>(contentWidth, size.cx / kBoxFrames);
        contentHeight = std::max<int32_t>(contentHeight, size.cy);
    }
    const Size desired = ContentToDesiredSize(Size {contentWidth, contentHeight});
    SetDesiredSize(desired.width, desired.height);
}

void DropDown::Arrange(const Rect& rect)
{
    // The base class takes the rectangle first, since the item area below is derived from the
    // base's box.
    Element::Arrange(rect);
    Rect area;
    GetContentRect(area);
    const bool rightToLeft = IsEffectivelyRightToLeft();
    // The row keeps the measured width even in a wider box and stays at the leading side. With an
    // area of 21 to 148 and items 60 wide, it is 88 to 148 right-to-left.
    const int32_t rowLeft = rightToLeft ? area.right - itemWidth_ : area.left;
    const Rect row(rowLeft, area.top, rowLeft + itemWidth_, area.top + itemHeight_);
    // Every item lies in the same row; only the selected one is painted.
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        DropDownItem* item = GetItem(i);
        const int32_t height = item->GetDesiredHeight();
        // Centres a lower item: 14 in a row of 20 starts 3 down. One taller than the row starts at
        // its top.
        const int32_t offset = height < row.Height() ? (row.Height() - height) / 2 : 0;
        Rect placed(row.left, row.top + offset, row.right, row.top + offset + height);
        MirrorRectForRtl(placed, row.left, row.right, rightToLeft);
        item->Arrange(placed);
    }
}

Element* DropDown::HitTest(Point point)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return nullptr;
    // The whole box answers, arrow included; the item area alone would leave
    // the arrow button dead.
    Rect box;
    GetBoxRect(box);
    if (!box.Contains(point))
        return nullptr;
    if (DropDownItem* selected = GetSelectedItem()) {
        Rect area;
        GetContentRect(area);
        if (area.Contains(point)) {
            // The item is asked first so that an element inside it can be hit; when it answers
            // null, the drop-down itself takes the point.
            if (Element* hit = selected->HitTest(point))
                return hit;
        }
    }
    return this;
}

void DropDown::Invalidate(const Rect* rect)
{
    // Comes before the clipping below because the popup rows paint the same items: a change must
    // reach them even when its rectangle lies outside the box.
    RepaintPopup();
    if (!rect) {
        Element::Invalidate(nullptr);
        return;
    }
    Rect cut;
    if (!IntersectRect(&cut, rect, &GetBounds()))
        return;
    Element::Invalidate(&cut);
}

// Paints from back to front: box, arrow, selection fill, item, focus rectangle. Each later step
// draws over the earlier ones, so the order matters.
void DropDown::Paint(HDC dc, const Rect* clip, bool)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return;
    Rect box;
    GetBoxRect(box);
    if (!box.Intersects(clip))
        return;
    const BitmapRef boxImage = dropDownImage_.Resolve(this);
    const BitmapRef arrowImage = dropDownArrowImage_.Resolve(this);
    const bool hasBoxImage = IsLoaded(boxImage);
    const bool hasArrowImage = IsLoaded(arrowImage);
    ThemeHandle theme;
    // The theme is opened only when an image is missing; a failed open leaves it closed, and the
    // classic drawing below takes over.
    if ((!hasBoxImage || !hasArrowImage) && IsThemingActive())
        theme.Open(GetHostWindow(), L"COMBOBOX");
    const bool disabled = HasFlag(kFlagEffectivelyDisabled);
    const bool rightToLeft = IsEffectivelyRightToLeft();
    // Disabled wins over pressed, and pressed over hot. The image frames below follow the same
    // precedence but count from 0.
    const int themeState = disabled ? kThemeStateDisabled
        : pressed_                  ? kThemeStatePressed
        : hot_                      ? kThemeStateHot
                                    : kThemeStateNormal;

    // The box.
    if (hasBoxImage) {
        const SIZE size = boxImage.GetSize();
        const int32_t frame = disabled ? 3 : pressed_ ? 2 : hot_ ? 1 : 0;
        const int32_t frameWidth = size.cx / kBoxFrames;
        boxImage.Draw(dc, box.left, box.top, box.Width(), box.Height(), frame * frameWidth, 0, frameWidth, size.cy,
            kStretchNineGrid, kStretchNineGrid, 255);
    } else if (!theme.IsOpen() || FAILED(theme.DrawBackground(dc, kThemeBorder, themeState, box, nullptr))) {
        // Also reached when the theme is open but fails to draw.
        FillSolidRect(dc, box, backgroundColor_);
        Rect edge = box;
        DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    }

    // The arrow button at the trailing edge.
    const SIZE arrowSize = GetArrowSize();
    // The limit keeps the arrow inside a box narrower than itself: with a box of 0 to 10 and an
    // arrow of 19, it covers 0 to 10. The unmirrored copy is kept for ShrinkArrowRect, which
    // mirrors on its own.
    const Rect arrowUnmirrored(std::max<LONG>(box.right - arrowSize.cx, box.left), box.top, box.right, box.bottom);
    Rect arrow = arrowUnmirrored;
    MirrorRectForRtl(arrow, box.left, box.right, rightToLeft);
    if (hasArrowImage) {
        const SIZE size = arrowImage.GetSize();
        // States take even frames and right-to-left adds one: pressed right-to-left is frame 5,
        // which starts at pixel 85 of an image 136 wide.
        const int32_t frame = (disabled ? 6 : pressed_ ? 4 : hot_ ? 2 : 0) + (rightToLeft ? 1 : 0);
        const int32_t frameWidth = size.cx / kArrowFrames;
        arrowImage.Draw(dc, arrow.left, arrow.top, arrow.Width(), arrow.Height(), frame * frameWidth, 0, frameWidth,
            size.cy, kStretchCenter, kStretchCenter, 255);
    } else {
        // Stays false without a theme or when its drawing fails, which leads to the classic
        // button.
        bool drawn = false;
        if (theme.IsOpen()) {
            if (IsVistaOrLater()) {
                const int part = rightToLeft ? kThemeDropDownButtonLeft : kThemeDropDownButtonRight;
                drawn = SUCCEEDED(theme.DrawBackground(dc, part, themeState, arrow, nullptr));
            } else {
                const Rect button = ShrinkArrowRect(arrowUnmirrored, 1, box, rightToLeft);
                drawn = SUCCEEDED(theme.DrawBackground(dc, kThemeDropDownButton, themeState, button, nullptr));
            }
        }
        if (!drawn) {
            Rect button = ShrinkArrowRect(arrowUnmirrored, 2, box, rightToLeft);
            DrawFrameControl(dc, &button, DFC_SCROLL,
                DFCS_SCROLLCOMBOBOX | (disabled ? DFCS_INACTIVE : 0) | (pressed_ ? DFCS_PUSHED : 0));
        }
    }

    // The selected item, on the selection highlight while focused.
    Rect inner;
    GetInnerPaddingPixels(inner);
    // Wider than the item area, as the 2 and 1 pixel margins are not taken off: a box of 150 by 24
    // with an arrow of 19 gives 0 to 131 across, so the fill frames the item.
    Rect focus(
        box.left + inner.left, box.top + inner.top, box.right - arrowSize.cx - inner.right, box.bottom - inner.bottom);
    focus.Normalize();
    MirrorRectForRtl(focus, box.left, box.right, rightToLeft);
    // While the list is open, its highlighted row shows the selection instead of the box.
    const bool focusShown = HasFocus() && !popup_;
    // Themed boxes on Vista and later, and image boxes, show the focus without a fill.
    const bool selectionShown = focusShown && !hasBoxImage && !hasArrowImage && !(theme.IsOpen() && IsVistaOrLater());
    if (selectionShown)
        FillSolidRect(dc, focus, highlightedBackgroundColor_);
    if (DropDownItem* selected = GetSelectedItem()) {
        Rect area;
        GetContentRect(area);
        // The item row keeps its measured size, so in a squeezed box it would run over the arrow
        // without this clip.
        ClipRectSaver clipToArea(dc, area);
        // The item gets the same flag that decided the fill, so its highlighted look goes with the
        // background beneath it.
        selected->Paint(dc, clip, selectionShown);
    }
    if (focusShown && AreFocusRectsShown(GetHostWindow()))
        DrawFocusRectangle(dc, focus);
}

}  // namespace tesk
