#pragma once

#include <cstddef>

// One registration function per element type, run once at framework start-up.
using ElementTypeRegistrationFunction = void (*)();

// The table as it is laid out: an empty entry, the functions in registry order,
// an empty entry. Callers skip the empty entries.
extern const ElementTypeRegistrationFunction g_elementTypeRegistrationTable[];
extern const size_t g_elementTypeRegistrationTableSize;
