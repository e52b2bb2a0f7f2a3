#pragma once

#include "win32/UniqueHandle.h"

#include <oleauto.h>

namespace win32 {

// An automation string, freed with SysFreeString (oleaut32).
struct BstrTraits {
    using pointer = BSTR;
    static pointer Invalid() noexcept { return nullptr; }
    static bool IsValid(pointer s) noexcept { return s != nullptr; }
    static void Close(pointer s) noexcept { ::SysFreeString(s); }
};

using UniqueBstr = UniqueHandle<BstrTraits>;

// A copy of the text (null counts as ""); empty when there was no memory.
inline UniqueBstr CopyToBstr(const wchar_t* text) noexcept
{
    return UniqueBstr(::SysAllocString(text ? text : L""));
}

}  // namespace win32
