#pragma once

// A process-wide list that does not own its items (intern lists, watcher and
// window lists): built in place on first use, its storage freed by the
// framework's exit clean-up.

#include "tesk/base/PointerArray.h"
#include "tesk/core/runtime/TeskGlobalObject.h"

namespace tesk {

using PointerArraySingleton = TeskGlobalObject<PointerArray>;

// Builds the array at the address when it is not built yet; null does nothing.
void ConstructPointerArraySingleton(PointerArraySingleton* address);

}  // namespace tesk
