#pragma once
#include "UtilLib/XmlFieldMap.h"

#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <string>

namespace utillib {

// Field layouts of the value types that are more than one scalar.
struct XmlOptionalString {  // type 14
    uint8_t present;
    std::wstring text;
};
struct XmlOptionalIpAddress {  // type 18
    uint8_t set;
    uint32_t address;
};
struct XmlByteBuffer {  // types 23 and 24; the data is owned when `owned` is set
    BOOL owned;
    uint32_t length;
    uint8_t* data;
};
void FreeXmlByteBuffer(XmlByteBuffer& buffer);

// Converts the value text of a field-map row into its field. `text` is UTF-16
// for every type but 8 and 21 to 24, which take ANSI text; `bytes` is its
// length in bytes (no terminator needed: nothing past it is read).
HRESULT ConvertXmlValue(bool* changed, const void* text, size_t bytes, int32_t type, void* field, int32_t size,
    XmlRowTypeData converter, bool trackChanges);

// Base64 ("=" and every character outside the alphabet skipped; NUL ends the
// text). `*capacity` returns the decoded length; false when the output is
// absent or too small (nothing past the capacity is written).
bool DecodeBase64(const char* text, size_t length, uint8_t* output, size_t* capacity);

// "true" in any case gives 1, anything else 0.
bool XmlBooleanConverter(int direction, int32_t* value, const wchar_t* text, size_t length);

}  // namespace utillib
