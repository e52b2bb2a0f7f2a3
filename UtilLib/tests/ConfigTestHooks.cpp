// Host hooks of the configuration tests: every applied configuration gets the
// switch "Test.Override" forced to 3, as a host's overrides would.
#include "UtilLib/RuntimeCfg.h"
#include "UtilLib/UtilLibHostHooks.h"

namespace {

HRESULT ApplyTestOverrides(RuntimeCfg*, RuntimeCfg* next)
{
    return next ? SetSwitchValue(next->GetDiagnostics(), L"Test.Override", 3, SwitchKindTrace) : S_OK;
}

}  // namespace

const UtilLibHostHooks g_utilLibHostHooks = {nullptr, nullptr, nullptr, ApplyTestOverrides};
