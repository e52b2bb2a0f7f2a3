/*
 * Compares two COM objects by their IUnknown pointers, as COM promises a stable pointer per object
 * for that interface alone.
 */
#include "tesk/core/runtime/ComPointer.h"

namespace tesk {

namespace {

ComPointer<IUnknown> QueryIdentity(IUnknown* object)
{
    ComPointer<IUnknown> identity;
    if (object)
        object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.Put()));
    return identity;
}

}  // namespace

bool IsSameComObject(IUnknown* a, IUnknown* b)
{
    return QueryIdentity(a).Get() == QueryIdentity(b).Get();
}

}  // namespace tesk
