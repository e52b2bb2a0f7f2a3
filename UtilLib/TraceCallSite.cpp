#include "UtilLib/TraceCallSite.h"

#include "UtilLib/LibrarySwitches.h"

bool TraceAdmits(int level, const ConfigSwitch& moduleSwitch)
{
    return TraceLevelAdmitted(
        level, IsConfigLoaded(), SwitchLevel(LibrarySwitches::GlobalTrace), [&] { return SwitchLevel(moduleSwitch); });
}
