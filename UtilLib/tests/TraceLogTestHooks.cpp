#include "UtilLib/tests/TraceLogTestHooks.h"

// The test program itself opens no log of its own.
const utillib::UtilLibHostHooks utillib::g_utilLibHostHooks = {
    AppendTraceLogTestProductFolder, nullptr, nullptr, nullptr};
