#pragma once
#include "UtilLib/ConfigSwitch.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace utillib {

// Finds the switch that an identifier of a configuration condition names
// without walking the switch map: the first entry in map order whose name,
// compared without regard to case over the name's own length, starts the
// text. Conditions run once per config.xml entry, so a walk per identifier
// made loading quadratic in the size of the file.
class SwitchNameIndex {
public:
    // Records an entry just added to the map. Map nodes never move and are
    // never removed, so the index keeps pointers to them.
    void Add(const SwitchMap::value_type& entry);

    // The entry named at `text`, whose `available` characters run up to the
    // end of the condition; null when no name matches.
    const SwitchMap::value_type* Find(const wchar_t* text, size_t available) const;

    void Swap(SwitchNameIndex& other) noexcept;

private:
    // One name per folded spelling: the entry that comes first in map order
    // among the names that fold the same way.
    struct Slot {
        uint64_t hash;
        const SwitchMap::value_type* entry;  // null: free
    };

    // The slot holding the name `text` folds to, or the free slot where it goes.
    size_t SlotFor(uint64_t hash, const wchar_t* text, size_t length) const;
    void Grow();

    // Open addressing, a power of two in size, at most three quarters used.
    std::vector<Slot> slots_;
    size_t used_ = 0;
    // The distinct name lengths, ascending: a text can only match a name of
    // one of these lengths, and there are few of them.
    std::vector<size_t> lengths_;
};

}  // namespace utillib
