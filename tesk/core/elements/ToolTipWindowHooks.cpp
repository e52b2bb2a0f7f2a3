/*
 * Holds the one process-wide hook record and uses its type id to tell tooltip windows from other
 * elements.
 */
#include "tesk/core/elements/ToolTipWindowHooks.h"

#include "tesk/core/elements/Element.h"

namespace tesk {

namespace {

ToolTipWindowHooks g_toolTipWindowHooks;

}  // namespace

void InstallToolTipWindowHooks(const ToolTipWindowHooks& hooks)
{
    g_toolTipWindowHooks = hooks;
}

const ToolTipWindowHooks& GetToolTipWindowHooks()
{
    return g_toolTipWindowHooks;
}

Element* AsToolTipWindowElement(Element* element)
{
    // Until hooks are installed the id is 0 and no element qualifies.
    if (!element || g_toolTipWindowHooks.windowTypeId == 0)
        return nullptr;
    return element->QueryType(g_toolTipWindowHooks.windowTypeId);
}

}  // namespace tesk
