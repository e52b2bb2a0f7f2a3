#pragma once
// Start-up order of the library's process-wide objects. Objects in different
// translation units would otherwise construct in link order, and the
// configuration must exist before any switch is declared, and be loaded
// before the trace log reads anything. Lower numbers construct first; objects
// without a priority come after all of these (the remaining switch
// declarations and the run-time bound functions).
//
// A host places its own start-up objects in the free slots between the
// library's priorities:
//   after UTILLIB_INIT_RUNTIME_CFG, before UTILLIB_INIT_CORE_SWITCHES: objects
//     that must exist before the trace log, and the host's first switch, whose
//     declaration loads config.xml (it runs before the library's own switches,
//     so the configuration is loaded by the host's declaration);
//   after UTILLIB_INIT_CORE_SWITCHES, before UTILLIB_INIT_TRACE_LOG: objects
//     that read the core switches;
//   after UTILLIB_INIT_TRACE_LOG: objects that trace while they are built.
#define UTILLIB_INIT_RUNTIME_CFG 1000    // the runtime configuration object
#define UTILLIB_INIT_CORE_SWITCHES 1300  // "GlobalTrace", "HResultTrace", "OutputToLog"
#define UTILLIB_INIT_TRACE_LOG 1400      // the trace log

#define UTILLIB_INIT_PRIORITY(p) __attribute__((init_priority(p)))
