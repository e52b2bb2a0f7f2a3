/*
 * Keeps listener pointers in an array in the order they were added and, from 16 entries on, an
 * open-addressing hash index that maps a listener to its array position. Add and Remove keep both
 * in step, and Find uses the index when there is one and scans the array otherwise. A removal from
 * an indexed set can leave a null hole, so live_ rather than the array length is the number of
 * listeners. The index is only a speed-up: when memory for it runs out it is dropped and the set
 * goes on scanning.
 */
#include "tesk/core/expressions/ExpressionListenerSet.h"

#include "tesk/core/expressions/ExpressionInternList.h"

#include <windows.h>

namespace tesk {

namespace {

// Below this many entries a scan is as fast as the index.
constexpr int32_t kIndexedFrom = 16;

uint32_t HashListener(const IExpressionListener* listener)
{
    return HashExpressionPointer(0x4C495354u, listener);
}

}  // namespace

ExpressionListenerSet::~ExpressionListenerSet()
{
    FreeIndex();
    entries_.FreeStorage();
}

void ExpressionListenerSet::FreeIndex()
{
    // The block begins one slot before slots_, at the slot that holds the mask.
    if (slots_)
        HeapFree(GetProcessHeap(), 0, slots_ - 1);
    slots_ = nullptr;
}

int32_t ExpressionListenerSet::Find(IExpressionListener* listener) const
{
    if (!listener)
        return -1;
    if (!slots_) {
        for (int32_t i = 0; i < entries_.GetCount(); ++i) {
            if (entries_.At(i) == listener)
                return i;
        }
        return -1;
    }
    const uint32_t mask = Mask();
    // An empty slot ends the search. There is one to find because Add keeps the array length,
    // holes included, at no more than half the slot count.
    for (uint32_t at = HashListener(listener) & mask; slots_[at].listener; at = (at + 1) & mask) {
        if (slots_[at].listener == listener)
            return slots_[at].entry;
    }
    return -1;
}

bool ExpressionListenerSet::RebuildIndex(uint32_t slotCount)
{
    // One slot more than asked for, to hold the mask; zeroed memory makes the others empty. On
    // failure the old index is left in place, and callers free it because its positions no longer
    // match.
    auto* block = static_cast<Slot*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, (slotCount + 1) * sizeof(Slot)));
    if (!block)
        return false;
    FreeIndex();
    block[0].entry = static_cast<int32_t>(slotCount - 1);
    slots_ = block + 1;
    for (int32_t i = 0; i < entries_.GetCount(); ++i) {
        if (auto* listener = static_cast<IExpressionListener*>(entries_.At(i)))
            IndexInsert(listener, i);
    }
    return true;
}

void ExpressionListenerSet::IndexInsert(IExpressionListener* listener, int32_t entry)
{
    const uint32_t mask = Mask();
    uint32_t at = HashListener(listener) & mask;
    while (slots_[at].listener)
        at = (at + 1) & mask;
    slots_[at] = {listener, entry};
}

void ExpressionListenerSet::IndexErase(IExpressionListener* listener)
{
    const uint32_t mask = Mask();
    uint32_t hole = HashListener(listener) & mask;
    while (slots_[hole].listener != listener) {
        if (!slots_[hole].listener)
            return;
        hole = (hole + 1) & mask;
    }
    // Move later members of the probe run back so no lookup stops early.
    for (uint32_t at = (hole + 1) & mask; slots_[at].listener; at = (at + 1) & mask) {
        const uint32_t home = HashListener(slots_[at].listener) & mask;
        // True when the member's home lies after the hole, up to its own slot, counted around the
        // end of the table; it is then still reachable and stays. With 8 slots, the hole at 6 and
        // a member at 0, home 7 stays but home 6 moves into the hole.
        const bool homeBetween = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
        if (homeBetween)
            continue;
        slots_[hole] = slots_[at];
        hole = at;
    }
    slots_[hole] = {nullptr, 0};
}

bool ExpressionListenerSet::Add(IExpressionListener* listener)
{
    if (!listener || Contains(listener))
        return false;
    if (!entries_.Append(listener))
        return false;
    ++live_;
    const int32_t entry = entries_.GetCount() - 1;
    // The array length already counts the new entry: 64 slots serve 32 entries, and the 33rd (66 >
    // 64) doubles them to 128.
    if (slots_ && static_cast<uint32_t>(entries_.GetCount()) * 2 <= Mask() + 1) {
        IndexInsert(listener, entry);
        return true;
    }
    if (entries_.GetCount() >= kIndexedFrom) {
        uint32_t slotCount = slots_ ? 2 * (Mask() + 1) : 64;
        while (slotCount < static_cast<uint32_t>(entries_.GetCount()) * 2)
            slotCount *= 2;
        if (!RebuildIndex(slotCount))
            FreeIndex();  // without an index the set still works, by scanning
    }
    return true;
}

bool ExpressionListenerSet::Remove(IExpressionListener* listener)
{
    const int32_t entry = Find(listener);
    if (entry < 0)
        return false;
    if (slots_)
        IndexErase(listener);
    --live_;
    const int32_t last = entries_.GetCount() - 1;
    // The index stores array positions, so with an index only the last entry can be taken out
    // without shifting others.
    if (entry == last || !slots_) {
        // Unindexed sets are small: close the gap at once.
        entries_.RemoveAt(entry);
    } else {
        entries_.GetItems()[entry] = nullptr;
    }
    // Compacts once holes outnumber listeners: 20 entries with 9 live have 11 holes and are
    // packed, with 10 live they are not.
    if (entries_.GetCount() - live_ > live_)
        Compact();
    return true;
}

void ExpressionListenerSet::Compact()
{
    void** items = entries_.GetItems();
    int32_t to = 0;
    for (int32_t from = 0; from < entries_.GetCount(); ++from) {
        if (items[from])
            items[to++] = items[from];
    }
    while (entries_.GetCount() > to)
        entries_.RemoveAt(entries_.GetCount() - 1);
    // Packing changed the positions, so the index is rebuilt at the same size or given up.
    if (slots_ && !RebuildIndex(Mask() + 1))
        FreeIndex();
}

}  // namespace tesk
