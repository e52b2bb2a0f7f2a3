#include "tesk/base/ElementTypeRegistrationTable.h"

// No element type exists yet; the UI framework core fills this table.
const ElementTypeRegistrationFunction g_elementTypeRegistrationTable[] = {
    nullptr,
    nullptr,
};

const size_t g_elementTypeRegistrationTableSize =
    sizeof(g_elementTypeRegistrationTable) / sizeof(g_elementTypeRegistrationTable[0]);
