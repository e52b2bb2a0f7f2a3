#pragma once

// A 32-bit length of layout properties: N >= 0 logical pixels (text "N"), -N
// raw device pixels (text "@N"), 0x7FFFFFFF unbounded.

#include "tesk/base/WideString.h"

#include <cstdint>

namespace tesk {

class Dimension {
public:
    static constexpr int32_t kUnbounded = 0x7FFFFFFF;

    constexpr Dimension() = default;
    constexpr explicit Dimension(int32_t value) : value_(value) {}

    constexpr int32_t GetValue() const { return value_; }
    // Device pixels; logical and device pixels are equal while no DPI scaling
    // is switched on, which nothing in this program does.
    int32_t ToPixels() const;

    friend constexpr bool operator==(Dimension a, Dimension b) { return a.value_ == b.value_; }
    friend constexpr bool operator!=(Dimension a, Dimension b) { return a.value_ != b.value_; }

private:
    int32_t value_ = 0;
};

static_assert(sizeof(Dimension) == 4, "a Dimension is one int32");

// An empty or absent text is invalid; "@N" gives -N; otherwise a non-negative
// integer (decimal, or "0x" and up to eight hexadecimal digits).
Dimension ParseDimension(const wchar_t* text, bool& ok);
bool FormatDimension(Dimension value, WideString& out);

}  // namespace tesk
