/*
 * Measures and paints a single string in the inherited font, wrapped or on one line. Measure holds
 * the text's height between the line limits and turns the result into the desired size; Paint
 * later draws into the content rectangle with the same font source, wrapping and reading
 * direction. A font change invalidates the layout, while a colour change only repaints.
 */
#include "tesk/controls/text/Text.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/controls/text/TextLineLimits.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/TextDrawing.h"
#include "tesk/core/graphics/TextStyle.h"
#include "win32/WindowDc.h"

#include <algorithm>
#include <cstdint>

namespace tesk {

namespace {

constexpr int32_t kAccessibleRoleStaticText = 41;  // ROLE_SYSTEM_STATICTEXT

constexpr PropertyTable kTextPropertyTable = MakePropertyTable(kTextPropertyRows<Text>);

}  // namespace

Text* Element::AsText()
{
    return static_cast<Text*>(QueryType(Text::GetClassTypeId()));
}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(Text, Element);
TESK_DEFINE_ELEMENT_PROPERTIES(Text, Element, kTextPropertyTable);

int32_t Text::SetText(const wchar_t* text)
{
    return SetLayoutField(text_, text);
}

int32_t Text::AddText(const wchar_t* text)
{
    return SetText(text);
}

void Text::Measure(Size available)
{
    if (MeasureIfCollapsed())
        return;
    FontRef font;
    GetInheritedFontRef(font);
    const HFONT handle = font.GetHandle();
    win32::WindowDc dc(GetHostWindow());
    // Shown and hidden mnemonics are measured alike, so the size does not depend on whether the
    // window currently shows keyboard cues.
    const bool processPrefixes = GetMnemonicMode() != kMnemonicNone;
    const bool rightToLeft = IsEffectivelyRightToLeft();

    SIZE size;
    if (layout_.wordWrap) {
        size = MeasureWrappedText(
            text_.CStr(), GetTextWrapWidth(*this, available), dc.get(), handle, processPrefixes, rightToLeft);
    } else {
        size = MeasureText(text_.CStr(), dc.get(), handle, processPrefixes, rightToLeft);
    }

    // An empty string gives the height of one line, the unit for the limits: with lines of 16
    // pixels, maxLines 2 and a text measured 48 high, the height becomes 32.
    const int32_t lineHeight = MeasureText(L"", dc.get(), handle, false, rightToLeft).cy;
    const int32_t height = LimitHeightToLines(size.cy, lineHeight, layout_.minLines, layout_.maxLines);

    const Size desired = ContentToDesiredSize(Size {size.cx, height});
    SetDesiredSize(desired.width, desired.height);
}

void Text::Paint(HDC dc, const Rect* clip, bool highlighted)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return;
    Rect content;
    GetContentRect(content);
    // Without any overlap with the clip, the font lookup and the drawing are skipped.
    if (!content.Intersects(clip))
        return;
    FontRef font;
    GetInheritedFontRef(font);
    DrawTextInRect(dc, text_.CStr(), font.GetHandle(), GetMnemonicMode(), GetEffectiveTextColor(highlighted),
        layout_.horizontalAlignment, layout_.verticalAlignment, static_cast<UINT>(layout_.textClipping),
        IsEffectivelyRightToLeft(), layout_.wordWrap, content);
}

wchar_t Text::GetAccessKey() const
{
    // Without showAccelerator an ampersand is ordinary text, so no key is reported even if the
    // string contains one.
    return layout_.showAccelerator ? FindMnemonicChar(text_.CStr()) : 0;
}

bool Text::IsAccessible() const
{
    return true;
}

void Text::GetAccessibleName(WideString& out)
{
    out.Assign(text_);
    if (layout_.showAccelerator)
        out.Replace(L"&&", L"&");
}

int32_t Text::GetAccessibleRole()
{
    return kAccessibleRoleStaticText;
}

void Text::OnFontChanged()
{
    Element::OnFontChanged();
    InvalidateLayout();
}

void Text::OnTextColorChanged()
{
    Element::OnTextColorChanged();
    // Colour does not enter into Measure, so the existing layout still holds and a repaint is
    // enough.
    Invalidate(nullptr);
}

void Text::OnAccessKey()
{
    FocusNextTabStopOnAccessKey();
}

}  // namespace tesk
