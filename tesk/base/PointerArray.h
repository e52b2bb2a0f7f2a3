#pragma once

// A growable array of pointer-sized items {count, capacity, items}. It does not
// own what the items point to. Capacity grows to max(2 x capacity, needed, 4)
// and never shrinks except through FreeStorage.

#include <cstddef>
#include <cstdint>

namespace tesk {

class PointerArray {
public:
    using Comparator = int (*)(const void* key, void* item);

    PointerArray() noexcept = default;
    // Storage of exactly the source's count; no memory gives an empty array.
    PointerArray(const PointerArray& other);
    PointerArray& operator=(const PointerArray&) = delete;
    ~PointerArray();

    int32_t GetCount() const { return count_; }
    int32_t GetCapacity() const { return capacity_; }
    void** GetItems() const { return items_; }

    bool EnsureCapacity(int32_t needed);
    // An index below 0 or past the count appends.
    bool Insert(void* item, int32_t index);
    bool Append(void* item) { return Insert(item, -1); }
    void* RemoveAt(int32_t index);
    void* Remove(void* item);
    void* At(int32_t index) const;
    int32_t IndexOf(const void* item) const;
    int32_t FindIndex(const void* key, Comparator comparator) const;
    void FreeStorage();
    // Deletes every item as a StringPair; the storage stays.
    void DeleteStringPairs();

private:
    friend class StringList;

    int32_t count_ = 0;
    int32_t capacity_ = 0;
    void** items_ = nullptr;
};

#if defined(_WIN64)
static_assert(sizeof(PointerArray) == 16, "count, capacity and a pointer");
#else
static_assert(sizeof(PointerArray) == 12, "count, capacity and a pointer");
static_assert(sizeof(void*) == 4, "items are 32-bit in the 32-bit build");
#endif

}  // namespace tesk
