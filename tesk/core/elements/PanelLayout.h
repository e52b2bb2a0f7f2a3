#pragma once

// The layout algorithms of the layout panels, shared with the controls that
// reuse them: stacks (VerticalPanel, HorizontalPanel, Tab) and overlapping
// children (OverlapPanel, Container, TabContainer, the fade panels, Include).
// Measure and arrange allocate nothing; every size is clamped at 0.

#include "tesk/core/runtime/Geometry.h"

#include <cstdint>

namespace tesk {

class Panel;

enum class StackAxis {
    Vertical,
    Horizontal,
};

// Children one after another along the axis, spacing pixels apart; fill
// children share the spare length, and alignment along the axis applies only
// when none fills.
void MeasureStack(Panel& panel, Size available, int32_t spacing, StackAxis axis);
void ArrangeStack(Panel& panel, const Rect& rect, int32_t spacing, StackAxis axis);

// Every child in the same area, each aligned within it.
void MeasureOverlapping(Panel& panel, Size available);
void ArrangeOverlapping(Panel& panel, const Rect& rect);

}  // namespace tesk
