/*
 * Measures and paints link text, on one line or wrapped, with an optional icon in front of it.
 * Measure and PaintContent each work out the icon width, padding and text margin by the same
 * rules, so a change to one has to be made in the other or the text no longer fits. Both take the
 * size of one icon frame from GetIconSize, and painting picks the frame and the text colour from
 * the link's current state. Setters that can alter the size invalidate the layout, while the hover
 * colour only repaints.
 */
#include "tesk/controls/buttons/HyperLink.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/controls/text/TextLineLimits.h"
#include "tesk/core/elements/Panel.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/graphics/DrawingPrimitives.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/TextDrawing.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/windows/WindowBase.h"
#include "win32/WindowDc.h"

#include <oleacc.h>

#include <algorithm>

namespace tesk {

namespace {

constexpr int32_t kHandCursor = 32649;  // IDC_HAND
// PaintContent picks a frame from 0 to 3, so this count has to match its choices.
constexpr int32_t kIconFrames = 4;
// Around the text: room for the focus rectangle.
constexpr int32_t kTextMargin = 2;

// A bitmap makes room for an icon and its padding even when a frame of it is
// narrower than a pixel, so that measuring and painting place the text alike.
bool IsIconBitmap(const BitmapRef& icon)
{
    if (icon.IsEmpty())
        return false;
    const SIZE size = icon.GetSize();
    return size.cx > 0 && size.cy > 0;
}

const PropertyEntry kHyperLinkProperties[] = {
    MakeProperty<ColorAdapter, &HyperLink::SetHoverTextColor, &HyperLink::GetHoverTextColor>(L"HoverTextColor"),
    MakeProperty<TextAdapter, &HyperLink::SetIconImageId, &HyperLink::GetIconImageId>(L"IconImageId"),
    MakeProperty<DimensionAdapter, &HyperLink::SetIconTextPadding, &HyperLink::GetIconTextPadding>(L"IconTextPadding"),
    MakeProperty<BoolAdapter, &HyperLink::SetHasIconStates, &HyperLink::GetHasIconStates>(L"HasIconStates"),
};
constexpr PropertyTable kHyperLinkPropertyTable = MakePropertyTable(kHyperLinkProperties);

}  // namespace

HyperLink::HyperLink()
{
    SetCursor(kHandCursor);
    SetUnderline(true);
}

HyperLink::~HyperLink() = default;

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(HyperLink, Button);
TESK_DEFINE_ELEMENT_PROPERTIES(HyperLink, Button, kHyperLinkPropertyTable);

int32_t HyperLink::AddChild(Element*)
{
    return kErrorNoChildrenAllowed;
}

int32_t HyperLink::GetAccessibleRole()
{
    return ROLE_SYSTEM_LINK;
}

SIZE HyperLink::GetIconSize()
{
    const BitmapRef icon = iconImage_.Resolve(this);
    SIZE size = icon.GetSize();
    if (size.cx <= 0 || size.cy <= 0)
        return SIZE {0, 0};
    // The division rounds down: a strip 64 pixels wide gives frames of 16, and one 3 pixels wide
    // gives 0, for which PaintContent draws no icon but still leaves the padding.
    if (hasIconStates_)
        size.cx /= kIconFrames;
    return size;
}

void HyperLink::Measure(Size available)
{
    if (MeasureIfCollapsed())
        return;
    const BitmapRef icon = iconImage_.Resolve(this);
    const SIZE iconSize = GetIconSize();
    const bool hasIcon = IsIconBitmap(icon);
    const int32_t iconWidth = hasIcon ? SaturatingAdd(iconSize.cx, iconTextPadding_.ToPixels()) : 0;

    FontRef font;
    GetInheritedFontRef(font);
    win32::WindowDc dc(GetHostWindow());
    SIZE text;
    if (GetWordWrap()) {
        // The icon and margin come off the wrap width before the text is measured, and the result
        // is held at 0 when they take up all the room.
        const int32_t width =
            std::max(SaturatingSubtract(GetTextWrapWidth(*this, available), SaturatingAdd(iconWidth, kTextMargin)), 0);
        text = MeasureWrappedText(GetText(), width, dc.get(), font.GetHandle(), true, IsEffectivelyRightToLeft());
    } else {
        text = MeasureText(GetText(), dc.get(), font.GetHandle(), true, IsEffectivelyRightToLeft());
    }
    // With a 16 x 16 frame, 4 pixels of padding and text of 100 x 15, the content is 20 + 100 + 2
    // = 122 wide and max(16, 15 + 2) = 17 high.
    const Size desired = ContentToDesiredSize(Size {SaturatingAdd(SaturatingAdd(iconWidth, text.cx), kTextMargin),
        std::max<int32_t>(iconSize.cy, SaturatingAdd(text.cy, kTextMargin))});
    SetDesiredSize(desired.width, desired.height);
}

void HyperLink::PaintContent(HDC dc, const Rect& content, bool highlighted)
{
    const BitmapRef icon = iconImage_.Resolve(this);
    const SIZE iconSize = GetIconSize();
    const bool hasIcon = IsIconBitmap(icon);
    const int32_t iconWidth = hasIcon ? SaturatingAdd(iconSize.cx, iconTextPadding_.ToPixels()) : 0;
    const bool rightToLeft = IsEffectivelyRightToLeft();
    const bool disabled = HasFlag(kFlagEffectivelyDisabled);
    const bool pushed = IsPushed();
    const bool hot = IsHot();

    FontRef font;
    GetInheritedFontRef(font);
    const int32_t lineHeight = MeasureText(L"", dc, font.GetHandle(), false, rightToLeft).cy;
    const int32_t textHeight = GetWordWrap()
        ? MeasureWrappedText(GetText(), std::max(content.Width() - kTextMargin - iconWidth, 0), dc, font.GetHandle(),
              true, rightToLeft)
              .cy
        : lineHeight;
    const int32_t blockHeight = std::max<int32_t>(iconSize.cy, textHeight + kTextMargin);
    // Icon and text are centred vertically as one block; a block taller than the content starts at
    // the top edge.
    const int32_t blockTop = content.top + std::max(content.Height() - blockHeight, 0) / 2;

    if (hasIcon && iconSize.cx > 0) {
        // Disabled wins over pushed and pushed over hot, so a disabled link under the mouse uses
        // frame 3, which starts at x = 48 in a strip of 16 pixel frames.
        const int32_t frame = !hasIconStates_ ? 0 : disabled ? 3 : pushed ? 2 : hot ? 1 : 0;
        const int32_t left = rightToLeft ? content.right - iconSize.cx : content.left;
        // The icon is centred on the first line, not on the whole wrapped text. With a line of 20
        // and an icon of 16 it sits (20 + 2 - 16) / 2 = 3 pixels below the block's top.
        const int32_t top = blockTop + std::max(0, (lineHeight + kTextMargin - static_cast<int32_t>(iconSize.cy)) / 2);
        icon.Draw(dc, left, top, iconSize.cx, iconSize.cy, frame * iconSize.cx, 0, iconSize.cx, iconSize.cy,
            kStretchCenter, kStretchCenter, 255);
    }

    // The rectangle is built as for left to right and then mirrored inside the content: with
    // content from 0 to 200 and an icon width of 20, text from 20 to 200 moves to 0 to 180, clear
    // of the icon at the right edge.
    Rect textRect(content.left, blockTop, content.right, blockTop + blockHeight);
    if (hasIcon)
        textRect.left = SaturatingAdd(textRect.left, iconWidth);
    textRect.Normalize();
    MirrorRectForRtl(textRect, content.left, content.right, rightToLeft);
    // One pixel on each side, together kTextMargin, keeps the text off the focus rectangle drawn
    // around textRect.
    Rect inset(textRect.left + 1, textRect.top + 1, textRect.right - 1, textRect.bottom - 1);
    inset.Normalize();
    const ColorValue color = disabled ? GetDisabledTextColor()
        : hot                         ? hoverTextColor_
        : highlighted                 ? GetHighlightedTextColor()
                                      : GetTextColor();
    DrawTextInRect(dc, GetText(), font.GetHandle(), GetCaptionMnemonicMode(), color, kAlignLeading, 1, DT_END_ELLIPSIS,
        rightToLeft, GetWordWrap(), inset);

    if (!GetHideFocusRect() && HasFocus() && AreFocusRectsShown(GetHostWindow()))
        DrawFocusRectangle(dc, textRect);
}

int32_t HyperLink::SetHoverTextColor(ColorValue color)
{
    return SetRepaintField(hoverTextColor_, color);
}

int32_t HyperLink::SetIconImageId(const wchar_t* id)
{
    if (StrEquals(id, iconImage_.GetImageId().CStr()))
        return kErrorNone;
    if (!iconImage_.Set(id))
        return kErrorOutOfMemory;
    InvalidateLayout();
    return kErrorNone;
}

int32_t HyperLink::SetIconTextPadding(Dimension value)
{
    if (value != iconTextPadding_) {
        iconTextPadding_ = value;
        InvalidateLayout();
    }
    return kErrorNone;
}

int32_t HyperLink::SetHasIconStates(bool value)
{
    if (value != hasIconStates_) {
        hasIconStates_ = value;
        InvalidateLayout();
    }
    return kErrorNone;
}

}  // namespace tesk
