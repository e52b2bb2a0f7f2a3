#pragma once

// The geometry types shared by the framework and its controls: Win32 RECT and
// POINT with the few operations layout, painting and hit testing need.

#include <windows.h>

#include <cstdint>

namespace tesk {

struct Size {
    int32_t width;
    int32_t height;
};

struct Point : POINT {
    Point() : POINT {0, 0} {}
    Point(LONG px, LONG py) : POINT {px, py} {}

    // GetCursorPos, or with fromMessage the position of the message being
    // processed (GetMessagePos).
    void SetToMousePosition(bool fromMessage);
};

struct Rect : RECT {
    Rect() : RECT {0, 0, 0, 0} {}
    Rect(LONG l, LONG t, LONG r, LONG b) : RECT {l, t, r, b} {}

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    // Raises right to left and bottom to top where they are smaller.
    void Normalize();
    bool Contains(const POINT& point) const;
    // True for a null clip or a clip that overlaps this rectangle.
    bool Intersects(const RECT* clip) const;
};

static_assert(sizeof(Point) == sizeof(POINT) && sizeof(Rect) == sizeof(RECT), "plain Win32 layouts");

// Sums and differences of pixel lengths that stop at the int32 range instead
// of wrapping: paddings and sizes come from markup and may be huge.
int32_t SaturatingAdd(int32_t a, int32_t b);
int32_t SaturatingSubtract(int32_t a, int32_t b);

}  // namespace tesk
