#pragma once

// Process-wide counters of the element classes: run-time type ids,
// accessibility child ids, the ids of controls' native child windows and the
// number of live elements. UI thread only.

#include <cstdint>

namespace tesk {

// Type ids start at 1 and follow the order of first request; never 0. They
// mean nothing outside this process.
int32_t AllocateTypeId();
// A class's type id, allocated on the first request and kept in the class's
// own slot, so ids follow the order in which classes are first asked.
inline int32_t AllocateTypeIdOnce(int32_t& slot)
{
    if (slot == 0)
        slot = AllocateTypeId();
    return slot;
}
// Accessibility child ids start at 1 and are never reused.
int32_t AllocateChildId();
// Ids of native child windows: 101 first, and 100 after 0xFFFF.
uint16_t NextChildHwndId();

int32_t GetLiveElementCount();
void CountElementConstructed();
void CountElementDestroyed();

}  // namespace tesk
