#include "tesk/controls/text/RichTextRange.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/controls/text/RichText.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <new>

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

int32_t RichTextRange::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* RichTextRange::Create()
{
    return new (std::nothrow) RichTextRange;
}

void RichTextRange::Register()
{
    RegisterElementType(L"RichTextRange", GetClassTypeId(), &RichTextRange::Create, false);
}

int32_t RichTextRange::GetParentRefusedError()
{
    static int32_t code = 0;
    return KeptErrorMessageCode(code, L"'RichTextRange' elements can only be children of 'RichText' elements.");
}

const wchar_t* RichTextRange::GetTypeName() const
{
    return L"RichTextRange";
}

int32_t RichTextRange::GetTypeId() const
{
    return GetClassTypeId();
}

Element* RichTextRange::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : Element::QueryType(typeId);
}

int32_t RichTextRange::SetProperty(const wchar_t* name, const wchar_t* text)
{
    if (const PropertyEntry* entry = FindPropertyEntry(kRichTextRangePropertyTable, name))
        return entry->set(*this, text);
    return Element::SetProperty(name, text);
}

void RichTextRange::EnumPropertyNames(PointerArray& names)
{
    AppendPropertyNames(kRichTextRangePropertyTable, names);
    Element::EnumPropertyNames(names);
}

bool RichTextRange::GetProperty(const wchar_t* name, WideString& out)
{
    if (const PropertyEntry* entry = FindReadablePropertyEntry(kRichTextRangePropertyTable, name))
        return entry->get(*this, out);
    return Element::GetProperty(name, out);
}

int32_t RichTextRange::SetText(const wchar_t* text)
{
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
