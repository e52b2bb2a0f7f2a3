/*
 * Fills one bitmap from markup text, either through a resource id or by decoding Base-64, and
 * refuses both once the resource is frozen. SetProperty looks the name up in a static table, whose
 * functions cast the object back to this class and call the matching setter. Both setters write
 * the same bitmap, so setting Base64Data discards what an earlier ResourceId loaded.
 */
#include "tesk/core/elements/BitmapElementResource.h"

#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/Base64.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <cwchar>
#include <memory>
#include <new>

namespace tesk {

namespace {

// The unchecked cast holds because only this class's SetProperty passes an object to the table's
// functions.
int32_t SetResourceIdProperty(ObjectWithProperties& object, const wchar_t* text)
{
    return static_cast<BitmapElementResource&>(object).SetResourceId(text);
}

int32_t SetBase64DataProperty(ObjectWithProperties& object, const wchar_t* text)
{
    return static_cast<BitmapElementResource&>(object).SetBase64Data(text);
}

constexpr PropertyEntry kBitmapResourceProperties[] = {
    {L"ResourceId", &SetResourceIdProperty, nullptr},
    {L"Base64Data", &SetBase64DataProperty, nullptr},
};
constexpr PropertyTable kBitmapResourcePropertyTable = MakePropertyTable(kBitmapResourceProperties);

}  // namespace

int32_t BitmapElementResource::SetResourceId(const wchar_t* id)
{
    if (IsFrozen())
        return kErrorCannotChangeNow;
    bitmap_.Load(id ? id : L"");
    return kErrorNone;
}

int32_t BitmapElementResource::SetBase64Data(const wchar_t* text)
{
    if (IsFrozen())
        return kErrorCannotChangeNow;
    // The old bitmap goes before the text is looked at, so empty or undecodable text ends with no
    // bitmap and still reports success.
    bitmap_.Release();
    const size_t length = text ? std::wcslen(text) : 0;
    if (length == 0 || length > static_cast<size_t>(INT32_MAX))
        return kErrorNone;
    // Four characters never give more than three bytes, so the text's own
    // length is always room enough.
    const auto capacity = static_cast<int32_t>(length);
    // Eight characters reserve eight bytes and decode to at most six; the count in written, not
    // the capacity, is what gets loaded.
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[length]);
    if (!bytes)
        return kErrorNone;
    int32_t written = 0;
    if (DecodeBase64(text, capacity, bytes.get(), capacity, written) && written > 0)
        bitmap_.LoadFromData(bytes.get(), written);
    return kErrorNone;
}

int32_t BitmapElementResource::SetProperty(const wchar_t* name, const wchar_t* text)
{
    if (const PropertyEntry* entry = FindPropertyEntry(kBitmapResourcePropertyTable, name))
        return entry->set(*this, text);
    return ElementResource::SetProperty(name, text);
}

void BitmapElementResource::EnumPropertyNames(PointerArray& names)
{
    AppendPropertyNames(kBitmapResourcePropertyTable, names);
    ElementResource::EnumPropertyNames(names);
}

}  // namespace tesk
