#pragma once

// A whole file read into one heap block. Returns bool and sets the thread's
// last error (0 on success). An empty file succeeds with null data and size 0.

#include <cstdint>

namespace tesk {

// Files above this size are refused with ERROR_FILE_TOO_LARGE: a resource of
// that size is a mistake or an attack, and the 32-bit process could not
// hold it next to everything else anyway.
constexpr uint32_t kReadWholeFileLimit = 64u * 1024u * 1024u;

bool ReadWholeFile(const wchar_t* path, const void** data, int32_t* size);
// The same with a smaller limit of the caller's (at most kReadWholeFileLimit).
bool ReadWholeFile(const wchar_t* path, const void** data, int32_t* size, uint32_t limit);
// Releases a block that ReadWholeFile gave; null does nothing.
void FreeWholeFileData(const void* data);

}  // namespace tesk
