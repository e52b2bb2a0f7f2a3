/*
 * Gathers the inputs of the level test; the module's switch goes in as a lambda, read only if
 * called.
 */
#include "UtilLib/TraceCallSite.h"

#include "UtilLib/LibrarySwitches.h"

namespace utillib {

bool TraceAdmits(int level, const ConfigSwitch& moduleSwitch) noexcept
{
    return TraceLevelAdmitted(
        level, IsConfigLoaded(), SwitchLevel(LibrarySwitches::GlobalTrace), [&] { return SwitchLevel(moduleSwitch); });
}

}  // namespace utillib
