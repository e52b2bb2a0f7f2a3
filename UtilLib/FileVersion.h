#pragma once

#include <windows.h>

namespace utillib {

// A four-part version number.
struct FileVersion4 {
    DWORD major;
    DWORD minor;
    DWORD build;
    DWORD revision;
};

void ClearVersion(FileVersion4* version);

// Reads "[v]a.b[.c[.d]]" with white space allowed before and after the "v".
// S_OK for two to four numbers (numbers not read keep their value, cleared
// first when asked); HRESULT_FROM_WIN32(ERROR_BAD_FORMAT) otherwise; E_POINTER
// without a text.
HRESULT ParseVersion(FileVersion4* version, const wchar_t* text, bool clearFirst);

}  // namespace utillib
