/*
 * Scales an integer by a ratio with rounding and saturation, and limits 64-bit values to an int32
 * interval, keeping no state.
 */
#include "tesk/controls/ranges/ScaleArithmetic.h"

#include <cstdint>

namespace tesk {

int32_t ScaleRounded(int64_t a, int64_t b, int64_t c)
{
    if (c == 0)
        return 0;
    // Callers keep |a x b| below 2^62 (pixel lengths times int32 ranges), so
    // the unsigned magnitudes cannot overflow.
    const bool negative = ((a < 0) != (b < 0)) != (c < 0) && a != 0 && b != 0;
    // Subtracting from 0 in unsigned arithmetic gives the magnitude even for INT64_MIN, which has
    // no positive int64 counterpart.
    const uint64_t magnitudeA = a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
    const uint64_t magnitudeB = b < 0 ? 0 - static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
    const uint64_t magnitudeC = c < 0 ? 0 - static_cast<uint64_t>(c) : static_cast<uint64_t>(c);
    // Half the divisor is added before dividing: 5 x 1 / 2 becomes (5 + 1) / 2 = 3, and -5 x 1 / 2
    // gives -3 because the sign is put back afterwards.
    const uint64_t quotient = (magnitudeA * magnitudeB + magnitudeC / 2) / magnitudeC;
    if (negative)
        return quotient > static_cast<uint64_t>(INT32_MAX) + 1 ? INT32_MIN
                                                               : static_cast<int32_t>(-static_cast<int64_t>(quotient));
    return quotient > static_cast<uint64_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(quotient);
}

int32_t ClampToRange(int64_t value, int32_t low, int32_t high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return static_cast<int32_t>(value);
}

}  // namespace tesk
