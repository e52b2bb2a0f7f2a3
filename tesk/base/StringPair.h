#pragma once

#include "tesk/base/WideString.h"

namespace tesk {

// A name and a value, created on the heap; arrays of them carry the parameters
// of a resource reference.
struct StringPair {
    WideString name;
    WideString value;
};

static_assert(sizeof(StringPair) == 2 * sizeof(void*), "two one-pointer strings");

}  // namespace tesk
