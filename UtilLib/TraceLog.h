#pragma once

#include <cstddef>

// Writes one line of the shared trace log file: the time stamp, the thread id
// and the text. A line that cannot be written is dropped.
void TraceLogWriteLine(const wchar_t* text, size_t length);
