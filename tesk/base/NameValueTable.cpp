/*
 * Searches constant name and value tables from the front in either direction, comparing names with
 * StrEquals.
 */
#include "tesk/base/NameValueTable.h"

#include "tesk/base/TextFunctions.h"

namespace tesk {

int32_t LookupValueByName(const wchar_t* name, const NameValueEntry* table, int32_t count, bool& found)
{
    for (int32_t i = 0; i < count; ++i) {
        if (StrEquals(table[i].name, name)) {
            found = true;
            return table[i].value;
        }
    }
    found = false;
    return -1;
}

const wchar_t* LookupNameByValue(int32_t value, const NameValueEntry* table, int32_t count)
{
    // The first match wins, so where entries share a value the earliest name is returned.
    for (int32_t i = 0; i < count; ++i) {
        if (table[i].value == value)
            return table[i].name;
    }
    return L"";
}

}  // namespace tesk
