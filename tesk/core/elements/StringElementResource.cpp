/*
 * Gives a text resource its "Text" property. SetProperty, GetProperty and EnumPropertyNames use
 * the local table first and then turn to ElementResource. The row's functions go through SetText
 * and GetText, so setting by name obeys the same freeze rule as a direct call.
 */
#include "tesk/core/elements/StringElementResource.h"

#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

namespace tesk {

namespace {

int32_t SetTextProperty(ObjectWithProperties& object, const wchar_t* text)
{
    // The cast holds because the table is private to these sources and its rows are called only
    // with a StringElementResource's own this.
    return static_cast<StringElementResource&>(object).SetText(text);
}

bool GetTextProperty(ObjectWithProperties& object, WideString& out)
{
    return out.Assign(static_cast<StringElementResource&>(object).GetText());
}

constexpr PropertyEntry kStringResourceProperties[] = {
    {L"Text", &SetTextProperty, &GetTextProperty},
};
constexpr PropertyTable kStringResourcePropertyTable = MakePropertyTable(kStringResourceProperties);

}  // namespace

int32_t StringElementResource::SetText(const wchar_t* text)
{
    if (IsFrozen())
        return kErrorCannotChangeNow;
    // Null is stored as the empty text.
    return text_.Assign(text ? text : L"") ? kErrorNone : kErrorOutOfMemory;
}

int32_t StringElementResource::SetProperty(const wchar_t* name, const wchar_t* text)
{
    if (const PropertyEntry* entry = FindPropertyEntry(kStringResourcePropertyTable, name))
        return entry->set(*this, text);
    return ElementResource::SetProperty(name, text);
}

void StringElementResource::EnumPropertyNames(PointerArray& names)
{
    AppendPropertyNames(kStringResourcePropertyTable, names);
    // The base's names follow the class's own.
    ElementResource::EnumPropertyNames(names);
}

bool StringElementResource::GetProperty(const wchar_t* name, WideString& out)
{
    if (const PropertyEntry* entry = FindReadablePropertyEntry(kStringResourcePropertyTable, name))
        return entry->get(*this, out);
    return ElementResource::GetProperty(name, out);
}

}  // namespace tesk
