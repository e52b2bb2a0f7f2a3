/*
 * Hash tables of the existing expression nodes, one per kind, through which equal nodes can be
 * found and shared. Collisions go to the next free slot, and the slot count is a power of two, so
 * masking a hash gives its home slot. Each slot keeps the hash beside the node, which lets growing
 * and removing work without asking the node. A list takes no reference, so a node has to leave it
 * before it is destroyed.
 */
#include "tesk/core/expressions/ExpressionInternList.h"

#include "tesk/core/runtime/TeskGlobalObject.h"

#include <windows.h>

namespace tesk {

namespace {

// Indexed by ExpressionInternKind, so a further kind needs a larger array.
TeskGlobalObject<ExpressionInternList> g_lists[6];

TeskGlobalObject<ExpressionInternList>& GetListObject(ExpressionInternKind kind)
{
    return g_lists[static_cast<int>(kind)];
}

constexpr uint32_t kFirstSlotCount = 16;

}  // namespace

bool ExpressionInternList::Grow()
{
    const uint32_t oldCount = slots_ ? mask_ + 1 : 0;
    const uint32_t newCount = oldCount ? 2 * oldCount : kFirstSlotCount;
    if (newCount == 0 || newCount > 0x10000000u)
        return false;
    // Zeroed memory makes every slot empty, as a null node marks a free one. The old table stays
    // in use until the copy is complete, so a failed allocation loses nothing.
    auto* slots = static_cast<Slot*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, newCount * sizeof(Slot)));
    if (!slots)
        return false;
    const uint32_t newMask = newCount - 1;
    for (uint32_t i = 0; i < oldCount; ++i) {
        if (!slots_[i].node)
            continue;
        // The wider mask can change the home slot: hash 21 has home 5 among 16 slots and 21 among
        // 32.
        uint32_t at = slots_[i].hash & newMask;
        while (slots[at].node)
            at = (at + 1) & newMask;
        slots[at] = slots_[i];
    }
    HeapFree(GetProcessHeap(), 0, slots_);
    slots_ = slots;
    mask_ = newMask;
    return true;
}

// Does not look for an equal node first; that is up to the caller. With 16 slots the ninth node
// makes the table grow, since 9 * 2 exceeds 16. The free half also guarantees that every probe
// loop ends.
bool ExpressionInternList::Add(ExpressionNode* node, uint32_t hash)
{
    // At most half full, so that probe runs stay short.
    if (!slots_ || static_cast<uint32_t>(count_ + 1) * 2 > mask_ + 1) {
        if (!Grow())
            return false;
    }
    uint32_t at = hash & mask_;
    while (slots_[at].node)
        at = (at + 1) & mask_;
    slots_[at] = {node, hash};
    ++count_;
    return true;
}

// Finds the node by address, starting from the hash, which must be the one given to Add. A node
// that is not found is ignored.
void ExpressionInternList::Remove(ExpressionNode* node, uint32_t hash)
{
    if (count_ == 0)
        return;
    uint32_t hole = hash & mask_;
    while (slots_[hole].node != node) {
        if (!slots_[hole].node)
            return;
        hole = (hole + 1) & mask_;
    }
    // Shift later members of the probe run back into the hole, so that no
    // lookup stops early at an empty slot.
    for (uint32_t at = (hole + 1) & mask_; slots_[at].node; at = (at + 1) & mask_) {
        const uint32_t home = slots_[at].hash & mask_;
        // A member whose home lies after the hole, up to its own slot, must stay, or a search from
        // its home would miss it. The second form handles wrapping: with hole 15 and at 1, home 0
        // stays while home 15 moves back.
        const bool homeBetween = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
        if (homeBetween)
            continue;
        slots_[hole] = slots_[at];
        hole = at;
    }
    slots_[hole] = {nullptr, 0};
    --count_;
}

void ExpressionInternList::FreeStorage()
{
    HeapFree(GetProcessHeap(), 0, slots_);
    slots_ = nullptr;
    mask_ = 0;
    count_ = 0;
}

ExpressionInternList& GetExpressionInternList(ExpressionInternKind kind)
{
    return GetListObject(kind).Get();
}

void LeaveExpressionInternList(ExpressionInternKind kind, ExpressionNode* node, uint32_t hash)
{
    TeskGlobalObject<ExpressionInternList>& list = GetListObject(kind);
    // A list that was not constructed holds no nodes, so there is nothing to remove.
    if (list.IsConstructed())
        list.Get().Remove(node, hash);
}

ExpressionInternList& GetStringLiteralInternList()
{
    return GetExpressionInternList(ExpressionInternKind::StringLiteral);
}

ExpressionInternList& GetNumberLiteralInternList()
{
    return GetExpressionInternList(ExpressionInternKind::NumberLiteral);
}

ExpressionInternList& GetBinaryOperatorInternList()
{
    return GetExpressionInternList(ExpressionInternKind::BinaryOperator);
}

ExpressionInternList& GetUnaryOperatorInternList()
{
    return GetExpressionInternList(ExpressionInternKind::UnaryOperator);
}

ExpressionInternList& GetFunctionCallInternList()
{
    return GetExpressionInternList(ExpressionInternKind::FunctionCall);
}

ExpressionInternList& GetQuestionMarkInternList()
{
    return GetExpressionInternList(ExpressionInternKind::QuestionMark);
}

// The seed and the value are mixed differently, so order counts: operands a, b and b, a generally
// give different hashes.
uint32_t HashExpressionCombine(uint32_t seed, uint32_t value)
{
    // The finaliser of MurmurHash3 over the mixed word.
    uint32_t h = seed ^ (value + 0x9E3779B9u + (seed << 6) + (seed >> 2));
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

uint32_t HashExpressionPointer(uint32_t seed, const void* pointer)
{
    // Widened to 64 bits first, because shifting a 32-bit value by 32 would be undefined.
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
    return HashExpressionCombine(
        HashExpressionCombine(seed, static_cast<uint32_t>(bits)), static_cast<uint32_t>(bits >> 32));
}

uint32_t HashExpressionText(const wchar_t* text)
{
    uint32_t h = 2166136261u;  // FNV-1a
    if (text) {
        for (; *text; ++text) {
            h ^= static_cast<uint16_t>(*text);
            h *= 16777619u;
        }
    }
    // Null and empty text get the same hash. The last mixing step spreads the bits, as slots are
    // chosen by the low ones.
    return HashExpressionCombine(h, 0);
}

}  // namespace tesk
