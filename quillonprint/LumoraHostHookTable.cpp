// The hook table of the Lumora program; test programs link their own.
#include "UtilLib/UtilLibHostHooks.h"
#include "quillonprint/HostHooks.h"

const utillib::UtilLibHostHooks utillib::g_utilLibHostHooks = {
    AppendProductFolder,
    ShouldOpenLogFile,
    OverrideLogModuleName,
    ApplyConfigOverrides,
};
