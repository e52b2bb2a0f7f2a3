#include "QuillonPrintTrace.h"

#include "ConfigSwitch.h"
#include "InitOrder.h"

namespace {

// The first switch of the process: its declaration loads config.xml.
ConfigSwitch g_quillonPrintTrace LUMORA_INIT_PRIORITY(LUMORA_INIT_FIRST_SWITCH) =
    DeclareTraceSwitch(L"QuillonPrintTrace");
ConfigSwitch g_globalTrace = DeclareTraceSwitch(L"GlobalTrace");

}  // namespace

bool QuillonPrintTraceAdmits(int level)
{
    return TraceLevelAdmitted(level, IsConfigLoaded(), SwitchLevel(g_globalTrace),
                              [] { return SwitchLevel(g_quillonPrintTrace); });
}
