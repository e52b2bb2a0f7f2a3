#pragma once

// Trace call sites of the printer manager: "GlobalTrace" or, failing that,
// "QuillonPrintTrace" must admit the level; only then is a record built and
// the text formatted.

#include "UtilLib/TraceCallSite.h"

// The printer manager's own switch, the first declared in the process: its
// declaration loads config.xml.
extern utillib::ConfigSwitch g_quillonPrintTrace;

#define QP_TRACE_ERROR(...) UTIL_TRACE(g_quillonPrintTrace, utillib::TraceLevelError, __VA_ARGS__)
#define QP_TRACE_INFO(...) UTIL_TRACE(g_quillonPrintTrace, utillib::TraceLevelInfo, __VA_ARGS__)
