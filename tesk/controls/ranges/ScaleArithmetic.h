#pragma once

// Proportional placement of thumbs and ticks. Ranges come from markup and may
// be as large as the int32 range, so products are taken in 64 bits and a
// divisor of 0 gives 0 instead of MulDiv's -1.

#include <cstdint>

namespace tesk {

// a x b / c rounded half away from zero, as MulDiv rounds, limited to the
// int32 range; 0 when c is 0.
int32_t ScaleRounded(int64_t a, int64_t b, int64_t c);
// value limited to [low, high].
int32_t ClampToRange(int64_t value, int32_t low, int32_t high);

}  // namespace tesk
