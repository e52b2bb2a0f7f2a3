// The glyph-and-caption look and the toggle-button look that CheckBox and
// RadioButton share.

#include "tesk/controls/buttons/ButtonBase.h"
#include "tesk/core/elements/Panel.h"
#include "tesk/core/graphics/BitmapRef.h"
#include "tesk/core/graphics/DrawingPrimitives.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/TextDrawing.h"
#include "tesk/core/graphics/ThemeHandle.h"
#include "tesk/core/windows/WindowBase.h"
#include "win32/WindowDc.h"

#include <algorithm>

namespace tesk {

namespace {

// Used when there is no strip and the theme gives no size.
constexpr int32_t kClassicGlyphSize = 13;
// Around the caption: room for the focus rectangle.
constexpr int32_t kFocusMargin = 1;

// A strip less than 8 pixels wide would give frames of width 0, since 7 / 8 is 0 in whole numbers,
// so it counts as no strip.
bool HasFrames(const ButtonBase::GlyphLook& look)
{
    if (!look.strip || look.strip->IsEmpty())
        return false;
    const SIZE size = look.strip->GetSize();
    return size.cx >= ButtonBase::kGlyphStripFrames && size.cy > 0;
}

}  // namespace

// Tries strip, theme and classic size in the order in which PaintGlyphAndCaption draws them, so
// the size fits the glyph that is drawn. A strip 104 wide has frames of 13.
SIZE ButtonBase::GetGlyphSize(const GlyphLook& look)
{
    if (HasFrames(look)) {
        const SIZE size = look.strip->GetSize();
        return SIZE {size.cx / kGlyphStripFrames, size.cy};
    }
    SIZE size = {kClassicGlyphSize, kClassicGlyphSize};
    if (IsThemingActive()) {
        ThemeHandle theme;
        if (theme.Open(GetHostWindow(), L"Button")) {
            win32::WindowDc dc(GetHostWindow());
            SIZE themed = {};
            // The size of state 1, unchecked and normal, stands for all states, so the layout does
            // not shift when the state changes. If the call fails, the classic size remains.
            if (SUCCEEDED(theme.GetPartSize(dc.get(), look.themePart, 1, nullptr, TS_TRUE, &themed)))
                size = themed;
        }
    }
    return size;
}

void ButtonBase::MeasureGlyphAndCaption(Size available, SIZE glyph, int32_t padding)
{
    if (MeasureIfCollapsed())
        return;
    Size room = AvailableToContentSize(available);
    // The 2 is the focus margin on both sides, which is added back to the caption below. With 100
    // available, a 13 by 13 glyph and padding 3, the caption gets 82. A caption of 40 by 15 grows
    // to 42 by 17, and the content becomes 58 by 17.
    room.width = std::max(SaturatingSubtract(room.width, SaturatingAdd(SaturatingAdd(glyph.cx, padding), 2)), 0);
    Size caption {0, 0};
    if (Element* child = GetContentChild()) {
        child->Measure(room);
        caption = Size {child->GetDesiredWidth(), child->GetDesiredHeight()};
    } else {
        FontRef font;
        GetInheritedFontRef(font);
        win32::WindowDc dc(GetHostWindow());
        const SIZE text = GetWordWrap()
            ? MeasureWrappedText(GetText(), room.width, dc.get(), font.GetHandle(), true, IsEffectivelyRightToLeft())
            : MeasureText(GetText(), dc.get(), font.GetHandle(), true, IsEffectivelyRightToLeft());
        caption = Size {text.cx, text.cy};
    }
    caption.width = SaturatingAdd(caption.width, 2 * kFocusMargin);
    caption.height = SaturatingAdd(caption.height, 2 * kFocusMargin);
    const Size desired = ContentToDesiredSize(Size {
        SaturatingAdd(SaturatingAdd(padding, caption.width), glyph.cx), std::max<int32_t>(glyph.cy, caption.height)});
    SetDesiredSize(desired.width, desired.height);
}

void ButtonBase::ArrangeGlyphAndCaption(const Rect& rect, SIZE glyph, int32_t padding)
{
    Element::Arrange(rect);
    Element* child = GetContentChild();
    if (!child)
        return;
    Rect content;
    GetContentRect(content);
    // Uses the same sums as the measuring: in a content area of 58 by 17 with a 13 pixel glyph and
    // padding 3, the child lies from 17 to 57 and from 1 to 16, exactly the 40 by 15 it asked for.
    Rect area(SaturatingAdd(content.left, SaturatingAdd(SaturatingAdd(padding, glyph.cx), kFocusMargin)),
        content.top + kFocusMargin, content.right - kFocusMargin, content.bottom - kFocusMargin);
    area.Normalize();
    if (child->HasFlag(kFlagEffectivelyCollapsed))
        area = Rect(area.left, area.top, area.left, area.top);
    MirrorRectForRtl(area, content.left, content.right, IsEffectivelyRightToLeft());
    child->Arrange(area);
}

void ButtonBase::PaintGlyphAndCaption(
    HDC dc, const Rect& content, bool highlighted, const GlyphLook& look, int32_t padding)
{
    const bool rightToLeft = IsEffectivelyRightToLeft();
    const bool disabled = HasFlag(kFlagEffectivelyDisabled);
    const bool pushed = IsPushed();
    const bool hot = IsHot();
    FontRef font;
    GetInheritedFontRef(font);
    const SIZE glyph = GetGlyphSize(look);

    // An empty string is measured for the height of one line, so the glyph is centred on the first
    // line and not on a wrapped caption as a whole. A line of 15 plus margins is 17, which puts a
    // 13 pixel glyph 2 down. A glyph taller than the line starts at the top.
    const int32_t lineHeight = MeasureText(L"", dc, font.GetHandle(), false, rightToLeft).cy + 2 * kFocusMargin;
    const int32_t glyphTop = std::max<int32_t>((lineHeight - glyph.cy) / 2, 0);
    Rect glyphRect(content.left, content.top + glyphTop, content.left + glyph.cx, content.top + glyphTop + glyph.cy);
    MirrorRectForRtl(glyphRect, content.left, content.right, rightToLeft);

    bool drawn = false;
    if (HasFrames(look)) {
        // Frames come in pairs, unchecked then checked, so pushed and checked is frame 5, which
        // starts at x = 65 when frames are 13 wide.
        const int32_t frame = (disabled ? 6 : pushed ? 4 : hot ? 2 : 0) + (look.checked ? 1 : 0);
        look.strip->Draw(dc, glyphRect.left, glyphRect.top, glyph.cx, glyph.cy, frame * glyph.cx, 0, glyph.cx, glyph.cy,
            kStretchCenter, kStretchCenter, 255);
        drawn = true;
    } else if (IsThemingActive()) {
        ThemeHandle theme;
        if (theme.Open(GetHostWindow(), L"Button")) {
            // The theme numbers its states differently from the strip: 1 to 4 are unchecked and 5
            // to 8 checked, so pushed and checked is 7.
            const int state = (disabled ? 4 : pushed ? 3 : hot ? 2 : 1) + (look.checked ? 4 : 0);
            drawn = SUCCEEDED(theme.DrawBackground(dc, look.themePart, state, glyphRect, nullptr));
        }
    }
    // Also reached when the theme did not open or failed to draw. Disabled, pushed and hot exclude
    // one another here, while checked combines with each of them.
    if (!drawn) {
        UINT flags = look.classicType;
        if (disabled)
            flags |= DFCS_INACTIVE;
        else if (pushed)
            flags |= DFCS_PUSHED;
        else if (hot)
            flags |= DFCS_HOT;
        if (look.checked)
            flags |= DFCS_CHECKED;
        RECT frame = glyphRect;
        DrawFrameControl(dc, &frame, DFC_BUTTON, flags);
    }

    Rect caption(
        SaturatingAdd(content.left, SaturatingAdd(glyph.cx, padding)), content.top, content.right, content.bottom);
    MirrorRectForRtl(caption, content.left, content.right, rightToLeft);
    caption.Normalize();
    if (Element* child = GetContentChild()) {
        child->Paint(dc, nullptr, false);
    } else {
        // The text keeps clear of the margin where the focus rectangle is drawn. A child needs no
        // such step, as ArrangeGlyphAndCaption has already inset it.
        Rect text(caption.left + kFocusMargin, caption.top + kFocusMargin, caption.right - kFocusMargin,
            caption.bottom - kFocusMargin);
        text.Normalize();
        DrawTextInRect(dc, GetText(), font.GetHandle(), GetCaptionMnemonicMode(), GetEffectiveTextColor(highlighted),
            kAlignLeading, 0, DT_END_ELLIPSIS, rightToLeft, GetWordWrap(), text);
    }
    if (!GetHideFocusRect() && HasFocus() && AreFocusRectsShown(GetHostWindow()))
        DrawFocusRectangle(dc, caption);
}

void ButtonBase::MeasureToggleButton(Size available, const GlyphLook& look)
{
    // Stays 0 by 0 without a strip and then has no effect. With one, the button does not ask for
    // less than one frame, so the picture is not shrunk by the button's own wish.
    Size minimum {0, 0};
    if (HasFrames(look)) {
        const SIZE size = look.strip->GetSize();
        minimum = Size {size.cx / kGlyphStripFrames, size.cy};
    }
    MeasureButton(available, false, &minimum);
}

void ButtonBase::PaintToggleButton(HDC dc, const Rect& content, const GlyphLook& look, bool moveWhenChecked)
{
    const bool disabled = HasFlag(kFlagEffectivelyDisabled);
    const bool pushed = IsPushed();
    const bool hasFrames = HasFrames(look);
    if (hasFrames) {
        const SIZE size = look.strip->GetSize();
        const int32_t frameWidth = size.cx / kGlyphStripFrames;
        // The same frame numbering as for glyphs, but the frame is stretched over the whole
        // content rectangle.
        const int32_t frame = (disabled ? 6 : pushed ? 4 : IsHot() ? 2 : 0) + (look.checked ? 1 : 0);
        look.strip->Draw(dc, content.left, content.top, content.Width(), content.Height(), frame * frameWidth, 0,
            frameWidth, size.cy, kStretchNineGrid, kStretchNineGrid, 255);
    } else {
        DrawPushButtonFrame(dc, look.checked || pushed, IsHot(), disabled, false, content);
    }
    int32_t offset = 0;
    // The caption shifts only while the button is held: an unchecked one does so in any case, a
    // checked one if moveWhenChecked is set. A checked button at rest looks pushed in but keeps
    // its caption in place.
    if (pushed && (moveWhenChecked || !look.checked)) {
        offset = GetPushedTextOffset().ToPixels();
        // The classic frame shifts its caption by one pixel even when the property gives 0. Strip
        // and themed faces keep the 0.
        if (offset == 0 && !hasFrames && !IsThemingActive())
            offset = 1;
    }
    // Passes no shield, in line with MeasureToggleButton and the plain Arrange.
    PaintButtonContent(dc, offset, false, content);
}

}  // namespace tesk
