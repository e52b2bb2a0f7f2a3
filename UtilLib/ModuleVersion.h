#pragma once

#include <windows.h>

#include <cstddef>

namespace utillib {

// The fixed part of a file's version resource; true when a whole
// VS_FIXEDFILEINFO came back.
bool GetFileFixedVersion(VS_FIXEDFILEINFO* record, const wchar_t* path);

// "%d.%d.%d.%d" of the file version; false when the file has none.
bool GetFileVersionText(wchar_t* text, size_t capacity, const wchar_t* path);

// The version text of the mapped library for a mapped host, else of the
// module's own file (null: the process's program). The trace log header
// shows it as the product version.
bool GetProductVersionText(wchar_t* text, size_t capacity, HMODULE module);

}  // namespace utillib
