#pragma once

#include <windows.h>

#include <cstddef>

namespace utillib {

class RuntimeCfg;

// What the utility library asks of the program it is linked into. The host
// defines the one table below (including this header, so the definition has
// external linkage); a test program defines its own. A null entry is skipped.
struct UtilLibHostHooks {
    // Called while the product's special folders are resolved with a path that
    // ends in "Tarnell Systems" and a backslash; the host appends its product
    // folder name. capacity counts UTF-16 units, terminator included.
    HRESULT (*AppendProductFolder)(wchar_t* folder, size_t capacity);

    // Asked when the trace log is built in a process that is not a known host:
    // true opens the log file.
    bool (*ShouldOpenLogFile)();

    // Called once, when the trace log's module name parts are first computed;
    // may overwrite the module's base name. The result is ignored.
    bool (*OverrideLogModuleName)(wchar_t* baseName, size_t capacity);

    // Called each time a configuration is applied, before `next` replaces
    // `current`; may change next's switches. A negative result cancels it.
    HRESULT (*ApplyConfigOverrides)(RuntimeCfg* current, RuntimeCfg* next);
};

// Supplied by the host at link time.
extern const UtilLibHostHooks g_utilLibHostHooks;

}  // namespace utillib
