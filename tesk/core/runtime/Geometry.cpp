/*
 * Reads the mouse position, tests and repairs rectangles, and adds or subtracts lengths with
 * clamping; the functions share no state.
 */
#include "tesk/core/runtime/Geometry.h"

#include <cstdint>
#include <limits>

namespace tesk {

void Point::SetToMousePosition(bool fromMessage)
{
    if (fromMessage) {
        const DWORD position = GetMessagePos();
        // The halves are signed, since monitors left of or above the primary one have negative
        // coordinates: 0xFFF6 must become -10, not 65526.
        x = static_cast<int16_t>(LOWORD(position));
        y = static_cast<int16_t>(HIWORD(position));
    } else {
        POINT cursor {0, 0};
        GetCursorPos(&cursor);
        x = cursor.x;
        y = cursor.y;
    }
}

void Rect::Normalize()
{
    if (right < left)
        right = left;
    if (bottom < top)
        bottom = top;
}

bool Rect::Contains(const POINT& point) const
{
    // Right and bottom are exclusive, so neighbouring rectangles that share an edge do not both
    // claim a point on it.
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
}

bool Rect::Intersects(const RECT* clip) const
{
    if (!clip)
        return true;
    RECT overlap;
    return IntersectRect(&overlap, this, clip) != FALSE;
}

int32_t SaturatingAdd(int32_t a, int32_t b)
{
    // Widened first, because int32 overflow is undefined: 2147483647 + 1 is held exactly, then
    // clamped.
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

int32_t SaturatingSubtract(int32_t a, int32_t b)
{
    // SaturatingAdd(a, -b) would not do: negating -2147483648 overflows by itself.
    const int64_t difference = static_cast<int64_t>(a) - b;
    if (difference > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (difference < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(difference);
}

}  // namespace tesk
