#pragma once

#include "win32/UniqueHandle.h"

#include <objbase.h>

namespace win32 {

// Memory a COM call handed to its caller (CoTaskMemAlloc), freed with
// CoTaskMemFree (ole32). Typed, so put() fits the call's out-parameter.
template <class T>
struct CoTaskMemoryTraits {
    using pointer = T*;
    static pointer Invalid() noexcept { return nullptr; }
    static bool IsValid(pointer p) noexcept { return p != nullptr; }
    static void Close(pointer p) noexcept { ::CoTaskMemFree(p); }
};

template <class T>
using UniqueCoTaskMemory = UniqueHandle<CoTaskMemoryTraits<T>>;

}  // namespace win32
