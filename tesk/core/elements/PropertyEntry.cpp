/*
 * Linear lookups over a class's constant property table; the first match in table order wins.
 */
#include "tesk/core/elements/PropertyEntry.h"

#include "tesk/base/TextFunctions.h"

namespace tesk {

const PropertyEntry* FindPropertyEntry(const PropertyTable& table, const wchar_t* name)
{
    for (int32_t i = 0; i < table.count; ++i) {
        if (StrEquals(table.entries[i].name, name))
            return &table.entries[i];
    }
    return nullptr;
}

const PropertyEntry* FindReadablePropertyEntry(const PropertyTable& table, const wchar_t* name)
{
    for (int32_t i = 0; i < table.count; ++i) {
        // A write-only row is skipped rather than ending the search, so a readable row of the same
        // name further down is still found.
        if (table.entries[i].get && StrEquals(table.entries[i].name, name))
            return &table.entries[i];
    }
    return nullptr;
}

void AppendPropertyNames(const PropertyTable& table, PointerArray& names)
{
    for (int32_t i = 0; i < table.count; ++i)
        names.Append(const_cast<wchar_t*>(table.entries[i].name));
}

}  // namespace tesk
