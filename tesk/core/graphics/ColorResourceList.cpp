/*
 * Stores named colours as separately allocated entries, looked up by a linear search that ignores
 * case. Set changes a known name in place or appends a new one, so an index stays valid until
 * Clear.
 */
#include "tesk/core/graphics/ColorResourceList.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/core/runtime/TeskGlobalObject.h"

#include <new>

namespace tesk {

namespace {

TeskGlobalObject<ColorResourceList> g_colorResourceList;

}  // namespace

ColorResourceList::~ColorResourceList()
{
    Clear();
}

const NamedColor* ColorResourceList::At(int32_t index) const
{
    return static_cast<const NamedColor*>(entries_.At(index));
}

int32_t ColorResourceList::Find(const wchar_t* name) const
{
    for (int32_t i = 0; i < entries_.GetCount(); ++i) {
        if (StrEqualsNoCase(At(i)->name.CStr(), name))
            return i;
    }
    return -1;
}

int32_t ColorResourceList::Set(const wchar_t* name, ColorValue value)
{
    if (StrIsEmpty(name))
        return -1;
    const int32_t existing = Find(name);
    if (existing >= 0) {
        // The first spelling of the name is kept: setting "Accent" and then "ACCENT" leaves one
        // entry, with the second value.
        static_cast<NamedColor*>(entries_.At(existing))->value = value;
        return existing;
    }
    auto* entry = new (std::nothrow) NamedColor;
    if (!entry)
        return -1;
    entry->value = value;
    // The list owns the entry once Append succeeds; if either step fails, it is still ours to
    // delete.
    if (!entry->name.Assign(name) || !entries_.Append(entry)) {
        delete entry;
        return -1;
    }
    return entries_.GetCount() - 1;
}

void ColorResourceList::Clear()
{
    // The array holds plain pointers, so the entries are deleted before its storage goes.
    for (int32_t i = 0; i < entries_.GetCount(); ++i)
        delete static_cast<NamedColor*>(entries_.At(i));
    entries_.FreeStorage();
}

ColorResourceList& GetColorResourceList()
{
    return g_colorResourceList.Get();
}

}  // namespace tesk
