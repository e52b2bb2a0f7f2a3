#pragma once
// Start-up order of the process-wide objects. Objects in different translation
// units would otherwise construct in link order, and the configuration must be
// loaded by the first switch declaration, before the trace log reads anything.
// Lower numbers construct first; objects without a priority come after all of
// these (the remaining switch declarations and the run-time bound functions).
#define LUMORA_INIT_RUNTIME_CFG 1000    // the runtime configuration object
#define LUMORA_INIT_HOST_OBJECTS 1100   // the host's own globals (VUSB)
#define LUMORA_INIT_FIRST_SWITCH 1200   // the host's first switch; its declaration loads config.xml
#define LUMORA_INIT_CORE_SWITCHES 1300  // "GlobalTrace", "HResultTrace", "OutputToLog"
#define LUMORA_INIT_TRACE_LOG 1400      // the trace log

#define LUMORA_INIT_PRIORITY(p) __attribute__((init_priority(p)))
