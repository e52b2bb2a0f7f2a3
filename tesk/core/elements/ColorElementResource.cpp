/*
 * Parses colour text into three bytes and a transparent flag, starting as transparent black. Text
 * goes from SetProperty through the table to SetColorProperty, which parses it and hands the
 * result to SetColor; code that already has a colour can call SetColor directly.
 */
#include "tesk/core/elements/ColorElementResource.h"

#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

namespace tesk {

namespace {

int32_t SetColorProperty(ObjectWithProperties& object, const wchar_t* text)
{
    auto& resource = static_cast<ColorElementResource&>(object);
    // Tested before parsing, so a frozen resource gives this error even for malformed text.
    // SetColor tests again for its direct callers.
    if (resource.IsFrozen())
        return kErrorCannotChangeNow;
    bool ok = false;
    const ColorValue color = ColorValue::Parse(text, ok);
    if (!ok)
        return kErrorInvalidValue;
    return resource.SetColor(color);
}

constexpr PropertyEntry kColorResourceProperties[] = {
    {L"Color", &SetColorProperty, nullptr},
};
constexpr PropertyTable kColorResourcePropertyTable = MakePropertyTable(kColorResourceProperties);

}  // namespace

int32_t ColorElementResource::SetColor(ColorValue color)
{
    if (IsFrozen())
        return kErrorCannotChangeNow;
    // Clearing first settles what the early returns leave: opaque black for a named colour, black
    // with the flag set for a transparent one.
    red_ = green_ = blue_ = 0;
    transparent_ = 0;
    if (color.IsNamedColor())
        return kErrorNone;
    if (color == ColorValue::Transparent()) {
        transparent_ = 1;
        return kErrorNone;
    }
    const COLORREF resolved = color.ToColorRef();
    red_ = GetRValue(resolved);
    green_ = GetGValue(resolved);
    blue_ = GetBValue(resolved);
    return kErrorNone;
}

int32_t ColorElementResource::SetProperty(const wchar_t* name, const wchar_t* text)
{
    if (const PropertyEntry* entry = FindPropertyEntry(kColorResourcePropertyTable, name))
        return entry->set(*this, text);
    return ElementResource::SetProperty(name, text);
}

void ColorElementResource::EnumPropertyNames(PointerArray& names)
{
    AppendPropertyNames(kColorResourcePropertyTable, names);
    ElementResource::EnumPropertyNames(names);
}

}  // namespace tesk
