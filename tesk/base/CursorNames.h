#pragma once

// The names of the Cursor property and the system cursor ids they stand for
// (0 is the default cursor). Names match case-sensitively.

#include "tesk/base/NameValueTable.h"

#include <cstdint>

namespace tesk {

extern const NameValueEntry g_cursorNameTable[];
extern const int32_t g_cursorNameTableCount;

// -1 and found false for a text that is not a cursor name.
int32_t ParseCursorName(const wchar_t* text, bool& found);
// The empty text for a value that is not in the table.
const wchar_t* GetCursorName(int32_t value);

}  // namespace tesk
