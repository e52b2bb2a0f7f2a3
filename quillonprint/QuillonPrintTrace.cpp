#include "quillonprint/QuillonPrintTrace.h"

#include "UtilLib/InitOrder.h"

ConfigSwitch g_quillonPrintTrace LUMORA_INIT_PRIORITY(LUMORA_INIT_FIRST_SWITCH) = DeclareTraceSwitch(
    L"QuillonPrintTrace");
