// ListBox: measuring, arranging, painting, hit testing and scrolling. The
// items keep unscrolled coordinates; the scroll position is applied here.
#include "tesk/controls/lists/ListBox.h"

#include "tesk/controls/lists/ListBoxItem.h"
#include "tesk/controls/ranges/ScaleArithmetic.h"
#include "tesk/core/elements/Panel.h"
#include "tesk/core/graphics/DrawingPrimitives.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/GdiHolders.h"
#include "tesk/core/graphics/TextDrawing.h"
#include "tesk/core/graphics/TextStyle.h"
#include "tesk/core/windows/WindowBase.h"
#include "win32/WindowDc.h"

#include <algorithm>
#include <cstdint>

namespace tesk {

namespace {

constexpr int32_t kWheelDelta = 120;
// One pixel of border on every side.
constexpr int32_t kBorder = 1;
// An empty list box is one text line and this many average characters wide.
constexpr int32_t kEmptyWidthInCharacters = 8;
constexpr int32_t kEmptyItemMargin = 4;

// Measure reserves this width and Arrange places the bar with it, so both have to use the same
// value.
int32_t ScrollBarWidth()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}

// A rectangle narrower than twice the amount would come out with crossed edges, 0..1 by 1 giving
// 1..0, hence the Normalize.
Rect Deflated(const Rect& rect, int32_t by)
{
    Rect out(SaturatingAdd(rect.left, by), SaturatingAdd(rect.top, by), SaturatingSubtract(rect.right, by),
        SaturatingSubtract(rect.bottom, by));
    out.Normalize();
    return out;
}

}  // namespace

// Element's version is named explicitly because ListBox's own GetContentRect calls this method; a
// virtual call would recurse without end.
Rect ListBox::GetInnerRect()
{
    Rect content;
    Element::GetContentRect(content);
    return Deflated(content, kBorder);
}

void ListBox::GetContentRect(Rect& out)
{
    out = GetInnerRect();
    if (!scrollBar_.IsShown())
        return;
    const Rect& bar = scrollBar_.GetBounds();
    if (IsEffectivelyRightToLeft())
        out.left = std::min(std::max(out.left, bar.right), out.right);
    else
        out.right = std::max(std::min(out.right, bar.left), out.left);
}

// Every row gets the size of the largest item, so one tall item raises them all. Arrange places
// the rows and sets the bar's line size with the itemHeight_ stored here, so it needs a Measure
// before it.
void ListBox::Measure(Size available)
{
    if (MeasureIfCollapsed())
        return;
    int32_t width = 0;
    int32_t height = 0;
    int32_t shownItems = 0;
    for (int32_t i = 0; i < items_.GetCount(); ++i) {
        ListBoxItem* item = GetItem(i);
        item->Measure(available);
        if (item->GetCollapsed())
            continue;
        width = std::max(width, item->GetDesiredWidth());
        height = std::max(height, item->GetDesiredHeight());
        ++shownItems;
    }
    // Reached when no item is shown or when all of them measure nothing. With an average character
    // width of 7 the width becomes 8 * 7 + 4 = 60.
    if (width == 0 && height == 0) {
        FontRef font;
        GetInheritedFontRef(font);
        win32::WindowDc dc(GetHostWindow());
        const bool rightToLeft = IsEffectivelyRightToLeft();
        height = SaturatingAdd(MeasureText(L"", dc.get(), font.GetHandle(), false, rightToLeft).cy, kEmptyItemMargin);
        TEXTMETRICW metrics {};
        {
            // The metrics are those of the selected font; the inner scope ends the selection while
            // the font and the DC are both still alive.
            SelectObjectSaver selected(dc.get(), font.GetHandle());
            GetTextMetricsW(dc.get(), &metrics);
        }
        width = SaturatingAdd(kEmptyWidthInCharacters * metrics.tmAveCharWidth, kEmptyItemMargin);
    }
    const SIZE image = highlightedBackgroundImage_.Resolve(this).GetSize();
    width = std::max<int32_t>(width, image.cx);
    height = std::max<int32_t>(height, image.cy);
    // Items that measure flat would leave no row height to divide the box by.
    height = std::max(height, 1);
    itemWidth_ = width;
    itemHeight_ = height;

    // The maximum is applied last and wins: 1 shown item, a minimum of 5 and a maximum of 3 give 3
    // rows.
    const int32_t rows = std::min(std::max(shownItems, minItemsVisible_), maxItemsVisible_);
    const int32_t space = std::max(std::min(available.height, GetMaxHeight().ToPixels()), 0);
    // With 10 rows of 18 pixels and a space of 100, 5 fit and the content height is 5 * 18 + 2 =
    // 92. One row is asked for even when none fits.
    const int32_t rowsThatFit = std::min(space / itemHeight_, rows);
    // The bar's width is included even when no bar is needed, so the desired width does not depend
    // on the number of rows.
    const int32_t contentWidth = SaturatingAdd(SaturatingAdd(itemWidth_, ScrollBarWidth()), 2 * kBorder);
    const int32_t contentHeight =
        ClampToRange(static_cast<int64_t>(itemHeight_) * std::max(rowsThatFit, 1) + 2 * kBorder, 0, INT32_MAX);
    const Size desired = ContentToDesiredSize(Size {contentWidth, contentHeight});
    SetDesiredSize(desired.width, desired.height);
}

void ListBox::Arrange(const Rect& rect)
{
    Element::Arrange(rect);
    Rect content;
    Element::GetContentRect(content);
    const Rect inner = Deflated(content, kBorder);
    const bool rightToLeft = IsEffectivelyRightToLeft();

    int64_t total = 0;
    for (int32_t i = 0; i < items_.GetCount(); ++i) {
        if (!GetItem(i)->GetCollapsed())
            total += itemHeight_;
    }
    const int32_t totalHeight = ClampToRange(total, 0, INT32_MAX);
    // Rows that fill the box exactly do not scroll: 5 of 18 pixels fit in 90, while a sixth makes
    // 108 and needs the bar.
    const bool scrolling = inner.Height() < totalHeight;

    Rect bar(std::max<LONG>(inner.left, SaturatingSubtract(inner.right, ScrollBarWidth())), inner.top, inner.right,
        inner.bottom);
    // Worked out before the bar is mirrored, because the rows are first laid out left to right as
    // well. An item wider than the room keeps its width and is cut off by the clip in PaintItems.
    const LONG spanEnd = std::max<LONG>(scrolling ? bar.left : inner.right, SaturatingAdd(inner.left, itemWidth_));
    MirrorRectForRtl(bar, content.left, content.right, rightToLeft);

    LONG top = inner.top;
    for (int32_t i = 0; i < items_.GetCount(); ++i) {
        ListBoxItem* item = GetItem(i);
        // A collapsed item is still arranged, but with no height, so the next one starts at the
        // same top.
        const LONG bottom = item->GetCollapsed() ? top : SaturatingAdd(top, itemHeight_);
        Rect place(inner.left, top, spanEnd, bottom);
        MirrorRectForRtl(place, content.left, content.right, rightToLeft);
        item->Arrange(place);
        top = bottom;
    }

    scrollBar_.SetBounds(bar);
    scrollBar_.SetLineSize(itemHeight_);
    // Without scrolling the page equals the total, which leaves nothing to scroll.
    scrollBar_.SetRangeFromTotal(scrolling ? inner.Height() : totalHeight, totalHeight);
}

void ListBox::Paint(HDC dc, const Rect* clip, bool)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return;
    // The box, border and bar included: a clip that misses the rows may still
    // hold the bar, which repaints only its own rectangle.
    Rect box;
    Element::GetContentRect(box);
    if (!box.Intersects(clip))
        return;
    FillSolidRect(dc, box, backgroundColor_);
    DrawRectOutline(dc, box, HasFlag(kFlagEffectivelyDisabled) ? disabledBorderColor_ : borderColor_);
    if (scrollBar_.GetBounds().Intersects(clip))
        scrollBar_.Paint(dc);
    PaintItems(dc, clip);
}

void ListBox::PaintItems(HDC dc, const Rect* clip)
{
    Rect rows;
    GetContentRect(rows);
    Rect visible = rows;
    if (clip && !IntersectRect(&visible, &rows, clip))
        return;
    const int32_t position = scrollBar_.GetPosition();
    // The clip is set before the origin moves, since rows is in unscrolled window coordinates; set
    // afterwards it would cut at the wrong height.
    ClipRectSaver clipSaver(dc, rows);
    // From here on the items' coordinates apply. With rows at 1..91 and a position of 36 the
    // visible part becomes 37..127, and an item at 37..55 is drawn at 1..19.
    OffsetRect(&visible, 0, position);
    POINT previous {0, 0};
    OffsetViewportOrgEx(dc, 0, -position, &previous);

    const BitmapRef image = highlightedBackgroundImage_.Resolve(this);
    const SIZE imageSize = image.GetSize();
    const bool focusShown = HasFocus() && AreFocusRectsShown(GetHostWindow());
    for (int32_t i = 0; i < items_.GetCount(); ++i) {
        ListBoxItem* item = GetItem(i);
        const Rect bounds = item->GetBounds();
        if (!bounds.Intersects(&visible))
            continue;
        const bool selected = i == selectedIndex_;
        if (selected) {
            if (imageSize.cx > 0 && imageSize.cy > 0)
                image.DrawWhole(dc, bounds.left, bounds.top, bounds.Width(), bounds.Height(), kStretchNineGrid,
                    kStretchNineGrid, 255);
            else
                FillSolidRect(dc, bounds, GetSelectionColor());
        }
        if (!item->GetCollapsed()) {
            // The caller's clip is not passed on, because it lacks the scroll offset; bounds
            // matches the shifted origin.
            item->Paint(dc, &bounds, selected);
            // Drawn on the pixel row just below the bounds, which is why InvalidateItem adds one
            // to the bottom.
            DrawHorizontalLine(dc, bounds.left, bounds.bottom, bounds.Width(), itemSeparatorColor_);
        }
        if (selected && focusShown)
            DrawFocusRectangle(dc, bounds);
    }
    SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
}

void ListBox::Invalidate(const Rect* rect)
{
    if (!rect) {
        Element::Invalidate(nullptr);
        return;
    }
    Rect box;
    Element::GetContentRect(box);
    Rect area;
    if (IntersectRect(&area, &box, rect))
        Element::Invalidate(&area);
}

// The border, the bar and the space below the last row answer the list box itself. Items are asked
// only inside the rows' area, so a row scrolled out of it cannot be hit.
Element* ListBox::HitTest(Point point)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return nullptr;
    Rect box;
    Element::GetContentRect(box);
    if (!box.Contains(point))
        return nullptr;
    Rect rows;
    GetContentRect(rows);
    if (rows.Contains(point)) {
        const Point unscrolled(point.x, SaturatingAdd(point.y, scrollBar_.GetPosition()));
        for (int32_t i = 0; i < items_.GetCount(); ++i) {
            if (Element* hit = GetItem(i)->HitTest(unscrolled))
                return hit;
        }
    }
    return this;
}

// The opposite of the shift in HitTest: at position 36 an item's y of 46 becomes 10.
void ListBox::MapPointFromChild(Point* point)
{
    if (point)
        point->y = SaturatingSubtract(point->y, scrollBar_.GetPosition());
}

// Disabled items are found too; SetSelectedIndex is what refuses them.
int32_t ListBox::ItemIndexAtPoint(Point screenPoint)
{
    for (int32_t i = 0; i < items_.GetCount(); ++i) {
        ListBoxItem* item = GetItem(i);
        const Rect& bounds = item->GetBounds();
        Point topLeft(bounds.left, bounds.top);
        Point bottomRight(bounds.right, bounds.bottom);
        item->MapPointToScreen(&topLeft);
        item->MapPointToScreen(&bottomRight);
        if (Rect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y).Contains(screenPoint))
            return i;
    }
    return -1;
}

void ListBox::EnsureVisible(int32_t index)
{
    const ListBoxItem* item = GetItem(index);
    if (!item)
        return;
    const Rect& bounds = item->GetBounds();
    Rect rows;
    GetContentRect(rows);
    const int64_t position = scrollBar_.GetPosition();
    // With rows at 1..91 and position 0, an item at 109..127 ends too low, so the position becomes
    // 127 - 91 = 36 and the item shows at 73..91. From there an item at 1..19 starts too high and
    // gives 1 - 1 = 0.
    if (bounds.Height() >= rows.Height() || bounds.top - position < rows.top)
        scrollBar_.SetPosition(ClampToRange(static_cast<int64_t>(bounds.top) - rows.top, INT32_MIN, INT32_MAX));
    else if (bounds.bottom - position > rows.bottom)
        scrollBar_.SetPosition(ClampToRange(static_cast<int64_t>(bounds.bottom) - rows.bottom, INT32_MIN, INT32_MAX));
}

void ListBox::InvalidateItem(int32_t index)
{
    const ListBoxItem* item = GetItem(index);
    if (!item)
        return;
    Rect area = item->GetBounds();
    // The separator below the item is the item's too.
    area.bottom = SaturatingAdd(area.bottom, 1);
    OffsetRect(&area, 0, -scrollBar_.GetPosition());
    Invalidate(&area);
}

bool ListBox::OnMouseWheel(int32_t delta, Point*, Element*)
{
    // With nothing to scroll, the wheel is reported as not handled.
    if (scrollBar_.GetPageSize() <= 0 || scrollBar_.GetMaximum() <= 0)
        return true;
    // A positive delta moves towards the start: one notch of 120 with a line of 18 takes position
    // 36 to 18.
    const int64_t step = static_cast<int64_t>(delta / kWheelDelta) * scrollBar_.GetLineSize();
    scrollBar_.SetPosition(ClampToRange(scrollBar_.GetPosition() - step, 0, scrollBar_.GetMaximum()));
    return false;
}

void ListBox::OnScrollPositionChanged(ScrollBarLogic&)
{
    if (!GetHostWindow())
        return;
    // Painting shifts the rows, but child windows inside them have to be moved themselves. The
    // posted mouse move is needed because another row may now lie under a pointer that has not
    // moved.
    RepositionChildHwnds();
    Invalidate(nullptr);
    PostFakeMouseMove();
}

}  // namespace tesk
