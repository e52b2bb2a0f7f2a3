/*
 * Stores the text of one run and passes changes of text, font, colour, disabled and collapsed
 * state up to the parent RichText, which does the measuring and drawing. The element itself asks
 * for no room and paints nothing. Two notifications carry the changes, one for text and state, the
 * other for font and colour. Both look the parent up at the time of the call and do nothing while
 * the range is detached.
 */
#include "tesk/controls/text/RichTextRange.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/controls/text/RichText.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

namespace tesk {

namespace {

const PropertyEntry kRichTextRangeProperties[] = {
    MakeProperty<TextAdapter, &RichTextRange::SetText, &RichTextRange::GetText>(L"Text"),
};
constexpr PropertyTable kRichTextRangePropertyTable = MakePropertyTable(kRichTextRangeProperties);

}  // namespace

RichTextRange* Element::AsRichTextRange()
{
    return static_cast<RichTextRange*>(QueryType(RichTextRange::GetClassTypeId()));
}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(RichTextRange, Element);
TESK_DEFINE_ELEMENT_PROPERTIES(RichTextRange, Element, kRichTextRangePropertyTable);

int32_t RichTextRange::GetParentRefusedError()
{
    static int32_t code = 0;
    return KeptErrorMessageCode(code, L"'RichTextRange' elements can only be children of 'RichText' elements.");
}

int32_t RichTextRange::SetText(const wchar_t* text)
{
    // Setting the same text again returns before the notification, so the parent keeps its cached
    // text and layout.
    if (StrEquals(text_.CStr(), text))
        return kErrorNone;
    if (!text_.Assign(text))
        return kErrorOutOfMemory;
    NotifyTextChanged();
    return kErrorNone;
}

int32_t RichTextRange::AddText(const wchar_t* text)
{
    SetText(text);
    return kErrorNone;
}

void RichTextRange::Measure(Size)
{
    SetDesiredSize(0, 0);
}

void RichTextRange::Arrange(const Rect&) {}

void RichTextRange::Paint(HDC, const Rect*, bool) {}

int32_t RichTextRange::SetParent(Element* parent)
{
    // A null parent passes the check, so detaching goes through to the base class.
    if (parent && !parent->AsRichText())
        return GetParentRefusedError();
    return Element::SetParent(parent);
}

bool RichTextRange::IsAccessible() const
{
    return false;
}

void RichTextRange::OnDisabledChanged(bool disabled)
{
    Element::OnDisabledChanged(disabled);
    // Sent after the base class has handled the new state, and as a text change, so the parent
    // drops its cached text too and not just its layout.
    NotifyTextChanged();
}

void RichTextRange::OnCollapsedChanged(bool collapsed)
{
    Element::OnCollapsedChanged(collapsed);
    NotifyTextChanged();
}

void RichTextRange::OnFontChanged()
{
    Element::OnFontChanged();
    NotifyStyleChanged();
}

void RichTextRange::OnTextColorChanged()
{
    Element::OnTextColorChanged();
    NotifyStyleChanged();
}

void RichTextRange::NotifyTextChanged()
{
    if (RichText* parent = GetParent() ? GetParent()->AsRichText() : nullptr)
        parent->OnRangeTextChanged();
}

void RichTextRange::NotifyStyleChanged()
{
    if (RichText* parent = GetParent() ? GetParent()->AsRichText() : nullptr)
        parent->OnRangeStyleChanged();
}

}  // namespace tesk
