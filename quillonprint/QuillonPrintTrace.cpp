/*
 * Builds the manager's trace switch in its fixed start-up slot.
 */
#include "quillonprint/QuillonPrintTrace.h"

#include "quillonprint/LumoraInitOrder.h"

utillib::ConfigSwitch g_quillonPrintTrace LUMORA_INIT_PRIORITY(LUMORA_INIT_FIRST_SWITCH) = utillib::DeclareTraceSwitch(
    L"QuillonPrintTrace");
