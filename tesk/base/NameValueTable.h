#pragma once

// Constant tables through which enumerated properties convert between text and
// number. Names compare exactly (StrEquals); values need not be unique.

#include <cstdint>

namespace tesk {

struct NameValueEntry {
    const wchar_t* name;
    int32_t value;
};

#if defined(_WIN64)
static_assert(sizeof(NameValueEntry) == 16, "pointer, int32 and padding");
#else
static_assert(sizeof(NameValueEntry) == 8, "pointer and int32");
#endif

// -1 and found false when the name is not in the table: -1 may also be a
// table value, so callers test found.
int32_t LookupValueByName(const wchar_t* name, const NameValueEntry* table, int32_t count, bool& found);
// The shared empty text when no entry has the value.
const wchar_t* LookupNameByValue(int32_t value, const NameValueEntry* table, int32_t count);

}  // namespace tesk
