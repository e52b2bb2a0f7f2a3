/*
 * Shows a piece of text as an element, with optional wrapping, line limits and a mnemonic
 * character. Properties are looked up in a table of its own first and then in Element. Measure and
 * Paint both read the inherited font, the mnemonic mode and the reading direction, so the measured
 * size matches what is drawn. Changes that affect the size go through a new layout, while a colour
 * change only repaints.
 */
#include "tesk/controls/Text.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/controls/TextLineLimits.h"
#include "tesk/core/ElementCounters.h"
#include "tesk/core/ElementTypeRegistry.h"
#include "tesk/core/FontCache.h"
#include "tesk/core/PropertyEntry.h"
#include "tesk/core/TextDrawing.h"
#include "tesk/core/TextStyle.h"
#include "win32/WindowDc.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace tesk {

namespace {

constexpr int32_t kAccessibleRoleStaticText = 41;  // ROLE_SYSTEM_STATICTEXT

constexpr PropertyTable kTextPropertyTable = MakePropertyTable(kTextPropertyRows<Text>);

}  // namespace

Text* Element::AsText()
{
    // The cast relies on this id being answered with a Text, as Text::QueryType does.
    return static_cast<Text*>(QueryType(Text::GetClassTypeId()));
}

int32_t Text::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* Text::Create()
{
    return new (std::nothrow) Text;
}

void Text::Register()
{
    RegisterElementType(L"Text", GetClassTypeId(), &Text::Create, false);
}

const wchar_t* Text::GetTypeName() const
{
    return L"Text";
}

int32_t Text::GetTypeId() const
{
    return GetClassTypeId();
}

Element* Text::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : Element::QueryType(typeId);
}

int32_t Text::SetProperty(const wchar_t* name, const wchar_t* text)
{
    // The own table is searched first, so a row here takes precedence over an Element property of
    // the same name.
    if (const PropertyEntry* entry = FindPropertyEntry(kTextPropertyTable, name))
        return entry->set(*this, text);
    return Element::SetProperty(name, text);
}

void Text::EnumPropertyNames(PointerArray& names)
{
    AppendPropertyNames(kTextPropertyTable, names);
    Element::EnumPropertyNames(names);
}

bool Text::GetProperty(const wchar_t* name, WideString& out)
{
    if (const PropertyEntry* entry = FindReadablePropertyEntry(kTextPropertyTable, name))
        return entry->get(*this, out);
    return Element::GetProperty(name, out);
}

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
    // Prefix characters must be handled here as in drawing, or an ampersand that is not shown
    // would count towards the width.
    const bool processPrefixes = GetMnemonicMode() != kMnemonicNone;
    const bool rightToLeft = IsEffectivelyRightToLeft();

    SIZE size;
    // Wrapped text depends on the width on offer; unwrapped text is measured without regard to it
    // and may come out wider.
    if (layout_.wordWrap) {
        size = MeasureWrappedText(
            text_.CStr(), GetTextWrapWidth(*this, available), dc.get(), handle, processPrefixes, rightToLeft);
    } else {
        size = MeasureText(text_.CStr(), dc.get(), handle, processPrefixes, rightToLeft);
    }

    // The line limits are counts, so the height of one line in this font is needed to turn them
    // into pixels. An empty string provides it whatever the text is.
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
    // Zero when accelerators are off, even if the text contains a marked character.
    return layout_.showAccelerator ? FindMnemonicChar(text_.CStr()) : 0;
}

bool Text::IsAccessible() const
{
    return true;
}

void Text::GetAccessibleName(WideString& out)
{
    out.Assign(text_);
    // A doubled ampersand stands for a literal one while accelerators are on, so "Save && Exit" is
    // reported as "Save & Exit".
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
    // A new font changes the measured size, so a repaint alone would not do.
    InvalidateLayout();
}

void Text::OnTextColorChanged()
{
    Element::OnTextColorChanged();
    Invalidate(nullptr);
}

void Text::OnAccessKey()
{
    // Static text does not take the key for itself: it passes the focus on, which lets a label
    // serve the control after it.
    FocusNextTabStopOnAccessKey();
}

}  // namespace tesk
