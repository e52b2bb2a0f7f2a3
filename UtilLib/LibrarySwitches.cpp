/*
 * Constructs the library's switches during static initialization, in two stages. The three with a
 * priority exist before the trace log is built; the rest follow after all prioritized objects.
 */
#include "UtilLib/LibrarySwitches.h"

#include "UtilLib/InitOrder.h"

namespace utillib {

namespace LibrarySwitches {

// Declared right after the host's first switch, before the trace log is built.
ConfigSwitch GlobalTrace UTILLIB_INIT_PRIORITY(UTILLIB_INIT_CORE_SWITCHES) = DeclareTraceSwitch(L"GlobalTrace");
// Objects of equal priority in one source file are constructed in the order written, so
// GlobalTrace comes first.
ConfigSwitch HResultTrace UTILLIB_INIT_PRIORITY(UTILLIB_INIT_CORE_SWITCHES) = DeclareTraceSwitch(L"HResultTrace");
ConfigSwitch OutputToLog UTILLIB_INIT_PRIORITY(UTILLIB_INIT_CORE_SWITCHES) = DeclareBoolSwitch(L"OutputToLog", false);

// From here on no priority is given, so start-up objects that have one, the trace log included,
// must not read these switches.
ConfigSwitch RuntimeCfgSwitch = DeclareIntSwitch(L"RuntimeCfg", 0);
ConfigSwitch DeviceDriversTrace = DeclareTraceSwitch(L"DeviceDriversTrace");
ConfigSwitch TolerateDiagnosticDump = DeclareBoolSwitch(L"TolerateDiagnosticDump", false);
ConfigSwitch HttpRequestTrace = DeclareTraceSwitch(L"HttpRequestTrace");
ConfigSwitch UseWinInetOnNT = DeclareBoolSwitch(L"UseWinInetOnNT", false);
ConfigSwitch HttpRequestUseProxy = DeclareBoolSwitch(L"HttpRequestUseProxy", false);
ConfigSwitch UseKeepAliveAsDefault = DeclareBoolSwitch(L"UseKeepAliveAsDefault", false);
ConfigSwitch ServiceUtilTrace = DeclareTraceSwitch(L"ServiceUtilTrace");
ConfigSwitch WinInetEmulationTrace = DeclareTraceSwitch(L"WinInetEmulationTrace");
ConfigSwitch PingerTrace = DeclareTraceSwitch(L"PingerTrace");
ConfigSwitch ICMPPacketTrace = DeclareTraceSwitch(L"ICMPPacketTrace");

}  // namespace LibrarySwitches

}  // namespace utillib
