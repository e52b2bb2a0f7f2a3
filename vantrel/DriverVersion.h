#pragma once
#include "vantrel/VantrelWindows.h"

#include <string>

namespace vantrel {

// "a.b.c[.d...]" reduced to a*100 + b*10 + c; each part counts its leading decimal digits,
// a missing part counts 0.
DWORD DriverVersionNumber(const std::string& text);

}  // namespace vantrel
