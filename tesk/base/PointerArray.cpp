/*
 * Keeps a malloc'd block of pointers with its count and capacity, growing it on demand. Insert
 * goes through EnsureCapacity before it shifts items, so a failed allocation leaves the array as
 * it was. Searches scan from the front and give the first match, and removal closes the gap
 * without freeing memory.
 */
#include "tesk/base/PointerArray.h"

#include "tesk/base/StringPair.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tesk {

PointerArray::PointerArray(const PointerArray& other)
{
    if (other.count_ <= 0)
        return;
    auto* items = static_cast<void**>(std::malloc(static_cast<size_t>(other.count_) * sizeof(void*)));
    if (!items)
        return;
    std::memcpy(items, other.items_, static_cast<size_t>(other.count_) * sizeof(void*));
    items_ = items;
    count_ = other.count_;
    capacity_ = other.count_;
}

PointerArray::~PointerArray()
{
    FreeStorage();
}

bool PointerArray::EnsureCapacity(int32_t needed)
{
    if (needed <= capacity_)
        return true;
    // Computed in 64 bits so that doubling cannot overflow: capacity 4 with 5 needed gives 8, and
    // an empty array asked for 1 gets 4.
    const int64_t grown = std::max<int64_t>({2 * static_cast<int64_t>(capacity_), needed, 4});
    if (grown > INT32_MAX || static_cast<uint64_t>(grown) > SIZE_MAX / sizeof(void*))
        return false;
    auto* items = static_cast<void**>(std::malloc(static_cast<size_t>(grown) * sizeof(void*)));
    if (!items)
        return false;
    if (count_ > 0)
        std::memcpy(items, items_, static_cast<size_t>(count_) * sizeof(void*));
    // Freed only after the new block is filled, so the failure returns above leave the old items
    // usable.
    std::free(items_);
    items_ = items;
    capacity_ = static_cast<int32_t>(grown);
    return true;
}

bool PointerArray::Insert(void* item, int32_t index)
{
    if (count_ == INT32_MAX || !EnsureCapacity(count_ + 1))
        return false;
    if (index < 0 || index > count_)
        index = count_;
    // Moves the tail up one slot: with 5 items and index 1, 4 pointers move, while an append moves
    // none.
    std::memmove(items_ + index + 1, items_ + index, static_cast<size_t>(count_ - index) * sizeof(void*));
    items_[index] = item;
    ++count_;
    return true;
}

void* PointerArray::RemoveAt(int32_t index)
{
    if (!items_ || index < 0 || index >= count_)
        return nullptr;
    void* item = items_[index];
    std::memmove(items_ + index, items_ + index + 1, static_cast<size_t>(count_ - index - 1) * sizeof(void*));
    --count_;
    return item;
}

void* PointerArray::Remove(void* item)
{
    const int32_t index = IndexOf(item);
    // Null means not found, but it also comes back when the item itself is null.
    return index >= 0 ? RemoveAt(index) : nullptr;
}

void* PointerArray::At(int32_t index) const
{
    return items_ && index >= 0 && index < count_ ? items_[index] : nullptr;
}

int32_t PointerArray::IndexOf(const void* item) const
{
    for (int32_t i = 0; i < count_; ++i) {
        if (items_[i] == item)
            return i;
    }
    return -1;
}

int32_t PointerArray::FindIndex(const void* key, Comparator comparator) const
{
    for (int32_t i = 0; i < count_; ++i) {
        if (comparator(key, items_[i]) == 0)
            return i;
    }
    return -1;
}

void PointerArray::FreeStorage()
{
    // Other code lays records over these three fields.
    static_assert(offsetof(PointerArray, count_) == 0, "count first");
    // Two 4-byte fields put the pointer at offset 8 in 32-bit and 64-bit builds alike.
    static_assert(offsetof(PointerArray, capacity_) == 4, "capacity second");
    static_assert(offsetof(PointerArray, items_) == 8, "items third");
    std::free(items_);
    items_ = nullptr;
    count_ = 0;
    capacity_ = 0;
}

void PointerArray::DeleteStringPairs()
{
    for (int32_t i = 0; i < count_; ++i)
        delete static_cast<StringPair*>(items_[i]);
    // The slots still hold the deleted addresses; a zero count keeps At and the searches away from
    // them.
    count_ = 0;
}

}  // namespace tesk
