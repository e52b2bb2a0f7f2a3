#pragma once

// Trace call sites of the printer manager. A message is written when
// "GlobalTrace" or, failing that, "QuillonPrintTrace" admits its level; only
// then is a record built and the text formatted.

#include "TraceMessage.h"

bool QuillonPrintTraceAdmits(int level);

#define QP_TRACE(level, ...)                                             \
    do {                                                                 \
        if (QuillonPrintTraceAdmits(level)) {                            \
            TraceMessage qpTraceRecord_(level, true, __FILE__, __LINE__); \
            qpTraceRecord_.Print(__VA_ARGS__);                           \
        }                                                                \
    } while (0)

#define QP_TRACE_ERROR(...) QP_TRACE(TraceLevelError, __VA_ARGS__)
#define QP_TRACE_INFO(...) QP_TRACE(TraceLevelInfo, __VA_ARGS__)
