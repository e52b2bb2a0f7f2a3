#include "TraceCallSite.h"

#include "LibrarySwitches.h"

bool TraceAdmits(int level, const ConfigSwitch& moduleSwitch)
{
    return TraceLevelAdmitted(level, IsConfigLoaded(), SwitchLevel(LibrarySwitches::GlobalTrace),
                              [&] { return SwitchLevel(moduleSwitch); });
}
