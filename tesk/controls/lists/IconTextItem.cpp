/*
 * Measures, arranges, paints and hit tests items that show either one child element or an icon
 * with text. The functions keep no state: the caller passes the item, its child and its values
 * each time. A child that is not null replaces icon and text altogether. Measuring and painting
 * share the same icon size and padding, so the text is drawn where room was made for it.
 */
#include "tesk/controls/lists/IconTextItem.h"

#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ImageSource.h"
#include "tesk/core/elements/Panel.h"
#include "tesk/core/graphics/BitmapRef.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/TextDrawing.h"
#include "win32/WindowDc.h"

#include <algorithm>

namespace tesk {

namespace {

constexpr BYTE kDisabledIconAlpha = 64;

// Zero for a bitmap that did not load.
SIZE IconSize(const BitmapRef& icon)
{
    const SIZE size = icon.GetHandle() ? icon.GetSize() : SIZE {0, 0};
    // A bitmap with an empty side counts as no icon, which also drops the padding.
    return size.cx > 0 && size.cy > 0 ? size : SIZE {0, 0};
}

// The natural content size: icon, padding and text side by side (the padding
// only beside an icon that loaded), as tall as the taller of the two.
Size MeasureIconText(const Element& item, const BitmapRef& icon, int32_t iconTextPadding, const wchar_t* text)
{
    const SIZE iconSize = IconSize(icon);
    // An icon of 16 by 16, a padding of 4 and a text of 50 by 15 give 70 by 16.
    const int32_t iconWidth = iconSize.cx > 0 ? SaturatingAdd(iconSize.cx, iconTextPadding) : 0;
    FontRef font;
    item.GetInheritedFontRef(font);
    win32::WindowDc dc(item.GetHostWindow());
    const SIZE textSize = MeasureText(text, dc.get(), font.GetHandle(), false, item.IsEffectivelyRightToLeft());
    return Size {SaturatingAdd(iconWidth, textSize.cx), std::max<int32_t>(iconSize.cy, textSize.cy)};
}

// Draws both into the content rectangle; a disabled item's icon is faded.
void PaintIconText(HDC dc, const Element& item, const Rect& content, const BitmapRef& icon, int32_t iconTextPadding,
    const wchar_t* text, bool highlighted)
{
    const bool rightToLeft = item.IsEffectivelyRightToLeft();
    Rect textRect = content;
    const SIZE iconSize = IconSize(icon);
    if (iconSize.cx > 0) {
        const int32_t x = rightToLeft ? content.right - iconSize.cx : content.left;
        // Centred in height: an icon of 16 in content 20 high starts 2 down.
        const int32_t y = content.top + (content.Height() - iconSize.cy) / 2;
        icon.DrawWhole(dc, x, y, iconSize.cx, iconSize.cy, kStretchCenter, kStretchCenter,
            item.HasFlag(kFlagEffectivelyDisabled) ? kDisabledIconAlpha : 255);
        // Worked out left-to-right and then mirrored: content of 0 to 100 with an icon of 16 and a
        // padding of 4 leaves 20 to 100, or 0 to 80 right-to-left.
        textRect.left = SaturatingAdd(textRect.left, SaturatingAdd(iconSize.cx, iconTextPadding));
        textRect.Normalize();
        MirrorRectForRtl(textRect, content.left, content.right, rightToLeft);
    }
    // A row read against its list's direction keeps to the list's side.
    const Element* parent = item.GetParent();
    // The trailing side of an item that runs against its parent is the parent's leading side.
    const bool againstParent = parent && parent->IsEffectivelyRightToLeft() != rightToLeft;
    FontRef font;
    item.GetInheritedFontRef(font);
    DrawTextInRect(dc, text, font.GetHandle(), kMnemonicNone, item.GetEffectiveTextColor(highlighted),
        againstParent ? kAlignTrailing : kAlignLeading, kAlignCenter, 0, rightToLeft, false, textRect);
}

}  // namespace

void MeasureIconTextItem(Element& item, Element* child, const ImageSource& icon, int32_t iconTextPadding,
    const wchar_t* text, Size available)
{
    if (item.MeasureIfCollapsed())
        return;
    Size content {0, 0};
    if (child) {
        // The child is offered only the room inside the item, and its result is widened again to
        // the item's own desired size below.
        child->Measure(item.AvailableToContentSize(available));
        content = Size {child->GetDesiredWidth(), child->GetDesiredHeight()};
    } else {
        content = MeasureIconText(item, icon.Resolve(&item), iconTextPadding, text);
    }
    const Size desired = item.ContentToDesiredSize(content);
    item.SetDesiredSize(desired.width, desired.height);
}

void ArrangeIconTextItemChild(Element& item, Element* child)
{
    if (!child)
        return;
    Rect content;
    item.GetContentRect(content);
    child->Arrange(content);
}

void PaintIconTextItem(HDC dc, Element& item, Element* child, const ImageSource& icon, int32_t iconTextPadding,
    const wchar_t* text, const Rect* clip, bool highlighted)
{
    Rect content;
    item.GetContentRect(content);
    if (!content.Intersects(clip))
        return;
    if (child) {
        child->Paint(dc, clip, highlighted);
        return;
    }
    PaintIconText(dc, item, content, icon.Resolve(&item), iconTextPadding, text, highlighted);
}

Element* HitTestIconTextItem(Element& item, Element* hit, Element* child, Point point)
{
    // Takes the result of the item's own hit test and refines it only when that is the item
    // itself. A null or another element passes through, and a miss in the child leaves the item as
    // the hit.
    if (hit == &item && child) {
        if (Element* inChild = child->HitTest(point))
            return inChild;
    }
    return hit;
}

}  // namespace tesk
