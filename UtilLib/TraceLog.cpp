#include "TraceLog.h"

// The shared log file is not built yet: lines meant for it are dropped, and
// trace records still reach the debugger.
void TraceLogWriteLine(const wchar_t*, size_t)
{
}
