#include "tesk/controls/text/Text.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/controls/text/TextLineLimits.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/TextDrawing.h"
#include "tesk/core/graphics/TextStyle.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/windows/WindowBase.h"
#include "win32/WindowDc.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace tesk {

namespace {

constexpr int32_t kAccessibleRoleStaticText = 41;  // ROLE_SYSTEM_STATICTEXT

using TextClippingAdapter = EnumAdapter<kTextClippingNames>;
using HorizontalAlignmentAdapter = EnumAdapter<kHorizontalAlignmentNames>;
using VerticalAlignmentAdapter = EnumAdapter<kVerticalAlignmentNames>;

const PropertyEntry kTextProperties[] = {
    MakeProperty<TextAdapter, &Text::SetText, &Text::GetText>(L"Text"),
    MakeProperty<TextClippingAdapter, &Text::SetTextClipping, &Text::GetTextClipping>(L"TextClipping"),
    MakeProperty<BoolAdapter, &Text::SetWordWrap, &Text::GetWordWrap>(L"WordWrap"),
    MakeProperty<HorizontalAlignmentAdapter, &Text::SetHorizontalAlignment, &Text::GetHorizontalAlignment>(
        L"HorizontalAlignment"),
    MakeProperty<VerticalAlignmentAdapter, &Text::SetVerticalAlignment, &Text::GetVerticalAlignment>(
        L"VerticalAlignment"),
    MakeProperty<PositiveIntAdapter, &Text::SetMinLines, &Text::GetMinLines>(L"MinLines"),
    MakeProperty<PositiveIntAdapter, &Text::SetMaxLines, &Text::GetMaxLines>(L"MaxLines"),
    MakeProperty<BoolAdapter, &Text::SetShowAccelerator, &Text::GetShowAccelerator>(L"ShowAccelerator"),
};
constexpr PropertyTable kTextPropertyTable = MakePropertyTable(kTextProperties);

}  // namespace

Text* Element::AsText()
{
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
    if (StrEquals(text_.CStr(), text))
        return kErrorNone;
    if (!text_.Assign(text))
        return kErrorOutOfMemory;
    InvalidateLayout();
    return kErrorNone;
}

int32_t Text::AddText(const wchar_t* text)
{
    return SetText(text);
}

int32_t Text::SetTextClipping(int32_t clipping)
{
    return SetRepaintField(textClipping_, clipping);
}

int32_t Text::SetHorizontalAlignment(int32_t alignment)
{
    return SetRepaintField(horizontalAlignment_, alignment);
}

int32_t Text::SetVerticalAlignment(int32_t alignment)
{
    return SetRepaintField(verticalAlignment_, alignment);
}

int32_t Text::SetWordWrap(bool wordWrap)
{
    if (wordWrap_ != wordWrap) {
        wordWrap_ = wordWrap;
        InvalidateLayout();
    }
    return kErrorNone;
}

int32_t Text::SetMinLines(int32_t lines)
{
    if (lines <= 0)
        return kErrorInvalidValue;
    if (minLines_ != lines) {
        minLines_ = lines;
        InvalidateLayout();
    }
    return kErrorNone;
}

int32_t Text::SetMaxLines(int32_t lines)
{
    if (lines <= 0)
        return kErrorInvalidValue;
    if (maxLines_ != lines) {
        maxLines_ = lines;
        InvalidateLayout();
    }
    return kErrorNone;
}

int32_t Text::SetShowAccelerator(bool show)
{
    if (showAccelerator_ != show) {
        showAccelerator_ = show;
        InvalidateLayout();
    }
    return kErrorNone;
}

int32_t Text::GetPrefixMode() const
{
    if (!showAccelerator_)
        return kMnemonicNone;
    return AreAcceleratorsShown(GetHostWindow()) ? kMnemonicShown : kMnemonicHidden;
}

void Text::Measure(Size available)
{
    if (MeasureIfCollapsed())
        return;
    FontRef font;
    GetInheritedFontRef(font);
    const HFONT handle = font.GetHandle();
    win32::WindowDc dc(GetHostWindow());
    const bool processPrefixes = GetPrefixMode() != kMnemonicNone;
    const bool rightToLeft = IsEffectivelyRightToLeft();

    SIZE size;
    if (wordWrap_) {
        size = MeasureWrappedText(
            text_.CStr(), GetTextWrapWidth(*this, available), dc.get(), handle, processPrefixes, rightToLeft);
    } else {
        size = MeasureText(text_.CStr(), dc.get(), handle, processPrefixes, rightToLeft);
    }

    const int32_t lineHeight = MeasureText(L"", dc.get(), handle, false, rightToLeft).cy;
    const int32_t height = LimitHeightToLines(size.cy, lineHeight, minLines_, maxLines_);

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
    DrawTextInRect(dc, text_.CStr(), font.GetHandle(), GetPrefixMode(), GetEffectiveTextColor(highlighted),
        horizontalAlignment_, verticalAlignment_, static_cast<UINT>(textClipping_), IsEffectivelyRightToLeft(),
        wordWrap_, content);
}

wchar_t Text::GetAccessKey() const
{
    return showAccelerator_ ? FindMnemonicChar(text_.CStr()) : 0;
}

bool Text::IsAccessible() const
{
    return true;
}

void Text::GetAccessibleName(WideString& out)
{
    out.Assign(text_);
    if (showAccelerator_)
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
    Invalidate(nullptr);
}

void Text::OnAccessKey()
{
    if (!IsShownAndEnabled() || !showAccelerator_)
        return;
    if (Element* next = FindNextTabStop())
        next->SetFocus();
}

}  // namespace tesk
