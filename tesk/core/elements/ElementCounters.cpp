/*
 * Process-wide counters for type, child and window ids and for live elements, held in plain
 * globals without locking.
 */
#include "tesk/core/elements/ElementCounters.h"

namespace tesk {

namespace {

int32_t g_nextTypeId = 1;
int32_t g_nextChildId = 1;
uint16_t g_childHwndId = 100;
int32_t g_liveElements = 0;

}  // namespace

int32_t AllocateTypeId()
{
    return g_nextTypeId++;
}

int32_t AllocateChildId()
{
    return g_nextChildId++;
}

uint16_t NextChildHwndId()
{
    // Advances before returning, so the first id is 101; 65535 is followed by 100, never 0, and
    // ids then repeat.
    g_childHwndId = g_childHwndId == 0xFFFF ? 100 : static_cast<uint16_t>(g_childHwndId + 1);
    return g_childHwndId;
}

int32_t GetLiveElementCount()
{
    return g_liveElements;
}

void CountElementConstructed()
{
    ++g_liveElements;
}

void CountElementDestroyed()
{
    --g_liveElements;
}

}  // namespace tesk
