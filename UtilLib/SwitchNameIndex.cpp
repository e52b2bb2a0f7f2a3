/*
 * Keeps case-folded switch names in a hash table and finds the entry whose name starts a given
 * text. Add hashes a whole name, while Find extends one running hash from each recorded length to
 * the next; both use HashStep, so equal folded spellings give equal hashes. SlotFor does the
 * probing for both.
 */
#include "UtilLib/SwitchNameIndex.h"

#include "UtilLib/ConfigCondition.h"

#include <algorithm>

namespace utillib {

namespace {

constexpr uint64_t kHashStart = 14695981039346656037ull;  // FNV-1a
constexpr uint64_t kHashFactor = 1099511628211ull;

uint64_t HashStep(uint64_t hash, wchar_t folded)
{
    return (hash ^ static_cast<uint16_t>(folded)) * kHashFactor;
}

uint64_t FoldedHash(const wchar_t* text, size_t length)
{
    uint64_t hash = kHashStart;
    for (size_t i = 0; i < length; ++i)
        hash = HashStep(hash, ConditionFoldCase(text[i]));
    return hash;
}

// FNV-1a mixes poorly into its low bits, which pick the slot.
size_t SlotStart(uint64_t hash, size_t mask)
{
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    return static_cast<size_t>(hash) & mask;
}

bool FoldedEqual(const std::wstring& name, const wchar_t* text, size_t length)
{
    if (name.size() != length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (ConditionFoldCase(name[i]) != ConditionFoldCase(text[i]))
            return false;
    }
    return true;
}

// Map order: the switch map's own comparison of names.
bool ComesFirst(const SwitchMap::value_type& a, const SwitchMap::value_type& b)
{
    return SwitchMap::key_compare()(a.first, b.first);
}

}  // namespace

size_t SwitchNameIndex::SlotFor(uint64_t hash, const wchar_t* text, size_t length) const
{
    // Needs a table that is not empty: Add grows it first and Find returns early. The mask works
    // as a remainder because the size is a power of two.
    const size_t mask = slots_.size() - 1;
    size_t at = SlotStart(hash, mask);
    // Ends because Add keeps at least a quarter of the slots free. The stored hash spares most
    // name comparisons, and FoldedEqual settles collisions.
    while (slots_[at].entry && !(slots_[at].hash == hash && FoldedEqual(slots_[at].entry->first, text, length)))
        at = (at + 1) & mask;
    return at;
}

void SwitchNameIndex::Grow()
{
    std::vector<Slot> old(std::max<size_t>(16, slots_.size() * 2), Slot {0, nullptr});
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.entry)
            continue;
        // The stored hash is enough: the old entries are all distinct, so no names need comparing.
        size_t at = SlotStart(slot.hash, mask);
        while (slots_[at].entry)
            at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

void SwitchNameIndex::Add(const SwitchMap::value_type& entry)
{
    const std::wstring& name = entry.first;
    // An empty name would match every identifier with nothing consumed.
    if (name.empty())
        return;
    // With 16 slots the thirteenth name grows the table, since 13 * 4 = 52 exceeds 48. This comes
    // before the slot reference is taken, which growing would invalidate.
    if ((used_ + 1) * 4 > slots_.size() * 3)
        Grow();
    const uint64_t hash = FoldedHash(name.c_str(), name.size());
    Slot& slot = slots_[SlotFor(hash, name.c_str(), name.size())];
    // Names that differ only in case share a slot, and the order of adding does not matter.
    if (slot.entry) {
        if (ComesFirst(entry, *slot.entry))
            slot.entry = &entry;
        return;
    }
    slot = Slot {hash, &entry};
    ++used_;
    auto at = std::lower_bound(lengths_.begin(), lengths_.end(), name.size());
    if (at == lengths_.end() || *at != name.size())
        lengths_.insert(at, name.size());
}

const SwitchMap::value_type* SwitchNameIndex::Find(const wchar_t* text, size_t available) const
{
    if (!text || slots_.empty())
        return nullptr;
    const SwitchMap::value_type* first = nullptr;
    uint64_t hash = kHashStart;
    size_t hashed = 0;
    for (size_t length : lengths_) {
        if (length > available)
            break;
        // Only the new characters are hashed: for lengths 3 and 7, first 0 to 2 and then 3 to 6.
        for (; hashed < length; ++hashed)
            hash = HashStep(hash, ConditionFoldCase(text[hashed]));
        const SwitchMap::value_type* entry = slots_[SlotFor(hash, text, length)].entry;
        // Map order decides between matches, not the longer name.
        if (entry && (!first || ComesFirst(*entry, *first)))
            first = entry;
    }
    return first;
}

void SwitchNameIndex::Swap(SwitchNameIndex& other) noexcept
{
    slots_.swap(other.slots_);
    std::swap(used_, other.used_);
    lengths_.swap(other.lengths_);
}

}  // namespace utillib
