#include "tesk/testsupport/GdiObjectCount.h"

#include <cstdint>

namespace tesk_test {

DWORD CountGdiObjects()
{
    const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (counted != 0)
        return counted;
    // Wine finds a table entry by the handle's low word when the high word
    // (the entry's generation) is 0, so every live object answers one probe.
    DWORD live = 0;
    for (uintptr_t index = 1; index <= 0xFFFF; ++index) {
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0)
            ++live;
    }
    return live;
}

}  // namespace tesk_test
