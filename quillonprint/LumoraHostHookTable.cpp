// The hook table of the Lumora program; test programs link their own.
#include "HostHooks.h"
#include "UtilLibHostHooks.h"

const UtilLibHostHooks g_utilLibHostHooks = {
    AppendProductFolder,
    ShouldOpenLogFile,
    OverrideLogModuleName,
    ApplyConfigOverrides,
};
