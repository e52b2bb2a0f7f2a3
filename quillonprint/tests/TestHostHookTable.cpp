// Test programs answer no host question: no log file, no overrides.
#include "UtilLib/UtilLibHostHooks.h"

const utillib::UtilLibHostHooks utillib::g_utilLibHostHooks = {nullptr, nullptr, nullptr, nullptr};
