/*
 * Forces construction through Get and discards the returned array reference.
 */
#include "tesk/core/runtime/PointerArraySingleton.h"

namespace tesk {

void ConstructPointerArraySingleton(PointerArraySingleton* address)
{
    if (address)
        address->Get();
}

}  // namespace tesk
