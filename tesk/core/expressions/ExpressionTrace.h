#pragma once

// The verbose trace of expression nodes and change propagation, written to the
// debugger output. It is off: nothing in the product turns it on, and every
// trace call is skipped while it is off.

#include <cstdint>

namespace tesk {

class ExpressionNode;

extern bool ExpressionTraceEnabled;
// Tabs after each header, one per propagation level being traced.
extern int32_t ExpressionTraceDepth;

// "[Expression 0x<address>; <description>] - ", the tabs, then the message
// formatted with FormatMessage inserts.
void ExpressionTrace(ExpressionNode* node, const wchar_t* format, ...);
// The header also shows the node's text, quoted when it is a string.
void ExpressionTraceWithValue(ExpressionNode* node, const wchar_t* format, ...);

// A line in the form of ExpressionTrace, written even while the trace is off:
// for faults in a document that its author has to hear of.
void ExpressionReport(ExpressionNode* node, const wchar_t* format, ...);

// Receives each piece of a trace line; null restores OutputDebugStringW.
using ExpressionTraceWriter = void (*)(const wchar_t* text);
ExpressionTraceWriter SetExpressionTraceWriter(ExpressionTraceWriter writer);

void DecreaseExpressionTraceDepth();

}  // namespace tesk
