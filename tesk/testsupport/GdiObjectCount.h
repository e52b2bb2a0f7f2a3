#pragma once

#include <windows.h>

namespace tesk_test {

// GDI objects of this process: GetGuiResources, or where that is a stub
// answering 0 (Wine) the live entries of the process's GDI handle table.
DWORD CountGdiObjects();

}  // namespace tesk_test
