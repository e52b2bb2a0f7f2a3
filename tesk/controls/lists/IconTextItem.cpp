#include "tesk/controls/lists/IconTextItem.h"

#include "tesk/core/elements/Element.h"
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
    return size.cx > 0 && size.cy > 0 ? size : SIZE {0, 0};
}

}  // namespace

Size MeasureIconText(const Element& item, const BitmapRef& icon, int32_t iconTextPadding, const wchar_t* text)
{
    const SIZE iconSize = IconSize(icon);
    const int32_t iconWidth = iconSize.cx > 0 ? SaturatingAdd(iconSize.cx, iconTextPadding) : 0;
    FontRef font;
    item.GetInheritedFontRef(font);
    win32::WindowDc dc(item.GetHostWindow());
    const SIZE textSize = MeasureText(text, dc.get(), font.GetHandle(), false, item.IsEffectivelyRightToLeft());
    return Size {SaturatingAdd(iconWidth, textSize.cx), std::max<int32_t>(iconSize.cy, textSize.cy)};
}

void PaintIconText(HDC dc, const Element& item, const Rect& content, const BitmapRef& icon, int32_t iconTextPadding,
    const wchar_t* text, bool highlighted)
{
    const bool rightToLeft = item.IsEffectivelyRightToLeft();
    Rect textRect = content;
    const SIZE iconSize = IconSize(icon);
    if (iconSize.cx > 0) {
        const int32_t x = rightToLeft ? content.right - iconSize.cx : content.left;
        const int32_t y = content.top + (content.Height() - iconSize.cy) / 2;
        icon.DrawWhole(dc, x, y, iconSize.cx, iconSize.cy, kStretchCenter, kStretchCenter,
            item.HasFlag(kFlagEffectivelyDisabled) ? kDisabledIconAlpha : 255);
        textRect.left = SaturatingAdd(textRect.left, SaturatingAdd(iconSize.cx, iconTextPadding));
        textRect.Normalize();
        MirrorRectForRtl(textRect, content.left, content.right, rightToLeft);
    }
    // A row read against its list's direction keeps to the list's side.
    const Element* parent = item.GetParent();
    const bool againstParent = parent && parent->IsEffectivelyRightToLeft() != rightToLeft;
    FontRef font;
    item.GetInheritedFontRef(font);
    DrawTextInRect(dc, text, font.GetHandle(), kMnemonicNone, item.GetEffectiveTextColor(highlighted),
        againstParent ? kAlignTrailing : kAlignLeading, kAlignCenter, 0, rightToLeft, false, textRect);
}

}  // namespace tesk
