#pragma once

#include <windows.h>

namespace win32 {

// GetProcAddress typed as Fn; null when the export is missing. The cast goes
// through a generic function pointer, which keeps -Wcast-function-type quiet.
template <class Fn>
Fn GetProcAddressAs(HMODULE module, const char* name) noexcept
{
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

}  // namespace win32
