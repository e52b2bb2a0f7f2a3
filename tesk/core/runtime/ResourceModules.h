#pragma once

// Modules named in resource ids, loaded for their resources only: mapped as
// data files, so none of their code (DllMain, TLS callbacks, imports) runs.
// Each path is loaded once and stays loaded for the life of the process,
// because resource data points straight into the mapping.

#include <windows.h>

namespace tesk {

// Null with the loader's last error when the module cannot be mapped.
HMODULE LoadResourceModule(const wchar_t* path);

}  // namespace tesk
