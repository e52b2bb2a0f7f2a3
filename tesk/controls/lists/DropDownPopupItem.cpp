/*
 * Turns items that belong to a drop-down into rows of its popup list. A row keeps only the owner
 * and an index and looks the item up each time it measures or paints, so the owner must outlive
 * it. The size comes from the item's last measurement, which the drop-down must have made before.
 */
#include "tesk/controls/lists/DropDownPopupItem.h"

#include "tesk/controls/lists/DropDown.h"
#include "tesk/controls/lists/DropDownItem.h"
#include "tesk/core/graphics/BitmapRef.h"
#include "tesk/core/graphics/DrawingPrimitives.h"
#include "tesk/core/windows/WindowBase.h"

#include <algorithm>

namespace tesk {

DropDownPopupItem::DropDownPopupItem(DropDown* owner, int32_t itemIndex) : owner_(owner), itemIndex_(itemIndex) {}

TESK_DEFINE_ELEMENT_TYPE(DropDownPopupItem, Element);

bool DropDownPopupItem::IsHighlightedRow() const
{
    // With no highlight (-1) and item 2 selected, row 2 is lit; once the highlight is 4, only row
    // 4 is.
    const int32_t highlighted = owner_->GetHighlightedIndex();
    return highlighted == itemIndex_ || (highlighted == -1 && itemIndex_ == owner_->GetSelectedIndex());
}

void DropDownPopupItem::Measure(Size)
{
    const DropDownItem* item = owner_->GetItem(itemIndex_);
    const Size content = item ? Size {item->GetDesiredWidth(), item->GetDesiredHeight()} : Size {0, 0};
    Size desired = ContentToDesiredSize(content);
    const BitmapRef image = owner_->ResolveHighlightedBackgroundImage();
    if (image.GetHandle()) {
        const SIZE size = image.GetSize();
        // The image sets the least size of the whole row, after the padding is added.
        desired.width = std::max<int32_t>(desired.width, size.cx);
        desired.height = std::max<int32_t>(desired.height, size.cy);
    }
    SetDesiredSize(desired.width, desired.height);
}

void DropDownPopupItem::Paint(HDC dc, const Rect* clip, bool)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return;
    const Rect& bounds = GetBounds();
    if (!bounds.Intersects(clip))
        return;
    const bool highlighted = IsHighlightedRow();
    if (highlighted) {
        const BitmapRef image = owner_->ResolveHighlightedBackgroundImage();
        if (image.GetHandle())
            image.DrawWhole(
                dc, bounds.left, bounds.top, bounds.Width(), bounds.Height(), kStretchNineGrid, kStretchNineGrid, 255);
        else
            FillSolidRect(dc, bounds, owner_->GetHighlightedBackgroundColor());
        // The popup is shown without activation, so the owner's window decides about focus
        // rectangles.
        if (AreFocusRectsShown(owner_->GetHostWindow()))
            DrawFocusRectangle(dc, bounds);
    }
    DropDownItem* item = owner_->GetItem(itemIndex_);
    if (!item)
        return;
    // The item lives in the drop-down's box: move the origin so that it
    // paints itself into this row, centred when lower than the row.
    Rect content;
    GetContentRect(content);
    const Rect& itemBounds = item->GetBounds();
    const int32_t dx =
        owner_->IsEffectivelyRightToLeft() ? content.right - itemBounds.right : content.left - itemBounds.left;
    // An item 14 high at top 4, in content 20 high from 30, moves down by 26 + 3 = 29.
    const int32_t dy = content.top - itemBounds.top + std::max(0, content.Height() - itemBounds.Height()) / 2;
    POINT previous = {};
    OffsetViewportOrgEx(dc, dx, dy, &previous);
    // The clip is in the popup's coordinates and would not fit the item's own bounds, so none is
    // passed.
    item->Paint(dc, nullptr, highlighted);
    // Without this, the next row would be painted shifted.
    SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
}

}  // namespace tesk
