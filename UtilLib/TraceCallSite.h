#pragma once

#include "UtilLib/ConfigSwitch.h"
#include "UtilLib/TraceMessage.h"

namespace utillib {

// The call-site rule of every trace message: "GlobalTrace" decides first; when
// it does not admit the level, the module's own switch does. Before the
// configuration is loaded nothing is read and nothing is written.
bool TraceAdmits(int level, const ConfigSwitch& moduleSwitch) noexcept;

}  // namespace utillib

// Builds a record and formats the message only when the level is admitted.
#define UTIL_TRACE(moduleSwitch, level, ...)                                                                           \
    do {                                                                                                               \
        if (::utillib::TraceAdmits((level), (moduleSwitch))) {                                                         \
            ::utillib::TraceMessage utilTraceRecord_((level), true, __FILE__, __LINE__);                               \
            utilTraceRecord_.Print(__VA_ARGS__);                                                                       \
        }                                                                                                              \
    } while (0)
