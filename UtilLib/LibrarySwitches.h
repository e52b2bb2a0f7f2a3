#pragma once

#include "UtilLib/ConfigSwitch.h"

namespace utillib {

// The switches that the utility library's modules declare at start-up. Only
// "GlobalTrace" is read (by every trace call site); the others are declared so
// that config.xml and the host's overrides find them with their defaults.
namespace LibrarySwitches {

extern ConfigSwitch GlobalTrace;
extern ConfigSwitch HResultTrace;
extern ConfigSwitch OutputToLog;
extern ConfigSwitch RuntimeCfgSwitch;  // "RuntimeCfg"
extern ConfigSwitch DeviceDriversTrace;
extern ConfigSwitch TolerateDiagnosticDump;
extern ConfigSwitch HttpRequestTrace;
extern ConfigSwitch UseWinInetOnNT;
extern ConfigSwitch HttpRequestUseProxy;
extern ConfigSwitch UseKeepAliveAsDefault;
extern ConfigSwitch ServiceUtilTrace;
extern ConfigSwitch WinInetEmulationTrace;
extern ConfigSwitch PingerTrace;
extern ConfigSwitch ICMPPacketTrace;

}  // namespace LibrarySwitches

}  // namespace utillib
