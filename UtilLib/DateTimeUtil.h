#pragma once

#include <windows.h>

#include <cstddef>

namespace utillib {

// -1, 0 or 1 comparing year, month, day, hour, minute, second and
// milliseconds (the day of the week is ignored); -2 when exactly one time is
// missing, 0 when both are.
int CompareSystemTime(const SYSTEMTIME* a, const SYSTEMTIME* b);

// Converts a local time to UTC through the file-time functions.
HRESULT LocalToUtc(const SYSTEMTIME& local, SYSTEMTIME* utc);

// A date and time as United States English writes it (OLE Automation's date
// parser). The output is zeroed first. S_OK or E_INVALIDARG.
HRESULT ParseDateText(const wchar_t* text, SYSTEMTIME* time);

// ISO 8601 "YYYY-MM-DDThh:mm:ss" or "YYYYMMDDThhmmss" with an optional zone
// suffix ("Z", "+hh", "-hh"), converted to UTC. A time without a zone is local
// and converted, unless keepZoneless is set, which keeps it (and accepts any
// suffix as UTC). S_OK or E_INVALIDARG.
HRESULT ParseIsoDateTime(const wchar_t* text, size_t length, SYSTEMTIME* time, bool keepZoneless);

}  // namespace utillib
