#pragma once

// The listeners of one node in registration order, each at most once. A node
// that thousands of expressions depend on (a property read everywhere) must
// register and unregister each of them in constant time, or building and
// freeing them costs the square of their number: beyond a few entries a hash
// index finds a listener, and a removed entry leaves a hole that is closed
// when holes make up half the list.

#include "tesk/base/PointerArray.h"

#include <cstdint>

namespace tesk {

class IExpressionListener;

class ExpressionListenerSet {
public:
    ExpressionListenerSet() = default;
    ExpressionListenerSet(const ExpressionListenerSet&) = delete;
    ExpressionListenerSet& operator=(const ExpressionListenerSet&) = delete;
    ~ExpressionListenerSet();

    int32_t GetCount() const { return live_; }
    bool Contains(IExpressionListener* listener) const { return Find(listener) >= 0; }
    // False for null, a listener already in the set, or no memory.
    bool Add(IExpressionListener* listener);
    bool Remove(IExpressionListener* listener);

    // Entries in registration order; removed entries read as null.
    int32_t GetSlotCount() const { return entries_.GetCount(); }
    IExpressionListener* GetSlot(int32_t index) const { return static_cast<IExpressionListener*>(entries_.At(index)); }

private:
    struct Slot {
        IExpressionListener* listener;
        int32_t entry;
    };

    int32_t Find(IExpressionListener* listener) const;
    // The index's slot count less one; it is kept in the slot before the
    // first, so that a set too small for an index pays nothing for it.
    uint32_t Mask() const { return static_cast<uint32_t>(slots_[-1].entry); }
    void FreeIndex();
    bool RebuildIndex(uint32_t slotCount);
    void IndexInsert(IExpressionListener* listener, int32_t entry);
    void IndexErase(IExpressionListener* listener);
    void Compact();

    // Every mutable node holds a set, so it is kept small.
    PointerArray entries_;   // IExpressionListener*, null where removed
    Slot* slots_ = nullptr;  // the index, built once the set grows past a few
    int32_t live_ = 0;
};

#if defined(_WIN64)
static_assert(sizeof(ExpressionListenerSet) == 32, "entries, index and count");
#else
static_assert(sizeof(ExpressionListenerSet) == 20, "entries, index and count");
#endif

}  // namespace tesk
