/*
 * Holds the one process-wide hook record and uses its type id to recognise window elements.
 */
#include "tesk/core/elements/RootWindowHooks.h"

#include "tesk/core/elements/Element.h"

namespace tesk {

namespace {

RootWindowHooks g_rootWindowHooks;

}  // namespace

void InstallRootWindowHooks(const RootWindowHooks& hooks)
{
    g_rootWindowHooks = hooks;
}

const RootWindowHooks& GetRootWindowHooks()
{
    return g_rootWindowHooks;
}

Element* AsRootWindowElement(Element* element)
{
    // Id 0 stands for no window class, so it is not passed to QueryType.
    if (!element || g_rootWindowHooks.windowTypeId == 0)
        return nullptr;
    return element->QueryType(g_rootWindowHooks.windowTypeId);
}

}  // namespace tesk
