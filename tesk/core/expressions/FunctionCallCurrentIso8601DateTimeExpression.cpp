/*
 * Keeps the node's string at the local time by starting the timer again on each tick, first from
 * InitializeFunction() and then from OnTimer().
 */
#include "tesk/core/expressions/FunctionCallCurrentIso8601DateTimeExpression.h"

#include "tesk/base/WideString.h"
#include "tesk/core/expressions/ExpressionPropagation.h"

#include <windows.h>

namespace tesk {

void FunctionCallCurrentIso8601DateTimeExpression::Tick()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    // At 250 ms past the second this waits 750 ms, at 0 ms a full second.
    const int32_t interval = now.wMilliseconds < 1000 ? 1000 - now.wMilliseconds : 1000;
    // Started before formatting, so a failed format does not stop the clock.
    timer_.Start(interval, &OnTimer, this);
    WideString text;
    if (!text.FormatIsoDateTime(now))
        return;
    if (CachedValue().SetString(text.CStr()))
        PropagateValueChange(this);
}

void FunctionCallCurrentIso8601DateTimeExpression::OnTimer(UiTimer*, void* data)
{
    // The listeners may drop the last reference while they are told.
    ExpressionNodeRef keep(static_cast<FunctionCallCurrentIso8601DateTimeExpression*>(data));
    static_cast<FunctionCallCurrentIso8601DateTimeExpression*>(data)->Tick();
}

}  // namespace tesk
