/*
 * Holds a paragraph as an ordered list of owned text ranges and sizes and paints it in one of two
 * ways, chosen by the number of ranges: fewer than two go through the plain text functions, two or
 * more through a formatter. GetFormatter builds that formatter on demand from the current fonts,
 * colours, layout settings and ranges. It is a snapshot, so a change to any of these has to end in
 * ReleaseFormatter before the next Measure or Paint. The joined text is cached apart from it and
 * has to be cleared whenever the joined result may change.
 */
#include "tesk/controls/text/RichText.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/controls/text/RichTextFormatter.h"
#include "tesk/controls/text/RichTextRange.h"
#include "tesk/controls/text/TextLineLimits.h"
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

constexpr PropertyTable kRichTextPropertyTable = MakePropertyTable(kTextPropertyRows<RichText>);

}  // namespace

RichText* Element::AsRichText()
{
    // QueryType does the type test; the cast checks nothing by itself.
    return static_cast<RichText*>(QueryType(RichText::GetClassTypeId()));
}

RichText::~RichText()
{
    // The ranges are deleted in place and not through RemoveRange, which would also invalidate the
    // layout of an element that is going away.
    for (int32_t i = 0; i < ranges_.GetCount(); ++i)
        delete static_cast<RichTextRange*>(ranges_.At(i));
    ranges_.FreeStorage();
    ReleaseFormatter();
}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(RichText, Element);
TESK_DEFINE_ELEMENT_PROPERTIES(RichText, Element, kRichTextPropertyTable);

int32_t RichText::GetChildRefusedError()
{
    static int32_t code = 0;
    return KeptErrorMessageCode(code, L"'RichText' elements can only have 'RichTextRange' children.");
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
    // The parent is set first because that step can refuse the range. If storing fails after it,
    // the window and the parent are undone, so the caller is left with a detached range that it
    // still owns.
    if (!range || range->SetParent(this) != kErrorNone)
        return false;
    range->SetHostWindow(GetHostWindow());
    if (!ranges_.Append(range)) {
        range->SetHostWindow(nullptr);
        range->SetParent(nullptr);
        return false;
    }
    // A collapsed range adds neither text to GetText nor a run to the formatter, so what is cached
    // stays right without it.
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
    // Unlike AppendRange, this does not ask whether the range was collapsed: the caches go in
    // either case.
    ClearTextCache();
    ReleaseFormatter();
    InvalidateLayout();
    return range;
}

void RichText::DeleteAllRanges()
{
    // Going from the last range down leaves the indexes of the others unchanged, and the count is
    // read afresh after each removal.
    for (int32_t count = ranges_.GetCount(); count > 0; count = ranges_.GetCount())
        delete RemoveRange(count - 1);
    // Without ranges the loop does not run, so the caches and the repaint are seen to here as
    // well.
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
    // AppendRange tells only success or failure, so each failure is reported as kErrorOutOfMemory.
    return AppendRange(range) ? kErrorNone : kErrorOutOfMemory;
}

int32_t RichText::AddText(const wchar_t* text)
{
    if (!text || !*text)
        return kErrorNone;
    return AppendPlainRange(text);
}

int32_t RichText::AppendPlainRange(const wchar_t* text)
{
    RichTextRange* range = new (std::nothrow) RichTextRange;
    if (!range)
        return kErrorOutOfMemory;
    // A failed AppendRange leaves the range detached, so it is still owned here and has to be
    // deleted.
    if (range->SetText(text) != kErrorNone || !AppendRange(range)) {
        delete range;
        return kErrorOutOfMemory;
    }
    return kErrorNone;
}

void RichText::OnHostWindowChanged()
{
    Element::OnHostWindowChanged();
    // Ranges appended later get the window from AppendRange instead.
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

// The pointer refers to textCache_, so it holds until the cache is cleared or rebuilt. Ranges
// "Hello " and "world" give "Hello world"; a collapsed range between them would be skipped.
const wchar_t* RichText::GetText() const
{
    if (!textCacheCurrent_) {
        textCache_.Clear();
        bool complete = true;
        for (int32_t i = 0; i < ranges_.GetCount(); ++i) {
            const RichTextRange* range = GetRange(i);
            // Append stands before the && so that later ranges are still added after one has
            // failed.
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
    // Ranges "a" and "b" are replaced by one range "ab" although GetText gives the same for both:
    // just a single range with the same text is left as it is, formats included.
    if (ranges_.GetCount() == 1 && StrEquals(GetRange(0)->GetText(), text))
        return kErrorNone;
    DeleteAllRanges();
    return AppendPlainRange(text);
}

void RichText::OnRangeTextChanged()
{
    ClearTextCache();
    ReleaseFormatter();
    InvalidateLayout();
}

void RichText::OnRangeStyleChanged()
{
    // The text cache stays, since a style does not alter the text.
    ReleaseFormatter();
    InvalidateLayout();
}

// Formatter

void RichText::ReleaseFormatter()
{
    // The member is cleared before the object is torn down, so a nested call finds nothing to
    // release a second time.
    if (RichTextFormatter* formatter = formatter_) {
        formatter_ = nullptr;
        formatter->Release();
        delete formatter;
    }
}

// Creates the formatter with the element's own font and colour as the default format, then adds
// one run for each range that is not collapsed, in that range's font and colour. A failure stores
// nothing, so the next call tries again.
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
            layout_.wordWrap, layout_.showAccelerator, IsEffectivelyRightToLeft(), layout_.horizontalAlignment,
            layout_.verticalAlignment)) {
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

void RichText::ApplyLineLimits(HDC dc, HFONT font, SIZE& size) const
{
    // The height of an empty text stands for one line. With two or more ranges the font is the
    // element's own, so the limits count lines of that font, not those of a larger run.
    const int32_t lineHeight = MeasureText(L"", dc, font, false, IsEffectivelyRightToLeft()).cy;
    size.cy = LimitHeightToLines(size.cy, lineHeight, layout_.minLines, layout_.maxLines);
}

void RichText::Measure(Size available)
{
    if (MeasureIfCollapsed())
        return;
    const int32_t rangeCount = ranges_.GetCount();
    int32_t wrapWidth = 0;
    // The width stays 0 without word wrap, where the plain path measures without any width.
    if (layout_.wordWrap && rangeCount > 0)
        wrapWidth = GetTextWrapWidth(*this, available);
    // A minimum of 1 and an unlimited maximum ask for no limit, so the extra line measurement is
    // skipped.
    const bool limitLines = layout_.minLines > 1 || layout_.maxLines != kUnlimitedLines;
    const bool rightToLeft = IsEffectivelyRightToLeft();
    win32::WindowDc dc(GetHostWindow());
    SIZE size = {0, 0};

    // The number of ranges decides, collapsed ones included. If no formatter can be made, the
    // content stays 0 x 0.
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
        // GetRange gives null when there are no ranges; an empty text in the element's own font is
        // measured then.
        const RichTextRange* range = GetRange(0);
        FontRef font;
        if (range)
            range->GetInheritedFontRef(font);
        else
            GetInheritedFontRef(font);
        const wchar_t* text = range ? range->GetText() : L"";
        const bool processPrefixes = GetMnemonicMode() != kMnemonicNone;
        size = layout_.wordWrap
            ? MeasureWrappedText(text, wrapWidth, dc.get(), font.GetHandle(), processPrefixes, rightToLeft)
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
    // This is the same test as in Measure, so the text is drawn by the path that sized it. The
    // formatter may have to be rebuilt here, since OnTextColorChanged drops it and asks for no new
    // layout.
    if (ranges_.GetCount() >= 2) {
        if (RichTextFormatter* formatter = GetFormatter())
            formatter->Draw(dc, AreAcceleratorsShown(GetHostWindow()), content);
        return;
    }
    const RichTextRange* range = GetRange(0);
    FontRef font;
    range->GetInheritedFontRef(font);
    DrawTextInRect(dc, range->GetText(), font.GetHandle(), GetMnemonicMode(), range->GetEffectiveTextColor(highlighted),
        layout_.horizontalAlignment, layout_.verticalAlignment, static_cast<UINT>(layout_.textClipping),
        IsEffectivelyRightToLeft(), layout_.wordWrap, content);
}

// Accessibility and access keys

wchar_t RichText::GetAccessKey() const
{
    if (!layout_.showAccelerator)
        return 0;
    // The first range that yields a key decides; later ones are not asked.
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
    FocusNextTabStopOnAccessKey();
}

// Inherited state

void RichText::OnDisabledChanged(bool disabled)
{
    Element::OnDisabledChanged(disabled);
    // The run colours were read when the formatter was built, so it cannot follow a changed
    // disabled state.
    ReleaseFormatter();
}

void RichText::OnRightToLeftChanged(bool rightToLeft)
{
    Element::OnRightToLeftChanged(rightToLeft);
    // The reading direction reaches the formatter once, through Create, so a new direction needs a
    // new formatter.
    ReleaseFormatter();
}

void RichText::OnFontChanged()
{
    Element::OnFontChanged();
    ReleaseFormatter();
    // A font alters the size of the text, so a repaint alone would not do.
    InvalidateLayout();
}

void RichText::OnTextColorChanged()
{
    Element::OnTextColorChanged();
    ReleaseFormatter();
    // A colour leaves the size as it is, so a repaint is enough, and Paint rebuilds the formatter.
    Invalidate(nullptr);
}

}  // namespace tesk
