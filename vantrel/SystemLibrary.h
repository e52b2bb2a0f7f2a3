#pragma once
#include "vantrel/UniqueHandle.h"

namespace vantrel {

// Loads a Windows DLL by its full path in the system folder, so that a DLL of the same
// name beside the (elevated) program or in the current folder is never picked up.
UniqueModule LoadSystemLibrary(const char* fileName);

// GetProcAddress typed as Fn; null when the export is missing.
template <class Fn>
Fn GetProcedure(HMODULE module, const char* name)
{
    // Through void(*)(): FARPROC and Fn are unrelated function types.
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

}  // namespace vantrel
