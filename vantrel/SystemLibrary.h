#pragma once
#include "vantrel/VantrelWindows.h"
#include "win32/UniqueHandle.h"

namespace vantrel {

// Loads a Windows DLL by its full path in the system folder, so that a DLL of the same
// name beside the (elevated) program or in the current folder is never picked up.
win32::UniqueModule LoadSystemLibrary(const char* fileName);

}  // namespace vantrel
