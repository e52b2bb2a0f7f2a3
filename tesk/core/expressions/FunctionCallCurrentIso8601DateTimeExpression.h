#pragma once

// The local time as ISO 8601 text, brought up to date on each whole second by
// a timer. Taking no arguments, the node is interned as one process-wide node
// while it is referenced, so every expression that shows the time shares it
// and its timer.

#include "tesk/core/expressions/FunctionCallExpression.h"
#include "tesk/core/runtime/UiTimer.h"

namespace tesk {

class FunctionCallCurrentIso8601DateTimeExpression : public FunctionCallExpression {
public:
    explicit FunctionCallCurrentIso8601DateTimeExpression(int32_t functionId) : FunctionCallExpression(functionId) {}

    // The value is set by the timer, never by the inputs.
    bool Recompute() override { return false; }
    // Reads the clock, aims the timer at the next whole second and tells the
    // listeners when the text changed.
    void Tick();

    const UiTimer& GetTimer() const { return timer_; }

protected:
    void InitializeFunction() override { Tick(); }

private:
    static void OnTimer(UiTimer* timer, void* data);

    UiTimer timer_;
};

}  // namespace tesk
