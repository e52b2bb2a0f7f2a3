#include "tesk/controls/text/RichText.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/controls/text/RichTextFormatter.h"
#include "tesk/controls/text/RichTextRange.h"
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

const PropertyEntry kRichTextProperties[] = {
    MakeProperty<TextAdapter, &RichText::SetText, &RichText::GetText>(L"Text"),
    MakeProperty<TextClippingAdapter, &RichText::SetTextClipping, &RichText::GetTextClipping>(L"TextClipping"),
    MakeProperty<BoolAdapter, &RichText::SetWordWrap, &RichText::GetWordWrap>(L"WordWrap"),
    MakeProperty<HorizontalAlignmentAdapter, &RichText::SetHorizontalAlignment, &RichText::GetHorizontalAlignment>(
        L"HorizontalAlignment"),
    MakeProperty<VerticalAlignmentAdapter, &RichText::SetVerticalAlignment, &RichText::GetVerticalAlignment>(
        L"VerticalAlignment"),
    MakeProperty<PositiveIntAdapter, &RichText::SetMinLines, &RichText::GetMinLines>(L"MinLines"),
    MakeProperty<PositiveIntAdapter, &RichText::SetMaxLines, &RichText::GetMaxLines>(L"MaxLines"),
    MakeProperty<BoolAdapter, &RichText::SetShowAccelerator, &RichText::GetShowAccelerator>(L"ShowAccelerator"),
};
constexpr PropertyTable kRichTextPropertyTable = MakePropertyTable(kRichTextProperties);

}  // namespace

RichText* Element::AsRichText()
{
    return static_cast<RichText*>(QueryType(RichText::GetClassTypeId()));
}

RichText::~RichText()
{
    for (int32_t i = 0; i < ranges_.GetCount(); ++i)
        delete static_cast<RichTextRange*>(ranges_.At(i));
    ranges_.FreeStorage();
    ReleaseFormatter();
}

int32_t RichText::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* RichText::Create()
{
    return new (std::nothrow) RichText;
}

void RichText::Register()
{
    RegisterElementType(L"RichText", GetClassTypeId(), &RichText::Create, false);
}

int32_t RichText::GetChildRefusedError()
{
    static int32_t code = 0;
    return KeptErrorMessageCode(code, L"'RichText' elements can only have 'RichTextRange' children.");
}

const wchar_t* RichText::GetTypeName() const
{
    return L"RichText";
}

int32_t RichText::GetTypeId() const
{
    return GetClassTypeId();
}

Element* RichText::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : Element::QueryType(typeId);
}

int32_t RichText::SetProperty(const wchar_t* name, const wchar_t* text)
{
    if (const PropertyEntry* entry = FindPropertyEntry(kRichTextPropertyTable, name))
        return entry->set(*this, text);
    return Element::SetProperty(name, text);
}

void RichText::EnumPropertyNames(PointerArray& names)
{
    AppendPropertyNames(kRichTextPropertyTable, names);
    Element::EnumPropertyNames(names);
}

bool RichText::GetProperty(const wchar_t* name, WideString& out)
{
    if (const PropertyEntry* entry = FindReadablePropertyEntry(kRichTextPropertyTable, name))
        return entry->get(*this, out);
    return Element::GetProperty(name, out);
}

// Ranges

RichTextRange* RichText::GetRange(int32_t index) const
{
    if (index < 0 || index >= ranges_.GetCount())
        return nullptr;
    return static_cast<RichTextRange*>(ranges_.At(index));
}

bool RichText::AppendRange(RichTextRange* range)
{
    if (!range || range->SetParent(this) != kErrorNone)
        return false;
    range->SetHostWindow(GetHostWindow());
    if (!ranges_.Append(range)) {
        range->SetHostWindow(nullptr);
        range->SetParent(nullptr);
        return false;
    }
    if (!range->GetCollapsed()) {
        ClearTextCache();
        ReleaseFormatter();
        InvalidateLayout();
    }
    return true;
}

RichTextRange* RichText::RemoveRange(int32_t index)
{
    RichTextRange* range = GetRange(index);
    if (!range)
        return nullptr;
    ranges_.RemoveAt(index);
    range->SetHostWindow(nullptr);
    range->SetParent(nullptr);
    ClearTextCache();
    ReleaseFormatter();
    InvalidateLayout();
    return range;
}

void RichText::DeleteAllRanges()
{
    for (int32_t count = ranges_.GetCount(); count > 0; count = ranges_.GetCount())
        delete RemoveRange(count - 1);
    ClearTextCache();
    ReleaseFormatter();
    Invalidate(nullptr);
}

int32_t RichText::AddChild(Element* child)
{
    if (!child)
        return kErrorNone;
    RichTextRange* range = child->AsRichTextRange();
    if (!range)
        return GetChildRefusedError();
    return AppendRange(range) ? kErrorNone : kErrorOutOfMemory;
}

int32_t RichText::AddText(const wchar_t* text)
{
    if (!text || !*text)
        return kErrorNone;
    RichTextRange* range = new (std::nothrow) RichTextRange;
    if (!range)
        return kErrorOutOfMemory;
    if (range->SetText(text) != kErrorNone || !AppendRange(range)) {
        delete range;
        return kErrorOutOfMemory;
    }
    return kErrorNone;
}

void RichText::OnHostWindowChanged()
{
    Element::OnHostWindowChanged();
    for (int32_t i = 0; i < ranges_.GetCount(); ++i)
        GetRange(i)->SetHostWindow(GetHostWindow());
}

Element* RichText::GetChild(int32_t index) const
{
    return GetRange(index);
}

int32_t RichText::GetChildCount() const
{
    return ranges_.GetCount();
}

Element* RichText::RemoveChild(int32_t index)
{
    return RemoveRange(index);
}

// Text

void RichText::ClearTextCache()
{
    textCacheCurrent_ = false;
    textCache_.Clear();
}

const wchar_t* RichText::GetText() const
{
    if (!textCacheCurrent_) {
        textCache_.Clear();
        bool complete = true;
        for (int32_t i = 0; i < ranges_.GetCount(); ++i) {
            const RichTextRange* range = GetRange(i);
            if (!range->GetCollapsed())
                complete = textCache_.Append(range->GetText()) && complete;
        }
        // Without memory for the whole text, try again next time.
        textCacheCurrent_ = complete;
    }
    return textCache_.CStr();
}

int32_t RichText::SetText(const wchar_t* text)
{
    if (ranges_.GetCount() == 1 && StrEquals(GetRange(0)->GetText(), text))
        return kErrorNone;
    DeleteAllRanges();
    RichTextRange* range = new (std::nothrow) RichTextRange;
    if (!range)
        return kErrorOutOfMemory;
    if (range->SetText(text) != kErrorNone || !AppendRange(range)) {
        delete range;
        return kErrorOutOfMemory;
    }
    return kErrorNone;
}

void RichText::OnRangeTextChanged()
{
    ClearTextCache();
    ReleaseFormatter();
    InvalidateLayout();
}

void RichText::OnRangeStyleChanged()
{
    ReleaseFormatter();
    InvalidateLayout();
}

// Properties

int32_t RichText::SetTextClipping(int32_t clipping)
{
    if (textClipping_ != clipping) {
        textClipping_ = clipping;
        Invalidate(nullptr);
    }
    return kErrorNone;
}

int32_t RichText::SetWordWrap(bool wordWrap)
{
    if (wordWrap_ != wordWrap) {
        wordWrap_ = wordWrap;
        ReleaseFormatter();
        InvalidateLayout();
    }
    return kErrorNone;
}

int32_t RichText::SetHorizontalAlignment(int32_t alignment)
{
    if (horizontalAlignment_ != alignment) {
        horizontalAlignment_ = alignment;
        ReleaseFormatter();
        Invalidate(nullptr);
    }
    return kErrorNone;
}

int32_t RichText::SetVerticalAlignment(int32_t alignment)
{
    if (verticalAlignment_ != alignment) {
        verticalAlignment_ = alignment;
        ReleaseFormatter();
        Invalidate(nullptr);
    }
    return kErrorNone;
}

int32_t RichText::SetMinLines(int32_t lines)
{
    if (lines <= 0)
        return kErrorInvalidValue;
    if (minLines_ != lines) {
        minLines_ = lines;
        InvalidateLayout();
    }
    return kErrorNone;
}

int32_t RichText::SetMaxLines(int32_t lines)
{
    if (lines <= 0)
        return kErrorInvalidValue;
    if (maxLines_ != lines) {
        maxLines_ = lines;
        InvalidateLayout();
    }
    return kErrorNone;
}

int32_t RichText::SetShowAccelerator(bool show)
{
    if (showAccelerator_ != show) {
        showAccelerator_ = show;
        ReleaseFormatter();
        InvalidateLayout();
    }
    return kErrorNone;
}

// Formatter

void RichText::ReleaseFormatter()
{
    if (RichTextFormatter* formatter = formatter_) {
        formatter_ = nullptr;
        formatter->Release();
        delete formatter;
    }
}

RichTextFormatter* RichText::GetFormatter()
{
    if (formatter_)
        return formatter_;
    FontSpec font;
    GetInheritedFont(&font, kTextStyleWholeFont);
    RichTextFormatter* formatter = new (std::nothrow) RichTextFormatter;
    if (!formatter)
        return nullptr;
    if (!formatter->Create(font.face, font.size, font.weight, font.italic, font.underline, GetEffectiveTextColor(false),
            wordWrap_, showAccelerator_, IsEffectivelyRightToLeft(), horizontalAlignment_, verticalAlignment_)) {
        delete formatter;
        return nullptr;
    }
    formatter_ = formatter;
    for (int32_t i = 0; i < ranges_.GetCount(); ++i) {
        RichTextRange* range = GetRange(i);
        if (range->GetCollapsed())
            continue;
        FontSpec runSpec;
        range->GetInheritedFont(&runSpec, kTextStyleWholeFont);
        formatter->AppendRun(range->GetText(), runSpec.face, runSpec.size, runSpec.weight, runSpec.italic,
            runSpec.underline, range->GetEffectiveTextColor(false));
    }
    return formatter;
}

// Layout and painting

int32_t RichText::GetMnemonicMode() const
{
    if (!showAccelerator_)
        return kMnemonicNone;
    return AreAcceleratorsShown(GetHostWindow()) ? kMnemonicShown : kMnemonicHidden;
}

void RichText::ApplyLineLimits(HDC dc, HFONT font, SIZE& size) const
{
    const int32_t lineHeight = MeasureText(L"", dc, font, false, IsEffectivelyRightToLeft()).cy;
    size.cy = LimitHeightToLines(size.cy, lineHeight, minLines_, maxLines_);
}

void RichText::Measure(Size available)
{
    if (MeasureIfCollapsed())
        return;
    const int32_t rangeCount = ranges_.GetCount();
    int32_t wrapWidth = 0;
    if (wordWrap_ && rangeCount > 0)
        wrapWidth = GetTextWrapWidth(*this, available);
    const bool limitLines = minLines_ > 1 || maxLines_ != kUnlimitedLines;
    const bool rightToLeft = IsEffectivelyRightToLeft();
    win32::WindowDc dc(GetHostWindow());
    SIZE size = {0, 0};

    if (rangeCount >= 2) {
        if (RichTextFormatter* formatter = GetFormatter()) {
            formatter->Measure(wrapWidth, &size);
            if (limitLines) {
                FontRef font;
                GetInheritedFontRef(font);
                ApplyLineLimits(dc.get(), font.GetHandle(), size);
            }
        }
    } else {
        const RichTextRange* range = GetRange(0);
        FontRef font;
        if (range)
            range->GetInheritedFontRef(font);
        else
            GetInheritedFontRef(font);
        const wchar_t* text = range ? range->GetText() : L"";
        const bool processPrefixes = GetMnemonicMode() != kMnemonicNone;
        size = wordWrap_ ? MeasureWrappedText(text, wrapWidth, dc.get(), font.GetHandle(), processPrefixes, rightToLeft)
                         : MeasureText(text, dc.get(), font.GetHandle(), processPrefixes, rightToLeft);
        if (limitLines)
            ApplyLineLimits(dc.get(), font.GetHandle(), size);
    }

    const Size desired = ContentToDesiredSize(Size {size.cx, size.cy});
    SetDesiredSize(desired.width, desired.height);
}

void RichText::Paint(HDC dc, const Rect* clip, bool highlighted)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed) || ranges_.GetCount() == 0)
        return;
    Rect content;
    GetContentRect(content);
    if (!content.Intersects(clip))
        return;
    if (ranges_.GetCount() >= 2) {
        if (RichTextFormatter* formatter = GetFormatter())
            formatter->Draw(dc, AreAcceleratorsShown(GetHostWindow()), content);
        return;
    }
    const RichTextRange* range = GetRange(0);
    FontRef font;
    range->GetInheritedFontRef(font);
    DrawTextInRect(dc, range->GetText(), font.GetHandle(), GetMnemonicMode(), range->GetEffectiveTextColor(highlighted),
        horizontalAlignment_, verticalAlignment_, static_cast<UINT>(textClipping_), IsEffectivelyRightToLeft(),
        wordWrap_, content);
}

// Accessibility and access keys

wchar_t RichText::GetAccessKey() const
{
    if (!showAccelerator_)
        return 0;
    for (int32_t i = 0; i < ranges_.GetCount(); ++i) {
        if (const wchar_t key = FindMnemonicChar(GetRange(i)->GetText()))
            return key;
    }
    return 0;
}

bool RichText::IsAccessible() const
{
    return true;
}

void RichText::GetAccessibleName(WideString& out)
{
    out.Assign(GetText());
}

int32_t RichText::GetAccessibleRole()
{
    return kAccessibleRoleStaticText;
}

void RichText::OnAccessKey()
{
    if (!IsShownAndEnabled() || !showAccelerator_)
        return;
    if (Element* next = FindNextTabStop())
        next->SetFocus();
}

// Inherited state

void RichText::OnDisabledChanged(bool disabled)
{
    Element::OnDisabledChanged(disabled);
    ReleaseFormatter();
}

void RichText::OnRightToLeftChanged(bool rightToLeft)
{
    Element::OnRightToLeftChanged(rightToLeft);
    ReleaseFormatter();
}

void RichText::OnFontChanged()
{
    Element::OnFontChanged();
    ReleaseFormatter();
    InvalidateLayout();
}

void RichText::OnTextColorChanged()
{
    Element::OnTextColorChanged();
    ReleaseFormatter();
    Invalidate(nullptr);
}

}  // namespace tesk
