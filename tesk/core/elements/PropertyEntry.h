#pragma once

// One row of a class's constant property table and the lookups over a table.
// The set and get functions are the value adapter already bound to the class's
// setter and getter (tesk/core/elements/PropertyAdapters.h builds them), so a
// row is type-safe and needs no casts of member pointers.

#include "tesk/base/PointerArray.h"
#include "tesk/base/WideString.h"

#include <cstdint>

namespace tesk {

class ObjectWithProperties;

struct PropertyEntry {
    const wchar_t* name;  // compared exactly, case included
    // Parses the text; 4 without calling the setter when it does not parse,
    // else the setter's code.
    int32_t (*set)(ObjectWithProperties& object, const wchar_t* text);
    // Formats the getter's value; null for a write-only property.
    bool (*get)(ObjectWithProperties& object, WideString& out);
};

struct PropertyTable {
    const PropertyEntry* entries;
    int32_t count;
};

template <int32_t N>
constexpr PropertyTable MakePropertyTable(const PropertyEntry (&entries)[N])
{
    return PropertyTable {entries, N};
}

// The first row with that name, or null.
const PropertyEntry* FindPropertyEntry(const PropertyTable& table, const wchar_t* name);
// The first row with that name and a getter, or null.
const PropertyEntry* FindReadablePropertyEntry(const PropertyTable& table, const wchar_t* name);
// Appends the names in table order (pointers to the constant texts).
void AppendPropertyNames(const PropertyTable& table, PointerArray& names);

}  // namespace tesk
