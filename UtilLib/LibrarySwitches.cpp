#include "UtilLib/LibrarySwitches.h"

#include "UtilLib/InitOrder.h"

namespace LibrarySwitches {

// Declared right after the host's first switch, before the trace log is built.
ConfigSwitch GlobalTrace LUMORA_INIT_PRIORITY(LUMORA_INIT_CORE_SWITCHES) = DeclareTraceSwitch(L"GlobalTrace");
ConfigSwitch HResultTrace LUMORA_INIT_PRIORITY(LUMORA_INIT_CORE_SWITCHES) = DeclareTraceSwitch(L"HResultTrace");
ConfigSwitch OutputToLog LUMORA_INIT_PRIORITY(LUMORA_INIT_CORE_SWITCHES) = DeclareBoolSwitch(L"OutputToLog", false);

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
