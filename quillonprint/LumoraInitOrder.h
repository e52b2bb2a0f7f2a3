#pragma once
// Start-up order of the printer manager's process-wide objects, in the slots
// that the utility library leaves free between its own (UtilLib/InitOrder.h).
#include "UtilLib/InitOrder.h"

#define LUMORA_INIT_HOST_OBJECTS 1100  // the host's own globals (VUSB), before its first switch
#define LUMORA_INIT_FIRST_SWITCH 1200  // "QuillonPrintTrace"; its declaration loads config.xml

static_assert(UTILLIB_INIT_RUNTIME_CFG < LUMORA_INIT_HOST_OBJECTS &&
        LUMORA_INIT_HOST_OBJECTS < LUMORA_INIT_FIRST_SWITCH && LUMORA_INIT_FIRST_SWITCH < UTILLIB_INIT_CORE_SWITCHES,
    "the host's objects are built after the configuration object and before the library's switches");

#define LUMORA_INIT_PRIORITY(p) UTILLIB_INIT_PRIORITY(p)
