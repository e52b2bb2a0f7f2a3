/*
 * Calls Get on a singleton ahead of use, ignoring null.
 */
#include "tesk/core/PointerArraySingleton.h"

namespace tesk {

void ConstructPointerArraySingleton(PointerArraySingleton* address)
{
    if (address)
        address->Get();
}

}  // namespace tesk
