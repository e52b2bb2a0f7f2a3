#pragma once

#include <windows.h>

namespace utillib {

// The library's one answer to an exception at a boundary that must not let it
// pass (a trace call, a static constructor, a function that reports an
// HRESULT). Called only inside a catch block: a security exception becomes
// its HRESULT and is deleted, std::bad_alloc becomes E_OUTOFMEMORY, anything
// else E_UNEXPECTED.
HRESULT HResultFromCaughtException() noexcept;

}  // namespace utillib
