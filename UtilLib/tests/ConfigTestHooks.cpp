// Host hooks of the configuration tests: every applied configuration gets the
// switch "Test.Override" forced to 3, as a host's overrides would.
#include "UtilLib/RuntimeCfg.h"
#include "UtilLib/UtilLibHostHooks.h"

namespace {

HRESULT ApplyTestOverrides(utillib::RuntimeCfg*, utillib::RuntimeCfg* next)
{
    return next ? utillib::SetSwitchValue(next->GetDiagnostics(), L"Test.Override", 3, utillib::SwitchKindTrace) : S_OK;
}

}  // namespace

const utillib::UtilLibHostHooks utillib::g_utilLibHostHooks = {nullptr, nullptr, nullptr, ApplyTestOverrides};
