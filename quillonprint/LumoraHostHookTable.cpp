// The hook table of the Lumora program; test programs link their own.
#include "quillonprint/HostHooks.h"
#include "UtilLib/UtilLibHostHooks.h"

const UtilLibHostHooks g_utilLibHostHooks = {
    AppendProductFolder,
    ShouldOpenLogFile,
    OverrideLogModuleName,
    ApplyConfigOverrides,
};
