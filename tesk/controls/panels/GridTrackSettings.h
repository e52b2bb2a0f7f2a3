#pragma once

// The settings of one row or column of a grid panel, made by its first indexed
// property ("Row2.MinHeight") and kept until the panel is destroyed. A value
// counts only when its set-flag is on; otherwise the panel's default applies.

#include "tesk/core/graphics/ColorValue.h"
#include "tesk/core/runtime/Dimension.h"

#include <cstdint>

namespace tesk {

enum GridTrackSetFlag : int32_t {
    kGridTrackPaddingBefore = 0x01,
    kGridTrackPaddingAfter = 0x02,
    kGridTrackMinSize = 0x04,
    kGridTrackMaxSize = 0x08,
    kGridTrackFill = 0x10,
    kGridTrackAlignment = 0x20,
    kGridTrackBorderBefore = 0x40,
    kGridTrackBorderAfter = 0x80,
};

// "Before" is left for columns and top for rows, "after" right and bottom.
struct GridTrackSettings {
    int32_t index = 0;
    Dimension paddingBefore;
    Dimension paddingAfter;
    Dimension minSize;
    Dimension maxSize {Dimension::kUnbounded};
    bool fill = false;
    int32_t alignment = 0;
    ColorValue borderBefore {ColorValue::kTransparent};
    ColorValue borderAfter {ColorValue::kTransparent};
    int32_t setFlags = 0;
    GridTrackSettings* next = nullptr;
};

}  // namespace tesk
