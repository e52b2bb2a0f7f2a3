/*
 * Creates COM objects through a process-wide function pointer while one is set and through
 * CoCreateInstance otherwise.
 */
#include "tesk/controls/hosted/ActiveXControlFactory.h"

#include <objbase.h>

#include <utility>

namespace tesk {

namespace {

ActiveXControlFactory g_factory = nullptr;

}  // namespace

HRESULT CreateActiveXControl(REFCLSID classId, REFIID interfaceId, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (g_factory)
        return g_factory(classId, interfaceId, object);
    return CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, interfaceId, object);
}

ActiveXControlFactory SetActiveXControlFactoryForTesting(ActiveXControlFactory factory)
{
    // The exchange hands back the old factory, so a test can restore it when it ends.
    return std::exchange(g_factory, factory);
}

}  // namespace tesk
